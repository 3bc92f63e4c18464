#pragma once

#include "discovery/PrinterMenu.h"
#include "settings/PrinterModel.h"
#include "settings/PrinterVars.h"
#include "wizard/WizardView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace cv {

class TetherlyClient;

// How the wizard finds printers. The default runs discovery; tests replace it.
struct WizardDiscovery {
    // Fill UtilityMod::AvailablePrinters; true when something was found.
    std::function<bool()> usb;
    std::function<bool()> bonjour;
    // Starts the shared-printer query; replies arrive later through the
    // client's list (see WizardController::setTetherlyClient).
    std::function<void()> tetherly;

    static WizardDiscovery standard();
};

// The setup wizard's logic, without widgets: one method per handler of the
// wizard's pages (named as the main window's handlers), writing the settings
// record UtilityMod::printerVars, the label sizes and UtilityMod::model, and
// asking its questions through the dialog service, the modifier source and
// the view. The main window's handlers call these methods.
class WizardController : public QObject {
    Q_OBJECT
public:
    // Page values of the wizard's page panel.
    enum Page {
        kStart = 0,
        kSalesForce = 2,
        kConnection = 3,
        kPrinter = 4,
        kModel = 5,
        kRibbon = 6,
        kName = 7,
        kLocation = 8,
        kSizes = 9,
        kCourier = 10,
        kNameAgain = 13,
        kInstall = 14,
        kTestPrint = 15,
        kComplete = 16,
        kSystemUsb = 17,
        kApplication = 18,
        kLabelType = 19,
        kDither = 20,
    };

    // How a listed printer is reached; decided when its row is added.
    enum class Route { Corvantis, Apple, Bonjour, Tetherly };

    explicit WizardController(WizardView& view, QObject* parent = nullptr);
    ~WizardController() override;

    void setDiscovery(WizardDiscovery discovery) { m_discovery = std::move(discovery); }
    // The client whose replies fill the shared-printer list (default: the
    // main client, when there is one).
    void setTetherlyClient(TetherlyClient* client);

    // Rows of the printer list on page 4; each printer row carries its record.
    PrinterMenu printerPop;
    // The route of each row of printerPop (same index).
    QList<Route> printerRoutes;
    // Rows of the system-USB list on page 17; each printer row carries its record.
    PrinterMenu printerPop1;
    // Rows of the model menu, in menu order.
    QList<PrinterModel> modelRows;

    // ---- Page entry and navigation ---------------------------------------------
    void PagePanel3_Change();
    void backBtn3_Action() { m_view.showPage(kStart); }
    void backBtn4_Action() { m_view.showPage(kConnection); }
    void backBtn5_Action() { m_view.showPage(kConnection); }
    void backBtn6_Action() { m_view.showPage(kModel); }
    void backBtn7_Action() { m_view.showPage(kLabelType); }
    void backBtn8_Action() { m_view.showPage(kName); }
    void backBtn20_Action() { m_view.showPage(kLabelType); }
    void AddPrinterBackBtn_Action() { m_view.showPage(kApplication); }
    void printFromSalesForceBackBtn_Action() { m_view.showPage(kStart); }
    void backBtn81111_Action() { m_view.quit(); }

    // ---- Start and "Install another" -------------------------------------------
    void startNextBtn_Action();
    void instAnotherBtn_Action();
    // The 66 keys the start page writes, in order, into the record.
    static void resetForStart();

    // ---- Connection and printer ------------------------------------------------
    void connectionPop_Change();
    void nextBtn3_Action();
    void PopupMenu5_Change();
    void printerPop_Change();
    // A key in the address field; Return (CR) runs the address check. Returns false.
    bool EditField5_KeyDown(const QString& key);
    // A changed address has not been checked: the last verdict goes.
    void EditField5_TextChange();
    void nextBtn4_Action();
    void printFromUPSNoBtn_Action();
    void printFromUPSYesBtn_Action();
    // Chooses a row of the printer list as the user would (runs its change handling).
    void choosePrinterRow(int row);
    // The printer list was rebuilt by the Bonjour control's handler: every
    // row is reached through Bonjour, and the chosen one is taken as chosen.
    void listedByBonjour();
    // Proposes the name of a printer row on the name page: the row up to its
    // first " - " (the whole row while printing from the UPS site), cleaned.
    void proposeName(const QString& row);

    // ---- Model -------------------------------------------------------------------
    void printerModelPop_Open();
    void nextBtn5_Action();
    // The record's code for a catalogue language name ("" for IPL, decided by connection).
    static QString languageCode(const QString& catalogueLanguage);
    // What choosing `model` writes into a record: make, model, resolutions,
    // command language (an IPL printer's is settled afterwards by its
    // connection), print method and the catalogue's ranges and options.
    static void applyModel(const PrinterModel& model, PrinterVars& vars);

    // ---- Ribbon, label type, dithering, name --------------------------------------
    void printFromSalesForceNoBtn_Action();
    void printFromSalesForceYesBtn_Action();
    void ribbonNoBtn_Action();
    void ribbonYesBtn_Action();
    void backBtn8113111_Action();
    void backBtn82111_Action();
    void nextBtn20_Action();
    void nextBtn7_Action();
    // The name with every character but letters, digits, blank, "@" and "-" removed.
    static QString cleanName(const QString& name);

    // ---- Extraction pages ----------------------------------------------------------
    void whatAppNextBtn_Action();
    void whatAppBackBtn_Action() { m_view.showPage(kSizes); }
    void nextBtn821_Action();
    void backBtn81131_Action() { m_view.showPage(kApplication); }
    void nextBtn12_Action();
    void backBtn8112_Action() { m_view.showPage(kCourier); }
    // Extraction on, the name page's field from `Name`, then the extraction
    // window (whose Save or Cancel chooses the next page).
    void openExtraction();
    // Extraction off with the neutral extraction values, then the install page.
    void withoutExtraction();
    // The name page, its field filled from `Name`.
    void showNameAgain();

    // ---- Install, test print and completion -------------------------------------------
    void addPrinterBtn_Action();
    void didPrintBtn_Action();
    void didNotPrintBtn_Action();
    void testAppleBtn_Action();
    // True while the install step of a model with notes or languages to try
    // runs: it asks its own questions about the label, not the status page's.
    bool asksOwnTestQuestion() const { return m_ownTestQuestion; }
    // The test label of the install was not sent: back to the page the
    // install was started from.
    void testPrintNotSent();

    // The support e-mail address of the messages.
    static QString supportEmail();

private:
    void listPrinters();
    // Page 17's list: the USB printers, named for the system's backend.
    void listSystemUsbPrinters();
    // Lists the discovered printers that have a device URI for the route; gives the rows listed.
    int addPrinterRows(Route route);
    void onTetherlyReply();
    // Runs the address check and shows its verdict; false when it was not run.
    bool checkAddress(QString* tip);
    // Checks a printer name field (pages 7 and 13); true when `name` may be stored.
    bool acceptName(WizardControl field);
    // Generates the PPD and installs the queue with a test print; false when
    // either failed (its message has been shown).
    bool makeAndInstall();
    // True when no queue of the name the install would use exists, or the user
    // agreed to replace it; otherwise shows the name page and gives false.
    bool mayReplaceQueue(int kind);
    void installFailed();

    WizardView& m_view;
    WizardDiscovery m_discovery;
    PrinterMenu m_tetherlyRows;
    QPointer<TetherlyClient> m_tetherly;
    bool m_tetherlyClientChosen = false;
    bool m_tetherlyListing = false; // the shared-printer list is the page shown
    bool m_addressWarning = false;
    bool m_ownTestQuestion = false;
    int m_installPage = kInstall; // the page whose button started the install
};

} // namespace cv
