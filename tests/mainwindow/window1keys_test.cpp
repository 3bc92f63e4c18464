// The main window from the keyboard and as a whole: the Maintenance tab's
// option group reached without Alt+click, and closing the window closing
// every window of the program.
#include "maintenance/ui/returneddata.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "platform/ui/WindowAnimator.h"

#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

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
