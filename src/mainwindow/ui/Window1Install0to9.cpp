// Layout of the Install tab's wizard pages 0 to 9: every control with its place in
// window coordinates, text, settings and handled events, in creation order.
#include "mainwindow/ui/Window1.h"
#include "mainwindow/ui/Window1Layout.h"

namespace cv {

// Each row names its control, its parent, the page of that parent it belongs to, and then left,
// top, width and height. The page is -1 where the parent has no pages, as with upsCanv and
// sizeDesclbl. Positions count from the window, not from the parent: printFromUPSNoBtn at 256,189
// lies at 256,106 inside upsCanv, which starts at 0,83. When a parent is moved, its children's
// rows therefore need the same shift to keep their place in it. An event name joined to the
// control's name gives the handler, as in connectionPop_Open.
const QList<ControlRow>& Window1::installRows0to9()
{
    // Keep a parent's row above those of its children, as PagePanel3, upsCanv, PagePanel4 and
    // sizeDesclbl are here, because rows are created in order. PagePanel3's 24 covers pages 0 to
    // 23 and PagePanel4's 2 covers pages 0 and 1; a new page needs a higher count. On page 9,
    // sizesPop spans 20 to 259 and overlaps sizNameFld and sizeCancelBtn, which start hidden, so
    // code that shows those has to hide the popup. measPop, heiTxt and widTxt are children of
    // sizeDesclbl and disappear with it.
    static const QList<ControlRow> rows = {
        {CV_CTRL(PagePanel3), "TabPanel1", 0, 0, 83, 736, 592, "", 12, 0, "Change", {}, nullptr, 0, 0, 24},
        // Page 0
        {CV_CTRL(startLbl2), "PagePanel3", 0, 49, 179, 637, 42, "Turn on your printer.\rWait until the printer has finished initialising (The status light on the printer will be green for most printers).", 12, Wraps, ""},
        {CV_CTRL(startNextBtn), "PagePanel3", 0, 318, 271, 100, 20, "Next", 0, CancelButton, "Action"},
        {CV_CTRL(startLbl), "PagePanel3", 0, 73, 90, 608, 88, "Please plug your printer in and attach the connection cable. \rIf using USB, attach the USB cable directly to your Apple Mac.\r\rWarning: Plugging the printer into a USB hub or Keyboard will cause errors.", 12, Bold, ""},
        // Page 1
        {CV_CTRL(upsCanv), "PagePanel3", 1, 0, 83, 736, 592, "", 12, 0, ""},
        {CV_CTRL(printFromUPSNoBtn), "upsCanv", -1, 256, 189, 100, 20, "No", 0, CancelButton, "Action"},
        {CV_CTRL(printFromUPSYesBtn), "upsCanv", -1, 379, 189, 100, 20, "Yes", 0, CancelButton, "Action"},
        {CV_CTRL(printFromUPSLbl), "upsCanv", -1, 101, 127, 533, 38, "Do you wish to print from the UPS website using a Zebra, UPS or Kestrove 4 printer?", 12, Wraps, ""},
        // Page 2
        {CV_CTRL(printFromSalesForceNoBtn), "PagePanel3", 2, 256, 197, 100, 20, "No", 0, CancelButton, "Action"},
        {CV_CTRL(printFromSalesForceLbl), "PagePanel3", 2, 101, 130, 533, 45, "Do you wish to print from the Salesforce / Magneto / %POSTAGE%\rwebsite using qzprint to your printer?", 12, Wraps, ""},
        {CV_CTRL(printFromSalesForceYesBtn), "PagePanel3", 2, 379, 197, 100, 20, "Yes", 0, CancelButton, "Action"},
        {CV_CTRL(printFromSalesForceBackBtn), "PagePanel3", 2, 318, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        // Page 3
        {CV_CTRL(connectionPop), "PagePanel3", 3, 240, 168, 256, 20, "", 12, 0, "Open,Change", {QStringLiteral("USB Connected Printer")}},
        {CV_CTRL(StaticText131), "PagePanel3", 3, 134, 125, 467, 31, "What type of connection is your printer using?", 12, 0, ""},
        {CV_CTRL(nextBtn3), "PagePanel3", 3, 379, 271, 100, 20, "Next", 0, CancelButton, "Action"},
        {CV_CTRL(backBtn3), "PagePanel3", 3, 257, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        // Page 4
        {CV_CTRL(PagePanel4), "PagePanel3", 4, 55, 103, 625, 119, "", 12, 0, "", {}, nullptr, 0, 0, 2},
        {CV_CTRL(nextBtn4), "PagePanel3", 4, 379, 271, 100, 20, "Next", 0, CancelButton, "Action"},
        {CV_CTRL(backBtn4), "PagePanel3", 4, 257, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        // PagePanel4 page 0
        {CV_CTRL(printerPop), "PagePanel4", 0, 239, 155, 256, 20, "", 12, 0, "Change", {QStringLiteral("No Printers Available")}},
        {CV_CTRL(StaticText1311), "PagePanel4", 0, 134, 112, 467, 31, "Please select your printer from the list below", 12, 0, ""},
        {CV_CTRL(collected), "PagePanel4", 0, 134, 150, 467, 31, "Collecting printers please wait...", 0, Hidden, ""},
        // PagePanel4 page 1
        {CV_CTRL(EditField6), "PagePanel4", 1, 360, 178, 142, 20, "Printer_0", 12, 0, ""},
        {CV_CTRL(StaticText20), "PagePanel4", 1, 148, 181, 217, 17, "Type a queue name.", 12, AlignLeft, ""},
        {CV_CTRL(EditField5), "PagePanel4", 1, 359, 146, 256, 20, "", 12, 0, "TextChange,KeyDown"},
        {CV_CTRL(StaticText17), "PagePanel4", 1, 148, 147, 208, 19, "Type an address for the printer.", 12, AlignLeft, ""},
        {CV_CTRL(StaticText18), "PagePanel4", 1, 360, 117, 173, 15, "TCP-IP LPR", 12, SystemFace | AlignLeft | Hidden, ""},
        {CV_CTRL(CheckBox1), "PagePanel4", 1, 514, 178, 102, 20, "Use Default", 12, Ticked, ""},
        {CV_CTRL(valIPCanv), "PagePanel4", 1, 623, 143, 25, 25, "", 12, 0, ""},
        {CV_CTRL(PopupMenu5), "PagePanel4", 1, 360, 113, 256, 20, "", 0, 0, "Open,Change"},
        {CV_CTRL(StaticText171), "PagePanel4", 1, 148, 115, 208, 19, "Choose Network Connection Type", 12, AlignLeft, ""},
        // Page 5
        {CV_CTRL(printerModelPop), "PagePanel3", 5, 240, 193, 256, 20, "", 12, 0, "Open,Change"},
        {CV_CTRL(nextBtn5), "PagePanel3", 5, 379, 271, 100, 20, "Next", 0, CancelButton, "Action"},
        {CV_CTRL(StaticText13111), "PagePanel3", 5, 134, 107, 467, 80, "Please select your printer model from the list below.\r\rIf your model is not listed below and you do not know what to choose please contact us at %SUPPORT% for assistance.", 12, Wraps, ""},
        {CV_CTRL(backBtn5), "PagePanel3", 5, 257, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        // Page 6
        {CV_CTRL(backBtn6), "PagePanel3", 6, 317, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        {CV_CTRL(ribbonNoBtn), "PagePanel3", 6, 248, 181, 100, 20, "No", 0, CancelButton, "Action"},
        {CV_CTRL(infoLblRibbon), "PagePanel3", 6, 101, 103, 533, 66, "Are you going to use a printing ribbon in your printer?\r\rSome labels are direct thermal and do not need a ribbon.", 12, Wraps, ""},
        {CV_CTRL(ribbonYesBtn), "PagePanel3", 6, 389, 181, 100, 20, "Yes", 0, CancelButton, "Action"},
        // Page 7
        {CV_CTRL(EditField3), "PagePanel3", 7, 240, 164, 256, 24, "My Printer", 12, 0, ""},
        {CV_CTRL(StaticText9), "PagePanel3", 7, 88, 121, 559, 31, "Please type a name for your printer below, or use the default one shown.", 12, 0, ""},
        {CV_CTRL(nextBtn7), "PagePanel3", 7, 379, 271, 100, 20, "Next", 0, CancelButton, "Action"},
        {CV_CTRL(backBtn7), "PagePanel3", 7, 257, 271, 100, 20, "Back", 0, CancelButton, "Action"},
        // Page 8
        {CV_CTRL(locationLbl), "PagePanel3", 8, 121, 110, 493, 55, "Optional : Type a Location for the printer if you want one.\r\rThis is a physical location i.e. Zunder's Room", 12, Wraps, ""},
        {CV_CTRL(EditField4), "PagePanel3", 8, 240, 177, 256, 24, "", 12, 0, ""},
        {CV_CTRL(backBtn8), "PagePanel3", 8, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(nextBtn8), "PagePanel3", 8, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        // Page 9
        {CV_CTRL(sizesPop), "PagePanel3", 9, 20, 199, 239, 20, "", 0, 0, "Open,Change"},
        {CV_CTRL(nextBtn9), "PagePanel3", 9, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(backBtn81), "PagePanel3", 9, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(sizeAddBtn), "PagePanel3", 9, 271, 199, 60, 20, "Add", 0, 0, "Action"},
        {CV_CTRL(sizeDesclbl), "PagePanel3", 9, 20, 118, 326, 75, "Select a label size from the popup menu below and click the Add button to add it to the list of label sizes for this printer or choose Add Other Label Size in the menu to add an other size.", 0, Wraps, ""},
        {CV_CTRL(measPop), "sizeDesclbl", -1, 252, 162, 79, 20, "", 0, Hidden, "Change,Open", {QStringLiteral("mm"), QStringLiteral("in")}},
        {CV_CTRL(heiTxt), "sizeDesclbl", -1, 136, 160, 105, 25, "", 0, Hidden | TextRight | NoFocusRing, "", {}, "Height (mm)"},
        {CV_CTRL(widTxt), "sizeDesclbl", -1, 20, 160, 105, 25, "", 0, Hidden | TextRight | NoFocusRing, "", {}, "Width (mm)"},
        {CV_CTRL(sizNameFld), "PagePanel3", 9, 20, 197, 174, 25, "", 0, Hidden | TextCenter | NoFocusRing, "", {}, "Name"},
        {CV_CTRL(sizeCancelBtn), "PagePanel3", 9, 206, 199, 60, 20, "Cancel", 0, Hidden, "Action"},
        {CV_CTRL(labelSizeListLbl), "PagePanel3", 9, 379, 104, 100, 20, "Label Sizes", 0, AlignLeft, ""},
        {CV_CTRL(sizesLst), "PagePanel3", 9, 379, 131, 337, 85, "", 0, NoFocusRing, "KeyDown,CellBackgroundPaint", {}, nullptr, 0, 0, 0, "85%,0,0,15%"},
        {CV_CTRL(Label3), "PagePanel3", 9, 20, 89, 302, 23, "Label/Page Sizes", 16, Bold, ""},
        {CV_CTRL(defLblSizBtn), "PagePanel3", 9, 623, 104, 92, 20, "Make Default", 0, 0, "Action"},
        {CV_CTRL(custsizebut), "PagePanel3", 9, 20, 232, 152, 20, "Add Other Size Label", 12, 0, "Action"},
        {CV_CTRL(remLblSizBtn), "PagePanel3", 9, 553, 104, 66, 20, "Remove", 0, 0, "Action"},
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid after the return and later calls get the same rows. Back and Next keep common places
    // worth following in new pages: Back covers 257 to 357 and Next 379 to 479, which centres the
    // pair on 368, half the panel's width of 736. A lone button at 318 to 418 has the same centre.
    return rows;
}

} // namespace cv
