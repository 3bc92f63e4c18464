/*
 * Carries out the steps of the install wizard: handlers read the view, store the answers in
 * UtilityMod::printerVars and show the next page. A run starts with resetForStart(); the
 * connection handlers then set Connection, which decides how listPrinters() fills printerPop and
 * whether nextBtn4_Action() reads a list row or the address form. applyModel() adds the chosen
 * model's settings, and makeAndInstall() starts the queue's installation. printerPop and
 * printerRoutes run in parallel, row by row, and must be changed together.
 */
#include "wizard/WizardController.h"

#include "app/AppState.h"
#include "BuildConfig.h"
#include "discovery/ConnectionChooser.h"
#include "discovery/Discovery.h"
#include "discovery/Tetherly.h"
#include "discovery/WindowPrinterLists.h"
#include "maintenance/QueueRebuild.h"
#include "mainwindow/WindowHeights.h"
#include "platform/Command.h"
#include "platform/DialogService.h"
#include "platform/PrintSystem.h"
#include "platform/ModifierSource.h"
#include "platform/PlatformTexts.h"
#include "platform/SystemPaths.h"
#include "ppd/QueueName.h"
#include "privileged/MainMod.h"
#include "queue/InstallHost.h"
#include "queue/QueueInstall.h"
#include "settings/SettingKeys.h"
#include "settings/UtilityMod.h"
#include "wizard/ExtractionHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/stat.h>

namespace cv {

namespace {

using C = WizardControl;
namespace UM = UtilityMod;

PrinterVars& vars()
{
    return UM::printerVars;
}

// An unset key reads as empty text, so callers can compare the result without asking hasKey()
// first.
QString textOf(const QString& key)
{
    return vars().hasKey(key) ? vars().text(key) : QString();
}

bool flagOf(const QString& key)
{
    return vars().hasKey(key) && vars().flag(key);
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const QRegularExpression& invalidNameCharacters()
{
    // Matches whatever is not an ASCII letter, a digit, a space, @ or a hyphen. The hyphen stands
    // last in the set so that it counts as a character and not as a range.
    static const QRegularExpression re(QStringLiteral("[^a-zA-Z0-9 @ -]"));
    return re;
}

// The connection kind of queue installation, from `Connection` without regard to case.
int kindOf(const QString& connection)
{
    // Compares with the short names that nextBtn3_Action() and PopupMenu5_Change() store, not with
    // the connection menu's rows. "Tetherly Printer" and an empty Connection match none of them
    // and end as KindUsb.
    if (same(connection, "USB"))
        return UM::KindUsb;
    if (same(connection, "Bonjour"))
        return UM::KindBonjour;
    if (same(connection, "TCP-IP LPR/LPD"))
        return UM::KindLpd;
    if (same(connection, "TCP-IP IPP"))
        return UM::KindIpp;
    if (same(connection, "TCP-IP RAW (Jet Direct)"))
        return UM::KindSocket;
    return UM::KindUsb;
}

void installStatus(int state)
{
    // Without an installed host the status is dropped, so callers need no check of their own.
    if (InstallHost* host = InstallHost::current())
        host->InstallStatus(state);
}

const char* const kNoModel = "You must select a printer model from the menu";
const char* const kNoName = "You must enter a name for the printer";
const char* const kNoPrinterChosen = "You need to choose a printer to print to.";

} // namespace

WizardDiscovery WizardDiscovery::standard()
{
    // The three searches are held as function objects. listPrinters() tests each before calling
    // it: an empty usb or bonjour entry counts as nothing found, and an empty tetherly entry is
    // skipped.
    WizardDiscovery d;
    d.usb = [] { return UM::GetAvailableUSBPrinters(); };
    d.bonjour = [] { return UM::GetAvailableBonjourPrinters(); };
    d.tetherly = [] { UM::GetAvailableTetherlyPrinters(); };
    return d;
}

WizardController::WizardController(WizardView& view, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_discovery(WizardDiscovery::standard())
{
}

WizardController::~WizardController() = default;

QString WizardController::supportEmail()
{
    return QStringLiteral(CV_SUPPORT_EMAIL);
}

void WizardController::setTetherlyClient(TetherlyClient* client)
{
    // The old client is disconnected first, so its late replies no longer reach onTetherlyReply().
    if (m_tetherly)
        disconnect(m_tetherly, nullptr, this, nullptr);
    m_tetherly = client;
    // Set for a null client too: it records that a choice was made, and listPrinters() then no
    // longer falls back to the main client.
    m_tetherlyClientChosen = true;
    if (client)
        connect(client, &TetherlyClient::printersChanged, this, &WizardController::onTetherlyReply);
}

// ---- Page entry -------------------------------------------------------------------

void WizardController::PagePanel3_Change()
{
    const int page = m_view.page();
    // A reply to an earlier query rewrites no list but the one being shown.
    m_tetherlyListing = false;
    // Pages for which no height is returned keep the window as it is.
    if (const auto height = WindowHeights::forWizardPage(page, m_view.panelTop(), m_view.printerPanelPage()))
        m_view.animateHeight(*height);
    // Panel page 0 is the printer list and 1 is the address form, so the search runs only when the
    // list is the one shown.
    if (page == kPrinter && m_view.printerPanelPage() == 0)
        listPrinters();
    if (page == kSystemUsb)
        listSystemUsbPrinters();
    if (page == kCourier)
        m_view.selectRow(C::courierPop, 0);
}

void WizardController::listPrinters()
{
    // Next and the menu are hidden during the search, so nobody can go on with a half-filled list;
    // the end of this method shows them again.
    m_view.setShown(C::nextBtn4, false);
    m_view.setShown(C::printerPop, false);
    m_view.setShown(C::collected, true);
    m_view.paintNow(); // the label shows while the printers are collected
    // Both lists are emptied together, because printerRoutes is read with the row index of
    // printerPop.
    printerPop.removeAllRows();
    printerRoutes.clear();

    const QString connection = textOf(QStringLiteral("Connection"));
    if (same(connection, "Tetherly Printer")) {
        // The main client is picked up on the first listing, unless setTetherlyClient() has
        // already been called, even with null.
        if (!m_tetherlyClientChosen && !m_tetherly && TetherlyClient::mainClient())
            setTetherlyClient(TetherlyClient::mainClient());
        // Replies fill m_tetherlyRows and not printerPop; onTetherlyReply() copies them across
        // once it has checked that the list is still wanted.
        if (m_tetherly)
            m_tetherly->setPrinterPop(&m_tetherlyRows);
        // Set before the query starts, so that a reply arriving during the call is accepted.
        // printerPop stays empty until a reply comes.
        m_tetherlyListing = true;
        if (m_discovery.tetherly)
            m_discovery.tetherly();
    } else if (same(connection, "Bonjour")) {
        // The search may report success and still give no row, since addPrinterRows() leaves out
        // printers without a URI. Both cases show the message and lead back to the connection
        // page.
        const bool found = m_discovery.bonjour && m_discovery.bonjour();
        if (!found || addPrinterRows(Route::Bonjour) == 0) {
            DialogService::instance().message(
                QStringLiteral("There appear to be no printers responding by Bonjour\n\n"
                               "Please check your printer is connected and turned on and try again"));
            m_view.showPage(kConnection);
        }
    } else {
        // Every connection other than the two above is searched as USB. The route passed here is
        // only a start value: addPrinterRows() sets it for each row.
        const bool found = m_discovery.usb && m_discovery.usb();
        if (!found || addPrinterRows(Route::Corvantis) == 0) {
            DialogService::instance().message(
                platformText(QStringLiteral("There appear to be no printers responding on USB\n\n"
                                            "Please check your printer is connected directly to your Mac and turned "
                                            "on and try again")));
            m_view.showPage(kConnection);
        }
    }

    // Reached after a failed search as well, so the controls are not still hidden when the page is
    // opened again.
    m_view.setShown(C::printerPop, true);
    m_view.setShown(C::collected, false);
    m_view.setShown(C::nextBtn4, true);
    if (printerPop.rowCount() > 1)
        choosePrinterRow(0);
}

void WizardController::listSystemUsbPrinters()
{
    WindowPrinterLists lists;
    // The helper only borrows printerPop1, a member of the controller, so the rows outlive this
    // local object.
    lists.printerPop1 = &printerPop1;
    lists.getbackends(&printerPop1, nullptr);
    m_view.setRows(C::printerPop1, printerPop1.texts());
    if (printerPop1.selectedIndex() >= 0) {
        m_view.selectRow(C::printerPop1, printerPop1.selectedIndex());
        // Without a selected row no name is proposed, and the name field keeps its text.
        proposeName(printerPop1.text());
    }
}

// Adds one row for each known printer that has a URI for its route, and returns the row count,
// where 0 means nothing to offer. A printer "Front Desk" found by Bonjour becomes "Front Desk -
// Using Bonjour"; proposeName() later cuts the text at " - ".
int WizardController::addPrinterRows(Route route)
{
    for (const auto& record : UM::AvailablePrinters.values()) {
        Route rowRoute = route;
        QString suffix;
        QString uri;
        if (route == Route::Bonjour) {
            suffix = QStringLiteral(" - Using Bonjour");
            uri = record->BonjourBackend;
        } else if (ModifierSource::instance().controlDown()) {
            // The Control key is read again for each record, so the route is kept for each row and
            // not once for the list.
            rowRoute = Route::Apple;
            suffix = QStringLiteral(" - Using Apple Backend");
            uri = record->AppleBackend;
        } else {
            rowRoute = Route::Corvantis;
            suffix = QStringLiteral(" - Using Corvantis Backend");
            uri = record->CorvantisBackend;
        }
        // A printer that its route lists without a device URI cannot be installed.
        if (uri.trimmed().isEmpty())
            continue;
        // Row and route are added together, after the skip above, so that their indexes keep
        // matching.
        printerPop.addRow(record->Name + suffix, record);
        printerRoutes.append(rowRoute);
    }
    if (printerPop.rowCount() > 0)
        choosePrinterRow(0);
    return printerPop.rowCount();
}

void WizardController::listedByBonjour()
{
    // Gives each row in printerPop the Bonjour route and makes the route list exactly as long as
    // the row list. nextBtn4_Action() then takes BonjourBackend for any of them.
    printerRoutes = QList<Route>(printerPop.rowCount(), Route::Bonjour);
    if (printerPop.selectedIndex() >= 0)
        choosePrinterRow(printerPop.selectedIndex());
}

void WizardController::onTetherlyReply()
{
    // A reply can come after the user has left the page, switched to the address form or chosen
    // another connection. It is dropped then, because it would overwrite a list that belongs to
    // something else.
    if (!m_tetherlyListing || m_view.page() != kPrinter || m_view.printerPanelPage() != 0
        || !same(textOf(QStringLiteral("Connection")), "Tetherly Printer"))
        return;
    printerPop.removeAllRows();
    printerRoutes.clear();
    for (const auto& row : m_tetherlyRows.rows()) {
        printerPop.addRow(row.text, row.record);
        printerRoutes.append(Route::Tetherly);
    }
    // The client's own selection is carried over, and with it the proposed name; without a
    // selection the name field is left alone.
    if (m_tetherlyRows.selectedIndex() >= 0)
        choosePrinterRow(m_tetherlyRows.selectedIndex());
}

// ---- Start ------------------------------------------------------------------------------

void WizardController::resetForStart()
{
    // Puts the record back to its start values, so that no answer of an earlier run carries over.
    // The two helpers below write one value to several keys, as text or as a flag.
    PrinterVars& v = vars();
    auto text = [&v](std::initializer_list<const char*> keys, const char* value) {
        for (const char* k : keys)
            v.setText(QString::fromLatin1(k), QString::fromLatin1(value));
    };
    auto flag = [&v](std::initializer_list<const char*> keys, bool value) {
        for (const char* k : keys)
            v.setFlag(QString::fromLatin1(k), value);
    };
    text({"Connection"}, "");
    flag({"DefaultQueue"}, true);
    text({"Address", "QueueName", "Backend", "Name", "Location", "Make", "Model"}, "");
    text({"Language"}, "E");
    text({"DPI"}, "203");
    text({"Type"}, "TT");
    flag({"Ribbon"}, false);
    text({"defHeat"}, "7");
    text({"minHeat"}, "0");
    text({"maxHeat"}, "15");
    text({"defSpeed"}, "5");
    text({"minSpeed"}, "1");
    text({"maxSpeed"}, "5");
    text({"cutter", "rewinder", "peeler"}, "1");
    flag({"extrac"}, false);
    text({"orient"}, "-1");
    text({"defGap", "minGap"}, "0");
    text({"maxGap"}, "10");
    text({"defBarOff"}, "");
    text({"minBarOff", "maxBarOff", "extracRot", "extracTop", "extracLeft", "extracScale", "extracWidth",
          "extracHeight"},
         "0");
    text({"extracPageWidth"}, "595");
    text({"extracPageHeight"}, "842");
    text({"cropLeft", "cropTop"}, "0");
    // The crop size is copied from the extraction size, so these two lines must stay below the
    // ones that set extracWidth and extracHeight. Both start as "0".
    v.set(QStringLiteral("cropWidth"), v.value(QStringLiteral("extracWidth")));
    v.set(QStringLiteral("cropHeight"), v.value(QStringLiteral("extracHeight")));
    text({"repeatAcross", "repeatDown"}, "1");
    text({"repeatHOff", "repeatVOff"}, "0");
    text({"defReverse"}, "1");
    text({"defBlackMark", "minBlackMark", "maxBlackMark", "defPeelRew", "defCutter", "defEdge"}, "0");
    flag({"forceExtrac"}, false);
    text({"rfid"}, "");
    flag({"UPS", "SalesForce", "isShared"}, false);
    text({"printOff"}, "0,0");
    text({"dithermode"}, "0");
    text({"darkThreshold"}, "130");
    text({"cvPrinterSpec"}, "");
    flag({"amazSpecial", "usePrinterSettings"}, false);
    text({"slowdown", "bufsize"}, "");
}

void WizardController::startNextBtn_Action()
{
    // The lists and the record are reset before the keys are looked at, because the Option branch
    // writes Backend, which resetForStart() would blank again.
    UM::clearSizes();
    UM::SetDefaultLabelSizes();
    m_view.resetSizePage();
    resetForStart();
    UM::extractionImage.clear();
    // A maintenance test that never finished must not send this run back
    // to the maintenance tab.
    m_view.setFromTest(false);

    const ModifierSource& keys = ModifierSource::instance();
    // Option skips the connection and printer pages and goes straight to the model page with the
    // backend "port". It is tested first, so it wins when Command is held too.
    if (keys.optionDown()) {
        vars().setText(QStringLiteral("Backend"), QStringLiteral("port"));
        vars().setText(QStringLiteral("Address"), QString());
        m_view.showPage(kModel);
    } else if (keys.commandDown()) {
        m_view.showPage(kSalesForce);
    } else {
        m_view.showPage(kConnection);
    }
}

void WizardController::instAnotherBtn_Action()
{
    UM::SetPrintSetDefaults();
    m_view.showPage(kStart);
}

// ---- Connection and printer ---------------------------------------------------------------

void WizardController::connectionPop_Change()
{
    // Starts from the printer list with an empty address; only the network row then switches to
    // the address form.
    m_view.setPrinterPanelPage(0);
    m_view.setText(C::EditField5, QString());
    if (same(m_view.selectedText(C::connectionPop), "Network Connected Printer")) {
        m_view.setText(C::EditField6, QStringLiteral("9100"));
        m_view.setText(C::StaticText20, QStringLiteral("Type a queue name."));
        m_view.setPrinterPanelPage(1);
    }
}

void WizardController::nextBtn3_Action()
{
    const QString row = m_view.selectedText(C::connectionPop);
    // The menu's text is stored first and then replaced by the short name that the other methods
    // compare with. For a network printer PopupMenu5_Change() puts in the protocol's name.
    vars().setText(QStringLiteral("Connection"), row);
    if (same(row, "USB Connected Printer")) {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("USB"));
        vars().setText(QStringLiteral("Backend"), QStringLiteral("cusb"));
        m_view.setPrinterPanelPage(0);
    } else if (same(row, "Bonjour Shared Printer")) {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("Bonjour"));
        vars().setText(QStringLiteral("Backend"), QString());
        m_view.setPrinterPanelPage(0);
    } else if (same(row, "Network Connected Printer")) {
        // The panel must be on 1 before PopupMenu5_Change() is called, since that method returns
        // at once on any other panel page.
        m_view.setPrinterPanelPage(1);
        m_view.clearAddressVerdict(); // the page opens without the last check's mark
        m_view.selectRow(C::PopupMenu5, 0);
        PopupMenu5_Change();
    } else if (same(row, "Corvantis Tetherly Shared Printer")) {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("Tetherly Printer"));
        vars().setText(QStringLiteral("Backend"), QStringLiteral("TetPrnt"));
        m_view.setPrinterPanelPage(0);
    }
    // Shown last: page entry reads Connection and the panel page to decide whether to search and
    // by which way.
    m_view.showPage(kPrinter);
}

void WizardController::PopupMenu5_Change()
{
    // The protocol menu belongs to the address form; a change while the printer list is shown must
    // not overwrite Connection.
    if (m_view.printerPanelPage() != 1)
        return;
    const QString row = m_view.selectedText(C::PopupMenu5);
    // Only LPR/LPD and IPP show the field with its caption and check box. The field starts with
    // "printer_0" for the first and "631" for the second.
    const bool queueShown = same(row, "TCP-IP LPR/LPD") || same(row, "IPP-Internet Printing Protocol");
    if (same(row, "TCP-IP LPR/LPD")) {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("TCP-IP LPR/LPD"));
        m_view.setShown(C::EditField6, true);
        m_view.setText(C::EditField6, QStringLiteral("printer_0"));
    } else if (same(row, "IPP-Internet Printing Protocol")) {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("TCP-IP IPP"));
        m_view.setShown(C::EditField6, true);
        m_view.setText(C::EditField6, QStringLiteral("631"));
    } else {
        vars().setText(QStringLiteral("Connection"), QStringLiteral("TCP-IP RAW (Jet Direct)"));
        m_view.setShown(C::EditField6, false);
        // The hidden field is filled all the same: nextBtn4_Action() refuses an empty one when
        // CheckBox1 is off, and saves its text as QueueName.
        m_view.setText(C::EditField6, QStringLiteral("9100"));
    }
    m_view.setShown(C::StaticText20, queueShown);
    m_view.setShown(C::CheckBox1, queueShown);
}

QString WizardController::cleanName(const QString& name)
{
    QString cleaned = name;
    // Forbidden characters are dropped, not replaced: "Desk #2" becomes "Desk 2". A name made only
    // of such characters comes back empty.
    cleaned.remove(invalidNameCharacters());
    return cleaned;
}

void WizardController::choosePrinterRow(int row)
{
    // Runs the change handler along with the selection, so the proposed name and, for Bonjour,
    // QueueName always fit the selected row.
    printerPop.select(row);
    printerPop_Change();
}

void WizardController::proposeName(const QString& row)
{
    QString name = row;
    // "Front Desk - Using Bonjour" is cut at the first " - " and proposes "Front Desk". With the
    // UPS flag set the whole row text is used, and in both cases forbidden characters are removed.
    if (!flagOf(QStringLiteral("UPS"))) {
        const int cut = int(row.indexOf(QLatin1String(" - ")));
        if (cut >= 0)
            name = row.left(cut);
    }
    m_view.setText(C::EditField3, cleanName(name));
}

void WizardController::printerPop_Change()
{
    const QString row = printerPop.text();
    proposeName(row);
    if (same(textOf(QStringLiteral("Connection")), "Bonjour")) {
        // The queue is the part before the @ without its spaces: "Front Desk@office - Using
        // Bonjour" gives "FrontDesk".
        QString queue = row;
        const int at = int(row.indexOf(QLatin1Char('@')));
        if (at >= 0)
            queue = row.left(at);
        queue.remove(QLatin1Char(' '));
        vars().setText(QStringLiteral("QueueName"), cleanName(queue));
    }
}

void WizardController::EditField5_TextChange()
{
    // The last verdict was about the old text, so both the flag and the mark go as soon as the
    // address is edited.
    m_addressWarning = false;
    m_view.clearAddressVerdict();
}

bool WizardController::EditField5_KeyDown(const QString& key)
{
    // Return checks the address without leaving the page. The tip is not needed here because
    // checkAddress() shows it, and false lets the key take its usual course.
    if (key == QLatin1String("\r")) {
        QString tip;
        checkAddress(&tip);
    }
    return false;
}

// The return value says whether the check gave a result, not whether the printer answered; that is
// in m_addressWarning. A caller has to look at both.
bool WizardController::checkAddress(QString* tip)
{
    m_view.setEnabled(C::nextBtn4, false);
    const auto result = m_view.runAddressCheck(m_view.text(C::EditField5), m_view.selectedText(C::PopupMenu5));
    // Next is switched on again before the result is tested, so a check that ends without one does
    // not leave the page stuck.
    m_view.setEnabled(C::nextBtn4, true);
    if (!result)
        return false;
    m_addressWarning = result->warning;
    m_view.showAddressVerdict(result->warning, result->tip);
    if (tip)
        *tip = result->tip;
    return true;
}

void WizardController::nextBtn4_Action()
{
    const QString connection = textOf(QStringLiteral("Connection"));
    // Connections outside these three were made on the address form and are checked field by
    // field; the listed ones take their data from the selected row.
    const bool listRoute =
        same(connection, "USB") || same(connection, "Bonjour") || same(connection, "Tetherly Printer");

    if (!listRoute) {
        // The local checks come first and the network check last, so a typing mistake is reported
        // without waiting for the printer. Address and QueueName are stored by this method only
        // after all of them have passed.
        const QString address = m_view.text(C::EditField5).trimmed();
        if (address.isEmpty()) {
            DialogService::instance().message(QStringLiteral("You must enter the printer address"));
            return;
        }
        // With the default queue a name is not required; otherwise an empty EditField6 stops the
        // page here.
        if (m_view.isChecked(C::CheckBox1)) {
            vars().setFlag(QStringLiteral("DefaultQueue"), true);
        } else {
            vars().setFlag(QStringLiteral("DefaultQueue"), false);
            if (m_view.text(C::EditField6).trimmed().isEmpty()) {
                DialogService::instance().message(QStringLiteral("You must enter a printer queue name"));
                return;
            }
        }
        if (!UM::isValidPrinterAddress(address)) {
            DialogService::instance().message(
                QStringLiteral("The printer address is not valid. Enter a host name or an IP address, optionally "
                               "followed by a colon and a port."));
            return;
        }
        // The queue name travels into the PPD's settings lines: refused here,
        // as the connection chooser does, not only later by the PPD writer.
        const QString refused = ConnectionChooser::acceptNetworkForm(
            { address, m_view.text(C::EditField6).trimmed(), m_view.isChecked(C::CheckBox1) }, vars());
        if (!refused.isEmpty()) {
            DialogService::instance().message(refused);
            return;
        }
        QString tip;
        // No result means no decision: the page stays open and nothing is said.
        if (!checkAddress(&tip))
            return;
        // A printer that does not answer blocks the page. The question has only an OK button, so
        // the user must change the address or try again.
        if (m_addressWarning) {
            Question q;
            q.text = QStringLiteral("Printer is not responding");
            q.explanation = tip;
            q.buttons = {QStringLiteral("OK")};
            q.icon = DialogIcon::Caution;
            DialogService::instance().ask(q);
            return;
        }
        vars().setText(QStringLiteral("Address"), address);
        vars().setText(QStringLiteral("QueueName"), m_view.text(C::EditField6).trimmed());
        m_view.showPage(kModel);
        return;
    }

    const int index = printerPop.selectedIndex();
    // The row and its text are checked before the record is asked for, since an empty list has
    // neither.
    if (index < 0 || printerPop.text().trimmed().isEmpty()) {
        DialogService::instance().message(QString::fromLatin1(kNoPrinterChosen));
        m_view.showPage(kModel);
        return;
    }
    const UM::AvailablePrinterRef printer = printerPop.selectedRecord();
    if (!printer) {
        // A row that names no printer ("No Printers Found").
        DialogService::instance().message(QString::fromLatin1(kNoPrinterChosen));
        return;
    }
    QString uri;
    // The route stored with the row decides which of the printer's four URIs is installed, so it
    // matches what the row's text promised. The default in value() covers an index without a
    // route.
    switch (printerRoutes.value(index, Route::Corvantis)) {
    case Route::Apple:
        uri = printer->AppleBackend;
        break;
    case Route::Tetherly:
        uri = printer->TetherlyBackend;
        break;
    case Route::Bonjour:
        uri = printer->BonjourBackend;
        break;
    case Route::Corvantis:
        uri = printer->CorvantisBackend;
        break;
    }
    vars().setText(QStringLiteral("Backend"), uri);
    // For a listed printer Address holds its name, not a network address; the way to the device is
    // in Backend.
    vars().setText(QStringLiteral("Address"), printer->Name);
    // The @ at which printerPop_Change() cuts the queue name also marks the printer as a shared
    // one.
    if (same(connection, "Bonjour") && printer->Name.contains(QLatin1Char('@')))
        vars().setFlag(QStringLiteral("isShared"), true);
    m_view.setText(C::EditField4, printer->Location);
    m_view.showPage(kModel);
}

void WizardController::printFromUPSNoBtn_Action()
{
    vars().setFlag(QStringLiteral("UPS"), false);
    m_view.showPage(kConnection);
}

void WizardController::printFromUPSYesBtn_Action()
{
    vars().setFlag(QStringLiteral("UPS"), true);
    m_view.showPage(kConnection);
}

// ---- Model -----------------------------------------------------------------------------------

void WizardController::printerModelPop_Open()
{
    UM::GetPrinterModels();
    // A copy is kept because nextBtn5_Action() uses the menu's row number as an index into it. A
    // later rebuild of UM::printerModels must not shift the rows under the menu.
    modelRows = UM::printerModels;
    QStringList rows;
    for (const PrinterModel& m : std::as_const(modelRows))
        rows.append(m.Model);
    m_view.setRows(C::printerModelPop, rows);
    if (!rows.isEmpty())
        m_view.selectRow(C::printerModelPop, 0);
}

QString WizardController::languageCode(const QString& name)
{
    // Built on the first call and then kept, so postageMake() is asked only once.
    static const QList<std::pair<QStringList, QString>> table{
        {{QStringLiteral("ZPL"), QStringLiteral("ZPL II")}, QStringLiteral("Z")},
        {{QStringLiteral("EPL"), QStringLiteral("EPL II")}, QStringLiteral("E")},
        {{QStringLiteral("Datamax")}, QStringLiteral("D")},
        {{QStringLiteral("Godex")}, QStringLiteral("EZ")},
        {{QStringLiteral("LabelPoint")}, QStringLiteral("LP")},
        {{UM::postageMake()}, QStringLiteral("ST")},
        {{QStringLiteral("CAB")}, QStringLiteral("CAB")},
        {{QStringLiteral("Brother")}, QStringLiteral("BP")},
        {{QStringLiteral("BradyL")}, QStringLiteral("BL")},
        {{QStringLiteral("DPC")}, QStringLiteral("DPC")},
        {{QStringLiteral("TPCL")}, QStringLiteral("TPCL")},
        {{QStringLiteral("TSPL")}, QStringLiteral("TSPL")},
        {{QStringLiteral("SPL")}, QStringLiteral("SPL")},
        {{QStringLiteral("DYMO")}, QStringLiteral("DY")},
        {{QStringLiteral("MPL")}, QStringLiteral("MP")},
    };
    // Names match as a whole and without regard to case: "zpl ii" gives "Z". A name outside the
    // table comes back unchanged, so "IPL" stays "IPL" until nextBtn5_Action() settles it.
    for (const auto& [names, code] : table)
        for (const QString& n : names)
            if (name.compare(n, Qt::CaseInsensitive) == 0)
                return code;
    return name;
}

void WizardController::applyModel(const PrinterModel& model, PrinterVars& v)
{
    // Writes the model into the record in a fixed order: first the plain columns, then the
    // corrections to defReverse, Language and Type. Moving the loop below them would put the
    // uncorrected values back.
    const bool other = model.Model.contains(QLatin1String("Other "), Qt::CaseInsensitive);
    v.setText(QStringLiteral("Make"), App().driverType);
    v.setText(QStringLiteral("Model"), model.Model);
    v.setText(QStringLiteral("DPIOpts"),
              other ? QStringLiteral("203,300,600") : model.option(QStringLiteral("resolution")));

    // Every key fed by a catalogue column takes the column's value as it is.
    for (const settings::SettingKey& k : settings::settingKeys()) {
        // Keys without a column are not touched and keep what resetForStart() or an earlier page
        // gave them.
        if (k.column)
            v.setText(QString::fromLatin1(k.key), model.option(QString::fromLatin1(k.column)));
    }
    const QString reverse = v.text(QStringLiteral("defReverse"));
    // These three catalogue values are stored as "1"; any other stays as it came.
    if (reverse == QLatin1String("90") || reverse == QLatin1String("-1") || reverse == QLatin1String("-2"))
        v.setText(QStringLiteral("defReverse"), QStringLiteral("1"));

    // IPL printers are settled by the caller (the USB row or the language window).
    v.setText(QStringLiteral("Language"), languageCode(model.option(QStringLiteral("defLanguage"))));
    // Comes after the table lookup because it overrides it: for this make every model but one is
    // driven with TSPL.
    if (same(v.text(QStringLiteral("Make")), "Corvantis") && !same(model.Model, "Kestrove 5"))
        v.setText(QStringLiteral("Language"), QStringLiteral("TSPL"));

    const QString type = model.option(QStringLiteral("type"));
    // A list of types, or an "Other" model, is stored as "TT", and nextBtn5_Action() then asks
    // about the ribbon. A single type is stored as it is.
    v.setText(QStringLiteral("Type"), type.contains(QLatin1Char(',')) || other ? QStringLiteral("TT") : type);
}

void WizardController::nextBtn5_Action()
{
    // The row number is checked against modelRows as well as the text, because it is used as an
    // index just below.
    const int row = m_view.selectedRow(C::printerModelPop);
    if (m_view.selectedText(C::printerModelPop).trimmed().isEmpty() || row < 0 || row >= modelRows.size()) {
        DialogService::instance().message(QString::fromLatin1(kNoModel));
        return;
    }
    const PrinterModel model = modelRows.at(row);
    // Kept for the whole run: addPrinterBtn_Action() reads the notes and the languages to try from
    // it.
    UM::model = model;
    if (!model.SelectNotes.isEmpty())
        DialogService::instance().message(model.SelectNotes);

    PrinterVars& v = vars();
    applyModel(model, v);
    const bool other = model.Model.contains(QLatin1String("Other "), Qt::CaseInsensitive);
    // "203,300" splits into two parts and opens the window, while a single "203" does not.
    // applyModel() has to run first, because the resolution rows come from the DPIOpts it writes.
    if (other || model.option(QStringLiteral("resolution")).split(QLatin1Char(',')).size() > 1)
        m_view.showResolutionWindow();

    const QString language = model.option(QStringLiteral("defLanguage"));
    // On USB the language is read from the selected printer's row: a text with "IPL" keeps IPL,
    // "ESim" gives "E" and anything else "FIN". Other connections offer no such text, so the user
    // is asked.
    if (same(language, "IPL")) {
        if (same(textOf(QStringLiteral("Connection")), "USB")) {
            const QString printerRow = printerPop.text();
            if (printerRow.contains(QLatin1String("IPL"), Qt::CaseInsensitive))
                v.setText(QStringLiteral("Language"), language);
            else if (printerRow.contains(QLatin1String("ESim"), Qt::CaseInsensitive))
                v.setText(QStringLiteral("Language"), QStringLiteral("E"));
            else
                v.setText(QStringLiteral("Language"), QStringLiteral("FIN"));
        } else {
            m_view.showLanguageWindow();
        }
        // Repeats the rule from applyModel(), because the block above has just overwritten
        // Language.
        if (same(textOf(QStringLiteral("Make")), "Corvantis") && !same(model.Model, "Kestrove 5"))
            v.setText(QStringLiteral("Language"), QStringLiteral("TSPL"));
    }

    // Only the record gets this model name; UM::model still holds the chosen model. The SalesForce
    // flag takes precedence over UPS.
    if (!flagOf(QStringLiteral("SalesForce")) && flagOf(QStringLiteral("UPS")))
        v.setText(QStringLiteral("Model"), QStringLiteral("UPSThermalPrinter"));

    if (same(textOf(QStringLiteral("Type")), "TT")) {
        m_view.showPage(kRibbon);
    } else {
        // The ribbon page is skipped, so its answer is given here; otherwise a "yes" from an
        // earlier pass would stay in the record.
        v.setFlag(QStringLiteral("Ribbon"), false);
        m_view.showPage(kLabelType);
    }
}

// ---- Ribbon, label type, dithering, name ------------------------------------------------------

void WizardController::printFromSalesForceNoBtn_Action()
{
    vars().setFlag(QStringLiteral("SalesForce"), false);
    m_view.showPage(kConnection);
}

void WizardController::printFromSalesForceYesBtn_Action()
{
    vars().setFlag(QStringLiteral("SalesForce"), true);
    m_view.showPage(kConnection);
}

void WizardController::ribbonNoBtn_Action()
{
    vars().setFlag(QStringLiteral("Ribbon"), false);
    m_view.showPage(kLabelType);
}

void WizardController::ribbonYesBtn_Action()
{
    vars().setFlag(QStringLiteral("Ribbon"), true);
    m_view.showPage(kLabelType);
}

void WizardController::backBtn8113111_Action()
{
    // Makes the same choice as nextBtn5_Action(), so Back leads to the page the user came from.
    m_view.showPage(same(textOf(QStringLiteral("Type")), "TT") ? kRibbon : kModel);
}

void WizardController::backBtn82111_Action()
{
    // The row's number is what gets stored, so the order of the menu's rows is part of the
    // setting. The dithering page works the same way.
    vars().setText(QStringLiteral("defEdge"), QString::number(m_view.selectedRow(C::labeltypepop)));
    m_view.showPage(kDither);
}

void WizardController::nextBtn20_Action()
{
    vars().setText(QStringLiteral("dithermode"), QString::number(m_view.selectedRow(C::ditherpop)));
    m_view.showPage(kName);
}

bool WizardController::acceptName(WizardControl field)
{
    // Checks a name in three steps: not blank, no forbidden characters, and something left to form
    // a queue name. Callers store the name and move on only after true.
    const QString name = m_view.text(field);
    if (name.trimmed().isEmpty()) {
        DialogService::instance().message(QString::fromLatin1(kNoName));
        return false;
    }
    if (name.contains(invalidNameCharacters())) {
        Question q;
        q.title = QStringLiteral("Invalid characters");
        q.explanation = QStringLiteral("You may only use characters A-Z, 0-9, @, - and spaces in the printer name");
        q.buttons = {QStringLiteral("OK")};
        DialogService::instance().ask(q);
        // The field gets the cleaned name, but the page is still refused, so the user sees the
        // changed text and confirms it with another Next.
        m_view.setText(field, cleanName(name));
        return false;
    }
    if (queueNameFor(name).isEmpty()) {
        // Blanks and hyphens alone leave no queue name.
        DialogService::instance().message(QStringLiteral("The printer name must contain letters or digits."));
        return false;
    }
    return true;
}

void WizardController::nextBtn7_Action()
{
    if (!acceptName(C::EditField3))
        return;
    vars().setText(QStringLiteral("Name"), m_view.text(C::EditField3));
    m_view.showPage(kLocation);
}

// ---- Extraction pages ---------------------------------------------------------------------------

namespace {
void showExtractionWindow()
{
    // Without an installed host nothing opens and the wizard stays on its page. Otherwise the
    // window's own buttons choose the next page.
    if (ExtractionHost* host = ExtractionHost::current())
        host->showExtractionWindow();
}
} // namespace

void WizardController::whatAppNextBtn_Action()
{
    const QString app = m_view.selectedText(C::courierPop1);
    // Forced extraction follows the choice of this Next, so an earlier
    // "Amazon Workspaces" never stays behind.
    const bool preview = app.contains(QLatin1String("Preview"), Qt::CaseInsensitive);
    vars().setFlag(QStringLiteral("forceExtrac"),
                   !preview && app.contains(QLatin1String("Amazon Workspaces"), Qt::CaseInsensitive));
    // Three ways lead on from here: these two kinds of application open the extraction window, the
    // plain "Other Application" row goes to installation without it, and all remaining rows go to
    // the courier page.
    if (preview || app.contains(QLatin1String("Amazon Workspaces"), Qt::CaseInsensitive)) {
        openExtraction();
    } else if (!same(app, "Other Application i.e. Pages")) {
        m_view.showPage(kCourier);
    } else {
        withoutExtraction();
    }
}

void WizardController::withoutExtraction()
{
    // Clears what an earlier visit to the extraction window may have left, so an install without
    // extraction carries no old offsets or sizes. The scale becomes 100, not 0.
    vars().setFlag(QStringLiteral("extrac"), false);
    for (const char* key : { "extracRot", "extracTop", "extracLeft" })
        vars().setText(QString::fromLatin1(key), QStringLiteral("0"));
    vars().setText(QStringLiteral("extracScale"), QStringLiteral("100"));
    vars().setText(QStringLiteral("extracWidth"), QStringLiteral("0"));
    vars().setText(QStringLiteral("extracHeight"), QStringLiteral("0"));
    m_view.showPage(kInstall);
}

void WizardController::openExtraction()
{
    vars().setFlag(QStringLiteral("extrac"), true);
    // The second name field is filled before the window opens, so it is ready if the wizard goes
    // on to that page.
    m_view.setText(C::nameFld2, textOf(QStringLiteral("Name")));
    showExtractionWindow();
}

void WizardController::showNameAgain()
{
    m_view.setText(C::nameFld2, textOf(QStringLiteral("Name")));
    m_view.showPage(kNameAgain);
}

void WizardController::nextBtn821_Action()
{
    openExtraction();
}

void WizardController::nextBtn12_Action()
{
    if (!acceptName(C::nameFld2))
        return;
    // Replaces the name from the first name page, so the install that follows uses this one.
    vars().setText(QStringLiteral("Name"), m_view.text(C::nameFld2));
    m_view.showPage(kInstall);
}

// ---- Install, test print, completion ---------------------------------------------------------------

bool WizardController::makeAndInstall()
{
    const int kind = kindOf(textOf(QStringLiteral("Connection")));
    // A queue replaced under its name keeps its copy and the scheduler's PPD
    // of one generation, as an adjustment does.
    QString ppdError;
    if (maintenance::installQueue(kind, true, &ppdError))
        return true;
    // An install can fail without a PPD error; nothing is shown here then, and the caller learns
    // of it only from the false.
    if (!ppdError.isEmpty())
        DialogService::instance().message(ppdError);
    return false;
}

// Returns true when there is nothing to replace or the user agrees. After a No it shows the name
// page itself, so the caller only has to return.
bool WizardController::mayReplaceQueue(int kind)
{
    const QString queue = UM::installQueueName(kind);
    if (queue.isEmpty())
        return true;
    // The scheduler ignores the case of ASCII letters in queue names, and
    // the question names the queue as it is.
    const std::optional<UM::QueueNow> now = UM::schedulerQueue(queue);
    if (!now || now->name.isEmpty())
        return true;
    // The question uses the existing queue's own spelling, which may differ in case from the name
    // typed.
    if (DialogService::instance().confirm(
            QStringLiteral("A printer named %1 already exists. Replace it?").arg(now->name)))
        return true;
    m_view.showPage(kName);
    return false;
}

void WizardController::installFailed()
{
    // The spinner is stopped before the page changes, so it is not left running on a page out of
    // sight.
    m_view.setSpinning(false);
    m_view.setShown(C::printInstallSpin, false);
    m_view.showPage(kInstall);
}

void WizardController::addPrinterBtn_Action()
{
    // The current model governs: on the wizard road it is the model menu's
    // choice, after a settings import the model read back with the settings.
    const PrinterModel model = UM::model;
    // The question about a queue of that name, the install and its test
    // labels: one time bound of the print system.
    const PrintSystem::Action action;
    // Asked before any page change: after a No the name page must stay in front, not the test
    // page.
    if (!mayReplaceQueue(kindOf(textOf(QStringLiteral("Connection")))))
        return;
    // Remembered for testPrintNotSent(), which goes back to the page the install was started from.
    m_installPage = kInstall;
    // The test page must be up before the install starts, because the code below takes any other
    // page afterwards as a sign that the install ended without a test label.
    m_view.showPage(kTestPrint);
    m_view.setShown(C::printInstallSpin, true);
    m_view.setSpinning(true);

    // Models with notes or alternative languages take the longer road below, with a question after
    // the first label and perhaps a second install. The others are installed once.
    const bool special = !model.isNull() && (!model.TryLanguages.isEmpty() || !model.Notes.isEmpty());
    if (!special) {
        if (!makeAndInstall())
            installFailed();
        return;
    }

    m_ownTestQuestion = true;
    // The method returns in several places, and the guard clears the flag at each of them.
    const auto asked = qScopeGuard([this] { m_ownTestQuestion = false; });
    DialogService::instance().message(model.Notes);
    if (!makeAndInstall()) {
        installFailed();
        return;
    }
    if (m_view.page() != kTestPrint)
        return; // finished without a test label (Option held)
    m_view.showLoader(false);
    // A Yes ends the install here. A No means the label came out blank, and the second attempt
    // below uses the other language.
    if (m_view.askYesNo(QStringLiteral("Did the label printed have text on it?"))) {
        installStatus(1);
        return;
    }

    m_view.setShown(C::printInstallSpin, true);
    m_view.setSpinning(true);
    m_view.showLoader(true);
    // If EPL is listed first, the second try uses "Z", the code of ZPL, and the other way round.
    // value(0) gives empty text for an empty list, and Language then stays as it is.
    const QString first = model.TryLanguages.value(0);
    if (same(first, "epl"))
        vars().setText(QStringLiteral("Language"), QStringLiteral("Z"));
    else if (same(first, "zpl"))
        vars().setText(QStringLiteral("Language"), QStringLiteral("E"));
    m_view.showLoader(false);
    if (!makeAndInstall()) {
        installFailed();
        return;
    }
    // The second install can also end without a label; the buttons below would then ask about
    // something that was never printed.
    if (m_view.page() != kTestPrint)
        return;
    // The second label has been sent: ask the page's own question.
    m_view.setSpinning(false);
    m_view.setShown(C::printInstallSpin, false);
    m_view.setText(C::checkingInstallLbl1, QStringLiteral("Did the test label print?"));
    m_view.setShown(C::didPrintBtn, true);
    m_view.setShown(C::didNotPrintBtn, true);
}

void WizardController::didPrintBtn_Action()
{
    installStatus(1);
    m_view.setShown(C::didNotPrintBtn, false);
    m_view.setShown(C::didPrintBtn, false);
    m_view.setShown(C::printInstallSpin, true);

    const QString debugFolder = SystemPaths::instance().supportFolder() + QStringLiteral("Debug");
    // No Debug folder means nothing to adjust, and the work of this button is done.
    if (!QFileInfo(debugFolder).isDir())
        return;
    // Hidden and system items are listed too, since their modes count as much as those of the
    // visible ones.
    const QFileInfoList items =
        QDir(debugFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                        QDir::Name);
    for (const QFileInfo& item : items) {
        // Links are left alone: nothing run as root follows one.
        struct stat st;
        if (::lstat(QFile::encodeName(item.absoluteFilePath()).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        // The mask keeps the setuid, setgid and sticky bits, so 04755 does not pass for 0755.
        // Items already at 0755 need no command.
        if ((st.st_mode & 07777) == 0755)
            continue;
        // The path is quoted because the command goes through a shell, where a space would split
        // it in two.
        MainMod::doSecureShell(shellQuote(SystemPaths::instance().tool(Tool::Chmod)) + QStringLiteral(" -R 755 ")
                               + shellQuote(item.absoluteFilePath()));
        // Handling events between the commands keeps the window responsive when there are many
        // items.
        QCoreApplication::processEvents();
    }
}

void WizardController::didNotPrintBtn_Action()
{
    const QString support = QStringLiteral("There appears to be a problem communicating with the printer, please email "
                                           "us at ")
        + supportEmail() + QStringLiteral(" for assistance");
    // On a network connection the first No stores 1 and suggests checking the settings; the second
    // arrives here, shows the support address and sets the counter back to 0.
    if (m_view.tries() == 1) {
        m_view.setTries(0);
        DialogService::instance().message(support);
        installStatus(1);
        return;
    }
    m_view.setTries(1);
    // A USB printer has no network settings to correct, so support is named at the first No.
    if (same(textOf(QStringLiteral("Connection")), "USB")) {
        DialogService::instance().message(support);
        installStatus(1);
        return;
    }
    DialogService::instance().message(QStringLiteral("There must be a network setting wrong, please check your "
                                                     "settings and try installing again, or contact us for assistance"));
    if (m_view.fromTest()) {
        // The maintenance test ends here: from the connection page on, the
        // Install tab is the wizard's and its install ends on its completion page.
        m_view.setFromTest(false);
        m_view.showInstallTab();
        m_view.showPage(kConnection);
    } else {
        installStatus(1);
    }
}

void WizardController::testPrintNotSent()
{
    // The page is kInstall or kSystemUsb, whichever of the two install buttons was pressed last.
    m_view.showPage(m_installPage);
}

void WizardController::testAppleBtn_Action()
{
    // It must be a named local: it lives until the method returns, so one time bound covers the
    // question and the install.
    const PrintSystem::Action action;
    if (!mayReplaceQueue(UM::KindUsb))
        return;
    m_installPage = kSystemUsb;
    m_view.showPage(kTestPrint);
    m_view.setShown(C::printInstallSpin, true);
    m_view.setSpinning(true);
    QString ppdError;
    // The kind is fixed here and not read from Connection, because this page installs a printer
    // from the system's USB list.
    if (maintenance::installQueue(UM::KindUsb, true, &ppdError))
        return;
    if (!ppdError.isEmpty())
        DialogService::instance().message(ppdError);
    // Reached only on failure. It leads back to kInstall, the same as a failed install from the
    // wizard's own page.
    installFailed();
}

} // namespace cv
