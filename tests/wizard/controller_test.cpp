// The wizard's logic driven headless: a view of plain values, scripted
// dialogs and held modifier keys.
#include "FakeWizardView.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include "app/AppState.h"
#include "discovery/Tetherly.h"
#include "platform/ModifierSource.h"
#include "settings/UtilityMod.h"
#include "wizard/ExtractionHost.h"
#include "wizard/WizardController.h"

#include "queue/QueueInstall.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QUdpSocket>
#include <QTest>

namespace UM = cv::UtilityMod;
using C = cv::WizardControl;
using cv::WizardController;

namespace {

// Gives each route a URI with its own scheme, so a test can tell from the stored Backend which
// route the controller took.
UM::AvailablePrinterRef printer(const QString& name, const QString& location = {})
{
    auto p = std::make_shared<UM::AvailablePrinter>();
    p->Name = name;
    p->Location = location;
    p->CorvantisBackend = "cusb://" + name + "?serial=1";
    p->AppleBackend = "usb://" + name + "?serial=1";
    p->BonjourBackend = "dnssd://" + name + "._pdl-datastream._tcp.local/";
    p->TetherlyBackend = "socket://127.0.0.1:6632/q";
    return p;
}

// Member order matters here. The key source takes the address of keys, and the controller and
// status host refer to view, so those come first; destruction runs in reverse, and the host
// unregisters while the view still exists.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record, sizes, model and printer list are global and outlive a test, so each test
        // starts by resetting them.
        UM::SetPrintSetDefaults();
        UM::clearSizes();
        UM::model = cv::PrinterModel();
        UM::AvailablePrinters.clear();
        view.controller = &wizard;
        cv::WizardDiscovery d;
        // The USB and Bonjour lambdas read their lists when called, not now, so a test can fill
        // usbFound or bonjourFound any time before it enters page 4.
        d.usb = [this] { return fill(usbFound); };
        d.bonjour = [this] { return fill(bonjourFound); };
        // Unlike the other two, this route returns no result: shared printers arrive later as
        // replies, so here the query is just counted and the list emptied.
        d.tetherly = [this] { ++tetherlyQueries; UM::AvailablePrinters.clear(); };
        wizard.setDiscovery(d);
    }
    // Replaces the global printer list and tells the controller whether anything was found. The
    // answer is about the list itself; printers lacking a URI for the route still count as found
    // here.
    bool fill(const QList<UM::AvailablePrinterRef>& found)
    {
        UM::AvailablePrinters.clear();
        for (const auto& p : found)
            UM::AvailablePrinters.insert(p->Name, p);
        return !found.isEmpty();
    }
    QString var(const char* key) const { return UM::printerVars.text(key); }

    cv::test::ScriptedDialogs dialogs;
    cv::HeldModifiers keys;
    cv::ScopedModifierSource keySource{&keys};
    cv::test::FakeWizardView view;
    WizardController wizard{view};
    cv::test::FakeStatusHost host{view};
    QList<UM::AvailablePrinterRef> usbFound;
    QList<UM::AvailablePrinterRef> bonjourFound;
    int tetherlyQueries = 0;
};

// Builds a catalogue entry from a plain direct thermal, 203 dpi, ZPL printer, so a case names just
// the columns in which it differs.
cv::PrinterModel catalogueModel(const QString& name, QList<QPair<QString, QString>> columns)
{
    cv::PrinterModel m(name);
    const QList<QPair<QString, QString>> base{
        {"resolution", "203"}, {"defResolution", "203"}, {"defLanguage", "ZPL"}, {"type", "DT"},
        {"defTemp", "15"}, {"minTemp", "0"}, {"maxTemp", "30"}, {"defSpeed", "4"}, {"minSpeed", "2"},
        {"maxSpeed", "6"}, {"defGap", "3"}, {"minGap", "0"}, {"maxGap", "10"}, {"defBarOff", "-1"},
        {"minBarOff", "0"}, {"maxBarOff", "0"}, {"defBlackMark", "0"}, {"minBlackMark", "0"},
        {"maxBlackMark", "10"}, {"cutter", "1"}, {"peeler", "0"}, {"rewinder", "0"}, {"defReverse", "0"},
        {"printerRot", "0"}, {"prinSpec", ""}, {"headwidth", "4"}, {"rfid", "0"}, {"slowdown", "2"},
        {"bufsize", "512"}};
    for (const auto& [k, v] : base)
        m.options.setText(k, v);
    // Runs after the base columns so that the case's values win: a {"type", "TT"} here replaces
    // the "DT" set above.
    for (const auto& [k, v] : columns)
        m.options.setText(k, v);
    return m;
}

} // namespace

// ---- Navigation --------------------------------------------------------------------

TEST_F(Wizard, NavigationTable)
{
    // One button press: the page it starts on, the page it must reach and the last height asked
    // for. Type and held default to direct thermal and no keys, which suits the rows that don't
    // depend on them.
    struct Case {
        const char* what;
        int from;
        std::function<void()> press;
        int to;
        int height; // -1: no height change
        QString type = "DT";
        Qt::KeyboardModifiers held = Qt::NoModifier;
    };
    // Some targets depend on more than the button. Back from page 19 goes to the ribbon page 6 for
    // "tt", matched without regard to case, but skips it to page 5 for "DT". Start goes to 3, 5 or
    // 2 depending on the keys, and Option wins when Command is held as well. The last row goes
    // through the status host, whose switch to page 16 makes the controller ask for height 383.
    const QList<Case> cases{
        {"start", 0, [&] { wizard.startNextBtn_Action(); }, 3, 320},
        {"start with Option", 0, [&] { wizard.startNextBtn_Action(); }, 5, 320, "DT", Qt::AltModifier},
        {"start with Option and Command", 0, [&] { wizard.startNextBtn_Action(); }, 5, 320, "DT",
         Qt::AltModifier | Qt::ControlModifier},
        {"start with Command", 0, [&] { wizard.startNextBtn_Action(); }, 2, 320, "DT", Qt::ControlModifier},
        {"qzprint no", 2, [&] { wizard.printFromSalesForceNoBtn_Action(); }, 3, 320},
        {"qzprint yes", 2, [&] { wizard.printFromSalesForceYesBtn_Action(); }, 3, 320},
        {"qzprint back", 2, [&] { wizard.printFromSalesForceBackBtn_Action(); }, 0, 320},
        {"back 3", 3, [&] { wizard.backBtn3_Action(); }, 0, 320},
        {"back 4", 4, [&] { wizard.backBtn4_Action(); }, 3, 320},
        {"back 5 skips 4", 5, [&] { wizard.backBtn5_Action(); }, 3, 320},
        {"back 6", 6, [&] { wizard.backBtn6_Action(); }, 5, 320},
        {"back 7 to label type", 7, [&] { wizard.backBtn7_Action(); }, 19, 320},
        {"back 8", 8, [&] { wizard.backBtn8_Action(); }, 7, 320},
        {"back 14", 14, [&] { wizard.AddPrinterBackBtn_Action(); }, 18, 320},
        {"back 20", 20, [&] { wizard.backBtn20_Action(); }, 19, 320},
        {"back 18", 18, [&] { wizard.whatAppBackBtn_Action(); }, 9, 320},
        {"back 10", 10, [&] { wizard.backBtn81131_Action(); }, 18, 320},
        {"back 13", 13, [&] { wizard.backBtn8112_Action(); }, 10, 320},
        {"back 19 thermal transfer", 19, [&] { wizard.backBtn8113111_Action(); }, 6, 320, "tt"},
        {"back 19 direct thermal", 19, [&] { wizard.backBtn8113111_Action(); }, 5, 320, "DT"},
        {"ribbon no", 6, [&] { wizard.ribbonNoBtn_Action(); }, 19, 320},
        {"ribbon yes", 6, [&] { wizard.ribbonYesBtn_Action(); }, 19, 320},
        {"label type next", 19, [&] { wizard.backBtn82111_Action(); }, 20, 320},
        {"dither next", 20, [&] { wizard.nextBtn20_Action(); }, 7, 320},
        {"other application", 18, [&] { view.selected[C::courierPop1] = 3; wizard.whatAppNextBtn_Action(); }, 14, 313},
        {"web browser", 18, [&] { view.selected[C::courierPop1] = 0; wizard.whatAppNextBtn_Action(); }, 10, 320},
        {"install another", 16, [&] { wizard.instAnotherBtn_Action(); }, 0, 320},
        {"network form", 3, [&] { view.selected[C::connectionPop] = 1; wizard.nextBtn3_Action(); }, 4, 320},
        {"completion height", 15, [&] { host.InstallStatus(1); }, 16, 383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written directly rather than through showPage, so the entry logic of the starting page
        // does not run and cannot change heights or the record before the press.
        view.m_page = c.from;
        view.heights.clear();
        keys.held = c.held;
        UM::printerVars.setText("Type", c.type);
        c.press();
        EXPECT_EQ(view.page(), c.to);
        // Stops the test here if no height was recorded, since last() must not be called on an
        // empty list.
        ASSERT_FALSE(view.heights.isEmpty());
        EXPECT_EQ(view.heights.last(), c.height);
    }
}

TEST_F(Wizard, PageEntryOfTheListAndTheCourierPage)
{
    // Page 4 with the list: no height change, the list is built.
    usbFound = {printer("Zebra LP2844"), printer("Desk_2.0")};
    // Must be set before the page is shown: entry to page 4 reads the connection to decide between
    // the printer list and the network form.
    UM::printerVars.setText("Connection", "USB");
    view.heights.clear();
    view.showPage(4);
    EXPECT_TRUE(view.heights.isEmpty());
    // The rows keep the order in which the printers were found, and each text is the name plus the
    // route's suffix. The name alone goes into EditField3 as the proposal.
    EXPECT_EQ(wizard.printerPop.texts(),
              (QStringList{"Zebra LP2844 - Using Corvantis Backend", "Desk_2.0 - Using Corvantis Backend"}));
    EXPECT_EQ(wizard.printerPop.selectedIndex(), 0);
    EXPECT_TRUE(view.isShown(C::printerPop));
    EXPECT_FALSE(view.isShown(C::collected));
    EXPECT_EQ(view.text(C::EditField3), "Zebra LP2844");

    // Page 10 always starts at "Other Website Or Application".
    view.selected[C::courierPop] = 3;
    // Row 3 was selected on purpose, so the check below fails if page entry leaves the old choice
    // in place.
    view.showPage(10);
    EXPECT_EQ(view.selected[C::courierPop], 0);
}

TEST_F(Wizard, EmptyDiscoveryReturnsToTheConnectionPage)
{
    // The lower case "bonjour" also checks that the connection name is matched without regard to
    // case; other tests write "Bonjour".
    for (const char* connection : {"USB", "bonjour"}) {
        SCOPED_TRACE(connection);
        dialogs.messages.clear();
        view.m_page = 3;
        UM::printerVars.setText("Connection", connection);
        // This one call goes to page 4 and back: entry finds nothing, shows the message and calls
        // showPage(3) before the outer call returns.
        view.showPage(4);
        EXPECT_EQ(view.page(), 3);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().startsWith(QString(connection) == "USB"
                                                            ? "There appear to be no printers responding on USB\n\n"
                                                            : "There appear to be no printers responding by Bonjour\n\n"));
        // The height belongs to page 3, which shows that the return ran that page's entry logic
        // too and did not just change the number.
        EXPECT_EQ(view.heights.last(), 320);
        // The Next button of page 4 must be visible again after the failed search, or a later
        // successful visit could not be continued.
        EXPECT_TRUE(view.isShown(C::nextBtn4));
    }
}

// A printer its route lists without a device URI is never offered; with no
// other printer the list is as empty as when nothing was found.
TEST_F(Wizard, PrintersWithoutAUriForTheRouteAreNotOffered)
{
    auto systemOnly = printer("System Only");
    // Just the Corvantis URI is removed. The Apple one stays, so the same printer is unusable on
    // the normal route and usable with Control held.
    systemOnly->CorvantisBackend.clear();
    usbFound = { systemOnly, printer("Both") };
    UM::printerVars.setText("Connection", "USB");
    view.m_page = 3;
    view.showPage(4);
    EXPECT_EQ(wizard.printerPop.texts(), QStringList { "Both - Using Corvantis Backend" });

    // Control held: the system backend's URI is the one needed.
    keys.held = Qt::MetaModifier;
    // Going back to 3 is needed because showPage(4) returns at once when page 4 is already
    // current, and the list would not be rebuilt.
    view.m_page = 3;
    view.showPage(4);
    EXPECT_EQ(wizard.printerPop.rowCount(), 2);
    keys.held = Qt::NoModifier;

    // Discovery now reports a find, yet the one printer has no URI for this route. The user must
    // get the same message and return as for an empty search, not an empty list.
    usbFound = { systemOnly };
    dialogs.messages.clear();
    view.m_page = 3;
    view.showPage(4);
    EXPECT_EQ(view.page(), 3);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().startsWith("There appear to be no printers responding on USB"));

    // And an install without a device URI is refused with a plain message.
    UM::printerVars.setText("Name", "Desk");
    UM::printerVars.setText("Address", "System Only");
    UM::printerVars.setText("Backend", "");
    EXPECT_EQ(UM::planInstall(UM::KindUsb).error, "Choose the printer to install first.");
    EXPECT_EQ(UM::planInstall(UM::KindBonjour).error, "Choose the printer to install first.");
}

// ---- Start -----------------------------------------------------------------------------

TEST_F(Wizard, StartResetsTheRecordTheSizesAndTheDefault)
{
    UM::printerVars.clear();
    // Run on an emptied record, the reset has to create the full set of 66 entries by itself and
    // not rely on defaults being there already.
    WizardController::resetForStart();
    EXPECT_EQ(UM::printerVars.size(), 66);

    // From here each value is moved away from its default first, so the checks after the press
    // show what start rewrites and what it leaves alone.
    UM::SetPrintSetDefaults();
    UM::printerVars.setText("DPIOpts", "300");
    UM::printerVars.setText("slowdown", "5");
    UM::printerVars.setText("extracWidth", "400");
    UM::printerVars.setText("Backend", "cusb://x");
    UM::printerVars.setFlag("isInstalling", true);
    UM::sizes = {cv::LabelSize("A", 2, 1, false), cv::LabelSize("B", 4, 6, false)};
    // Points at size B. The index must fall back to -1 together with the emptied list, because any
    // other value would refer to a size that is gone.
    UM::defaultSizeIndex = 1;
    UM::extractionImage = "/tmp/sample.pdf";
    view.m_fromTest = true;

    wizard.startNextBtn_Action();

    EXPECT_TRUE(UM::sizes.isEmpty());
    EXPECT_EQ(UM::defaultSizeIndex, -1);
    EXPECT_FALSE(UM::defaultSizes.isEmpty());
    EXPECT_EQ(view.sizePageResets, 1);
    EXPECT_TRUE(UM::extractionImage.isEmpty());
    EXPECT_FALSE(view.m_fromTest);
    const QList<QPair<const char*, QString>> expected{
        {"Connection", ""}, {"DefaultQueue", "True"}, {"Backend", ""}, {"Language", "E"}, {"DPI", "203"},
        {"Type", "TT"}, {"Ribbon", "False"}, {"orient", "-1"}, {"defBarOff", ""}, {"extracPageWidth", "595"},
        {"extracPageHeight", "842"}, {"cropWidth", "0"}, {"cropHeight", "0"}, {"defReverse", "1"},
        {"printOff", "0,0"}, {"darkThreshold", "130"}, {"slowdown", ""}, {"bufsize", ""},
        // untouched
        {"DPIOpts", "300"}, {"isInstalling", "True"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(var(key), value) << key;
    // The table above compares text, where a flag and the word "True" look alike. This checks that
    // the entry is stored as a real flag.
    EXPECT_TRUE(UM::printerVars.value("DefaultQueue").isFlag());
}

TEST_F(Wizard, OptionAtStartTakesTheLocalRelay)
{
    // With Option held, start jumps straight to the model page 5. The connection page is skipped,
    // so start itself must set Backend to "port" and clear the address left from an earlier run.
    keys.held = Qt::AltModifier;
    UM::printerVars.setText("Address", "old");
    wizard.startNextBtn_Action();
    EXPECT_EQ(view.page(), 5);
    EXPECT_EQ(var("Backend"), "port");
    EXPECT_EQ(var("Address"), "");
    EXPECT_EQ(var("Connection"), "");
}

// ---- Connection and printer ------------------------------------------------------------

TEST_F(Wizard, NetworkFormProtocolsAndChecks)
{
    // Row 1 is the network connection; choosing it switches the panel and puts the raw printing
    // port 9100 in EditField6.
    view.selected[C::connectionPop] = 1;
    wizard.connectionPop_Change();
    EXPECT_EQ(view.panel4, 1);
    EXPECT_EQ(view.text(C::EditField6), "9100");

    view.m_page = 3;
    wizard.nextBtn3_Action();
    EXPECT_EQ(view.page(), 4);
    EXPECT_EQ(view.selected[C::PopupMenu5], 0);
    EXPECT_EQ(var("Connection"), "TCP-IP RAW (Jet Direct)");
    // EditField6 serves both as port and as queue name. For raw printing it is hidden but keeps
    // its 9100, which the end of this test finds stored as QueueName.
    EXPECT_FALSE(view.isShown(C::EditField6));
    EXPECT_FALSE(view.isShown(C::CheckBox1));

    view.selected[C::PopupMenu5] = 2;
    wizard.PopupMenu5_Change();
    EXPECT_EQ(var("Connection"), "TCP-IP LPR/LPD");
    EXPECT_EQ(view.text(C::EditField6), "printer_0");
    EXPECT_TRUE(view.isShown(C::CheckBox1));
    // A typed name does not survive a change of protocol: choosing IPP replaces "mine" with that
    // protocol's port, 631.
    view.texts[C::EditField6] = "mine";
    view.selected[C::PopupMenu5] = 1;
    wizard.PopupMenu5_Change();
    EXPECT_EQ(view.text(C::EditField6), "631");

    // Address only blanks; queue name missing; an invalid address.
    view.texts[C::EditField5] = "   ";
    wizard.nextBtn4_Action();
    view.texts[C::EditField5] = "127.0.0.1";
    // The box is unchecked before a press that will be refused for the missing queue name. The
    // flag still changes, so the box is read before that check.
    view.checked[C::CheckBox1] = false;
    view.texts[C::EditField6] = " ";
    wizard.nextBtn4_Action();
    EXPECT_FALSE(UM::printerVars.flag("DefaultQueue"));
    view.texts[C::EditField6] = "631";
    // Fails the format check, so the message appears without the address ever being tried, as the
    // zero addressChecks below confirms.
    view.texts[C::EditField5] = "127.0.0.1;rm -rf /";
    wizard.nextBtn4_Action();
    EXPECT_EQ(dialogs.messages,
              (QStringList{"You must enter the printer address", "You must enter a printer queue name",
                           "The printer address is not valid. Enter a host name or an IP address, optionally "
                           "followed by a colon and a port."}));
    EXPECT_EQ(view.addressChecks, 0);
    EXPECT_EQ(view.page(), 4);

    // A queue name the PPD's settings lines cannot hold is refused on this page.
    dialogs.messages.clear();
    // The address is good again, so the queue name is the one thing left to refuse. The message
    // names the QueueName entry, and again no connection is attempted.
    view.texts[C::EditField5] = "127.0.0.1";
    view.texts[C::EditField6] = "queue;x";
    wizard.nextBtn4_Action();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().contains("QueueName")) << dialogs.messages.first().toStdString();
    EXPECT_EQ(view.addressChecks, 0);
    EXPECT_EQ(view.page(), 4);
    view.texts[C::EditField6] = "631";
    dialogs.messages.clear();

    // Nobody answers: "Printer is not responding", nothing stored.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one. Closing the socket straight
    // after leaves a local port on which nothing answers, so the check fails without needing a
    // real dead host.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    view.selected[C::PopupMenu5] = 0;
    wizard.PopupMenu5_Change();
    // A marker value: finding it unchanged after the failed check shows that the address is stored
    // after a good answer, not before.
    UM::printerVars.setText("Address", "before");
    view.texts[C::EditField5] = QString("127.0.0.1:%1").arg(deadPort);
    wizard.nextBtn4_Action();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions.first().text, "Printer is not responding");
    EXPECT_FALSE(dialogs.questions.first().explanation.isEmpty());
    EXPECT_EQ(dialogs.questions.first().icon, cv::DialogIcon::Caution);
    EXPECT_TRUE(view.warning);
    EXPECT_EQ(var("Address"), "before");
    EXPECT_EQ(view.page(), 4);

    // A listening printer: address and queue stored trimmed, page 5.
    QTcpServer live;
    ASSERT_TRUE(live.listen(QHostAddress::LocalHost));
    view.checked[C::CheckBox1] = true;
    // The blanks around the address are there to be trimmed, and the port after the colon has to
    // survive into the stored Address.
    view.texts[C::EditField5] = QString("  127.0.0.1:%1 ").arg(live.serverPort());
    wizard.nextBtn4_Action();
    EXPECT_EQ(view.page(), 5);
    EXPECT_EQ(var("Address"), QString("127.0.0.1:%1").arg(live.serverPort()));
    EXPECT_EQ(var("QueueName"), "9100");
    EXPECT_TRUE(UM::printerVars.flag("DefaultQueue"));
}

TEST_F(Wizard, ListedPrinterRouteComesFromTheRowNotItsText)
{
    // A printer whose name reads like another route's suffix.
    usbFound = {printer("Lab - Using Apple Backend", "Dock")};
    UM::printerVars.setText("Connection", "USB");
    view.m_page = 3;
    view.showPage(4);
    // The proposed name is cut at the first suffix, giving "Lab", while Address further down keeps
    // the printer's full name.
    EXPECT_EQ(view.text(C::EditField3), "Lab");
    wizard.nextBtn4_Action();
    EXPECT_EQ(var("Backend"), usbFound.first()->CorvantisBackend);
    EXPECT_EQ(var("Address"), "Lab - Using Apple Backend");
    EXPECT_EQ(view.text(C::EditField4), "Dock");

    // Control held while listing: the system's backend.
    keys.held = Qt::MetaModifier;
    // The held key is read when the list is built, so page 4 has to be entered afresh for it to
    // count.
    view.m_page = 3;
    view.showPage(4);
    wizard.nextBtn4_Action();
    EXPECT_EQ(var("Backend"), usbFound.first()->AppleBackend);

    // Bonjour: the queue name from the row, shared when the name has "@".
    keys.held = Qt::NoModifier;
    bonjourFound = {printer("Front Desk @ mac-mini")};
    UM::printerVars.setText("Connection", "Bonjour");
    view.m_page = 3;
    view.showPage(4);
    // Set on page entry, before Next is pressed: the part before "@" with its blank removed, so
    // "Front Desk @ mac-mini" gives "FrontDesk".
    EXPECT_EQ(var("QueueName"), "FrontDesk");
    wizard.nextBtn4_Action();
    EXPECT_EQ(var("Backend"), bonjourFound.first()->BonjourBackend);
    EXPECT_TRUE(UM::printerVars.flag("isShared"));
}

TEST_F(Wizard, SharedPrinterListOnlyRewritesItsOwnPage)
{
    // A local socket plays the answering side. Both ends use port 0, so the system picks free
    // ports and test runs do not collide.
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    cv::TetherlySettings s;
    s.queryAddress = cv::IpAddress::localHost();
    s.queryPort = peer.localPort();
    s.localPort = 0;
    cv::TetherlyClient client(s);
    ASSERT_TRUE(client.bind());
    wizard.setTetherlyClient(&client);
    // Replaces the fixture's discovery, so that entering page 4 sends a real query through the
    // client and rows can come from its replies.
    cv::WizardDiscovery d;
    d.tetherly = [&] { client.GetAvailableTetherlyPrinters(); };
    wizard.setDiscovery(d);

    UM::printerVars.setText("Connection", "Tetherly Printer");
    // The placeholder Backend of this route. It must still be there after Next without a choice,
    // and gives way to a socket URI once a listed printer is taken.
    UM::printerVars.setText("Backend", "TetPrnt");
    view.m_page = 3;
    view.showPage(4);
    EXPECT_EQ(wizard.printerPop.rowCount(), 0);

    // No answer yet: the message, then on to the model page all the same.
    wizard.nextBtn4_Action();
    EXPECT_EQ(dialogs.messages, QStringList{"You need to choose a printer to print to."});
    EXPECT_EQ(view.page(), 5);
    EXPECT_EQ(var("Backend"), "TetPrnt");

    // A reply after the page was left changes nothing.
    auto reply = [&](const QByteArray& data) {
        peer.writeDatagram(data, QHostAddress::LocalHost, client.localPort());
        // Runs the event loop while waiting; without it the client would never read the datagram.
        // The wait also gives a wrongly accepted reply time to show up.
        QTest::qWait(200);
    };
    reply("tetprnt:Shared Zebra@Office|zebra1");
    EXPECT_EQ(wizard.printerPop.rowCount(), 0);

    // Back on the list: the reply fills it and proposes the name.
    view.m_page = 3;
    view.showPage(4);
    reply("tetprnt:Shared Zebra@Office|zebra1");
    // The reply's "Shared Zebra@Office" is listed with blanks around the "@". Address, checked
    // below, keeps just the part before it, "Shared Zebra".
    ASSERT_EQ(wizard.printerPop.texts(), QStringList{"Shared Zebra @ Office - Using Corvantis Tetherly"});
    EXPECT_EQ(view.text(C::EditField3), "Shared Zebra @ Office");
    wizard.nextBtn4_Action();
    EXPECT_TRUE(var("Backend").startsWith("socket://127.0.0.1:"));
    EXPECT_EQ(var("Address"), "Shared Zebra");
}

TEST_F(Wizard, NoPrintersFoundIsNotAPrinter)
{
    UM::printerVars.setText("Connection", "Tetherly Printer");
    UM::printerVars.setText("Backend", "TetPrnt");
    // Set directly, since entering page 4 would rebuild the list and the row added next would be
    // lost.
    view.m_page = 4;
    // Added without a printer, unlike a found one. Choosing it must count as no choice: the
    // message appears and page 4 stays, whereas an empty list in the previous test moves on to
    // page 5.
    wizard.printerPop.addRow("No Printers Found");
    wizard.choosePrinterRow(0);
    wizard.nextBtn4_Action();
    EXPECT_EQ(dialogs.messages, QStringList{"You need to choose a printer to print to."});
    EXPECT_EQ(view.page(), 4);
    EXPECT_EQ(var("Backend"), "TetPrnt");
}

// ---- Model -------------------------------------------------------------------------------

TEST_F(Wizard, ModelPageMapsTheCatalogueEntry)
{
    // One catalogue entry with the choices around it, and what Next on page 5 must write.
    // printerRow is the text of the chosen printer and matters for IPL models; resWindows and
    // langWindows say how often each question is asked.
    struct Case {
        const char* what;
        cv::PrinterModel model;
        QString connection = "USB";
        QString printerRow;
        QString make = "Zebra";
        QString language, type, dpi, dpiOpts, reverse;
        int page;
        int resWindows = 0, langWindows = 0;
        QString languageChoice = {};
        QString resolutionChoice = {};
    };
    // How the language is settled: "zpl ii" gives Z in any case, and an unknown name such as
    // "PPLB" is kept. An IPL model on USB goes by the printer row: "ESim" alone gives E, "IPL"
    // with "ESim" gives IPL, and neither gives FIN. On the network there is no such row, so the
    // language window asks. For the make Corvantis, EPL becomes TSPL, except for the Kestrove 5.
    const QList<Case> cases{
        {"zpl lower case", catalogueModel("GK420d", {{"defLanguage", "zpl ii"}}), "USB", "", "Zebra", "Z", "DT",
         "203", "203", "0", 19},
        {"brother", catalogueModel("QL", {{"defLanguage", "Brother"}}), "USB", "", "Zebra", "BP", "DT", "203", "203",
         "0", 19},
        {"unknown language kept", catalogueModel("X", {{"defLanguage", "PPLB"}}), "USB", "", "Zebra", "PPLB", "DT",
         "203", "203", "0", 19},
        {"two resolutions ask", catalogueModel("ZT", {{"resolution", "203,300"}, {"type", "DT,TT"}}), "USB", "",
         "Zebra", "Z", "TT", "300", "300", "0", 6, 1, 0, "", "300"},
        {"other model", catalogueModel("Other ZPL Zebra Printer", {{"type", "DT"}}), "USB", "", "Zebra", "Z", "TT",
         "203", "203", "0", 6, 1},
        {"brother counts as other", catalogueModel("Brother QL", {{"defLanguage", "Brother"}}), "USB", "", "Zebra",
         "BP", "TT", "203", "203", "0", 6, 1},
        {"ipl usb esim", catalogueModel("PX4i", {{"defLanguage", "IPL"}}), "USB", "PX4i ESim - Using Corvantis Backend",
         "Intermec", "E", "DT", "203", "203", "0", 19},
        {"ipl usb both", catalogueModel("PX4i", {{"defLanguage", "IPL"}}), "USB", "PX4i IPL ESim - Using Apple Backend",
         "Intermec", "IPL", "DT", "203", "203", "0", 19},
        {"ipl usb neither", catalogueModel("PX4i", {{"defLanguage", "IPL"}}), "USB", "PX4i - Using Corvantis Backend",
         "Intermec", "FIN", "DT", "203", "203", "0", 19},
        {"ipl network asks", catalogueModel("PX4i", {{"defLanguage", "IPL"}}), "TCP-IP RAW (Jet Direct)", "",
         "Intermec", "E", "DT", "203", "203", "0", 19, 0, 1, "ESIM"},
        {"maker's model", catalogueModel("Kestrove 4", {{"defLanguage", "EPL"}}), "USB", "", "Corvantis", "TSPL",
         "DT", "203", "203", "0", 19},
        {"kestrove 5 keeps", catalogueModel("Kestrove 5", {{"defLanguage", "EPL"}}), "USB", "", "Corvantis", "E", "DT",
         "203", "203", "0", 19},
        {"reverse 90", catalogueModel("R", {{"defReverse", "90"}}), "USB", "", "Zebra", "Z", "DT", "203", "203", "1", 19},
        {"reverse -2", catalogueModel("R", {{"defReverse", "-2"}}), "USB", "", "Zebra", "Z", "DT", "203", "203", "1", 19},
        {"reverse 100", catalogueModel("R", {{"defReverse", "100"}}), "USB", "", "Zebra", "Z", "DT", "203", "203", "100",
         19},
        {"thermal transfer", catalogueModel("T", {{"type", "TT"}}), "USB", "", "Zebra", "Z", "TT", "203", "203", "0", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UM::SetPrintSetDefaults();
        cv::App().driverType = c.make;
        UM::printerVars.setText("Connection", c.connection);
        // Set before each press so that the check below means something: the flag must stay for
        // models that go to the ribbon page 6 and be cleared for those that go to 19.
        UM::printerVars.setFlag("Ribbon", true);
        wizard.printerPop.removeAllRows();
        if (!c.printerRow.isEmpty()) {
            wizard.printerPop.addRow(c.printerRow, printer("p"));
            wizard.printerPop.select(0);
        }
        // The controller finds the model by the index of the menu row, so modelRows and the menu's
        // rows must have the same length and order.
        wizard.modelRows = {c.model};
        view.rows[C::printerModelPop] = {c.model.Model};
        view.selected[C::printerModelPop] = 0;
        view.resolutionWindows = view.languageWindows = 0;
        view.languageChoice = c.languageChoice;
        view.resolutionChoice = c.resolutionChoice;
        view.m_page = 5;
        wizard.nextBtn5_Action();
        EXPECT_EQ(var("Language"), c.language);
        // Models offering "DT,TT" and the entries treated as "other" end up as TT, even where the
        // catalogue says DT, and so are sent to page 6.
        EXPECT_EQ(var("Type"), c.type);
        EXPECT_EQ(var("DPI"), c.dpi);
        // Where the window is shown, the options shrink to the chosen value: "203,300" with the
        // choice "300" leaves "300".
        EXPECT_EQ(var("DPIOpts"), c.dpiOpts);
        // Mostly the catalogue value turned into a switch: 90 and -2 both become 1. The value 100
        // is an exception and passes through unchanged.
        EXPECT_EQ(var("defReverse"), c.reverse);
        EXPECT_EQ(var("Make"), c.make);
        EXPECT_EQ(view.page(), c.page);
        EXPECT_EQ(view.resolutionWindows, c.resWindows);
        EXPECT_EQ(view.languageWindows, c.langWindows);
        EXPECT_EQ(UM::printerVars.flag("Ribbon"), c.page == 6);
        EXPECT_EQ(UM::model.Model, c.model.Model);
    }
    // This setting is global and the fixture does not reset it, so the make from the loop must not
    // leak into later tests.
    cv::App().driverType = "Zebra";
    // Copied columns under the record's names.
    EXPECT_EQ(var("defHeat"), "15");
    // Comes from the printerRot column, as defHeat above comes from defTemp. The values are those
    // of the last case, which left these base columns alone.
    EXPECT_EQ(var("orient"), "0");
    EXPECT_EQ(var("headwidth"), "4");
    EXPECT_EQ(var("slowdown"), "2");
}

TEST_F(Wizard, ModelPageRulesAndRefusal)
{
    // Empty menu: refused, nothing written.
    view.rows[C::printerModelPop] = {};
    view.selected[C::printerModelPop] = -1;
    view.m_page = 5;
    wizard.nextBtn5_Action();
    EXPECT_EQ(dialogs.messages, QStringList{"You must select a printer model from the menu"});
    EXPECT_EQ(view.page(), 5);

    // Select notes first; the UPS rule unless SalesForce.
    cv::PrinterModel m = catalogueModel("LP2844", {{"defLanguage", "EPL"}});
    m.SelectNotes = "Set the printer to EPL first.";
    wizard.modelRows = {m};
    view.rows[C::printerModelPop] = {m.Model};
    view.selected[C::printerModelPop] = 0;
    // With the UPS flag set, the model is stored under a fixed name instead of its own.
    // SalesForce, switched on below, takes precedence and brings "LP2844" back.
    UM::printerVars.setFlag("UPS", true);
    wizard.nextBtn5_Action();
    EXPECT_EQ(dialogs.messages.last(), "Set the printer to EPL first.");
    EXPECT_EQ(var("Model"), "UPSThermalPrinter");
    UM::printerVars.setFlag("SalesForce", true);
    wizard.nextBtn5_Action();
    EXPECT_EQ(var("Model"), "LP2844");

    // The menu filled from the shipped catalogue.
    wizard.printerModelPop_Open();
    EXPECT_FALSE(view.rows[C::printerModelPop].isEmpty());
    EXPECT_EQ(view.selected[C::printerModelPop], 0);
    // Next looks the model up by row number, so filling the menu must keep both lists the same
    // length.
    EXPECT_EQ(wizard.modelRows.size(), view.rows[C::printerModelPop].size());
}

TEST(ChoiceWindows, ResolutionAndLanguage)
{
    // This test does not use the fixture, so it has to reset the global record itself.
    UM::SetPrintSetDefaults();
    UM::printerVars.setText("DPIOpts", "203,300,600");
    // A list starting at 203 gets an extra row "200" in front. It is another label for the same
    // head: choosing it stores 203.
    EXPECT_EQ(cv::ChoiceWindows::resolutionRows(), (QStringList{"200", "203", "300", "600"}));
    cv::ChoiceWindows::resolutionChosen("200");
    EXPECT_EQ(UM::printerVars.text("DPI"), "203");
    cv::ChoiceWindows::resolutionChosen("600");
    EXPECT_EQ(UM::printerVars.text("DPIOpts"), "600");
    UM::printerVars.setText("DPIOpts", "300, 600");
    // Without 203 there is no extra row. The text is split at the commas alone, so the blank
    // before 600 stays in the row.
    EXPECT_EQ(cv::ChoiceWindows::resolutionRows(), (QStringList{"300", " 600"}));
    cv::test::ScriptedDialogs dialogs;
    EXPECT_FALSE(cv::ChoiceWindows::resolutionConfirmed(""));
    EXPECT_EQ(dialogs.messages, QStringList{"You must choose a resolution."});
    EXPECT_TRUE(cv::ChoiceWindows::resolutionConfirmed("300"));
    // The confirmed choice is passed on through this global string, which the caller reads as the
    // answer.
    EXPECT_EQ(cv::App().retstr, "yes");

    cv::ChoiceWindows::languageWindowOpened();
    // FIN is what remains if the window is closed without a choice.
    EXPECT_EQ(UM::printerVars.text("Language"), "FIN");
    const QList<QPair<QString, QString>> rows{{"ESIM", "E"}, {"IPL", "IPL"}, {"Direct Protocol / Fingerprint", "FIN"}};
    for (const auto& [row, code] : rows) {
        cv::ChoiceWindows::languageChosen(row);
        EXPECT_EQ(UM::printerVars.text("Language"), code);
    }
}

// ---- Names and extraction pages -----------------------------------------------------------

TEST_F(Wizard, NameChecksOnBothNamePages)
{
    // A typed name and what becomes of it. A refused name leaves both the stored one and the page
    // as they were, though the field may have been cleaned.
    struct Case {
        QString typed;
        QString stored;      // empty: refused
        QString fieldAfter;
        QString message;     // a message box; empty: none
        bool invalidDialog;
    };
    // Forbidden characters are removed from the field, but the result is not accepted on the same
    // press: "Fed.Ex_2" becomes "FedEx2" and waits for another Next. "@@" and "- -" use allowed
    // characters and are still refused, having no letter or digit. Blanks at the ends are kept, so
    // " Desk 1 " is stored as typed.
    const QList<Case> cases{
        {"   ", "", "   ", "You must enter a name for the printer", false},
        {" Desk 1 ", " Desk 1 ", " Desk 1 ", "", false},
        {"Fed.Ex_2", "", "FedEx2", "", true},
        {"Caf\u00e9 #1", "", "Caf 1", "", true},
        {"@@", "", "@@", "The printer name must contain letters or digits.", false},
        {"Desk@Home", "Desk@Home", "Desk@Home", "", false},
        {"- -", "", "- -", "The printer name must contain letters or digits.", false},
    };
    // The same rules must hold for both name fields: EditField3 leads from page 7 to 8, nameFld2
    // from 13 to 14.
    for (const C field : {C::EditField3, C::nameFld2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            dialogs.messages.clear();
            dialogs.questions.clear();
            UM::printerVars.setText("Name", "before");
            const int page = field == C::EditField3 ? 7 : 13;
            view.m_page = page;
            view.texts[field] = c.typed;
            if (field == C::EditField3)
                wizard.nextBtn7_Action();
            else
                wizard.nextBtn12_Action();
            EXPECT_EQ(var("Name"), c.stored.isEmpty() ? QString("before") : c.stored);
            EXPECT_EQ(view.page(), c.stored.isEmpty() ? page : (field == C::EditField3 ? 8 : 14));
            EXPECT_EQ(view.text(field), c.fieldAfter);
            EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
            ASSERT_EQ(dialogs.questions.size(), c.invalidDialog ? 1 : 0);
            if (c.invalidDialog) {
                EXPECT_EQ(dialogs.questions.first().title, "Invalid characters");
                EXPECT_EQ(dialogs.questions.first().explanation,
                          "You may only use characters A-Z, 0-9, @, - and spaces in the printer name");
            }
        }
    }
}

TEST_F(Wizard, ApplicationPageRoutes)
{
    // Counts how often the extraction window is asked for, without opening one.
    struct Extraction : cv::ExtractionHost {
        void showExtractionWindow() override { ++shown; }
        int shown = 0;
    } extraction;
    cv::ExtractionHost::install(&extraction);
    UM::printerVars.setText("Name", " Desk ");

    view.m_page = 18;
    view.selected[C::courierPop1] = 2; // Amazon Workspaces
    wizard.whatAppNextBtn_Action();
    EXPECT_EQ(extraction.shown, 1);
    EXPECT_TRUE(UM::printerVars.flag("extrac"));
    EXPECT_TRUE(UM::printerVars.flag("forceExtrac"));
    // The stored name is copied to the second name page before the window takes over, blanks
    // included. The wizard itself stays on page 18 meanwhile.
    EXPECT_EQ(view.text(C::nameFld2), " Desk ");
    EXPECT_EQ(view.page(), 18);

    // A leftover from an earlier extraction. Choosing an ordinary application must put the scale
    // back to 100 and the crop values to 0, or the old crop would carry over to this queue.
    UM::printerVars.setText("extracScale", "55");
    view.selected[C::courierPop1] = 3;
    wizard.whatAppNextBtn_Action();
    EXPECT_EQ(view.page(), 14);
    EXPECT_FALSE(UM::printerVars.flag("extrac"));
    // An earlier "Amazon Workspaces" leaves no forced extraction behind.
    EXPECT_FALSE(UM::printerVars.flag("forceExtrac"));
    EXPECT_EQ(var("extracScale"), "100");
    for (const char* k : {"extracRot", "extracTop", "extracLeft", "extracWidth", "extracHeight"})
        EXPECT_EQ(var(k), "0") << k;

    // Workspaces first and Preview straight after, so the forced flag is really set before Preview
    // has to clear it. Both open the window, which takes the count from 1 to 3.
    view.selected[C::courierPop1] = 2;
    wizard.whatAppNextBtn_Action();
    view.selected[C::courierPop1] = 1; // Preview
    wizard.whatAppNextBtn_Action();
    EXPECT_EQ(extraction.shown, 3);
    EXPECT_FALSE(UM::printerVars.flag("forceExtrac"));

    view.m_page = 10;
    UM::printerVars.setText("Name", "Other");
    wizard.nextBtn821_Action();
    EXPECT_EQ(extraction.shown, 4);
    EXPECT_EQ(view.text(C::nameFld2), "Other");
    // The host is a local object of this test, so it must be unregistered before it goes out of
    // scope.
    cv::ExtractionHost::install(nullptr);
}

// ---- Test print answers ---------------------------------------------------------------------

TEST_F(Wizard, DidNotPrintAlternatesItsAdvice)
{
    const QString support = "There appears to be a problem communicating with the printer, please email us at "
        + WizardController::supportEmail() + " for assistance";
    const QString network = "There must be a network setting wrong, please check your settings and try installing "
                            "again, or contact us for assistance";
    struct Case {
        QString connection;
        bool fromTest;
        int triesBefore;
        QString message;
        int page;
        bool maintenance;
    };
    // The count of tries flips between 0 and 1 and picks the advice. A network printer first gets
    // the settings advice and, on the second No, the support address; USB and Bonjour get support
    // either way. From a maintenance test the first No leads to page 3 to correct the connection,
    // and the second ends in the maintenance tab with page 15 unchanged.
    const QList<Case> cases{
        {"USB", false, 0, support, 16, false},
        {"TCP-IP IPP", false, 0, network, 16, false},
        {"TCP-IP IPP", true, 0, network, 3, false},
        {"TCP-IP IPP", true, 1, support, 15, true},
        {"Bonjour", false, 1, support, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        dialogs.messages.clear();
        // The host sets this and never clears it, so without the reset one case's result would
        // show up in the next.
        host.maintenanceTabShown = false;
        UM::printerVars.setText("Connection", c.connection);
        view.m_page = 15;
        view.m_fromTest = c.fromTest;
        view.m_tries = c.triesBefore;
        wizard.didNotPrintBtn_Action();
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_EQ(view.page(), c.page);
        // The flag is set by the host's state 1 while fromTest is still true, so the controller
        // must report that state before it drops fromTest.
        EXPECT_EQ(host.maintenanceTabShown, c.maintenance);
        EXPECT_EQ(view.m_tries, c.triesBefore == 1 ? 0 : 1);
        // Whatever "No" leads to, the maintenance test is over.
        EXPECT_FALSE(view.m_fromTest);
    }
}
