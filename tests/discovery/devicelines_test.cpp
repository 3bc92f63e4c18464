// The device-line rules and the readers of USB and Bonjour listings.
#include "app/AppState.h"
#include "discovery/DeviceLines.h"
#include "discovery/Discovery.h"
#include "discovery/PrinterMenu.h"
#include "discovery/WindowPrinterLists.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::UtilityMod::AvailablePrinterMap;

namespace {

// The quoted fields are the make and model, the same text with " USB" added, the device id and an
// empty one. The arg() with several arguments fills all places in one pass, so a percent escape
// inside a URI is not read as a further place marker.
QString usbLine(const QString& uri, const QString& makeModel, const QString& deviceId = {})
{
    return QStringLiteral("direct %1 \"%2\" \"%2 USB\" \"%3\" \"\"").arg(uri, makeModel, deviceId);
}

QString dnssdLine(const QString& uri, const QString& info, const QString& cls = QStringLiteral("network"))
{
    return QStringLiteral("%1 %2 \"Zebra\" \"%3\" \"MFG:Zebra;\" \"\"").arg(cls, uri, info);
}

// Restores the edition after a case changes it.
struct EditionGuard {
    // Read when the guard is constructed, so a test must declare the guard before it assigns
    // driverType. The destructor also runs when an ASSERT leaves the test early.
    QString saved = App().driverType;
    ~EditionGuard() { App().driverType = saved; }
};

} // namespace

TEST(DeviceLines, CleanNameTable)
{
    // Taking "ZPL" and "(203dpi)" out of the first input leaves blanks behind the name, so "Zebra"
    // comes out only if the outer blanks are trimmed after the removal.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "Zebra ZPL (203dpi)", "Zebra" },
        { "EPL2 Printer", "2 Printer" }, // removed inside words too
        { "zebra zpl 300DPI", "zebra" }, // letter case ignored
        { "  A  B  ", "A  B" }, // inner runs of blanks stay
        { "(((", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLines::cleanName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DeviceLines, FieldRulesOnOddInput)
{
    // Fields count from 1. "a  b" splits at each single blank into "a", "" and "b", so field 2 is
    // empty and field 3 is "b". A number past the last field, such as 9 below, gives an empty
    // string instead of failing.
    EXPECT_EQ(DeviceLines::blankField(QStringLiteral("a  b"), 2), QString()); // consecutive blanks: empty piece
    EXPECT_EQ(DeviceLines::blankField(QStringLiteral("a  b"), 3), QStringLiteral("b"));
    EXPECT_EQ(DeviceLines::blankField(QStringLiteral("a"), 9), QString());
    // Without the separator the whole text is field 1.
    EXPECT_EQ(DeviceLines::separatorField(QStringLiteral("abc"), QStringLiteral("@"), 1), QStringLiteral("abc"));
    EXPECT_EQ(DeviceLines::separatorField(QStringLiteral("a@b@c"), QStringLiteral("@"), 2), QStringLiteral("b"));
    // The key is everything after the first equals sign, not a parsed query parameter. In the next
    // case the URI starts its query with location, so the key begins with the location's value and
    // carries the serial part along.
    EXPECT_EQ(DeviceLines::usbKey(QStringLiteral("cusb://Z/LP?serial=S1&x=1")), QStringLiteral("S1&x=1"));
    EXPECT_EQ(DeviceLines::usbKey(QStringLiteral("cusb://Z/LP?location=14200000&serial=S1")),
        QStringLiteral("14200000&serial=S1"));
    // The carriage return and the line feed each end a line, so a CRLF listing yields an empty
    // line between every two entries, which the listing readers have to pass over.
    EXPECT_EQ(DeviceLines::splitLines(QStringLiteral("a\r\nb")), (QStringList { "a", "", "b" }));
    EXPECT_EQ(DeviceLines::makeAndModel(QStringLiteral("x \"MFG:Zebra Inc.;MDL:LP 2844;\"")),
        QStringLiteral("Zebra Inc LP 2844"));
    // A missing maker leaves just the model, with no blank in front of it.
    EXPECT_EQ(DeviceLines::makeAndModel(QStringLiteral("MDL:LP")), QStringLiteral("LP"));
}

TEST(UsbListing, MergesBothBackendsByKey)
{
    // Four lines share three keys: AB1 stands in both listings, ONLYOWN and ONLYSYS in one each.
    // The two listings also end their lines differently, CRLF here and a bare line feed in the
    // other.
    const QString own = usbLine("cusb://Zebra/LP2844?serial=AB1", "Zebra ZPL (203dpi)") + "\r\n"
        + usbLine("cusb://Zebra/GK420?serial=ONLYOWN", "Zebra GK420") + "\r\n";
    const QString system = usbLine("usb://Zebra/LP2844?serial=AB1", "Zebra LP 2844 @ Desk") + "\n"
        + usbLine("usb://Zebra/ZD410?serial=ONLYSYS", "Zebra ZD410") + "\n";
    AvailablePrinterMap map;
    discovery::readUsbListings(own, system, map);
    ASSERT_EQ(map.size(), 3);

    const auto both = map.value("ab1"); // keys ignore letter case
    ASSERT_TRUE(both);
    EXPECT_EQ(both->CorvantisBackend, "cusb://Zebra/LP2844?serial=AB1");
    EXPECT_EQ(both->AppleBackend, "usb://Zebra/LP2844?serial=AB1");
    EXPECT_EQ(both->Serial, "AB1");
    EXPECT_EQ(both->Name, "Zebra LP 2844 "); // name and location from the system line, untrimmed
    EXPECT_EQ(both->Location, " Desk");

    // A record known to one listing keeps the other backend's URI empty, which shows that no
    // system queue or no own queue was found for it.
    EXPECT_TRUE(map.value("ONLYOWN")->AppleBackend.isEmpty());
    EXPECT_TRUE(map.value("ONLYSYS")->CorvantisBackend.isEmpty());
    EXPECT_EQ(map.value("ONLYSYS")->Name, "Zebra ZD410");
}

TEST(UsbListing, LineRulesTable)
{
    // In the fourth case the first line carries a device id and the second has none: the empty
    // name proves that the id does not carry over from line to line. In the sixth case three URIs
    // without an equals sign fall on the empty key, and the system line, read last, names the
    // single record "C". In the last case "cusb:" contains "usb:", so the system pass takes that
    // line too, while "cusb" and "usb" without the colon count for nothing.
    const struct {
        const char* name;
        QString own;
        QString system;
        int count;
        QString key; // of the one record to look at
        QString wantName;
        QString wantLocation;
    } cases[] = {
        { "debug and unknown URIs skipped",
            "DEBUG: cusb://x?serial=1 \"a\"\n" + usbLine("debug:cusb://x?serial=2", "Z") + "\n"
                + usbLine("Unknown", "Z") + "\n" + usbLine("cusb://Z/a?serial=3", "Zebra"),
            {}, 1, "3", "Zebra", "" },
        { "later own line replaces earlier",
            usbLine("cusb://Z/a?serial=K", "First") + "\n" + usbLine("cusb://Z/b?serial=K", "Second"), {}, 1, "K",
            "Second", "" },
        { "unknown make-and-model falls back to the device id",
            usbLine("cusb://Z/a?serial=K", "Unknown", "MFG:Zebra Inc.;MDL:LP 2844 ZPL;"), {}, 1, "K",
            "Zebra Inc LP 2844 ZPL", "" },
        { "unknown without device id gives an empty name",
            usbLine("cusb://Z/a?serial=A", "X", "MFG:Zebra;MDL:LP;") + "\n" + usbLine("cusb://Z/b?serial=K", "Unknown"),
            {}, 2, "K", "", "" },
        { "two at-signs keep name and first location", usbLine("cusb://Z/a?serial=K", "Zebra@Desk@Rest"), {}, 1, "K",
            "Zebra", "Desk" },
        { "URIs without key share the empty key", usbLine("cusb://Z/a", "A") + "\n" + usbLine("cusb://Z/b", "B"),
            usbLine("usb://Z/c", "C"), 1, "", "C", "" },
        { "second system line updates the merged record", usbLine("cusb://Z/a?serial=K", "A"),
            usbLine("usb://Z/a?serial=K", "B@L1") + "\n" + usbLine("usb://Z/b?serial=K", "C@L2"), 1, "K", "C", "L2" },
        { "lines without the scheme are ignored", "network cusb \"x\"\nfoo usb\n",
            "direct cusb://Z?serial=K \"own line in the system listing\"", 1, "K", "own line in the system listing",
            "" },
    };
    for (const auto& c : cases) {
        AvailablePrinterMap map;
        discovery::readUsbListings(c.own, c.system, map);
        // The count is checked before the lookup, as it also catches skipped lines that slipped in
        // under some other key.
        ASSERT_EQ(map.size(), c.count) << c.name;
        const auto r = map.value(c.key);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->Name, c.wantName) << c.name;
        EXPECT_EQ(r->Location, c.wantLocation) << c.name;
        EXPECT_FALSE(r->Name.contains('@')) << c.name;
    }
}

TEST(UsbListing, GarbageNeverCrashes)
{
    // The same text serves as own, system and Bonjour listing, so each reader meets each input.
    // fromUtf8 puts replacement characters in place of invalid bytes, so the last entry tests odd
    // characters, not raw bytes.
    const QString garbage[] = { "", "\n\n\r\r", "cusb:", "usb:\"\"\"\"\"", "cusb: \" MFG: MDL: ; @ @",
        QString(5000, '"'), "direct cusb:// \"\"\"\"\"\"\"\"\"\"", QString::fromUtf8("cusb:\xc3\x28 \"\x01\x02\"") };
    for (const QString& g : garbage) {
        AvailablePrinterMap map;
        discovery::readUsbListings(g, g, map);
        discovery::readBonjourListing(g, map);
        // Getting this far is the whole check; what the map holds is left open.
        SUCCEED();
    }
}

// The main window's USB rows: each row of the driver's backend takes the URI
// and name of the last system line with its key, letter case ignored. Long
// listings are merged in one pass (a pair of 8000-line listings once took
// over a minute: every row was searched for each system line).
TEST(UsbRows, SystemLinesCompleteRowsByKey)
{
    // K1 and k1 are one key, yet both rows stay: unlike the map of the tests above, the row list
    // does not merge own lines. Both rows then take the last system line with that key, so "First"
    // must not show up anywhere.
    const QString own = usbLine("cusb://Z/A?serial=K1", "Own one") + "\n" + usbLine("cusb://Z/B?serial=k1", "Own two")
        + "\n" + usbLine("cusb://Z/C?serial=K2", "Own three") + "\n";
    const QString system = usbLine("usb://Z/A?serial=k1", "First") + "\n" + usbLine("usb://Z/A2?serial=K1", "Last")
        + "\n" + usbLine("usb://Z/X?serial=K3", "Nobody's") + "\n";
    WindowPrinterLists lists;
    PrinterMenu menu;
    ASSERT_TRUE(lists.fillUsbRows(own, system, &menu, nullptr));
    // The system line with key K3 has no own row, and it must not add one.
    ASSERT_EQ(lists.ListBox2.rows.size(), 3);
    for (int i : { 0, 1 }) {
        EXPECT_EQ(lists.ListBox2.rows[i][2], "usb://Z/A2?serial=K1") << i;
        EXPECT_EQ(lists.ListBox2.rows[i][1], "Last") << i;
    }
    // No system line has key K2, so the row keeps its own name and an empty system URI.
    EXPECT_EQ(lists.ListBox2.rows[2][2], "");
    EXPECT_EQ(lists.ListBox2.rows[2][1], "Own three");

    QString longOwn, longSystem;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        longOwn += QStringLiteral("direct cusb://a?serial=%1 \"n\"\n").arg(i);
        // The system listing runs backwards: its first line has serial 1999 and its last has
        // serial 0. Rows paired by position instead of by key would give row 0 the name "s1999",
        // not "s0".
        longSystem += QStringLiteral("direct usb://a?serial=%1 \"s%1\"\n").arg(n - 1 - i);
    }
    WindowPrinterLists big;
    PrinterMenu bigMenu;
    ASSERT_TRUE(big.fillUsbRows(longOwn, longSystem, &bigMenu, nullptr));
    ASSERT_EQ(big.ListBox2.rows.size(), n);
    EXPECT_EQ(big.ListBox2.rows[0][1], "s0");
    EXPECT_EQ(big.ListBox2.rows[n - 1][2], QStringLiteral("usb://a?serial=%1").arg(n - 1));
}

TEST(BonjourListing, LineRulesTable)
{
    // Eight lines leave three records. The class must be "network" in any letter case, which drops
    // C. The socket line, the DEBUG line and the one whose URI is "Unknown" are dropped as well,
    // the last although its info text contains "dnssd:". The second B line replaces the first.
    const QString out = dnssdLine("dnssd://Zebra%20A._pdl-datastream._tcp.local/", "Zebra A ZPL (203dpi) @ Front Desk")
        + "\r\n" + dnssdLine("dnssd://B._ipp._tcp.local/", "B", "NETWORK") + "\r\n"
        + dnssdLine("dnssd://C._ipp._tcp.local/", "C", "direct") + "\r\n"
        + "network socket://10.0.0.1 \"x\" \"not bonjour\"\r\n" + dnssdLine("DEBUGdnssd://x", "D") + "\r\n"
        + dnssdLine("Unknown", "dnssd: E") + "\r\n" + dnssdLine("dnssd://B._ipp._tcp.local/", "B again") + "\r\n"
        + "network dnssd://F._ipp._tcp.local/ \"short\"\r\n";
    AvailablePrinterMap map;
    discovery::readBonjourListing(out, map);
    // The order is that of first appearance: B keeps its place though a later line replaced its
    // record.
    EXPECT_EQ(map.keys(),
        (QStringList { "dnssd://Zebra%20A._pdl-datastream._tcp.local/", "dnssd://B._ipp._tcp.local/",
            "dnssd://F._ipp._tcp.local/" }));
    // The whole URI is the key here, and its letter case is ignored like that of the USB keys.
    const auto a = map.value("DNSSD://zebra%20a._pdl-datastream._tcp.local/");
    ASSERT_TRUE(a);
    // Blanks around the at-sign are trimmed here, whereas the USB reader keeps them.
    EXPECT_EQ(a->Name, "Zebra A");
    EXPECT_EQ(a->Location, "Front Desk");
    EXPECT_EQ(map.value("dnssd://B._ipp._tcp.local/")->Name, "B again");
    EXPECT_EQ(map.value("dnssd://F._ipp._tcp.local/")->Name, ""); // fewer quotes: empty name
    // Bonjour lines have no serial to read, so the field stays empty.
    for (const auto& r : map.values())
        EXPECT_TRUE(r->Serial.isEmpty());
}

TEST(Renames, OnlyTheKestroveFiveEditionRenames)
{
    EditionGuard guard;
    App().driverType = "Kestrove 5";
    EXPECT_EQ(UtilityMod::ReplaceCorvantisNames("METAPACE L-42DT"), "Kestrove 5");
    // Only the matched model is replaced, whatever its letter case; the text around it stays.
    EXPECT_EQ(UtilityMod::ReplaceCorvantisNames("my metapace l-43d @ desk"), "my Kestrove 5 @ desk");

    AvailablePrinterMap map;
    // The listing reader applies the rename itself: "METAPACE L-42T (203dpi)" loses its resolution
    // and comes out under the edition's name.
    discovery::readUsbListings(usbLine("cusb://x?serial=K", "METAPACE L-42T (203dpi)"), {}, map);
    EXPECT_EQ(map.value("K")->Name, "Kestrove 5");

    App().driverType = "Zebra";
    EXPECT_EQ(UtilityMod::ReplaceCorvantisNames("METAPACE L-42DT"), "METAPACE L-42DT");
}
