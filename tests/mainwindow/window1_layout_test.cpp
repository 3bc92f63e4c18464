#include "app/ui/AppShell.h"
#include "BuildConfig.h"
#include "mainwindow/WindowHeights.h"
#include "mainwindow/ui/Window1.h"
#include "mainwindow/ui/Window1Layout.h"
#include "platform/ModifierSource.h"
#include "platform/ui/FullDrag.h"
#include "platform/ui/WindowAnimator.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

using cv::Window1;

// Joins the frame, both wizard halves and the outside rows in one list, so the row count and the
// check below the menu bar cover the same set.
QList<cv::ControlRow> allRows()
{
    return Window1::frameRows() + Window1::installRows0to9() + Window1::installRows10to23() + Window1::outsideRows();
}

// Maps through all parents, because the tables give window coordinates even for nested controls.
// printerPop is expected at (239, 155), although it lies on PagePanel4, whose own corner is at
// (55, 103).
QRect windowRect(const Window1& window, const QWidget* w)
{
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// The panel page (panel name, page) a control lies on, following parents up.
QPair<QString, int> panelPageOf(const QWidget* w)
{
    // A parent counts as a page only if its own parent is a PagePanel that lists it. The walk goes
    // outwards and stops at the first hit, so the innermost panel wins: printerPop gives
    // PagePanel4 page 0, not PagePanel3 page 4. A panel passed in reports the page it lies on,
    // never one of its own.
    for (const QWidget* child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (auto* panel = qobject_cast<const cv::PagePanel*>(parent->parentWidget()))
            if (panel->indexOf(const_cast<QWidget*>(parent)) >= 0)
                return {panel->objectName(), panel->indexOf(const_cast<QWidget*>(parent))};
        Q_UNUSED(child);
    }
    // Controls placed straight on the window, such as titleTxt, end here; the table writes this as
    // an empty panel name and page -1.
    return {QString(), -1};
}

// Reads the shown text by widget kind; push buttons and check boxes share the button branch, and a
// combo box gives its current row. Kinds without text, such as panels and canvases, give an empty
// string, which matches "" in the table.
QString textOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const cv::Label*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* f = qobject_cast<const QLineEdit*>(w))
        return f->text();
    if (auto* p = qobject_cast<const QComboBox*>(w))
        return p->currentText();
    return QString();
}

// The main window as it is built, checked against its design; the printer
// page finds one stand-in printer.
struct MainWindowAsDesigned : ::testing::Test {
    // Declared before the window and so destroyed after it, since the window is given this
    // object's address.
    cv::InstantWindowAnimator animator;
    Window1 window;
    MainWindowAsDesigned()
    {
        window.setAnimator(&animator);
        // printerVars is shared by the whole process, and the tab test ends with "Imported" still
        // in Name, so the settings are set up anew before each test body.
        cv::UtilityMod::SetPrintSetDefaults();
        // Entering page 4 lists printers: one stand-in, no real backends.
        cv::WizardDiscovery oneFound;
        // Clears the shared list before inserting, so a repeated search leaves one printer and not
        // a growing list.
        oneFound.usb = [] {
            cv::UtilityMod::AvailablePrinters.clear();
            auto p = std::make_shared<cv::UtilityMod::AvailablePrinter>();
            p->Name = "Stand-in";
            // A printer is offered only with a device URI for its route.
            p->CorvantisBackend = "cusb://Stand-in?serial=1";
            p->BonjourBackend = "dnssd://Stand-in._ipp._tcp.local/";
            cv::UtilityMod::AvailablePrinters.insert("1", p);
            return true;
        };
        oneFound.bonjour = oneFound.usb;
        // Does nothing, so this search adds no printer to the list.
        oneFound.tetherly = [] {};
        // Must be in place before a test enters page 4, as entering it starts the search.
        window.wizard().setDiscovery(oneFound);
    }
};

} // namespace

// Controls checked against the designed tables one by one: kind, parent page,
// window geometry, text, visibility and enabled state at creation.
TEST_F(MainWindowAsDesigned, DesignedControlsHaveTheirKindPlaceTextAndState)
{
    // Positions are window coordinates, and page is -1 for a control on no panel. The two flags
    // are phrased as exceptions, so an ordinary control ends in false, false.
    struct Expect {
        const char* name;
        const char* kind;
        const char* panel; int page;
        int l, t, w, h;
        const char* text;
        bool hidden, disabled;
    };
    // The numbers depend on each other: the tab bar starts at 43 and is 40 high, so the pages
    // below start at 83. Rectangle1 runs from -1 for 738 pixels, one past each side of the 736
    // wide window. ListBox2 starts at 782, beyond the right edge, so it is out of view without
    // being hidden.
    const Expect table[] = {
        {"mainPanel", "cv::PagePanel", "", -1, 0, 43, 736, 657, "", false, false},
        {"Rectangle1", "cv::RectangleShape", "mainPanel", 1, -1, 43, 738, 658, "", false, false},
        {"checkingInstallLbl", "cv::Label", "mainPanel", 1, 101, 63, 535, 130, "Checking Installation\r\rPlease Wait", false, false},
        {"loadCanv", "cv::ProgressWheel", "mainPanel", 1, 325, 195, 83, 72, "", false, true},
        {"unCompBtn", "QPushButton", "mainPanel", 1, 326, 223, 82, 20, "OK", true, true},
        {"MainTabs", "cv::GridDisplayListbox", "mainPanel", 0, 0, 43, 736, 40, "", false, false},
        {"TabPanel1", "cv::PagePanel", "mainPanel", 0, 0, 83, 736, 602, "", false, false},
        {"PagePanel3", "cv::PagePanel", "TabPanel1", 0, 0, 83, 736, 592, "", false, false},
        {"PagePanel4", "cv::PagePanel", "PagePanel3", 4, 55, 103, 625, 119, "", false, false},
        {"titleTxt", "cv::Label", "", -1, 10, 0, 266, 39, "Corvantis Thermal Printer Utility", false, false},
        {"makeLbl", "cv::Label", "", -1, 276, 3, 236, 34, "", false, false},
        {"Rectangle4", "cv::RectangleShape", "TabPanel1", 2, -1, 83, 737, 46, "", false, false},
        {"port", "QComboBox", "TabPanel1", 2, 199, 96, 391, 20, "No Printers Found Using Corvantis Thermal Driver", false, false},
        {"refrBtn", "QPushButton", "TabPanel1", 2, 602, 94, 93, 28, "Refresh List", true, false},
        {"StaticText32", "cv::Label", "TabPanel1", 2, 80, 138, 327, 28, "Click Test to print a test label >", false, false},
        {"maintTestBtn", "QPushButton", "TabPanel1", 2, 419, 141, 171, 28, "Test", false, true},
        {"Label10", "cv::Label", "TabPanel1", 2, 80, 271, 327, 28, "Click to calibrate the printer to the label size >", false, true},
        {"maintCalibrateBtn", "QPushButton", "TabPanel1", 2, 419, 273, 171, 28, "Calibrate Media", false, true},
        {"Label11", "cv::Label", "TabPanel1", 2, 80, 404, 327, 28, "Click to reset the printer to it\u2019s factory default settings >", false, true},
        {"maintExportBtn", "QPushButton", "TabPanel1", 2, 419, 372, 80, 28, "Export", false, true},
        {"maintImportBtn", "QPushButton", "TabPanel1", 2, 510, 372, 80, 28, "Import", false, false},
        {"uninstBtn", "QPushButton", "TabPanel1", 2, 419, 487, 171, 28, "Uninstall", false, false},
        {"Rectangle6", "cv::RectangleShape", "TabPanel1", 2, -1, 534, 738, 150, "", false, false},
        {"debugChk", "QCheckBox", "TabPanel1", 2, 418, 543, 21, 20, "", true, false},
        {"delayTxt", "QLineEdit", "TabPanel1", 2, 229, 578, 80, 22, "", true, false},
        {"pauseSaveBtn", "QPushButton", "TabPanel1", 2, 502, 610, 80, 20, "Save", true, true},
        {"sendBtn", "QPushButton", "TabPanel1", 2, 502, 642, 80, 20, "Send", true, true},
        {"startLbl", "cv::Label", "PagePanel3", 0, 73, 90, 608, 88,
         "Please plug your printer in and attach the connection cable. \rIf using USB, attach the USB cable directly to your computer.\r\rWarning: Plugging the printer into a USB hub or Keyboard will cause errors.",
         false, false},
        {"startNextBtn", "QPushButton", "PagePanel3", 0, 318, 271, 100, 20, "Next", false, false},
        {"upsCanv", "cv::Canvas", "PagePanel3", 1, 0, 83, 736, 592, "", false, false},
        {"printFromUPSYesBtn", "QPushButton", "PagePanel3", 1, 379, 189, 100, 20, "Yes", false, false},
        {"connectionPop", "QComboBox", "PagePanel3", 3, 240, 168, 256, 20, "USB Connected Printer", false, false},
        {"printerPop", "QComboBox", "PagePanel4", 0, 239, 155, 256, 20, "No Printers Available", false, false},
        {"collected", "cv::Label", "PagePanel4", 0, 134, 150, 467, 31, "Collecting printers please wait...", true, false},
        {"EditField6", "QLineEdit", "PagePanel4", 1, 360, 178, 142, 20, "Printer_0", false, false},
        {"StaticText18", "cv::Label", "PagePanel4", 1, 360, 117, 173, 15, "TCP-IP LPR", true, false},
        {"CheckBox1", "QCheckBox", "PagePanel4", 1, 514, 178, 102, 20, "Use Default", false, false},
        {"valIPCanv", "cv::Canvas", "PagePanel4", 1, 623, 143, 25, 25, "", false, false},
        {"PopupMenu5", "QComboBox", "PagePanel4", 1, 360, 113, 256, 20, "HP Jet Direct - RAW", false, false},
        {"EditField3", "QLineEdit", "PagePanel3", 7, 240, 164, 256, 24, "My Printer", false, false},
        {"measPop", "QComboBox", "PagePanel3", 9, 252, 162, 79, 20, "in", true, false},
        {"sizesLst", "QTreeWidget", "PagePanel3", 9, 379, 131, 337, 85, "", false, false},
        {"sizeCancelBtn", "QPushButton", "PagePanel3", 9, 206, 199, 60, 20, "Cancel", true, false},
        {"courierPop", "QComboBox", "PagePanel3", 10, 257, 214, 222, 20, "Other Website Or Application", false, false},
        {"PushButton10", "QPushButton", "PagePanel3", 11, 277, 158, 180, 20, "Show Example", false, false},
        {"extracPresetPop", "QComboBox", "PagePanel3", 12, 191, 160, 222, 20, "USPS", true, true},
        {"RoundRectangle1", "cv::RoundRectangle", "PagePanel3", 14, 291, 200, 154, 41, "", false, false},
        {"addPrinterBtn", "QPushButton", "PagePanel3", 14, 302, 210, 134, 20, "Install Printer", false, false},
        {"printInstallSpin", "cv::ProgressWheel", "PagePanel3", 15, 350, 159, 35, 35, "", false, true},
        {"didPrintBtn", "QPushButton", "PagePanel3", 15, 386, 271, 100, 20, "Yes", true, false},
        {"backBtn81111", "QPushButton", "PagePanel3", 16, 379, 346, 127, 20, "Quit", false, false},
        {"testAppleBtn", "QPushButton", "PagePanel3", 17, 304, 198, 127, 20, "Test", false, false},
        {"backBtn82111", "QPushButton", "PagePanel3", 19, 379, 271, 100, 20, "Next", false, false},
        {"locationLbl112112", "cv::Label", "PagePanel3", 21, 47, 125, 641, 60,
         "Are there two labels on a single sheet?\u2028\u2028(An Amazon one and a Shipping one)", false, false},
        {"printingFromNextBtn", "QPushButton", "PagePanel3", 22, 233, 271, 100, 20, "Next", false, true},
        {"printTypeLst", "QTreeWidget", "PagePanel3", 23, 436, 125, 286, 174, "", false, false},
        {"Canvas1", "cv::Canvas", "PagePanel3", 23, 71, 195, 17, 13, "", false, false},
        {"ListBox2", "QTreeWidget", "", -1, 782, 285, 292, 41, "", false, false},
        {"advSettBtn", "QPushButton", "", -1, 782, 338, 134, 20, "Advanced Settings", true, false},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        QWidget* w = window.control(QString::fromLatin1(e.name));
        // A missing control ends the whole test here, before the pointer is used; the rows after
        // it are then not checked.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(e.name));
        // Compares the exact class, so a subclass with its own meta object would fail even though
        // it behaves the same.
        EXPECT_STREQ(w->metaObject()->className(), e.kind);
        const auto [panel, page] = panelPageOf(w);
        EXPECT_EQ(panel, QString::fromLatin1(e.panel));
        EXPECT_EQ(page, e.page);
        EXPECT_EQ(windowRect(window, w), QRect(e.l, e.t, e.w, e.h));
        // Some texts hold a curly apostrophe or Unicode line separators, which fromLatin1 would
        // break into wrong characters.
        EXPECT_EQ(textOf(w), QString::fromUtf8(e.text));
        // The window has not been shown yet, so isVisible would be false for everything. isHidden
        // tells whether the control itself was hidden.
        EXPECT_EQ(w->isHidden(), e.hidden);
        EXPECT_EQ(w->isEnabled(), !e.disabled);
    }
    // Members point at the controls of the same name.
    EXPECT_EQ(window.control("EditField5"), window.EditField5);
    EXPECT_EQ(window.control("maintResetPrinterBtn"), window.maintResetPrinterBtn);
    // The page-5 and page-17 texts carry the support address.
    EXPECT_TRUE(window.StaticText13111->text().contains(QStringLiteral(CV_SUPPORT_EMAIL)));
}

// Every row of the layout tables is built as it says, and every handled event
// reaches a handler of its name.
TEST_F(MainWindowAsDesigned, EveryTableRowIsBuiltAsItSays)
{
    const QList<cv::ControlRow> rows = allRows();
    EXPECT_EQ(rows.size(), 182); // 187 members less the five non-visual ones
    // Together with the lookup of each row below, equal counts rule out a control without a row,
    // provided row names are distinct. Adding a control means adding its row and raising the
    // number above.
    EXPECT_EQ(window.controlNames().size(), rows.size());
    for (const cv::ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = window.control(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(windowRect(window, w), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(w->isHidden(), bool(row.flags & cv::Hidden));
        EXPECT_EQ(w->isEnabled(), !(row.flags & cv::Disabled));
        // Only a row without a page sits directly on its named parent. With a page number, a page
        // widget lies between the control and the panel.
        if (row.parent && row.page < 0) {
            EXPECT_EQ(w->parentWidget(), window.control(QString::fromLatin1(row.parent)));
        }
    }
    EXPECT_TRUE(window.unwiredEvents().isEmpty()) << window.unwiredEvents().join(", ").toStdString();
}

// The window is never shown here, so these rows must already be filled when its constructor
// returns.
TEST_F(MainWindowAsDesigned, OpenHandlersFillTheirRowsBeforeTheWindowOpens)
{
    QStringList rows;
    for (int i = 0; i < window.connectionPop->count(); ++i)
        rows << window.connectionPop->itemText(i);
    EXPECT_EQ(rows, (QStringList{"USB Connected Printer", "Network Connected Printer", "Bonjour Shared Printer",
                                 "Corvantis Tetherly Shared Printer"}));
    EXPECT_EQ(window.connectionPop->currentIndex(), 0);
    EXPECT_EQ(window.PopupMenu5->count(), 3);
    EXPECT_EQ(window.measPop->currentText(), "in");
    EXPECT_EQ(window.MainTabs->itemCount(), 2);
    EXPECT_EQ(window.MainTabs->selectedCell(), 0);
}

// Showing a wizard page shows exactly its controls, and they fit the height
// the wizard gives that page.
TEST_F(MainWindowAsDesigned, EachWizardPageShowsExactlyItsControlsWithinItsHeight)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<cv::ControlRow> rows = Window1::installRows0to9() + Window1::installRows10to23();
    // Holds pointers into rows, which therefore must stay alive and unchanged. PagePanel3 is left
    // out because it is the container: it lies on TabPanel1 and shows on all wizard pages, which
    // the rule below would reject.
    QList<const cv::ControlRow*> wizard;
    for (const cv::ControlRow& row : rows)
        if (QString::fromLatin1(row.name) != "PagePanel3")
            wizard << &row;

    // Runs all 24 pages with each printer panel; only on page 4 should the choice change what is
    // seen.
    for (int panel4 : {0, 1}) {
        window.PagePanel4->setValue(panel4);
        for (int page = 0; page < 24; ++page) {
            SCOPED_TRACE(QStringLiteral("page %1, printer panel %2").arg(page).arg(panel4).toStdString());
            window.PagePanel3->setValue(page);
            // Some pages ask for no height of their own, and the current one then stands. Page 4
            // with the printer list is such a case: coming from page 3 it is measured against 320.
            const int height = cv::WindowHeights::forWizardPage(page, 83, panel4).value_or(window.height());
            for (const cv::ControlRow* row : wizard) {
                QWidget* w = window.control(QString::fromLatin1(row->name));
                const auto [panel, onPage] = panelPageOf(w);
                // A control on PagePanel3 shows on its own page. The rest lie on PagePanel4 and
                // need both wizard page 4 and their own panel page. PagePanel4 itself takes the
                // first branch, as it sits on page 4 of PagePanel3.
                bool expected = panel == "PagePanel3" ? onPage == page
                                                      : (page == 4 && onPage == panel4); // on PagePanel4
                // Rows marked Hidden must stay hidden even on their own page, so a page handler
                // may not reveal them on entry.
                expected = expected && !(row->flags & cv::Hidden);
                EXPECT_EQ(w->isVisibleTo(&window), expected) << row->name;
                // Canvases may be taller than the window: upsCanv starts at 83 and is 592 high, so
                // it ends at 675.
                if (expected && qobject_cast<cv::Canvas*>(w) == nullptr) {
                    const QRect r = windowRect(window, w);
                    // QRect::bottom is the last row inside, so one is added to get the edge. A
                    // button at 271 with height 20 has bottom 290 and needs a height of at least
                    // 291.
                    EXPECT_LE(r.bottom() + 1, height) << row->name;
                    EXPECT_LE(r.right() + 1, Window1::kWidth) << row->name;
                }
            }
        }
    }
}

TEST_F(MainWindowAsDesigned, HeightsFollowTabsAndWizardPagesAndTheWidthStays)
{
    // Replaces the real keyboard state, so a key held on the machine cannot change the heights.
    // The steps change keys.held later, and the source sees it because it holds the address.
    cv::HeldModifiers keys;
    cv::ScopedModifierSource held(&keys);
    struct Step {
        const char* what;
        std::function<void()> act;
        int height;
    };
    // The order matters, as each step starts from the state the last one left. The list on page 4
    // is 383 high only because page 16 was. The network step goes to page 0 first, so that page 4
    // is entered again with PagePanel4 already on 1.
    const Step steps[] = {
        {"built", [] {}, 316},
        {"wizard page 3", [&] { window.PagePanel3->setValue(3); }, 320},
        {"page 14", [&] { window.PagePanel3->setValue(14); }, 313},
        {"page 11", [&] { window.PagePanel3->setValue(11); }, 383},
        {"page 16", [&] { window.PagePanel3->setValue(16); }, 383},
        {"page 4 with the printer list keeps the height", [&] { window.PagePanel3->setValue(4); }, 383},
        {"page 4 with the network form", [&] { window.PagePanel3->setValue(0); window.PagePanel4->setValue(1); window.PagePanel3->setValue(4); }, 320},
        {"Maintenance", [&] { window.MainTabs->setSelectedCell(1); }, 533},
        {"Maintenance with Option", [&] { keys.held = Qt::AltModifier; window.MainTabs->setSelectedCell(1); }, 685},
        {"Install", [&] { keys.held = Qt::NoModifier; window.MainTabs->setSelectedCell(0); }, 316},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(window.height(), s.height);
        EXPECT_EQ(window.width(), 736);
    }
    // The instant animator still records the duration asked for, so the timing can be checked
    // without waiting.
    EXPECT_EQ(animator.lastDurationMs, 200);
}

TEST_F(MainWindowAsDesigned, TabSelectionSwitchesPagesSettingsAndTheOptionGroup)
{
    cv::HeldModifiers keys(Qt::AltModifier);
    cv::ScopedModifierSource held(&keys);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.MainTabs->setSelectedCell(1);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
    // Choosing the Maintenance tab must clear this flag, and going back to Install must set it
    // again further down.
    EXPECT_FALSE(cv::UtilityMod::printerVars.flag("isInstalling"));
    for (QWidget* w : window.optionGroup())
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(window.refrBtn->isVisible());
    EXPECT_FALSE(window.portloader->isVisible());
    // The band lies wholly inside at 685.
    EXPECT_LE(window.Rectangle6->mapTo(&window, QPoint(0, window.Rectangle6->height())).y(), window.height());

    keys.held = Qt::NoModifier;
    window.MainTabs->setSelectedCell(1); // re-selecting runs the handler again
    for (QWidget* w : window.optionGroup())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(window.height(), 533);
    // The band starts at 534 and the window is 533 high, so it lies wholly below the bottom edge.
    EXPECT_GE(window.Rectangle6->mapTo(&window, QPoint(0, 0)).y(), window.height());

    // Install: settings reset, wizard back on page 0.
    window.PagePanel3->setValue(7);
    // A marker value: if it is gone after the switch to Install, the record was really reset.
    cv::UtilityMod::printerVars.setText("Name", "Imported");
    window.MainTabs->setSelectedCell(0);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kInstallTab);
    EXPECT_EQ(window.PagePanel3->value(), 0);
    EXPECT_EQ(cv::UtilityMod::printerVars.text("Name"), "");
    EXPECT_TRUE(cv::UtilityMod::printerVars.flag("isInstalling"));

    // After an import the record and the page stay, once.
    window.PagePanel3->setValue(14);
    cv::UtilityMod::printerVars.setText("Name", "Imported");
    window.dontReload = true;
    window.MainTabs->setSelectedCell(0);
    EXPECT_EQ(window.PagePanel3->value(), 14);
    EXPECT_EQ(cv::UtilityMod::printerVars.text("Name"), "Imported");
    // The tab handler clears the flag itself, so the next selection of Install resets the record
    // and the page as usual.
    EXPECT_FALSE(window.dontReload);
    // Page 14 asks for 313 when it is entered, but selecting the Install tab sets 316 and the kept
    // page does not change that.
    EXPECT_EQ(window.height(), 316);
}

TEST_F(MainWindowAsDesigned, ClickingTabsRaisesSelectionEveryTime)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Listening starts before the first click, so the counts below cover exactly these three
    // clicks.
    QSignalSpy selection(window.MainTabs, &cv::GridDisplayListbox::SelectionChanged);
    QSignalSpy clicks(window.MainTabs, &cv::GridDisplayListbox::CellClick);
    QTest::mouseClick(window.MainTabs, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseClick(window.MainTabs, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseClick(window.MainTabs, Qt::LeftButton, {}, QPoint(600, 20)); // beside the tabs
    // Two, not three: the second click raises the signal although its tab is already selected, and
    // the click beside the tabs raises none. The size is asserted first because at(1) needs a
    // second entry.
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection.at(1).at(0).toInt(), 1);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(window.MainTabs->selectedCell(), 1);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
}

TEST_F(MainWindowAsDesigned, TabBarAndPageBackgroundPaintTheDesignedColours)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Coordinates are the tab bar's own, 40 rows high, so y 0 is its top line and y 39 its bottom
    // edge. They match image pixels only at a device pixel ratio of 1.
    const QImage tabs = window.MainTabs->grab().toImage();
    // Drops the alpha byte, so the value compares with a plain 0xRRGGBB number.
    auto rgb = [&](int x, int y) { return QColor(tabs.pixel(x, y)).rgb() & 0xFFFFFF; };
    EXPECT_EQ(rgb(200, 30), 0xFAFAFAu);  // selected cell (Install)
    EXPECT_EQ(rgb(450, 30), 0x2D3136u);  // unselected cell
    EXPECT_EQ(rgb(650, 20), 0x2D3136u);  // the bar beside the tabs
    EXPECT_EQ(rgb(200, 0), 0x282C31u);   // the top line over a cell
    EXPECT_EQ(rgb(450, 0), 0x282C31u);
    // Unselected tab: a faint bottom edge, lighter than the cell.
    EXPECT_NE(rgb(450, 39), 0x2D3136u);
    // Selected tab: no bottom edge.
    EXPECT_EQ(rgb(200, 39), 0xFAFAFAu);

    const QImage whole = window.grab().toImage();
    EXPECT_EQ(QColor(whole.pixel(700, 20)).rgb() & 0xFFFFFF, 0x327BBCu); // header band
    EXPECT_EQ(QColor(whole.pixel(700, 300)).rgb() & 0xFFFFFF, 0xFAFAFAu); // page background
    // Row 42 is the last one above the main panel, which starts at 43. White at 30 % over red 0x32
    // gives about 0.7 * 50 + 0.3 * 255 = 111, so the test asks only for a value between the band
    // and pure white.
    const QColor line(whole.pixel(700, 42)); // white at 30 % over the band
    EXPECT_GT(line.red(), 0x32);
    EXPECT_LT(line.red(), 0xFF);
}

TEST_F(MainWindowAsDesigned, ReturnPushesTheDefaultButtonAndEscapeGoesBack)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.PagePanel3->setValue(14);
    // The key goes to the window and not to the button, so a click recorded here shows that the
    // window passed Return on to the current page's default button.
    QSignalSpy install(window.addPrinterBtn, &QPushButton::clicked);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(install.size(), 1);

    window.PagePanel3->setValue(3);
    QSignalSpy back(window.backBtn3, &QPushButton::clicked);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(back.size(), 1);
}

TEST_F(MainWindowAsDesigned, BackgroundDragMovesTheWindowButNotFromTheTabBar)
{
    // Records requested moves instead of making them, so the window stays put and the count tells
    // whether a drag began.
    cv::RecordingWindowMover mover;
    cv::FullDrag::setMover(&mover);
    cv::FullDrag::applyToWindow(&window, {window.MainTabs, nullptr});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Asks for the decision alone, without mouse events; the presses further down test the same
    // rule through real event handling.
    EXPECT_TRUE(cv::FullDrag::pressStartsMove(&window, window.startLbl));
    EXPECT_FALSE(cv::FullDrag::pressStartsMove(&window, window.MainTabs));

    // A click (press and release at one point), then the pointer moves: the
    // window stays; nor does a press held within the drag threshold move it.
    const int threshold = QApplication::startDragDistance();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(700, 20)); // header band
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(700, 20));
    QTest::mouseMove(&window, QPoint(700 + 4 * threshold, 20));
    EXPECT_EQ(mover.moved.size(), 0);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(700, 20));
    // One pixel short of the threshold. If it is 10, the pointer stops at 709 and nothing may
    // start; by 720, with the button still held, exactly one move must have been recorded.
    QTest::mouseMove(&window, QPoint(700 + threshold - 1, 20));
    EXPECT_EQ(mover.moved.size(), 0);
    // Past the threshold with the button held: the move starts, once.
    QTest::mouseMove(&window, QPoint(700 + threshold, 20));
    QTest::mouseMove(&window, QPoint(700 + 2 * threshold, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(700 + 2 * threshold, 20));
    EXPECT_EQ(mover.moved.size(), 1);

    QTest::mousePress(window.MainTabs, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseRelease(window.MainTabs, Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(mover.moved.size(), 1);
    EXPECT_EQ(window.MainTabs->selectedCell(), 1); // the click still reached the tabs

    // The bar beside the tabs is part of the same widget, so it is protected although no tab is
    // there.
    QTest::mousePress(window.MainTabs, Qt::LeftButton, {}, QPoint(650, 20)); // beside the tabs: still protected
    QTest::mouseMove(window.MainTabs, QPoint(650 + 4 * threshold, 20));
    QTest::mouseRelease(window.MainTabs, Qt::LeftButton, {}, QPoint(650 + 4 * threshold, 20));
    EXPECT_EQ(mover.moved.size(), 1);

    // The same drag that began a move from the header before must now leave the count at 1.
    cv::FullDrag::setMovable(&window, false);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(700, 20));
    QTest::mouseMove(&window, QPoint(700 + 4 * threshold, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(700 + 4 * threshold, 20));
    EXPECT_EQ(mover.moved.size(), 1);
    // The mover is a local object registered for the whole process, so it has to be taken out
    // before it goes out of scope.
    cv::FullDrag::setMover(nullptr);
}

TEST(Window1Animation, HeightChangesRunLinearlyAndANewOneStopsTheOld)
{
    // No animator is set, so the window uses its own and the height changes over time.
    Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.animateHeight(685);
    // No events have run since the call, so the height must still be the starting 316.
    EXPECT_EQ(window.height(), 316); // does not block
    // Lets the first change get under way, so that the next call has something to stop.
    QTest::qWait(60);
    window.animateHeight(290); // stops the first
    // The target changes at once, while the real height follows as events run.
    EXPECT_EQ(window.targetHeight(), 290);
    QTRY_COMPARE_WITH_TIMEOUT(window.height(), 290, 10000);
    // Waits on after 290 is reached: a first animation still running would pull the height back
    // towards 685.
    QTest::qWait(300);
    EXPECT_EQ(window.height(), 290);
    EXPECT_EQ(window.width(), 736);
}

// With the in-window menu bar shown before the pages behind the first one are
// built, every control still sits at its designed place below the bar, and
// the heights the tabs and wizard pages ask for are the content's.
TEST_F(MainWindowAsDesigned, BelowTheMenuBarEveryPageKeepsItsPlaceAndHeight)
{
    {
        // A separate window, because the menu bar has to go in while the hidden pages are still
        // unbuilt. It is gone again before the fixture's window is used below.
        Window1 fresh;
        cv::AppShell::installMenus(&fresh);
        const int band = cv::windowBand(&fresh);
        ASSERT_GT(band, 0);
        // Guards the premise: if the pages were already built, the lookups below would no longer
        // test controls created after the bar took its space.
        ASSERT_FALSE(fresh.hiddenPagesBuilt());
        for (const cv::ControlRow& row : allRows()) {
            QWidget* w = fresh.control(QString::fromLatin1(row.name));
            ASSERT_NE(w, nullptr) << row.name;
            // Only the top shifts. With a band of 22, for example, a control designed at 271 must
            // sit at 293, with left and size unchanged.
            EXPECT_EQ(windowRect(fresh, w), QRect(row.left, row.top + band, row.width, row.height)) << row.name;
        }
    }

    cv::AppShell::installMenus(&window);
    const int band = cv::windowBand(&window);
    cv::HeldModifiers keys;
    cv::ScopedModifierSource held(&keys);
    const struct {
        int page;
        int height;
    } pages[] = {{3, 320}, {14, 313}, {11, 383}, {16, 383}};
    // Window height is content height plus band, so with a band of 22 page 3 would give 342.
    // Leaving the band out would cut off the bottom of each page by that much.
    for (const auto& p : pages) {
        window.PagePanel3->setValue(p.page);
        EXPECT_EQ(window.height(), p.height + band) << "wizard page " << p.page;
    }
}
