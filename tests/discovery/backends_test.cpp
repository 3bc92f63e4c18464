// Discovery over fake CUPS backends: what runs, with which rights, and what
// the shared dictionary and the window-bound lists end up holding.
#include "discovery/Discovery.h"
#include "discovery/WindowPrinterLists.h"
#include "FakeBackends.h"
#include "ScriptedDialogs.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

namespace {

QByteArray usbLine(const char* uri, const char* makeModel)
{
    return QByteArray("direct ") + uri + " \"" + makeModel + "\" \"" + makeModel + " USB\" \"MFG:Zebra;\" \"\"\r\n";
}

QByteArray dnssdLine(const char* uri, const char* info, const char* cls = "network")
{
    return QByteArray(cls) + " " + uri + " \"Zebra\" \"" + info + "\" \"\" \"\"\r\n";
}

} // namespace

TEST(UsbDiscovery, RunsOwnBackendPrivilegedAndSystemBackendAsUser)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write(
        "cusb", usbLine("cusb://Zebra/LP?serial=S1", "Zebra LP ZPL") + "DEBUG: cusb://Zebra/X?serial=D \"dbg\"\n");
    backends.write("usb", usbLine("usb://Zebra/LP?serial=S1", "Zebra LP 2844"));

    UtilityMod::AvailablePrinters.insert("stale", std::make_shared<UtilityMod::AvailablePrinter>());
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters());
    // Only the driver's backend runs with administrator rights, by its quoted path.
    ASSERT_EQ(shell.lines, QStringList { shellQuote(backends.path("cusb")) });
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
    EXPECT_TRUE(UtilityMod::AvailablePrinters.isEmpty());
}

TEST(UsbDiscovery, SystemBackendThatOverrunsItsLimitIsCutOff)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("cusb", "");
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
    backends.write("dnssd",
        dnssdLine("dnssd://A._ipp._tcp.local/", "Zebra A (300dpi)@Lab")
            + dnssdLine("dnssd://B._ipp._tcp.local/", "B", "DEBUG:") + "DEBUG: dnssd backend says hello\n");
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    EXPECT_EQ(shell.lines, QStringList { shellQuote(backends.path("dnssd")) });
    ASSERT_EQ(UtilityMod::AvailablePrinters.size(), 1);
    const auto r = UtilityMod::AvailablePrinters.value("dnssd://A._ipp._tcp.local/");
    EXPECT_EQ(r->Name, "Zebra A");
    EXPECT_EQ(r->Location, "Lab");
}

TEST(BonjourDiscovery, RefusedCredentialsFindNothing)
{
    FakeBackends backends;
    backends.write("dnssd", dnssdLine("dnssd://A._ipp._tcp.local/", "A"));
    auto saved = MainMod::credentials();
    MainMod::credentials().forget();
    MainMod::setPrompt(nullptr);
    EXPECT_FALSE(UtilityMod::GetAvailableBonjourPrinters());
    MainMod::credentials() = saved;
}

TEST(WindowLists, BonjourRowsCarryTheirRecords)
{
    FakeBackends backends;
    RecordingShell shell;
    backends.write("dnssd",
        dnssdLine("dnssd://A._ipp._tcp.local/", " Zebra (203dpi) @ Lab ")
            + dnssdLine("dnssd://A._ipp._tcp.local/", " Zebra (203dpi) @ Lab ")
            + "DEBUG: found dnssd://Q._ipp._tcp.local/\r\n" + "network dnssd://S._ipp._tcp.local/ \"x\"\r\n");
    WindowPrinterLists lists;
    lists.ListBox2.rows.append({ "earlier", "", "", "" });
    PrinterMenu menu;
    menu.addRow("old row");
    ASSERT_TRUE(lists.getbackendsbonjour(&menu));
    EXPECT_EQ(menu.texts(),
        (QStringList { "Zebra (203dpi) @ Lab - Using Bonjour", "Zebra (203dpi) @ Lab - Using Bonjour",
            " - Using Bonjour", " - Using Bonjour" }));
    EXPECT_EQ(menu.selectedIndex(), 0);
    ASSERT_EQ(lists.ListBox2.rows.size(), 5); // appended after the earlier row
    for (int i = 0; i < menu.rowCount(); ++i) {
        ASSERT_TRUE(menu.row(i).record) << i;
        EXPECT_EQ(menu.row(i).record->BonjourBackend, lists.ListBox2.rows[i + 1][0]);
    }
    EXPECT_EQ(menu.row(0).record->Name, "Zebra (203dpi) @ Lab");
    EXPECT_EQ(menu.row(2).record->BonjourBackend, "found"); // blank field 2 of the DEBUG line, as listed
}

TEST(WindowLists, BonjourWithoutMenuOrPrinters)
{
    FakeBackends backends;
    RecordingShell shell;
    ScriptedDialogs dialogs;
    WindowPrinterLists lists;
    EXPECT_FALSE(lists.getbackendsbonjour(nullptr));
    EXPECT_EQ(dialogs.messages, QStringList { "An error has occured" });
    EXPECT_TRUE(shell.lines.isEmpty());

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
    EXPECT_EQ(menu.row(1).record->CorvantisBackend, "cusb://Z/A2?serial=K");
    EXPECT_EQ(menu.row(1).record->AppleBackend, "usb://Z/A?serial=K");
    EXPECT_TRUE(menu.row(2).record->AppleBackend.isEmpty());

    // The Control key, or the main window's own pop-up, names the system backend.
    lists.controlKeyDown = [] { return true; };
    ASSERT_TRUE(lists.getbackends(&menu, nullptr));
    EXPECT_TRUE(menu.text().endsWith("Using Apple USB Backend"));
    lists.controlKeyDown = nullptr;
    lists.printerPop1 = &menu;
    ASSERT_TRUE(lists.getbackends(&menu, nullptr));
    EXPECT_TRUE(menu.text().endsWith("Using Apple USB Backend"));

    // Neither given: both backends still run and the table is filled.
    EXPECT_TRUE(lists.getbackends(nullptr, nullptr));
    EXPECT_EQ(lists.ListBox2.rows.size(), 3);
}
