// The Bonjour control, its services and the main window's handlers, over the
// fake service-discovery layer.
#include "discovery/Bonjour.h"
#include "discovery/BonjourPrinters.h"
#include "discovery/PrinterMenu.h"
#include "FakeServiceDiscovery.h"
#include "mainwindow/ui/Window1.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::BonjourModule;
using cv::test::FakeServiceDiscovery;

namespace {

TxtRecord txt(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    TxtRecord r;
    for (const auto& [k, v] : entries)
        r.set(QString::fromUtf8(k), QString::fromUtf8(v));
    return r;
}

} // namespace

TEST(BonjourControl, RegistersItselfOnceAndForgetsDestroyedControls)
{
    // The list of controls is global to the process and may hold entries from elsewhere, so the
    // checks count from its size at the start and not from zero.
    const qsizetype before = BonjourControls().size();
    auto a = std::make_unique<BonjourControl>();
    auto b = std::make_unique<BonjourControl>();
    EXPECT_EQ(BonjourControls().size(), before + 2);
    RegisterControl(a.get());
    EXPECT_EQ(BonjourControls().size(), before + 2);
    // The size is read again only after c exists, so the test passes whether b's entry goes at
    // destruction or at the next registration.
    b.reset();
    BonjourControl c;
    EXPECT_EQ(BonjourControls().size(), before + 2); // b's entry dropped, c's added
}

TEST(BonjourControl, FoundRemovedAndLookedUp)
{
    // Declared ahead of the control, so the fake is in place when the control starts to browse and
    // is destroyed after it.
    FakeServiceDiscovery discovery;
    BonjourControl control;
    QList<std::pair<QString, bool>> events;
    QObject::connect(&control, &BonjourControl::ServiceAdded, [&](const BonjourServiceRef& s, bool more) {
        EXPECT_TRUE(control.DoesUseObject(*s)); // held while the event runs
        events.append({ "added " + s->Name(), more });
    });
    QObject::connect(&control, &BonjourControl::ServiceRemoved, [&](const BonjourServiceRef& s, bool more) {
        // On removal too the service must still count as used while handlers run, so the control
        // may let go of it only after emitting the signal.
        EXPECT_TRUE(control.DoesUseObject(*s));
        events.append({ "removed " + s->Name(), more });
    });

    control.BrowseBonjourServicesOfType("_riousbprint._tcp", "local.");
    ASSERT_TRUE(discovery.browser);
    EXPECT_EQ(discovery.browser->type, "_riousbprint._tcp");
    auto zebra = discovery.browser->add("Zebra", true);
    auto twice1 = discovery.browser->add("Twice");
    auto twice2 = discovery.browser->add("Twice"); // no duplicate check
    ASSERT_EQ(control.services().size(), 3);

    // Withdrawal matches name, type and domain without regard to case.
    discovery.browser->remove("TWICE", "_RIOUSBPRINT._tcp", "LOCAL.");
    // The list stood at Zebra, first Twice, second Twice. One withdrawal takes one entry although
    // two match, so index 1 now holds what was at index 2.
    ASSERT_EQ(control.services().size(), 2);
    EXPECT_EQ(control.services()[1]->nsns(), twice2); // the earlier one went
    // A withdrawal that matches nothing leaves the list alone and emits nothing: the comparison
    // below has five events for six add and remove calls.
    discovery.browser->remove("nobody", "_riousbprint._tcp", "local.");
    EXPECT_EQ(control.services().size(), 2);
    discovery.browser->remove(zebra, true);

    EXPECT_EQ(events,
        (QList<std::pair<QString, bool>> { { "added Zebra", true }, { "added Twice", false }, { "added Twice", false },
            { "removed Twice", false }, { "removed Zebra", true } }));

    // The second argument of FindService decides whether a match is also taken off the list. Zebra
    // has been withdrawn and is not found; twice2 is found with false and the size stays 1, then
    // found with true and the list is empty.
    EXPECT_FALSE(control.FindService(zebra, true));
    EXPECT_TRUE(control.FindService(twice2, false));
    EXPECT_EQ(control.services().size(), 1);
    EXPECT_TRUE(control.FindService(twice2, true));
    EXPECT_TRUE(control.services().isEmpty());
    (void)twice1;
}

TEST(BonjourControl, ResolutionOutcomesAndTxtChanges)
{
    FakeServiceDiscovery discovery;
    BonjourControl control;
    // One list collects the text of four signals, so the final comparison checks their order as
    // well as their content.
    QStringList seen;
    BonjourServiceRef held;
    // A newly added service replaces the one held before, so once A and B have been added the
    // Resolve and StopResolving calls below act on B.
    QObject::connect(&control, &BonjourControl::ServiceAdded, [&](const BonjourServiceRef& s, bool) { held = s; });
    QObject::connect(&control, &BonjourControl::ServiceResolved, [&](const BonjourServiceRef& s) {
        seen << "resolved " + s->Name() + ":" + QString::number(s->Port()) + " " + s->Addresses().join(",");
    });
    QObject::connect(
        &control, &BonjourControl::ServiceResolutionError, [&](const BonjourServiceRef& s, int code, int domain) {
            seen << QStringLiteral("error %1 %2 %3").arg(s->Name()).arg(code).arg(domain);
        });
    QObject::connect(&control, &BonjourControl::ServiceTXTRecordChanged,
        [&](const BonjourServiceRef& s) { seen << "txt " + s->TXTRecord().value("note"); });
    QObject::connect(&control, &BonjourControl::ServiceStoppedResolving,
        [&](const BonjourServiceRef& s) { seen << "stopped " + s->Name(); });

    control.BrowseBonjourServicesOfType("_riousbprint._tcp", "local.");
    auto a = discovery.browser->add("A");
    auto b = discovery.browser->add("B");
    held->Resolve(2.5);
    EXPECT_EQ(b->resolveTimeouts, QList<double> { 2.5 });
    a->resolved(9100, "10.0.0.7");
    EXPECT_TRUE(a->monitoring); // after resolving, TXT changes are watched
    b->notResolved(-72007);
    a->txtChanged(txt({ { "note", "Back Office" } }));
    held->StopResolving();
    EXPECT_EQ(seen, (QStringList { "resolved A:9100 10.0.0.7", "error B -72007 10", "txt Back Office", "stopped B" }));
}

TEST(BonjourService, WithoutPlatformObjectAndByName)
{
    FakeServiceDiscovery discovery;
    // The failing construction is done twice: EXPECT_THROW checks the exception's type but does
    // not hand it over, so the second attempt catches it to read the code and the text.
    EXPECT_THROW(BonjourService("", "_ipp._tcp", "local."), MacOSError);
    try {
        BonjourService("", "_ipp._tcp", "local.");
    } catch (const MacOSError& e) {
        EXPECT_EQ(e.code(), -50);
        EXPECT_STREQ(e.what(), "Impossible to create an instance of BonjourService. Parameter error.");
    }
    BonjourService named("Zebra", "_ipp._tcp", "local.");
    EXPECT_EQ(named.Name(), "Zebra");
    EXPECT_EQ(named.Port(), 0);
    EXPECT_TRUE(named.TXTRecord().isEmpty());

    // Parents are weak: a destroyed control drops out.
    auto c1 = std::make_unique<BonjourControl>();
    BonjourControl c2;
    named.AddParent(c1.get());
    named.AddParent(nullptr);
    named.AddParent(&c2);
    // A null parent is skipped, and the newest comes first: c1 and then c2 were added, c2 and then
    // c1 come back.
    EXPECT_EQ(named.FindParents(), (QList<BonjourControl*> { &c2, c1.get() }));
    c1.reset();
    EXPECT_EQ(named.FindParents(), QList<BonjourControl*> { &c2 });
}

TEST(BonjourControl, ResolveByNameKeepsTheObjectWithItsParent)
{
    FakeServiceDiscovery discovery;
    BonjourControl control;
    control.ResolveBonjourService("Zebra", "_ipp._tcp", "local.", 5.0);
    control.ResolveBonjourService("", "_ipp._tcp", "local.", 5.0); // nothing made: nothing more happens
    ASSERT_EQ(discovery.madeForResolving.size(), 1);
    EXPECT_EQ(control.netServiceCount(), 1);
    EXPECT_EQ(discovery.madeForResolving[0]->resolveTimeouts, QList<double> { 5.0 });
    // With false the lookup does not create a dictionary, so a non-null result proves that the
    // control attached one itself.
    auto* props = AttachedPropertiesModule::FindDictionaryForObject(discovery.madeForResolving[0].get(), false);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->value("parentbonjourcontrol").value<QObject*>(), &control);
}

TEST(AttachedProperties, StoreHoldsOwnersWeakly)
{
    using namespace cv::AttachedPropertiesModule;
    Init();
    auto owner = std::make_unique<QObject>();
    EXPECT_EQ(FindDictionaryForObject(owner.get(), false), nullptr);
    EXPECT_EQ(StorageSize(), 0);
    PropertyDictionary* d = FindDictionaryForObject(owner.get(), true);
    EXPECT_EQ(FindDictionaryForObject(owner.get(), true), d);
    // Keys ignore case, so both calls write the same entry: the size stays 1 and the later value,
    // 2, is read back under a third spelling.
    AttachedProperty(owner.get(), "Colour", 1);
    AttachedProperty(owner.get(), "colour", 2);
    EXPECT_EQ(d->size(), 1);
    EXPECT_EQ(d->value("COLOUR").toInt(), 2);
    // The owner goes before CleanUp, which drops entries whose owner is gone. The dictionary d
    // goes with its entry and is not used from here on.
    owner.reset();
    CleanUp();
    EXPECT_EQ(StorageSize(), 0);
}

TEST(BonjourPrinters, ResolvedServicesBecomeListedPrinters)
{
    FakeServiceDiscovery discovery;
    BonjourControl control;
    PrinterMenu printerPop;
    // Goes up once for a resolved service and not for a found, failed or withdrawn one: two
    // resolutions of office and one of bare give 3 at the end.
    int rebuilds = 0;
    BonjourPrinters::connectHandlers(
        control, [&] { return &printerPop; }, [&] { ++rebuilds; });
    // The printer map is global. Emptied first and then given one USB record, it shows that a
    // rebuild lists the whole map and not just what Bonjour found.
    UtilityMod::AvailablePrinters = UtilityMod::AvailablePrinterMap();
    auto usb = std::make_shared<UtilityMod::AvailablePrinter>();
    usb->Name = "USB one";
    UtilityMod::AvailablePrinters.insert("K", usb);

    control.BrowseBonjourServicesOfType("_riousbprint._tcp", "local.");
    auto office = discovery.browser->add("Zebra ZP450 Office");
    EXPECT_EQ(office->resolveTimeouts, QList<double> { 20.0 }); // found: resolved at once
    office->txt = txt({ { "rp", "printers/zebra two" }, { "Note", "Front Desk" } });
    office->resolved(631, "10.0.0.5");

    EXPECT_EQ(printerPop.texts(), (QStringList { "USB one - Using Bonjour", "Zebra ZP450 Office - Using Bonjour" }));
    EXPECT_EQ(printerPop.selectedIndex(), 0);
    const auto r = printerPop.row(1).record;
    ASSERT_TRUE(r);
    // Name and rp are percent-encoded separately, and the slash inside rp is kept: "Zebra ZP450
    // Office" gives Zebra%20ZP450%20Office, "printers/zebra two" gives printers/zebra%20two. The
    // domain brings its own trailing dot. Serial keeps rp unencoded.
    EXPECT_EQ(r->BonjourBackend, "dnssd://Zebra%20ZP450%20Office._riousbprint._tcp.local./printers/zebra%20two");
    EXPECT_EQ(r->Serial, "printers/zebra two");
    EXPECT_EQ(r->Location, "Front Desk");

    // Resolved again: still one record; a service without TXT reads empty keys.
    office->resolved(631, "10.0.0.5");
    auto bare = discovery.browser->add("Bare#1");
    bare->resolved(631, "10.0.0.6");
    ASSERT_EQ(printerPop.rowCount(), 3);
    // An unencoded # would begin a URI fragment and cut the name short, so Bare#1 becomes
    // Bare%231. Without rp the path ends at the slash.
    EXPECT_EQ(printerPop.row(2).record->BonjourBackend, "dnssd://Bare%231._riousbprint._tcp.local./");
    EXPECT_TRUE(printerPop.row(2).record->Location.isEmpty());

    // Failures, stops and withdrawals change nothing.
    bare->notResolved(-1);
    discovery.browser->remove(office);
    EXPECT_EQ(printerPop.rowCount(), 3);
    EXPECT_EQ(UtilityMod::AvailablePrinters.size(), 3);
    EXPECT_EQ(rebuilds, 3);
}

// The main window makes its control at start, registered and in its place
// beyond the window's right edge, and nothing browses. A service the control
// finds is resolved, listed in the wizard's printer list and reached through
// Bonjour when chosen.
TEST(BonjourPrinters, MainWindowsControlListsResolvedServicesInTheWizard)
{
    FakeServiceDiscovery discovery;
    test::ScriptedDialogs dialogs;
    UtilityMod::AvailablePrinters = UtilityMod::AvailablePrinterMap();
    UtilityMod::SetPrintSetDefaults();
    Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    BonjourControl* control = window.BonjourControl1;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->objectName(), "BonjourControl1");
    EXPECT_EQ(control->geometry(), QRect(760, 7, 32, 32));
    EXPECT_TRUE(BonjourControls().contains(control));
    EXPECT_EQ(discovery.browsersMade, 0) << "nothing browses at start";
    EXPECT_TRUE(discovery.madeForResolving.isEmpty());

    control->BrowseBonjourServicesOfType("_riousbprint._tcp", "local.");
    ASSERT_TRUE(discovery.browser);
    auto office = discovery.browser->add("Zebra Office");
    EXPECT_EQ(office->resolveTimeouts, QList<double> { 20.0 });
    office->txt = txt({ { "rp", "printers/zebra" }, { "note", "Front Desk" } });
    office->resolved(631, "10.0.0.5");
    ASSERT_EQ(window.printerPop->count(), 1);
    EXPECT_EQ(window.printerPop->currentText(), "Zebra Office - Using Bonjour");
    EXPECT_EQ(window.EditField3->text(), "Zebra Office") << "the chosen row proposes its name";

    // The step is called directly rather than reached through the wizard's pages, so the
    // connection kind is set by hand.
    UtilityMod::printerVars.setText("Connection", "Bonjour");
    window.nextBtn4_Action();
    EXPECT_EQ(
        UtilityMod::printerVars.text("Backend"), "dnssd://Zebra%20Office._riousbprint._tcp.local./printers/zebra");
    EXPECT_EQ(UtilityMod::printerVars.text("Address"), "Zebra Office");
    UtilityMod::AvailablePrinters = UtilityMod::AvailablePrinterMap();
}
