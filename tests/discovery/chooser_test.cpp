// The connection chooser of a settings import, end to end: the real sheet
// over the real main window, fake CUPS backends, listeners on loopback, and a
// fake install step that records the settings record when the wizard's
// install button is pushed.
#include "discovery/ConnectionChooser.h"
#include "discovery/ui/printerSelWindow.h"
#include "FakeBackends.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "platform/ui/ControlAnimator.h"
#include "platform/ui/WindowAnimator.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace cv;
using namespace cv::test;
using Pane = ConnectionChooser::Pane;

namespace {

// The address checks here reach printers on loopback that answer or refuse at
// once; the bound only ends a check that hangs, so it leaves a loaded machine
// time enough (the first check also loads the network module).
constexpr int kCheckTimeoutMs = 10'000;

// Builds one line of a CUPS backend's device listing: class, URI, make and model, info, device ID
// and location. The info field gets " USB" added, so a row that showed info instead of make and
// model would not match the expected texts.
QByteArray usbLine(const char* uri, const char* makeModel)
{
    return QByteArray("direct ") + uri + " \"" + makeModel + "\" \"" + makeModel + " USB\" \"MFG:Zebra;\" \"\"\r\n";
}

// Here make and model is a fixed "Zebra" and the info field varies: the rows the tests expect,
// such as "Zebra ZD@Mac - Using Bonjour", take their name from info.
QByteArray dnssdLine(const char* uri, const char* info)
{
    return QByteArray("network ") + uri + " \"Zebra\" \"" + info + "\" \"\" \"\"\r\n";
}

// What the wizard's install step found when its button was pushed.
struct InstallCall {
    // A copy taken at the click, so what is written to the live settings afterwards does not show
    // here.
    PrinterVars vars;
    int wizardPage = -1;
    int tab = -1;
    bool spinnerShown = false;
    bool chooserVisible = true;
};

// An animator whose slide runs until the test ends it.
class HeldAnimator : public ControlAnimator {
public:
    void StartAnimation(int) override
    {
        // Takes over the queued moves without carrying them out, so a test can read the targets
        // while the slide counts as running. finish does not empty the list; the next start
        // replaces it.
        pending = takeMoves();
        running = true;
    }
    void Stop() override { }
    bool isRunning() const override { return running; }
    void finish(bool stopped)
    {
        for (const auto& m : pending)
            if (m.control)
                m.control->move(m.target);
        // Cleared before the signal, so a handler that asks isRunning finds the animator idle, and
        // one that starts the next slide does not have its running state overwritten.
        running = false;
        emit AnimationFinished(stopped);
    }
    QList<PendingMove> pending;
    bool running = false;
};

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings record is global, so a test starts by putting the defaults back and then
        // lays the imported values over them; the other way round the defaults would replace them.
        UtilityMod::SetPrintSetDefaults();
        // Imported keys the chooser does not write.
        UtilityMod::printerVars.setFlag("isShared", true);
        // Markers to look for later: a USB install must leave this Location, and a network install
        // must leave this Backend.
        UtilityMod::printerVars.setText("Location", "Dock 4");
        UtilityMod::printerVars.setText("Backend", "imported://backend");

        main.setAnimator(&heights);
        // Starting on another tab makes kInstallTab in the recorded call proof that the chooser
        // switched there.
        main.TabPanel1->setValue(Window1::kMaintenanceTab);
        main.MainTabs->presetSelectedCell(1);
        // The fake install step in place of the wizard's own.
        QObject::disconnect(main.addPrinterBtn, nullptr, &main, nullptr);
        // Connected after the window's own handler is cut, or both steps would run. The lambda
        // reads w at the click, so a test that opens a new sheet must assign w again.
        QObject::connect(main.addPrinterBtn, &QPushButton::clicked, [this] {
            InstallCall c;
            c.vars = UtilityMod::printerVars;
            c.wizardPage = main.PagePanel3->value();
            c.tab = main.TabPanel1->value();
            // The fixture does not show main, so plain isVisible would be false here; isVisibleTo
            // asks whether the spinner would appear along with the window.
            c.spinnerShown = main.printInstallSpin->isVisibleTo(&main) && main.printInstallSpin->isSpinning();
            c.chooserVisible = w->isVisible();
            installs.append(c);
        });
        w = &printerSelWindow::instance();
        // The animator and the time limit are set on this one sheet and have to be set again on a
        // sheet opened later.
        w->setAnimator(&slides);
        w->checkTimeoutMs = kCheckTimeoutMs;
        w->show();
    }
    void TearDown() override
    {
        // Asks for the open sheet instead of deleting w, which may be closed or replaced by now.
        // This runs before the fixture's members are destroyed, so the sheet goes before the main
        // window and the animators.
        if (printerSelWindow* open = printerSelWindow::openWindow())
            delete open;
    }

    void chooseConnection(const char* row)
    {
        w->connectionPop->setCurrentIndex(w->connectionPop->findText(row));
        w->nextBtn->click();
    }
    void chooseProtocol(const char* row) { w->PopupMenu1->setCurrentIndex(w->PopupMenu1->findText(row)); }
    // Name page and install page with the proposed or a given name.
    void nameAndInstall(const QString& name = {})
    {
        // A failed ASSERT leaves this helper only, not the calling test, so callers check
        // installs.size() before they read installs[0].
        ASSERT_EQ(w->currentPane(), ConnectionChooser::NamePane);
        // A null string means keep the proposal. An empty but non-null one would be typed into the
        // field.
        if (!name.isNull())
            w->TextField3->setText(name);
        w->nextBtn2->click();
        ASSERT_EQ(w->currentPane(), ConnectionChooser::InstallPane);
        w->addPrinterBtn->click();
    }
    QString key(const char* k) const { return UtilityMod::printerVars.text(k); }

    ScriptedDialogs dialogs;
    InstantWindowAnimator heights;
    InstantControlAnimator slides;
    Window1 main;
    printerSelWindow* w = nullptr;
    QList<InstallCall> installs;
};

} // namespace

TEST_F(Chooser, OpensOnTheConnectionPaneOnlyAndAgainFreshAfterClosing)
{
    EXPECT_EQ(w->size(), QSize(600, 250));
    EXPECT_EQ(w->connectionPop->currentText(), "USB Connected Printer");
    EXPECT_EQ(w->connectionPop->count(), 3);
    EXPECT_EQ(w->PopupMenu1->count(), 3);
    EXPECT_EQ(w->Rectangle1->geometry(), QRect(0, 51, 600, 198));
    for (QWidget* hidden : { w->Rectangle4, w->Rectangle7, w->Rectangle6, static_cast<QWidget*>(w->Label6),
             static_cast<QWidget*>(w->collected) })
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w->addPrinterBtn->isDefault());

    chooseConnection("Network Connected Printer");
    w->TextField3->setText("Changed");
    // The first press only goes back from the printer pane to the connection pane; the second one
    // closes the sheet.
    w->cancelBtn1->click();
    w->cancelBtn->click();
    EXPECT_EQ(printerSelWindow::openWindow(), nullptr);

    printerSelWindow& again = printerSelWindow::instance();
    EXPECT_NE(&again, w);
    EXPECT_EQ(again.currentPane(), ConnectionChooser::ConnectionPane);
    EXPECT_EQ(again.TextField3->text(), "My Printer");
    EXPECT_EQ(again.TextField1->text(), "Printer_0");
    EXPECT_TRUE(again.CheckBox1->isChecked());
    delete &again;
}

TEST_F(Chooser, UsbWithAndWithoutControlStoresTheRouteOfTheChosenRow)
{
    FakeBackends backends;
    RecordingShell shell;
    // S1 is listed by both backends and S2 by one, so the case with the key held has to lose a row
    // and switch the route of the row that remains.
    backends.write("cusb",
        usbLine("cusb://Zebra/LM?serial=S1", "Label_Maker 2") + usbLine("cusb://Zebra/OWN?serial=S2", "Own Only"));
    backends.write("usb", usbLine("usb://Zebra/LM?serial=S1", "Label_Maker 2"));

    struct Case {
        Qt::KeyboardModifiers held;
        QStringList rows;
        const char* backend;
    } cases[] = {
        { Qt::NoModifier, { "Label_Maker 2 - Using Corvantis Backend", "Own Only - Using Corvantis Backend" },
            "cusb://Zebra/LM?serial=S1" },
        // The system backend does not list S2: no row without a route.
        { Qt::MetaModifier, { "Label_Maker 2 - Using Apple Backend" }, "usb://Zebra/LM?serial=S1" },
    };
    for (const Case& c : cases) {
        installs.clear();
        HeldModifiers keys(c.held);
        // The held keys count until the end of the round, which covers the Next click that builds
        // the listing. keys is declared first because source points to it.
        ScopedModifierSource source(&keys);
        chooseConnection("USB Connected Printer");
        ASSERT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
        ASSERT_EQ(w->PagePanel1->value(), 0);
        QStringList rows;
        for (int i = 0; i < w->printerPop->count(); ++i)
            rows << w->printerPop->itemText(i);
        // The listing is rebuilt on each Next: every printer once.
        ASSERT_EQ(rows, c.rows);
        // The proposal drops the underscore and the part from " - Using" on: "Label_Maker 2 -
        // Using Corvantis Backend" becomes "LabelMaker 2". Address, checked further down, keeps
        // the underscore.
        EXPECT_EQ(w->TextField3->text(), "LabelMaker 2");
        w->nextBtn1->click();
        nameAndInstall();
        ASSERT_EQ(installs.size(), 1);
        const PrinterVars& v = installs[0].vars;
        EXPECT_EQ(v.text("Connection"), "USB");
        EXPECT_EQ(v.text("Backend"), c.backend);
        EXPECT_EQ(v.text("Address"), "Label_Maker 2");
        EXPECT_EQ(v.text("Name"), "LabelMaker 2");
        EXPECT_FALSE(v.flag("isShared")); // the chosen connection's, not the imported file's
        EXPECT_EQ(v.text("Location"), "Dock 4");
        EXPECT_EQ(installs[0].wizardPage, 15);
        EXPECT_EQ(installs[0].tab, Window1::kInstallTab);
        EXPECT_TRUE(installs[0].spinnerShown);
        EXPECT_FALSE(installs[0].chooserVisible);
        // The tab bar's selection kept the record and cleared the flag.
        EXPECT_FALSE(main.dontReload);
        EXPECT_EQ(printerSelWindow::openWindow(), nullptr);

        w = &printerSelWindow::instance();
        w->setAnimator(&slides);
        w->show();
        main.TabPanel1->setValue(Window1::kMaintenanceTab);
    }
}

TEST_F(Chooser, NoUsbPrinterStaysWithConnectionWritten)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("cusb", "");
    backends.write("usb", "");
    chooseConnection("USB Connected Printer");
    EXPECT_EQ(w->currentPane(), ConnectionChooser::ConnectionPane);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("There appear to be no printers responding on USB\r\rPlease check"));
    // The kind is written whether or not the search finds a printer, so it stays in the settings
    // after the refusal.
    EXPECT_EQ(key("Connection"), "USB");
    EXPECT_TRUE(w->nextBtn->isEnabled());
}

TEST_F(Chooser, NetworkProtocolsStoreTheFormAsTyped)
{
    // Port 0 lets the system pick a free port, and the typed address names it. A bare listener is
    // enough for the address check, which the absence of messages and questions below confirms.
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(printer.serverPort());

    struct Case {
        const char* protocol;
        const char* connection;
        // The text TextField1 holds once the protocol is chosen: a port number for RAW and IPP, a
        // queue name for LPR.
        const char* proposed;
        bool queueRowShown;
        bool untick;
        const char* typedQueue; // null: keep the proposed text
    } cases[] = {
        { "HP Jet Direct - RAW", "TCP-IP RAW (Jet Direct)", "9100", false, false, nullptr },
        { "IPP-Internet Printing Protocol", "TCP-IP IPP", "631", true, false, nullptr },
        { "TCP-IP LPR/LPD", "TCP-IP LPR/LPD", "printer_0", true, true, "labels" },
    };
    for (const Case& c : cases) {
        installs.clear();
        chooseConnection("Network Connected Printer");
        ASSERT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
        EXPECT_EQ(w->PagePanel1->value(), 1);
        EXPECT_EQ(w->PopupMenu1->currentText(), "HP Jet Direct - RAW");
        // RAW is the preselected protocol, so choosing the network connection is enough to write
        // its kind; picking the RAW row again in the first round changes nothing.
        EXPECT_EQ(key("Connection"), "TCP-IP RAW (Jet Direct)");
        EXPECT_EQ(main.PagePanel4->value(), 1); // the wizard's form mirrors the kind
        chooseProtocol(c.protocol);
        EXPECT_EQ(key("Connection"), c.connection);
        EXPECT_EQ(w->TextField1->text(), c.proposed);
        EXPECT_EQ(w->TextField1->isVisibleTo(w), c.queueRowShown);
        EXPECT_EQ(w->CheckBox1->isVisibleTo(w), c.queueRowShown);
        if (c.untick)
            w->CheckBox1->setChecked(false);
        if (c.typedQueue)
            w->TextField1->setText(c.typedQueue);
        w->TextField2->setText(address);
        w->nextBtn1->click();
        ASSERT_TRUE(dialogs.messages.isEmpty() && dialogs.questions.isEmpty());
        nameAndInstall("Shipping Desk");
        ASSERT_EQ(installs.size(), 1);
        const PrinterVars& v = installs[0].vars;
        EXPECT_EQ(v.text("Connection"), c.connection);
        EXPECT_EQ(v.text("Address"), address);
        // TextField1 is stored even while hidden: the RAW round expects QueueName 9100 though its
        // row is not shown. The LPR round stores the typed "labels" in place of printer_0.
        EXPECT_EQ(v.text("QueueName"), c.typedQueue ? c.typedQueue : c.proposed);
        EXPECT_EQ(v.flag("DefaultQueue"), !c.untick);
        EXPECT_EQ(v.text("Name"), "Shipping Desk");
        EXPECT_EQ(v.text("Backend"), "imported://backend");
        EXPECT_FALSE(v.flag("isShared")); // a network printer, whatever the imported file said

        w = &printerSelWindow::instance();
        w->setAnimator(&slides);
        w->checkTimeoutMs = kCheckTimeoutMs;
        w->show();
    }
}

TEST_F(Chooser, NetworkFormRefusals)
{
    chooseConnection("Network Connected Printer");
    chooseProtocol("TCP-IP LPR/LPD");
    // The address has not been touched yet: an empty one and one made of blanks draw the same
    // message. The third Next has an address and fails on the blank queue name instead.
    w->nextBtn1->click();
    w->TextField2->setText("  ");
    w->nextBtn1->click();
    w->TextField2->setText("127.0.0.1");
    w->CheckBox1->setChecked(false);
    w->TextField1->setText(" ");
    w->nextBtn1->click();
    EXPECT_EQ(dialogs.messages,
        QStringList({ "You must enter the printer address", "You must enter the printer address",
            "You must enter a printer queue name" }));
    EXPECT_FALSE(UtilityMod::printerVars.flag("DefaultQueue")); // written before the refusal
    // A quote cannot travel into the PPD's settings lines.
    w->TextField1->setText("q\"ueue");
    w->nextBtn1->click();
    EXPECT_EQ(dialogs.messages.size(), 4);
    EXPECT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
}

TEST_F(Chooser, BonjourChoiceTakesTheChosenPrintersRoute)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("dnssd",
        dnssdLine("dnssd://Front%20Desk._pdl-datastream._tcp.local/", "Front Desk")
            + dnssdLine("dnssd://Zebra%20ZD%40Mac._pdl-datastream._tcp.local/", "Zebra ZD@Mac"));
    chooseConnection("Bonjour Shared Printer");
    ASSERT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
    ASSERT_EQ(w->printerPop->count(), 2);
    EXPECT_EQ(w->printerPop->itemText(1), "Zebra ZD@Mac - Using Bonjour");
    // The listing selected row 0: its name and queue name are proposed.
    EXPECT_EQ(w->TextField3->text(), "Front Desk");
    // Without an @ the queue name is the whole row minus its spaces: "Front Desk - Using Bonjour"
    // gives FrontDesk-UsingBonjour.
    EXPECT_EQ(key("QueueName"), "FrontDesk-UsingBonjour");

    w->printerPop->setCurrentIndex(1);
    EXPECT_EQ(w->TextField3->text(), "Zebra ZD@Mac");
    // With an @ the queue name ends before it: "Zebra ZD@Mac - Using Bonjour" is cut to "Zebra ZD"
    // and becomes ZebraZD.
    EXPECT_EQ(key("QueueName"), "ZebraZD");
    // Set to false first, because the fixture's true would otherwise satisfy the check on the
    // installed settings.
    UtilityMod::printerVars.setFlag("isShared", false);
    w->nextBtn1->click();
    nameAndInstall();
    ASSERT_EQ(installs.size(), 1);
    const PrinterVars& v = installs[0].vars;
    EXPECT_EQ(v.text("Connection"), "Bonjour");
    EXPECT_EQ(v.text("Backend"), "dnssd://Zebra%20ZD%40Mac._pdl-datastream._tcp.local/");
    EXPECT_EQ(v.text("Address"), "Zebra ZD@Mac");
    EXPECT_TRUE(v.flag("isShared"));
    EXPECT_EQ(v.text("QueueName"), "ZebraZD");
    EXPECT_EQ(v.text("Name"), "Zebra ZD@Mac");
}

TEST_F(Chooser, NoBonjourPrinterStays)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("dnssd", "");
    chooseConnection("Bonjour Shared Printer");
    EXPECT_EQ(w->currentPane(), ConnectionChooser::ConnectionPane);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("There appear to be no printers responding by Bonjour\r\r"));
    EXPECT_EQ(key("Connection"), "Bonjour");
}

TEST_F(Chooser, CancelKeepsWhatWasWrittenAndInstallsNothing)
{
    chooseConnection("Network Connected Printer");
    chooseProtocol("IPP-Internet Printing Protocol");
    w->cancelBtn1->click();
    ASSERT_EQ(w->currentPane(), ConnectionChooser::ConnectionPane);
    w->cancelBtn->click();
    EXPECT_EQ(printerSelWindow::openWindow(), nullptr);
    EXPECT_TRUE(installs.isEmpty());
    // Cancelling does not roll back: the kind written with the IPP choice stays. isShared still
    // holds its imported value, since the step that clears it for a network printer was not
    // reached.
    EXPECT_EQ(key("Connection"), "TCP-IP IPP");
    EXPECT_EQ(key("Backend"), "imported://backend");
    EXPECT_TRUE(UtilityMod::printerVars.flag("isShared"));
}

TEST_F(Chooser, NamesAreCleanedAndRefused)
{
    // Proposals from a chosen row.
    struct Proposal {
        const char* row;
        // When true, the name keeps its " - Using" ending, while the underscore still goes.
        bool ups;
        const char* connection;
        const char* name;
        const char* queue; // null: QueueName untouched
    } proposals[] = {
        { "Label_Maker 2 - Using Corvantis Backend", false, "USB", "LabelMaker 2", nullptr },
        { "Label_Maker 2 - Using Corvantis Backend", true, "USB", "LabelMaker 2 - Using Corvantis Backend", nullptr },
        { "Office Printer - Using Bonjour", false, "Bonjour", "Office Printer", "OfficePrinter-UsingBonjour" },
        { "Caf\xc3\xa9 (2)@Mac - Using Bonjour", false, "Bonjour", "Caf 2@Mac", "Caf2" },
    };
    for (const Proposal& p : proposals) {
        // In the last row the é, the brackets and the ending go, which leaves "Caf 2@Mac" as the
        // name; the queue name stops at the @ and loses its space, giving "Caf2". For USB no queue
        // name is returned, so the stored one is left alone.
        const auto c = ConnectionChooser::printerChosen(QString::fromUtf8(p.row), p.ups, p.connection);
        EXPECT_EQ(c.name, p.name) << p.row;
        EXPECT_EQ(c.queueName.has_value(), p.queue != nullptr) << p.row;
        if (p.queue) {
            EXPECT_EQ(*c.queueName, p.queue) << p.row;
        }
    }

    // The name page.
    chooseConnection("Network Connected Printer");
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    w->TextField2->setText(QStringLiteral("127.0.0.1:%1").arg(printer.serverPort()));
    w->nextBtn1->click();
    ASSERT_EQ(w->currentPane(), ConnectionChooser::NamePane);
    const QString before = key("Name");

    w->TextField3->setText("   ");
    w->nextBtn2->click();
    EXPECT_EQ(dialogs.messages, QStringList { "You must enter a name for the printer" });

    for (const char* bad : { "Front/Desk", "Caf\xc3\xa9" }) {
        dialogs.questions.clear();
        w->TextField3->setText(QString::fromUtf8(bad));
        w->nextBtn2->click();
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(dialogs.questions[0].title, "Invalid characters");
        EXPECT_EQ(dialogs.questions[0].explanation,
            "You may only use characters A-Z, 0-9, @, - and spaces in the printer name");
        EXPECT_EQ(dialogs.questions[0].buttons, QStringList { "OK" });
        EXPECT_EQ(w->currentPane(), ConnectionChooser::NamePane);
    }
    // Refusing also cleans the field: the é is gone and "Caf" is left for the user to accept,
    // while the stored name is untouched.
    EXPECT_EQ(w->TextField3->text(), "Caf");
    EXPECT_EQ(key("Name"), before);

    w->TextField3->setText(" Front Desk-2 @HQ ");
    w->nextBtn2->click();
    EXPECT_EQ(w->currentPane(), ConnectionChooser::InstallPane);
    EXPECT_EQ(key("Name"), " Front Desk-2 @HQ "); // as typed
}

TEST_F(Chooser, InstallIsTheDefaultButtonOnlyOnItsPane)
{
    chooseConnection("Network Connected Printer");
    EXPECT_FALSE(w->addPrinterBtn->isDefault());
    // Return on another pane installs nothing.
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w->TextField3, Qt::Key_Return);
    EXPECT_TRUE(installs.isEmpty());

    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    w->TextField2->setText(QStringLiteral("127.0.0.1:%1").arg(printer.serverPort()));
    w->nextBtn1->click();
    w->nextBtn2->click();
    ASSERT_EQ(w->currentPane(), ConnectionChooser::InstallPane);
    EXPECT_TRUE(w->addPrinterBtn->isDefault());
    // Escape is the pane's Back button, never a way out of the sheet.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->currentPane(), ConnectionChooser::NamePane);
    EXPECT_FALSE(w->addPrinterBtn->isDefault());
    EXPECT_TRUE(w->isVisible());
    w->nextBtn2->click();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(installs.size(), 1);
}

TEST_F(Chooser, SlidesEnableTheLeftPanesButtonsOnlyWhenTheyEnd)
{
    HeldAnimator held;
    w->setAnimator(&held);
    chooseConnection("Network Connected Printer");
    ASSERT_TRUE(held.running);
    // Tag tells the direction of the slide: 0 going forward here, 1 on the way back below.
    EXPECT_EQ(held.Tag.toInt(), 0);
    EXPECT_FALSE(w->nextBtn->isEnabled());
    EXPECT_FALSE(w->cancelBtn->isEnabled());
    // Panes are 600 wide: the incoming one starts just past the right edge at x = 600 and heads
    // for 0 as the first move, the outgoing one leaves for -600 as the second.
    EXPECT_EQ(w->Rectangle4->pos(), QPoint(600, 51));
    ASSERT_EQ(held.pending.size(), 2);
    EXPECT_EQ(held.pending[0].target, QPoint(0, 51));
    EXPECT_EQ(held.pending[1].target, QPoint(-600, 51));

    // A button of the incoming pane pressed while the slide runs does nothing.
    w->cancelBtn1->click();
    EXPECT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);

    // A stopped slide enables nothing.
    held.finish(true);
    EXPECT_FALSE(w->nextBtn->isEnabled());
    // No new slide was started after the stopped one, so the tag is put back by hand before the
    // same slide is finished once more, this time as a normal end.
    held.Tag = 0;
    held.finish(false);
    EXPECT_TRUE(w->nextBtn->isEnabled());
    EXPECT_TRUE(w->cancelBtn->isEnabled());
    EXPECT_FALSE(w->Rectangle1->isVisible());

    // Back: the connection pane enters from the left.
    w->cancelBtn1->click();
    EXPECT_EQ(held.Tag.toInt(), 1);
    EXPECT_FALSE(w->cancelBtn1->isEnabled());
    EXPECT_FALSE(w->nextBtn1->isEnabled());
    EXPECT_EQ(w->Rectangle1->pos(), QPoint(-600, 51));
    EXPECT_EQ(held.pending[1].target, QPoint(600, 51));
    held.finish(false);
    EXPECT_TRUE(w->cancelBtn1->isEnabled() && w->nextBtn1->isEnabled());
}

TEST_F(Chooser, RealSlideMovesThePanesInAThirdOfASecond)
{
    w->setAnimator(nullptr);
    chooseConnection("Network Connected Printer");
    EXPECT_FALSE(w->nextBtn->isEnabled());
    // The buttons come back at the end of the slide, so they serve as the sign to wait for. The
    // ten seconds are just a ceiling; the duration itself is not measured.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->nextBtn->isEnabled(); }, 10000));
    EXPECT_EQ(w->Rectangle4->pos(), QPoint(0, 51));
    EXPECT_EQ(w->Rectangle1->pos(), QPoint(-600, 51));
}

TEST_F(Chooser, ConnectionKindIsMirroredIntoTheWizardsNetworkForm)
{
    struct Case {
        const char* row;
        int page;
        const char* kind;
    } cases[] = {
        { "Network Connected Printer", 1, "TCP-IP RAW (Jet Direct)" },
        { "Bonjour Shared Printer", 0, "Bonjour" },
        { "USB Connected Printer", 0, "USB" },
    };
    // The order of the cases matters: the sheet opens on USB, and a combo box reports a change
    // only if the index differs, so each round moves to another row. Next is not pressed;
    // selecting is enough for the mirror.
    for (const Case& c : cases) {
        // Filled in so that a change shows: EditField5 must come back empty in each round, while
        // EditField6 turns to 9100 for the network kind and otherwise keeps x.
        main.EditField5->setText("10.0.0.9");
        main.EditField6->setText("x");
        w->connectionPop->setCurrentIndex(w->connectionPop->findText(c.row));
        EXPECT_EQ(main.PagePanel4->value(), c.page) << c.row;
        EXPECT_EQ(main.StaticText18->text(), c.kind) << c.row;
        EXPECT_EQ(main.EditField5->text(), "") << c.row;
        EXPECT_EQ(main.EditField6->text(), c.page == 1 ? "9100" : "x") << c.row;
    }
    // The protocol choice acts only while the wizard's form shows its network page.
    UtilityMod::printerVars.setText("Connection", "USB");
    w->PopupMenu1->setCurrentIndex(w->PopupMenu1->findText("TCP-IP LPR/LPD"));
    // The last round left the wizard's form on page 0, so picking LPR must not write its kind over
    // "USB".
    EXPECT_EQ(key("Connection"), "USB");
}
