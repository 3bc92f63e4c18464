// The main window from the keyboard and as a whole: the Maintenance tab's
// option group reached without Alt+click, the Tab stops of every page and
// how the focus shows, and closing the window closing every window of the
// program.
#include "app/ui/AppShell.h"
#include "maintenance/ui/returneddata.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "platform/ui/WindowAnimator.h"

#include "FocusRings.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace cv;

namespace {

struct OptionGroupKeys : ::testing::Test {
    // The Maintenance tab lists queues: an empty root and a scheduler that
    // does not answer.
    test::TempRoot root;
    test::ScopedEnv cups { "CUPS_SERVER", QFile::encodeName(root.path()) + "/no-scheduler.sock" };
    InstantWindowAnimator animator;
    HeldModifiers keys;
    ScopedModifierSource held { &keys };
    Window1 window;

    OptionGroupKeys()
    {
        window.setAnimator(&animator);
        window.show();
    }
    bool groupShown() const
    {
        for (QWidget* w : window.optionGroup())
            if (!w->isVisible())
                return false;
        return true;
    }
    bool groupHidden() const
    {
        for (QWidget* w : window.optionGroup())
            if (w->isVisible())
                return false;
        return true;
    }
    // A real press of the Alt key, as the window system delivers it.
    void pressAlt(QWidget* target)
    {
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    }
};

} // namespace

TEST_F(OptionGroupKeys, AltPressedWhileTheMaintenanceTabIsShown)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Alt on the Install tab does nothing.
    pressAlt(&window);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kInstallTab);
    EXPECT_EQ(window.height(), 316);

    // The Maintenance tab chosen without Alt (the window manager took the
    // Alt+click): the group is hidden until Alt is pressed, wherever the
    // focus is in the window.
    window.MainTabs->setSelectedCell(1);
    EXPECT_TRUE(groupHidden());
    EXPECT_EQ(window.height(), 533);
    pressAlt(window.port);
    EXPECT_TRUE(groupShown());
    EXPECT_EQ(window.height(), 685);
    pressAlt(window.port); // again: stays as it is
    EXPECT_TRUE(groupShown());
    EXPECT_EQ(window.height(), 685);

    // Choosing the tab again without Alt hides the group as before.
    window.MainTabs->setSelectedCell(1);
    EXPECT_TRUE(groupHidden());

    // Alt in another window of the program leaves this one alone.
    QWidget other;
    other.show();
    pressAlt(&other);
    EXPECT_TRUE(groupHidden());
    EXPECT_EQ(window.height(), 533);

    // Alt+click still shows it.
    keys.held = Qt::AltModifier;
    window.MainTabs->setSelectedCell(0);
    const QPoint maintenanceCell = window.MainTabs->cellRect(0, 1).center();
    QTest::mouseClick(window.MainTabs, Qt::LeftButton, Qt::AltModifier, maintenanceCell);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
    EXPECT_TRUE(groupShown());
}

TEST_F(OptionGroupKeys, TabsChosenFromTheKeyboardWithOrWithoutAlt)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The tab bar is on the window's focus chain.
    bool reached = false;
    for (int i = 0; i < 200 && !reached; ++i) {
        reached = QApplication::focusWidget() == window.MainTabs;
        if (!reached)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    }
    ASSERT_TRUE(reached);
    // It shows that it has the focus: its picture changes with it.
    const QImage focused = window.MainTabs->grab().toImage();
    window.MainTabs->clearFocus();
    const QImage unfocused = window.MainTabs->grab().toImage();
    EXPECT_NE(focused, unfocused);
    window.MainTabs->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window.MainTabs->hasFocus());

    QTest::keyClick(window.MainTabs, Qt::Key_Right);
    EXPECT_EQ(window.MainTabs->selectedCell(), 1);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
    EXPECT_TRUE(groupHidden());
    QTest::keyClick(window.MainTabs, Qt::Key_Right); // the last tab: no change
    EXPECT_EQ(window.MainTabs->selectedCell(), 1);
    QTest::keyClick(window.MainTabs, Qt::Key_Left);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kInstallTab);
    EXPECT_EQ(window.height(), 316);

    // Alt held while the tab is chosen from the keyboard.
    keys.held = Qt::AltModifier;
    QTest::keyClick(window.MainTabs, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
    EXPECT_TRUE(groupShown());
    EXPECT_EQ(window.height(), 685);
}

namespace {

struct TabStops : OptionGroupKeys {
    test::ScriptedDialogs dialogs; // the USB page finds no printer
    // The focus stops that Tab visits from the tab bar until it is back
    // there (at most `most`; a chain that does not come back ends there).
    QList<QWidget*> chain(int most = 60)
    {
        QList<QWidget*> stops;
        window.MainTabs->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < most; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            if (!stop || stop == window.MainTabs)
                return stops;
            stops << stop;
        }
        stops << nullptr;
        return stops;
    }
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(&window, QPoint()), w->size()); }
    // Stops of the chain that the user cannot see: hidden, cut off by their
    // parents or outside the window.
    std::string unseen(const QList<QWidget*>& stops) const
    {
        QStringList names;
        for (const QWidget* w : stops)
            if (!w)
                names << QStringLiteral("(the chain does not come back to the tab bar)");
            else if (!w->isVisible() || w->visibleRegion().isEmpty() || !window.rect().contains(inWindow(w)))
                names << w->objectName();
        return names.join(QLatin1Char(' ')).toStdString();
    }
    static std::string names(const QList<QWidget*>& widgets)
    {
        QStringList names;
        for (const QWidget* w : widgets)
            names << (w ? w->objectName() : QStringLiteral("-"));
        return names.join(QLatin1Char(' ')).toStdString();
    }
};

// Reading order: lines from the top, each from the left. A control whose
// middle lies within the height of a line's first control is on that line.
QList<QWidget*> readingOrder(QList<QWidget*> controls, const std::function<QRect(const QWidget*)>& rectOf)
{
    std::sort(controls.begin(), controls.end(),
        [&](const QWidget* a, const QWidget* b) { return rectOf(a).top() < rectOf(b).top(); });
    QList<QList<QWidget*>> lines;
    for (QWidget* w : controls) {
        const int middle = rectOf(w).center().y();
        if (!lines.isEmpty() && middle <= rectOf(lines.last().first()).bottom())
            lines.last() << w;
        else
            lines << QList<QWidget*> { w };
    }
    QList<QWidget*> ordered;
    for (QList<QWidget*>& line : lines) {
        std::sort(line.begin(), line.end(),
            [&](const QWidget* a, const QWidget* b) { return rectOf(a).left() < rectOf(b).left(); });
        ordered << line;
    }
    return ordered;
}

} // namespace

TEST_F(TabStops, EveryStopOfEveryPageIsAControlTheUserSees)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int page = 0; page < window.PagePanel3->count(); ++page) {
        window.PagePanel3->setValue(page);
        const QList<QWidget*> stops = chain();
        EXPECT_EQ(unseen(stops), "") << "wizard page " << page << ": " << names(stops);
    }
    for (bool optionGroup : { false, true }) {
        keys.held = optionGroup ? Qt::AltModifier : Qt::NoModifier;
        window.MainTabs->setSelectedCell(1);
        ASSERT_EQ(window.TabPanel1->value(), Window1::kMaintenanceTab);
        const QList<QWidget*> stops = chain();
        EXPECT_EQ(unseen(stops), "") << "Maintenance tab: " << names(stops);
        EXPECT_FALSE(stops.isEmpty());
    }
}

TEST_F(TabStops, MaintenanceTabInReadingOrder)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Every row as with a queue chosen: all buttons enabled, the Option
    // group shown.
    keys.held = Qt::AltModifier;
    window.MainTabs->setSelectedCell(1);
    ASSERT_TRUE(groupShown());
    QWidget* page = window.TabPanel1->currentWidget();
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            continue;
        w->setEnabled(true);
        controls << w;
    }
    ASSERT_GT(controls.size(), 20);
    const QList<QWidget*> expected = readingOrder(controls, [this](const QWidget* w) { return inWindow(w); });
    EXPECT_EQ(names(chain()), names(expected));
}

TEST_F(TabStops, FocusIsRingedPlainlyInTheWindowsBlue)
{
    // The program's own style; the tests' default is the plain base style.
    const QString base = QApplication::style()->name();
    QApplication::setStyle(new AppStyle);
    auto restore = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(base)); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* name;
        int tab;
        int page;
    } cases[] = {
        { "startNextBtn", 0, 0 }, // a button
        { "connectionPop", 0, 3 }, // a popup menu
        { "EditField3", 0, 7 }, // a field
        { "printFromLst", 0, 22 }, // a list
        { "debugChk", 1, 0 }, // a check box
    };
    keys.held = Qt::AltModifier; // the Option group with its check box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.MainTabs->setSelectedCell(c.tab);
        if (c.tab == 0)
            window.PagePanel3->setValue(c.page);
        QWidget* control = window.control(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        control->setEnabled(true);
        const QList<QWidget*> stops = chain();
        ASSERT_TRUE(stops.contains(control)) << names(stops);
        window.MainTabs->setFocus(Qt::TabFocusReason);
        const QImage without = control->grab().toImage();
        while (QApplication::focusWidget() != control)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // As the window shows it once it has drawn the change.
        const QRect area = inWindow(control);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QPixmap shown
                = window.screen()->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height());
            return cv::test::ringAdded(shown.toImage(), without);
        }));
    }
}

TEST(Window1Closing, ClosingTheMainWindowClosesEveryWindowOfTheProgram)
{
    auto* window = new Window1;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The queue viewer stands on its own, without a parent.
    QPointer<returneddata> viewer = returneddata::instance();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    ASSERT_TRUE(viewer->isVisible());

    // Closed from the running program, which then ends by itself (or, when
    // a window stays open, is ended by the time limit with another code).
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    QTimer::singleShot(0, window, [window] { EXPECT_TRUE(window->close()); });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    limit.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(returneddata::openViewer(), nullptr);
    EXPECT_EQ(Window1::current(), nullptr);
}
