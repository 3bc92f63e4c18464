// Layout of the main window's frame, status page and Maintenance tab, and of
// the controls in the header band and outside the visible width: place in
// window coordinates, text, settings and handled events, in creation order.
#include "mainwindow/ui/Window1.h"
#include "mainwindow/ui/Window1Layout.h"

namespace cv {

// Describes the window from the outer panel inwards: mainPanel holds the status page on page 1 and
// the tab bar with TabPanel1 on page 0, and TabPanel1 holds the maintenance rows on page 2. A row
// names its parent, and each parent stands above its children because the rows are in creation
// order; keep that when adding one. Positions stay in window coordinates even for nested controls:
// maintTestBtn at 141 in TabPanel1, whose top is 83, sits 58 pixels down the page. Event names
// join the control name to give the slot, so "Open" on MainTabs means MainTabs_Open, and renaming
// one side alone leaves the event unwired.
const QList<ControlRow>& Window1::frameRows()
{
    // Labels of this part are right-aligned unless a row says otherwise.
    static const QList<ControlRow> rows = {
        {CV_CTRL(mainPanel), nullptr, -1, 0, 43, 736, 657, "", 12, 0, "", {}, nullptr, 0, 0, 2},
        // Status page.
        {CV_CTRL(Rectangle1), "mainPanel", 1, -1, 43, 738, 658, "", 12, 0, "", {}, nullptr, 0xF2F2F2, 0xD1D1D1},
        {CV_CTRL(checkingInstallLbl), "Rectangle1", -1, 101, 63, 535, 130, "Checking Installation\r\rPlease Wait", 30, 0, "", {}, nullptr, 0x383C40},
        {CV_CTRL(loadCanv), "Rectangle1", -1, 325, 195, 83, 72, "", 12, Disabled, ""},
        {CV_CTRL(unCompBtn), "Rectangle1", -1, 326, 223, 82, 20, "OK", kSystemSize, Hidden | Disabled, "Action"},
        // Tab page.
        {CV_CTRL(MainTabs), "mainPanel", 0, 0, 43, 736, 40, "", 12, RequiresSelection, "Open,CellPaint,SelectionChanged"},
        {CV_CTRL(TabPanel1), "mainPanel", 0, 0, 83, 736, 602, "", 12, 0, "", {}, nullptr, 0, 0, 3},
        // Maintenance page: the Option group.
        {CV_CTRL(Rectangle6), "TabPanel1", 2, -1, 534, 738, 150, "", 12, 0, "", {}, nullptr, 0xE8E8E8, 0xCECECE},
        {CV_CTRL(pauseSaveBtn), "Rectangle6", -1, 502, 610, 80, 20, "Save", kSystemSize, SystemFace | Hidden | Disabled, "Action"},
        {CV_CTRL(pauseTxt), "Rectangle6", -1, 385, 611, 105, 22, "", kSystemSize, SystemFace | Hidden, ""},
        {CV_CTRL(pauseLbl), "Rectangle6", -1, 246, 610, 135, 22, "Pause Between Labels:", 12, AlignRight | Hidden, ""},
        {CV_CTRL(delChunkSaveBtn), "Rectangle6", -1, 502, 577, 80, 20, "Save", kSystemSize, SystemFace | Hidden | Disabled, "Action"},
        {CV_CTRL(chunkTxt), "Rectangle6", -1, 385, 578, 105, 22, "", kSystemSize, SystemFace | Hidden, ""},
        {CV_CTRL(chunkLbl), "Rectangle6", -1, 314, 577, 67, 22, "Chunk Size:", 12, AlignRight | Hidden, ""},
        {CV_CTRL(delayTxt), "Rectangle6", -1, 229, 578, 80, 22, "", kSystemSize, SystemFace | Hidden, ""},
        {CV_CTRL(delayLbl), "Rectangle6", -1, 184, 577, 40, 22, "Delay:", 12, AlignRight | Hidden, ""},
        {CV_CTRL(debugChk), "Rectangle6", -1, 418, 543, 21, 20, "", kSystemSize, SystemFace | Hidden, "Open,Action"},
        {CV_CTRL(debugLbl), "Rectangle6", -1, 19, 541, 387, 20, "Enable Debug Mode >", 12, AlignRight | Hidden, ""},
        {CV_CTRL(sendBtn), "Rectangle6", -1, 502, 642, 80, 20, "Send", kSystemSize, SystemFace | Hidden | Disabled, "Action"},
        {CV_CTRL(sendTxt), "Rectangle6", -1, 385, 643, 105, 22, "", kSystemSize, SystemFace | Hidden, ""},
        {CV_CTRL(sendLbl), "Rectangle6", -1, 246, 642, 135, 22, "Send Command:", 12, AlignRight | Hidden, ""},
        // Maintenance page: command rows.
        {CV_CTRL(maintTestBtn), "TabPanel1", 2, 419, 141, 171, 28, "Test", 12, Disabled, "Action"},
        {CV_CTRL(StaticText322), "TabPanel1", 2, 20, 303, 387, 28, "Click Check Queue Status to see if the Queue is OK >", 12, AlignRight, ""},
        {CV_CTRL(maintQueueBtn), "TabPanel1", 2, 419, 306, 171, 28, "Check Queue Status", 12, Disabled, "Action"},
        {CV_CTRL(StaticText3221), "TabPanel1", 2, 20, 336, 387, 28, "Get the internal name for apps such as SalesForce >", 12, AlignRight, ""},
        {CV_CTRL(maintIntNameBtn), "TabPanel1", 2, 419, 339, 171, 28, "Get Internal Name", 12, Disabled, "Action"},
        {CV_CTRL(StaticText32211), "TabPanel1", 2, 20, 437, 387, 28, "Delete this printer for reinstallation >", 12, AlignRight, ""},
        {CV_CTRL(maintDelBtn), "TabPanel1", 2, 419, 439, 171, 28, "Delete This Printer", 12, Disabled, "Action"},
        {CV_CTRL(uninstLbl), "TabPanel1", 2, 20, 484, 387, 28, "Uninstall And Remove All Drivers >", 12, AlignRight, ""},
        {CV_CTRL(uninstBtn), "TabPanel1", 2, 419, 487, 171, 28, "Uninstall", kSystemSize, 0, "Action"},
        {CV_CTRL(StaticText3222), "TabPanel1", 2, 80, 171, 327, 28, "Click to adjust the default printer settings >", 12, AlignRight, ""},
        {CV_CTRL(maintAdjDefBtn), "TabPanel1", 2, 419, 174, 171, 28, "Adjust Default Settings", 12, Disabled, "Action"},
        {CV_CTRL(StaticText32221), "TabPanel1", 2, 80, 237, 327, 28, "Click to adjust the extraction settings >", 12, AlignRight, ""},
        {CV_CTRL(maintAdjExtracBtn), "TabPanel1", 2, 419, 240, 171, 28, "Adjust Extraction Settings", 12, Disabled, "Action"},
        {CV_CTRL(StaticText32212), "TabPanel1", 2, 20, 369, 387, 28, "Export / Import printer settings for another computer >", 12, AlignRight, ""},
        {CV_CTRL(maintExportBtn), "TabPanel1", 2, 419, 372, 80, 28, "Export", 12, Disabled, "Action"},
        {CV_CTRL(maintImportBtn), "TabPanel1", 2, 510, 372, 80, 28, "Import", 12, 0, "Action"},
        {CV_CTRL(StaticText32222), "TabPanel1", 2, 80, 204, 327, 28, "Click to adjust the available page/label sizes >", 12, AlignRight, ""},
        {CV_CTRL(maintAdjPageBtn), "TabPanel1", 2, 419, 207, 171, 28, "Edit Page/Label Sizes", 12, Disabled, "Action"},
    };
    // The list is a function-local static, filled on the first call and constant afterwards, so
    // the reference stays good for later callers. That matters because the window keeps plain
    // pointers to rows whose controls are still to be built; returning a temporary copy would
    // leave such pointers dangling.
    return rows;
}

// Supplies the controls created after the wizard's, and relies on frameRows() for TabPanel1, the
// parent of its maintenance rows. The maintenance page is therefore split over two tables:
// maintTestBtn at 141 is in frameRows() while its label StaticText32 at 138 is here, and the
// calibrate row at 273 fills the gap between the rows at 240 and 306. Check both tables before
// moving a row. Rows with a null parent are placed on the window itself, either in the 43 pixels
// above mainPanel or from x 782 on, beyond the width of 736.
const QList<ControlRow>& Window1::outsideRows()
{
    // Neighbouring places depend on each other. Maintenance labels end at 407 (80 + 327) and their
    // buttons start at 419, which keeps a 12 pixel gap; the port pop-up ends at 590 (199 + 391),
    // in line with those buttons' right edge (419 + 171). The portloader wheel covers 593 to 619
    // and so overlaps refrBtn, which starts at 602 but is hidden at first. In the header, titleTxt
    // ends at 276 (10 + 266), exactly where makeLbl begins, so a wider title would run into it.
    // The port pop-up starts with a notice as its only entry, which is not a queue name.
    static const QList<ControlRow> rows = {
        // Maintenance page rows created after the wizard.
        {CV_CTRL(StaticText32), "TabPanel1", 2, 80, 138, 327, 28, "Click Test to print a test label >", 12, AlignRight, ""},
        {CV_CTRL(Label10), "TabPanel1", 2, 80, 271, 327, 28, "Click to calibrate the printer to the label size >", 12, AlignRight | Disabled, ""},
        {CV_CTRL(maintCalibrateBtn), "TabPanel1", 2, 419, 273, 171, 28, "Calibrate Media", 12, Disabled, "Action"},
        {CV_CTRL(Label11), "TabPanel1", 2, 80, 404, 327, 28, "Click to reset the printer to it\u2019s factory default settings >", 12, AlignRight | Disabled, ""},
        {CV_CTRL(maintResetPrinterBtn), "TabPanel1", 2, 419, 404, 171, 28, "Reset Printer To Defaults", 12, Disabled, "Action"},
        // Maintenance page: the printer chooser band.
        {CV_CTRL(Rectangle4), "TabPanel1", 2, -1, 83, 737, 46, "", 12, 0, "", {}, nullptr, 0xE8E8E8, 0xCECECE},
        {CV_CTRL(refrBtn), "Rectangle4", -1, 602, 94, 93, 28, "Refresh List", 12, Hidden, "Action"},
        {CV_CTRL(port), "Rectangle4", -1, 199, 96, 391, 20, "", kSystemSize, 0, "Change", {QStringLiteral("No Printers Found Using Corvantis Thermal Driver")}},
        {CV_CTRL(StaticText31), "Rectangle4", -1, 76, 96, 111, 20, "Choose Printer >", 12, AlignRight, ""},
        {CV_CTRL(portloader), "Rectangle4", -1, 593, 98, 26, 16, "", 12, 0, ""},
        // Outside the visible width.
        {CV_CTRL(ListBox1), nullptr, -1, 782, 370, 292, 41, "", 12, SystemFace, "", {}, nullptr, 0, 0, 0, "366,"},
        {CV_CTRL(ListBox2), nullptr, -1, 782, 285, 292, 41, "", 12, SystemFace, "", {}, nullptr, 0, 0, 0, "366,,,"},
        // Header band.
        {CV_CTRL(titleTxt), nullptr, -1, 10, 0, 266, 39, "Corvantis Thermal Printer Utility", 18, AlignLeft | SystemFace, "", {}, nullptr, 0xFFFFFF},
        {CV_CTRL(PopupMenu3), nullptr, -1, 782, 253, 80, 20, "", kSystemSize, SystemFace, ""},
        {CV_CTRL(advSettBtn), nullptr, -1, 782, 338, 134, 20, "Advanced Settings", 12, SystemFace | Hidden, "Action"},
        {CV_CTRL(makeLbl), nullptr, -1, 276, 3, 236, 34, "", 15, AlignLeft | DisplayLight, "", {}, nullptr, 0xFFFFFF},
    };
    // Like the other tables, this one is handed out by reference to a single shared list, so a
    // caller must not expect a private copy. Its row order also decides stacking: among siblings
    // Qt draws a later widget above an earlier one, so reordering rows can change which of two
    // overlapping controls is on top.
    return rows;
}

} // namespace cv
