// Layout of the Install tab's wizard pages 10 to 23: every control with its place in
// window coordinates, text, settings and handled events, in creation order.
#include "mainwindow/ui/Window1.h"
#include "mainwindow/ui/Window1Layout.h"

namespace cv {

const QList<ControlRow>& Window1::installRows10to23()
{
    // Order also decides stacking, as Qt puts later siblings on top. RoundRectangle1 comes before
    // addPrinterBtn, which it frames, and locationLbl1 before the page 11 buttons lying within its
    // area; swapped, they would cover the buttons. "Custom" must stay the last row of
    // extracPresetPop, because its handlers know the custom choice by position. Canvas1 sits over
    // the gap in Label7's "Click the Icon" sentence, so rewording that text means moving it. The
    // Next buttons of pages 22 and 23 start disabled until their list's Change handler finds a
    // selection.
    static const QList<ControlRow> rows = {
        // Page 10
        {CV_CTRL(locationLbl112), "PagePanel3", 10, 47, 103, 641, 96, "If you are printing from a courier delivery website i.e. UPS, DPD, Fedex, USPS etc, or ebay/PayPal shipping.\r\rPlease select the instructions for correct setup and settings from the popup menu below.\r\rOr choose Other Website Or Application for printing from another website or application.", 12, Wraps, ""},
        {CV_CTRL(nextBtn821), "PagePanel3", 10, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(backBtn81131), "PagePanel3", 10, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(courierPop), "PagePanel3", 10, 257, 214, 222, 20, "", 12, 0, "", {QStringLiteral("Other Website Or Application"), QStringLiteral("UPS Website"), QStringLiteral("eBay Shipping"), QStringLiteral("DPD Website"), QStringLiteral("Fedex Website")}},
        // Page 11
        {CV_CTRL(locationLbl1), "PagePanel3", 11, 47, 114, 641, 249, "This needs to be used for all Web based printing, as Browsers cannot print to small labels correctly.\rSome other applications have this problem too, for example Preview and Word.\r\r\rPage extraction allows you to take a section of a page, rotate, scale and print that section,\rrather than printing the whole page like on a normal printer. \rThis way you can print without changing your page size for each printer. \rYou can also setup a special virtual printer for each website and just choose that to set the label size etc.\r\r\rOr continue without extraction, using normal page setup sizes.", 12, Wraps, ""},
        {CV_CTRL(PushButton10), "locationLbl1", -1, 277, 158, 180, 20, "Show Example", 0, 0, "Action"},
        {CV_CTRL(nextBtn10), "PagePanel3", 11, 278, 276, 180, 20, "Setup And Use Extraction", 12, 0, "Action"},
        {CV_CTRL(backBtn82), "PagePanel3", 11, 374, 335, 100, 20, "No Extraction", 12, 0, "Action"},
        {CV_CTRL(Label1), "PagePanel3", 11, 209, 83, 317, 31, "Page Extraction (Important)", 18, Bold, ""},
        {CV_CTRL(backBtn8113), "PagePanel3", 11, 255, 335, 100, 20, "Back", 12, 0, "Action"},
        // Page 12
        {CV_CTRL(nextBtn11), "PagePanel3", 12, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(backBtn811), "PagePanel3", 12, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(locationLbl11), "PagePanel3", 12, 121, 128, 493, 16, "Click the Custom Setup button to set up your own extraction settings.", 12, Wraps, ""},
        {CV_CTRL(customExtracBtn), "PagePanel3", 12, 257, 172, 222, 20, "Custom Setup", 0, 0, "Action"},
        {CV_CTRL(extracPresetPop), "PagePanel3", 12, 191, 160, 222, 20, "", 0, Hidden | Disabled, "Change", {QStringLiteral("USPS"), QStringLiteral("UPS"), QStringLiteral("Fedex"), QStringLiteral("DPD"), QStringLiteral("ebay/PayPal USPS"), QStringLiteral("Custom")}},
        {CV_CTRL(Label2), "PagePanel3", 12, 209, 90, 317, 31, "Page Extraction", 18, Bold, ""},
        {CV_CTRL(pageSizPop), "PagePanel3", 12, 425, 160, 119, 20, "", 0, Hidden | Disabled, "", {QStringLiteral("A4"), QStringLiteral("US Letter")}},
        // Page 13
        {CV_CTRL(locationLbl111), "PagePanel3", 13, 121, 93, 493, 97, "You can set up the same printer with different names to allow quick and easy access to different presets for extraction and printer settings simply by selecting the printer in the print dialog. i.e. Label Printer for Fed Ex\r\r\rIf you would like you can edit the printer name now.", 12, Wraps, ""},
        {CV_CTRL(nameFld2), "PagePanel3", 13, 227, 192, 281, 22, "", 0, 0, ""},
        {CV_CTRL(nextBtn12), "PagePanel3", 13, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(backBtn8112), "PagePanel3", 13, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        // Page 14
        {CV_CTRL(StaticText16), "PagePanel3", 14, 60, 103, 616, 120, "If you need to change the default settings after installation ie Darkness. Install the printer and then go to the maintenance tab, select your printer and click 'Adjust Default Settings'.\r\rClick \"Install Printer\" to finish the printer installation.", 12, Wraps, ""},
        {CV_CTRL(AddPrinterBackBtn), "PagePanel3", 14, 301, 271, 134, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(RoundRectangle1), "PagePanel3", 14, 291, 200, 154, 41, "", 12, 0, "", {}, nullptr, 0xF9F9F9, 0x7AC64B},
        {CV_CTRL(addPrinterBtn), "PagePanel3", 14, 302, 210, 134, 20, "Install Printer", 12, DefaultButton, "Action"},
        // Page 15
        {CV_CTRL(checkingInstallLbl1), "PagePanel3", 15, 101, 129, 533, 100, "Installing Printer\r\rPlease Wait", 24, 0, "", {}, nullptr, 0x383C40},
        {CV_CTRL(printInstallSpin), "checkingInstallLbl1", -1, 350, 159, 35, 35, "", 12, Disabled, ""},
        {CV_CTRL(didPrintBtn), "PagePanel3", 15, 386, 271, 100, 20, "Yes", 0, Hidden, "Action"},
        {CV_CTRL(didNotPrintBtn), "PagePanel3", 15, 249, 271, 100, 20, "No", 0, Hidden, "Action"},
        // Page 16
        {CV_CTRL(completeIcon), "PagePanel3", 16, 337, 269, 65, 65, "", 12, 0, "Paint"},
        {CV_CTRL(instCompLbl), "PagePanel3", 16, 103, 87, 530, 32, "Installation Complete", 20, 0, ""},
        {CV_CTRL(instCompLbl2), "PagePanel3", 16, 76, 121, 584, 165, "You can now print from any application, you no longer need to use this installer to print.\r\rIf you are using the extraction feature you no longer need to save the PDF simply print directly from your app (web browser, etc..) to the printer you have just installed.\r\rPlease make sure you have selected \"Extract From Page\" as the label size in the Page Setup or Print dialog if you are using extraction.", 13, Wraps, ""},
        {CV_CTRL(instAnotherBtn), "PagePanel3", 16, 230, 346, 127, 20, "Install another", 12, 0, "Action"},
        {CV_CTRL(backBtn81111), "PagePanel3", 16, 379, 346, 127, 20, "Quit", 12, 0, "Action"},
        // Page 17
        {CV_CTRL(StaticText13112), "PagePanel3", 17, 65, 103, 605, 160, "Below are listed the printers connected using the Apple USB Backend.\rIn order to test whether your printer works with this backend please select your printer from the list below then click Test.\r\r\r\r\rIf you still cannot print please contact us at %SUPPORT% for assistance.", 12, Wraps, ""},
        {CV_CTRL(printerPop1), "StaticText13112", -1, 239, 166, 256, 20, "", 12, 0, "Change"},
        {CV_CTRL(testAppleBtn), "StaticText13112", -1, 304, 198, 127, 20, "Test", 12, 0, "Action"},
        // Page 18
        {CV_CTRL(whatAppBackBtn), "PagePanel3", 18, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(whatAppNextBtn), "PagePanel3", 18, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(courierPop1), "PagePanel3", 18, 225, 210, 287, 20, "", 12, 0, "", {QStringLiteral("Web Browser (ie Safari, Chrome etc)"), QStringLiteral("Preview"), QStringLiteral("Amazon Workspaces"), QStringLiteral("Other Application i.e. Pages")}},
        {CV_CTRL(locationLbl1121), "PagePanel3", 18, 47, 103, 641, 86, "Please choose below what applications you are printing from.\r\rIf you are not printing from a Web Browser or Preview (Acrobat will not scale your labels correctly) please choose \"Other Application\" unless your application is listed.", 12, Wraps, ""},
        // Page 19
        {CV_CTRL(backBtn8113111), "PagePanel3", 19, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(backBtn82111), "PagePanel3", 19, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(labeltypepop), "PagePanel3", 19, 164, 221, 407, 20, "", 12, 0, "", {QStringLiteral("Die Cut Standard Labels On Rolls (with backing between each label)"), QStringLiteral("Continuous Paper (Not Labels)"), QStringLiteral("See Through Reflective Sensed Labels (very rare)"), QStringLiteral("Black Marked on underside of backing or Slotted Labels")}},
        {CV_CTRL(locationLbl11211), "PagePanel3", 19, 47, 103, 641, 95, "Please choose below what sort of labels you are printing onto.\r\rThis will be set as the default label type in your settings.\r\rChoosing the wrong setting may cause unexpected results.", 12, Wraps, ""},
        // Page 20
        {CV_CTRL(backBtn20), "PagePanel3", 20, 257, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(nextBtn20), "PagePanel3", 20, 379, 271, 100, 20, "Next", 12, 0, "Action"},
        {CV_CTRL(ditherpop), "PagePanel3", 20, 164, 221, 407, 20, "", 12, 0, "", {QStringLiteral("Barcodes & Text"), QStringLiteral("Images with more than one colour (Dither)")}},
        {CV_CTRL(locationLbl112111), "PagePanel3", 20, 47, 103, 641, 94, "Please choose below what you are printing onto the labels.\r\rIf you are printing any barcodes choose the “Barcodes\" option.\rThis will ensure that the barcodes printed are readable.", 12, Wraps, ""},
        // Page 21
        {CV_CTRL(locationLbl112112), "PagePanel3", 21, 47, 125, 641, 60, "Are there two labels on a single sheet?\u2028\u2028(An Amazon one and a Shipping one)", 12, Wraps, ""},
        {CV_CTRL(amazNoBtn), "PagePanel3", 21, 257, 215, 100, 20, "No", 12, 0, "Action"},
        {CV_CTRL(amazYesBtn), "PagePanel3", 21, 379, 215, 100, 20, "Yes", 12, 0, "Action"},
        // Page 22
        {CV_CTRL(Label6), "PagePanel3", 22, 20, 172, 404, 91, "If you are not printing from a website then please choose \"Other Application\" at the bottom of the list.\r\r\rClick next when you have chosen.", 12, Wraps | AlignLeft, ""},
        {CV_CTRL(printingFromBackBtn), "PagePanel3", 22, 111, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(printingFromNextBtn), "PagePanel3", 22, 233, 271, 100, 20, "Next", 12, Disabled, "Action"},
        {CV_CTRL(printFromLst), "PagePanel3", 22, 436, 95, 286, 204, "", 0, SystemFace, "CellBackgroundPaint,CellTextPaint,Change", {}, nullptr, 0, 0, 0, "", 40},
        {CV_CTRL(Label9), "PagePanel3", 22, 20, 93, 404, 44, "Please select where you will be printing from from the list on the right.", 13, Bold | Wraps | AlignLeft, ""},
        // Page 23
        {CV_CTRL(Label7), "PagePanel3", 23, 20, 135, 404, 130, "If your label type is not listed then please choose \"Other\" to begin the manual setup process.\r\rClick the        Icon to see a preview of what the page you will be extracting and printing should look like.\r\rClick next when you have chosen.", 12, Wraps | AlignLeft, ""},
        {CV_CTRL(Canvas1), "Label7", -1, 71, 195, 17, 13, "", 12, 0, ""},
        {CV_CTRL(printingLabelTypeBackBtn), "PagePanel3", 23, 111, 271, 100, 20, "Back", 12, 0, "Action"},
        {CV_CTRL(printingLabelTypeNextBtn), "PagePanel3", 23, 233, 271, 100, 20, "Next", 12, Disabled, "Action"},
        {CV_CTRL(printTypeLst), "PagePanel3", 23, 436, 125, 286, 174, "", 0, SystemFace, "CellBackgroundPaint,CellTextPaint,Change,CellClick", {}, nullptr, 0, 0, 0, ",30", 40},
        {CV_CTRL(Label8), "PagePanel3", 23, 20, 88, 404, 40, "Please select the type of label you will be printing from the list on the right.", 13, Bold | Wraps | AlignLeft, ""},
        {CV_CTRL(selCourImg), "PagePanel3", 23, 436, 88, 286, 35, "", 12, 0, "Paint"},
    };
    // Callers share this one constant list, so a change meant for a single control belongs on the
    // created widget and not in the rows. On page 23 the logo area ends at 88 + 35 = 123 and the
    // list begins at 125, so a taller selCourImg needs printTypeLst moved down as well.
    return rows;
}

} // namespace cv
