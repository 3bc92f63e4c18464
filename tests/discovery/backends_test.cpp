// Discovery over fake CUPS backends: what runs, with which rights, and what
// the shared dictionary and the window-bound lists end up holding.
#include "discovery/Discovery.h"
#include "discovery/WindowPrinterLists.h"
#include "FakeBackends.h"
#include "FakePrinter.h"
#include "mainwindow/ui/Window1.h"
#include "PrivateCupsd.h"
#include "ScriptedDialogs.h"
#include "wizard/WizardController.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

namespace {

// One device line in the order CUPS backends use: class, URI, make and model, info, device ID,
// location. The info text has " USB" added, so it can be told from the make and model, and the
// tests expect names without it.
QByteArray usbLine(const char* uri, const char* makeModel)
{
    return QByteArray("direct ") + uri + " \"" + makeModel + "\" \"" + makeModel + " USB\" \"MFG:Zebra;\" \"\"\r\n";
}

// `cls` can be replaced to get a line that is well formed as a device but has another first word,
// such as "DEBUG:".
QByteArray dnssdLine(const char* uri, const char* info, const char* cls = "network")
{
    return QByteArray(cls) + " " + uri + " \"Zebra\" \"" + info + "\" \"\" \"\"\r\n";
}

} // namespace

TEST(UsbDiscovery, RunsOwnBackendPrivilegedAndSystemBackendAsUser)
{
    FakeBackends backends;
    RecordingShell shell;
    // The debug line holds a complete cusb: URI with serial D. The single record expected below
    // shows that it is not taken for a device.
    backends.write(
        "cusb", usbLine("cusb://Zebra/LP?serial=S1", "Zebra LP ZPL") + "DEBUG: cusb://Zebra/X?serial=D \"dbg\"\n");
    backends.write("usb", usbLine("usb://Zebra/LP?serial=S1", "Zebra LP 2844"));

    // A leftover from an earlier search. The size of 1 further down holds only if the search
    // clears the dictionary first.
    UtilityMod::AvailablePrinters.insert("stale", std::make_shared<UtilityMod::AvailablePrinter>());
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters());
    // Only the driver's backend runs with administrator rights, by its quoted
    // path, told where the system's backends are and kept to the time limit.
    ASSERT_EQ(shell.lines.size(), 1);
    EXPECT_TRUE(shell.lines[0].contains(shellQuote(backends.path("cusb")))) << shell.lines[0].toStdString();
    EXPECT_TRUE(shell.lines[0].contains(SystemPaths::instance().tool(Tool::Timeout)));
    EXPECT_TRUE(shell.lines[0].contains("CORVANTIS_CUPS_BACKEND_DIR="));
    // Both backends report serial S1, so their lines meet in one record under that key: the cusb:
    // URI fills one field, the usb: URI the other. The name comes from the system's backend,
    // "Zebra LP 2844" and not "Zebra LP ZPL".
    ASSERT_EQ(UtilityMod::AvailablePrinters.size(), 1);
    const auto r = UtilityMod::AvailablePrinters.value("S1");
    EXPECT_EQ(r->CorvantisBackend, "cusb://Zebra/LP?serial=S1");
    EXPECT_EQ(r->AppleBackend, "usb://Zebra/LP?serial=S1");
    EXPECT_EQ(r->Name, "Zebra LP 2844");
}

TEST(UsbDiscovery, NothingListedGivesFalseAndEmptiesTheDictionary)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("cusb", "");
    backends.write("usb", "");
    UtilityMod::AvailablePrinters.insert("stale", std::make_shared<UtilityMod::AvailablePrinter>());
    EXPECT_FALSE(UtilityMod::GetAvailableUSBPrinters());
    // A search that finds nothing still clears old entries, so a caller that ignores the result
    // does not offer printers that are gone.
    EXPECT_TRUE(UtilityMod::AvailablePrinters.isEmpty());
}

TEST(UsbDiscovery, SystemBackendThatOverrunsItsLimitIsCutOff)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("cusb", "");
    // The script prints its line first and then sleeps for 60 seconds, so the device is already
    // written when the backend is ended.
    backends.write("usb", usbLine("usb://Zebra/Slow?serial=SL", "Slow Zebra"), 60);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(UtilityMod::GetAvailableUSBPrinters());
    EXPECT_LT(t.elapsed(), 20000); // far below the backend's minute
    // What it printed before the limit still counts.
    ASSERT_TRUE(UtilityMod::AvailablePrinters.value("SL"));
    EXPECT_EQ(UtilityMod::AvailablePrinters.value("SL")->Name, "Slow Zebra");
}

TEST(UsbDiscovery, MissingBackendsFindNothing)
{
    FakeBackends backends; // empty folder
    RecordingShell shell;
    EXPECT_FALSE(UtilityMod::GetAvailableUSBPrinters());
}

TEST(BonjourDiscovery, RunsDnssdPrivilegedAndKeepsNetworkLines)
{
    FakeBackends backends;
    RecordingShell shell;
    // Only the first of the three lines may survive: the second is a full device line whose class
    // is "DEBUG:", the third is plain debug text.
    backends.write("dnssd",
        dnssdLine("dnssd://A._ipp._tcp.local/", "Zebra A (300dpi)@Lab")
            + dnssdLine("dnssd://B._ipp._tcp.local/", "B", "DEBUG:") + "DEBUG: dnssd backend says hello\n");
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    ASSERT_EQ(shell.lines.size(), 1);
    // The path is expected quoted twice, where the USB test looks for cusb quoted once, so it is
    // still quoted after one shell has parsed the line.
    EXPECT_TRUE(shell.lines[0].contains(shellQuote(shellQuote(backends.path("dnssd")))));
    ASSERT_EQ(UtilityMod::AvailablePrinters.size(), 1);
    const auto r = UtilityMod::AvailablePrinters.value("dnssd://A._ipp._tcp.local/");
    // The info text "Zebra A (300dpi)@Lab" is taken apart: the part after the @ becomes the
    // location, and the resolution in brackets is dropped from the name.
    EXPECT_EQ(r->Name, "Zebra A");
    EXPECT_EQ(r->Location, "Lab");
}

TEST(BonjourDiscovery, RefusedCredentialsFindNothing)
{
    FakeBackends backends;
    backends.write("dnssd", dnssdLine("dnssd://A._ipp._tcp.local/", "A"));
    auto saved = MainMod::credentials();
    // With no stored credentials and no prompt to ask for them, the privileged run cannot be
    // authorised. The backend would list printer A if it ran, so false means its output was not
    // used.
    MainMod::credentials().forget();
    MainMod::setPrompt(nullptr);
    EXPECT_FALSE(UtilityMod::GetAvailableBonjourPrinters());
    // The credentials are shared by the whole process, so later tests would run without them. The
    // check above is an EXPECT, which lets this line run even when it fails.
    MainMod::credentials() = saved;
}

TEST(UsbDiscovery, RootOnlySystemBackendRunsWithAdministratorRights)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a backend only root may run must be owned by root: run the tests as root";
    FakeBackends backends;
    RecordingShell shell;
    backends.write("cusb", "");
    // Mode 0744 gives execute permission to the owner alone, here root, which is what
    // runsOnlyAsRoot() has to recognise.
    backends.write("usb", usbLine("usb://Zebra/LP?serial=R1", "Root Zebra"), 0, 0744);
    EXPECT_TRUE(discovery::runsOnlyAsRoot(backends.path("usb")));
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters());
    // One line more than in the first test: cusb comes first and the system's usb second, now
    // through the privileged shell as well.
    ASSERT_EQ(shell.lines.size(), 2);
    EXPECT_TRUE(shell.lines[1].contains(shellQuote(shellQuote(backends.path("usb")))));
    ASSERT_TRUE(UtilityMod::AvailablePrinters.value("R1"));
    EXPECT_EQ(UtilityMod::AvailablePrinters.value("R1")->AppleBackend, "usb://Zebra/LP?serial=R1");

    // One anyone may run stays with the user.
    backends.write("usb", usbLine("usb://Zebra/LP?serial=R1", "Root Zebra"));
    EXPECT_FALSE(discovery::runsOnlyAsRoot(backends.path("usb")));
}

// The driver's own backend wraps the system's: the same devices, cusb: URIs.
TEST(UsbDiscovery, DriverBackendListsTheSystemDevicesWithItsOwnUris)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.writeDriverBackend();
    // The debug line sits between the two devices, so a wrapper that stopped at it would lose W2.
    backends.write("usb",
        usbLine("usb://Zebra/LP%202844?serial=W1", "Zebra LP 2844") + "DEBUG: usb backend says hello\n"
            + usbLine("usb://Zebra/GK420d?serial=W2", "Zebra GK420d"));
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters());
    // Each device is listed twice, once by cusb and once by usb, and the shared serial brings the
    // pair together: four lines, two records.
    ASSERT_EQ(UtilityMod::AvailablePrinters.size(), 2);
    const auto r = UtilityMod::AvailablePrinters.value("W1");
    ASSERT_TRUE(r);
    // Only the scheme differs from the system's URI. The escaped blank %20 and the serial stay as
    // they were.
    EXPECT_EQ(r->CorvantisBackend, "cusb://Zebra/LP%202844?serial=W1");
    EXPECT_EQ(r->AppleBackend, "usb://Zebra/LP%202844?serial=W1");
    EXPECT_EQ(r->Name, "Zebra LP 2844");
    EXPECT_EQ(UtilityMod::AvailablePrinters.value("W2")->CorvantisBackend, "cusb://Zebra/GK420d?serial=W2");
}

// A backend that stops answering (a stuck Avahi daemon, a hung bus) is ended
// at the time limit; what it listed until then is used.
TEST(BonjourDiscovery, HangingBackendEndsAtTheLimitWithWhatItListed)
{
    FakeBackends backends;
    RecordingShell shell;
    // Set before the search starts, so that 1.5 seconds applies to a backend that would otherwise
    // sleep for two minutes.
    ScopedEnv limit("CORVANTIS_BACKEND_TIME_LIMIT_MS", "1500");
    backends.write("dnssd", dnssdLine("dnssd://Slow._ipp._tcp.local/", "Slow Zebra"), 120);
    QElapsedTimer t;
    t.start();
    int ticks = 0;
    QTimer wheel; // the busy wheel keeps turning while the backend runs
    QObject::connect(&wheel, &QTimer::timeout, [&ticks] { ++ticks; });
    wheel.start(100);
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    EXPECT_LT(t.elapsed(), 15000);
    // At one tick per 100 ms a wait of 1.5 seconds has room for about 15. Asking for 5 allows for
    // a slow machine, while a wait that blocked the event loop would give none.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(UtilityMod::AvailablePrinters.value("dnssd://Slow._ipp._tcp.local/")->Name, "Slow Zebra");
}

// Device lines as CUPS writes them: quoted texts with \" and \\ escaped,
// UTF-8, percent signs in URIs; a URI listed twice gives one printer.
TEST(BonjourDiscovery, QuotedFieldsAreReadAsCupsWritesThem)
{
    FakeBackends backends;
    RecordingShell shell;
    // Five lines with four different URIs. In the first, the C++ text \\\"Q\\\" reaches the file
    // as \"Q\" and must come out as "Q" in the name, while %22 in the URI stays escaped.
    backends.write("dnssd",
        "network dnssd://Quote%20%22Q%22._ipp._tcp.local/ \"Zebra\" \"Quote \\\"Q\\\" Label\" \"\" \"\"\n"
        "network dnssd://Back%5CSlash._pdl-datastream._tcp.local/ \"Zebra\" \"Back\\\\Slash\" \"\" \"\"\n"
        "network dnssd://%C3%89tiquette._ipp._tcp.local/ \"Zebra\" \"\xc3\x89tiquette "
        "\xe6\xa0\x87\xe7\xad\xbe@B\xc3\xbcro\" \"\" \"\"\n"
        "network dnssd://Twice._ipp._tcp.local/ \"Zebra\" \"Twice\" \"\" \"\"\n"
        "network dnssd://Twice._ipp._tcp.local/ \"Zebra\" \"Twice\" \"\" \"\"\n");
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    ASSERT_EQ(UtilityMod::AvailablePrinters.size(), 4);
    // Joins name, location and URI for one comparison, so an empty location shows as two bars in a
    // row. A URI that was not found gives "missing" instead of a null dereference.
    const auto name = [](const char* uri) {
        const auto r = UtilityMod::AvailablePrinters.value(QString::fromUtf8(uri));
        return r ? r->Name + "|" + r->Location + "|" + r->BonjourBackend : QString("missing");
    };
    EXPECT_EQ(name("dnssd://Quote%20%22Q%22._ipp._tcp.local/"),
        "Quote \"Q\" Label||dnssd://Quote%20%22Q%22._ipp._tcp.local/");
    EXPECT_EQ(name("dnssd://Back%5CSlash._pdl-datastream._tcp.local/"),
        "Back\\Slash||dnssd://Back%5CSlash._pdl-datastream._tcp.local/");
    // The label is split at the @ here too, with the accented and Chinese characters kept whole:
    // "Büro" becomes the location.
    EXPECT_EQ(name("dnssd://%C3%89tiquette._ipp._tcp.local/"),
        QString::fromUtf8(
            "\xc3\x89tiquette \xe6\xa0\x87\xe7\xad\xbe|B\xc3\xbcro|dnssd://%C3%89tiquette._ipp._tcp.local/"));

    // The window-bound list shows each device URI once too.
    WindowPrinterLists lists;
    PrinterMenu menu;
    // This runs the backend a second time, on the same five lines. The four rows come from the
    // list's own handling of doubles, not from the dictionary filled above.
    ASSERT_TRUE(lists.getbackendsbonjour(&menu));
    EXPECT_EQ(menu.rowCount(), 4);
    EXPECT_EQ(menu.row(0).record->Name, "Quote \"Q\" Label");
}

// "No daemon" is told apart from "no printers" in the log.
TEST(BonjourDiscovery, UnreachableDaemonIsLogged)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("dnssd", "DEBUG: Unable to create Avahi client.\n");
    // Qt's message handler is a plain function pointer, and only a lambda without captures
    // converts to one, so the list has to be static. It is cleared because it outlives a run when
    // the test is repeated.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
    EXPECT_FALSE(UtilityMod::GetAvailableBonjourPrinters());
    // Put back before the ASSERT below, which could leave the test early with the handler still
    // installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(logged.size(), 1) << logged.join("\n").toStdString();
    EXPECT_TRUE(logged[0].contains("Avahi daemon"));
}

TEST(WindowLists, BonjourRowsCarryTheirRecords)
{
    FakeBackends backends;
    RecordingShell shell;
    // The window's list is looser than the dictionary. Four lines give three rows: the doubled
    // device once, the debug line because it is kept here, and the last line, which has too few
    // fields for a label. The latter two therefore read just " - Using Bonjour".
    backends.write("dnssd",
        dnssdLine("dnssd://A._ipp._tcp.local/", " Zebra (203dpi) @ Lab ")
            + dnssdLine("dnssd://A._ipp._tcp.local/", " Zebra (203dpi) @ Lab ")
            + "DEBUG: found dnssd://Q._ipp._tcp.local/\r\n" + "network dnssd://S._ipp._tcp.local/ \"x\"\r\n");
    WindowPrinterLists lists;
    lists.ListBox2.rows.append({ "earlier", "", "", "" });
    PrinterMenu menu;
    // The menu is emptied before it is filled, so this row must be gone afterwards, while the
    // earlier ListBox2 row stays.
    menu.addRow("old row");
    ASSERT_TRUE(lists.getbackendsbonjour(&menu));
    // A device URI listed twice (two service types) gives one row.
    EXPECT_EQ(
        menu.texts(), (QStringList { "Zebra (203dpi) @ Lab - Using Bonjour", " - Using Bonjour", " - Using Bonjour" }));
    EXPECT_EQ(menu.selectedIndex(), 0);
    ASSERT_EQ(lists.ListBox2.rows.size(), 4); // appended after the earlier row
    for (int i = 0; i < menu.rowCount(); ++i) {
        ASSERT_TRUE(menu.row(i).record) << i;
        // The table still has the earlier row at index 0, so menu row i belongs to table row i +
        // 1.
        EXPECT_EQ(menu.row(i).record->BonjourBackend, lists.ListBox2.rows[i + 1][0]);
    }
    // Only the outer blanks are trimmed. Unlike the dictionary's records, the name keeps the
    // resolution and the location.
    EXPECT_EQ(menu.row(0).record->Name, "Zebra (203dpi) @ Lab");
    EXPECT_EQ(menu.row(1).record->BonjourBackend, "found"); // blank field 2 of the DEBUG line, as listed
}

TEST(WindowLists, BonjourWithoutMenuOrPrinters)
{
    FakeBackends backends;
    RecordingShell shell;
    ScriptedDialogs dialogs;
    WindowPrinterLists lists;
    EXPECT_FALSE(lists.getbackendsbonjour(nullptr));
    EXPECT_EQ(dialogs.messages, QStringList { "An error has occured" });
    // Without a menu the call gives its message and returns before any privileged line has run.
    EXPECT_TRUE(shell.lines.isEmpty());

    // The class is "network" but the URI is not a dnssd: one, so the result is false and the menu
    // has no row to select, hence index -1.
    backends.write("dnssd", "network ipp://x \"a\" \"b\"\n");
    PrinterMenu menu;
    EXPECT_FALSE(lists.getbackendsbonjour(&menu));
    EXPECT_EQ(menu.rowCount(), 0);
    EXPECT_EQ(menu.selectedIndex(), -1);
}

TEST(WindowLists, UsbRowsFollowTheDriverBackend)
{
    FakeBackends backends;
    RecordingShell shell;
    // Rows come from cusb lines, not from serials: K appears on two devices and gives two rows.
    // Both take the name "Zebra A sys" from the one usb line with serial K. B has no usb line and
    // keeps its own name, and C, known only to usb, gets no row.
    backends.write("cusb",
        usbLine("cusb://Z/A?serial=K", "Zebra A ZPL") + usbLine("cusb://Z/A2?serial=K", "Zebra A2")
            + usbLine("cusb://Z/B?serial=B", "Zebra B"));
    backends.write("usb", usbLine("usb://Z/A?serial=K", "Zebra A sys") + usbLine("usb://Z/C?serial=C", "Only system"));
    WindowPrinterLists lists;
    PrinterMenu menu, list;
    ASSERT_TRUE(lists.getbackends(&menu, &list));
    EXPECT_EQ(menu.texts(),
        (QStringList { "Zebra A sys - Using Corvantis USB Backend", "Zebra A sys - Using Corvantis USB Backend",
            "Zebra B - Using Corvantis USB Backend" }));
    EXPECT_EQ(list.texts(), menu.texts());
    EXPECT_TRUE(list.hasFocus());
    ASSERT_TRUE(menu.row(1).record);
    // The two rows with serial K have separate records: each keeps its own cusb: URI although they
    // share the usb: one.
    EXPECT_EQ(menu.row(1).record->CorvantisBackend, "cusb://Z/A2?serial=K");
    EXPECT_EQ(menu.row(1).record->AppleBackend, "usb://Z/A?serial=K");
    EXPECT_TRUE(menu.row(2).record->AppleBackend.isEmpty());

    // The Control key, or the main window's own pop-up, names the system backend.
    lists.controlKeyDown = [] { return true; };
    ASSERT_TRUE(lists.getbackends(&menu, nullptr));
    EXPECT_TRUE(menu.text().endsWith("Using Apple USB Backend"));
    // Cleared so that the next call can owe its label only to the menu being the main window's
    // pop-up.
    lists.controlKeyDown = nullptr;
    lists.printerPop1 = &menu;
    ASSERT_TRUE(lists.getbackends(&menu, nullptr));
    EXPECT_TRUE(menu.text().endsWith("Using Apple USB Backend"));

    // Neither given: both backends still run and the table is filled.
    EXPECT_TRUE(lists.getbackends(nullptr, nullptr));
    // After four calls there are still three rows, one per cusb line: the USB search refills the
    // table, whereas the Bonjour search appends to it.
    EXPECT_EQ(lists.ListBox2.rows.size(), 3);
}

// Entering the wizard's page 17 lists the USB printers in its menu, named for
// the system's backend, and proposes the first one's name.
TEST(WindowLists, SystemUsbPageListsThePrintersOnEntry)
{
    ScriptedDialogs dialogs;
    // The window's pages read the bundle's catalogue before the stand-in
    // backends take the resources' place.
    Window1 window;
    window.show();
    window.buildHiddenPages();
    FakeBackends backends;
    RecordingShell shell;
    backends.writeDriverBackend();
    backends.write("usb",
        usbLine("usb://Zebra/LP%202844?serial=W1", "Zebra LP 2844")
            + usbLine("usb://Zebra/GK420d?serial=W2", "Zebra GK420d"));
    // Changing the page value is what starts the search, so the backends and the shell have to be
    // in place by now.
    window.PagePanel3->setValue(WizardController::kSystemUsb);

    QStringList rows;
    for (int i = 0; i < window.printerPop1->count(); ++i)
        rows << window.printerPop1->itemText(i);
    EXPECT_EQ(
        rows, (QStringList { "Zebra LP 2844 - Using Apple USB Backend", "Zebra GK420d - Using Apple USB Backend" }));
    EXPECT_EQ(window.printerPop1->currentIndex(), 0);
    // The proposed name is the printer's own, without the " - Using Apple USB Backend" that its
    // row carries.
    EXPECT_EQ(window.EditField3->text(), "Zebra LP 2844");
    // The wizard's menu object holds the records behind the visible rows, in the same order, so
    // row 1 has to lead to the GK420d.
    const PrinterMenu& menu = window.wizard().printerPop1;
    ASSERT_EQ(menu.rowCount(), 2);
    EXPECT_EQ(menu.row(1).record->AppleBackend, "usb://Zebra/GK420d?serial=W2");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// The driver's USB backend as CUPS runs it: installed beside the system's
// `usb`, it lists usb's devices with cusb: URIs and hands a job to `usb` with
// the usb: URI, without the driver's own URI options.
TEST(DriverUsbBackend, ListsAndPrintsThroughTheSystemUsbBackend)
{
    PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start(&error)) << error.toStdString();
    FakePrinter printer;
    ASSERT_TRUE(printer.start());
    // No FakeBackends exists in this test, so the variable still points at the real bundle.
    QFile wrapper(qEnvironmentVariable("CORVANTIS_RESOURCES") + "/Corvantis/Backend/cusb");
    ASSERT_TRUE(wrapper.open(QIODevice::ReadOnly));
    // As root, both run as root, as a root-only usb backend and the installed
    // cusb do on a real machine.
    const unsigned mode = ::geteuid() == 0 ? 0744 : 0755;
    const QString bin = cupsd.serverBin() + "/backend/";
    const QString seen = cupsd.folder() + "/usb-device-uri";
    const QByteArray usb = "#!/bin/sh\n"
                           "if [ $# -eq 0 ]; then\n"
                           "  echo 'direct usb://Zebra/LP%202844?serial=J1 \"Zebra LP 2844\" \"Zebra LP 2844 USB\" "
                           "\"MFG:Zebra;MDL:LP 2844;\" \"\"'\n"
                           "  exit 0\nfi\n"
                           "printf '%s\\n' \"$DEVICE_URI\" > "
        + shellQuote(seen).toUtf8() + "\nDEVICE_URI=" + shellQuote(printer.uri()).toUtf8()
        + "\nexport DEVICE_URI\nexec " + shellQuote(bin + "socket").toUtf8() + " \"$@\"\n";
    ASSERT_TRUE(PrivateCupsd::writeExecutable(bin + "cusb", wrapper.readAll(), mode));
    ASSERT_TRUE(PrivateCupsd::writeExecutable(bin + "usb", usb, mode));

    // Limited to the cusb scheme, because usb is installed as well and would list the same device
    // under its own URI.
    const CommandResult listed = cupsd.client("/usr/sbin/lpinfo", { "--include-schemes", "cusb", "-v" });
    EXPECT_EQ(listed.output.trimmed(), "direct cusb://Zebra/LP%202844?serial=J1") << listed.output.toStdString();

    const CommandResult added = cupsd.client("/usr/sbin/lpadmin",
        { "-p", "UsbDesk", "-E", "-v", "cusb://Zebra/LP%202844?serial=J1&Opt=BXVG&Buf=2&Chu=8&DSp=1" });
    ASSERT_TRUE(added.ok()) << added.output.toStdString();
    QTemporaryDir dir;
    QFile job(dir.path() + "/job.txt");
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    job.write("^XA^FDcusb^FS^XZ\n");
    job.close();
    // Sent raw so that CUPS does not filter the job and the bytes that arrive can be compared
    // exactly with the file.
    const CommandResult sent = cupsd.client("/usr/bin/lp", { "-d", "UsbDesk", "-o", "raw", job.fileName() });
    ASSERT_TRUE(sent.ok()) << sent.output.toStdString();
    // lp returns once the job is queued, so the test has to wait for it to arrive, for at most 30
    // seconds.
    ASSERT_TRUE(printer.waitForJobs(1, 30000)) << cupsd.errorLog().toStdString();
    EXPECT_EQ(printer.finishedJobs().first(), "^XA^FDcusb^FS^XZ\n");
    QFile uri(seen);
    ASSERT_TRUE(uri.open(QIODevice::ReadOnly));
    EXPECT_EQ(uri.readAll(), "usb://Zebra/LP%202844?serial=J1\n");
}
