#include "mainwindow/ui/Window1.h"

#include "app/ui/AppShell.h"
#include "app/ui/MenuBar1.h"
#include "discovery/AvailablePrinter.h"
#include "mainwindow/ui/Controls.h"
#include "platform/ui/WindowAnimator.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>

#include <functional>

namespace {

// Waits, with the event loop running, until `done` holds (at most 20 s: a
// loaded machine's time; the wait ends as soon as it holds).
template <typename F>
bool waitFor(F done)
{
    QDeadlineTimer deadline(20'000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// Two frames of a wheel a few steps apart differ while it turns. A loaded
// machine may draw no step for a while: a turning wheel is looked at until it
// moved, for up to 3 s.
bool turns(QWidget* wheel)
{
    const QImage first = wheel->grab().toImage();
    return QTest::qWaitFor([&] { return wheel->grab().toImage() != first; }, 3000);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

TEST(Window1, OpensWithTheProductTitleAndItsWidth)
{
    cv::Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Corvantis Thermal Printer Utility");
    const QPixmap shot = window.grab();
    EXPECT_EQ(shot.width(), cv::Window1::kWidth);
    EXPECT_EQ(shot.height(), cv::Window1::kStartHeight);

    // Closing the main window ends the program.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(Utility, ExecutableStartsOffscreenAndStopsOnRequest)
{
    QProcess utility;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    utility.setProcessEnvironment(env);
    utility.start(CV_BUNDLE_BIN "/corvantis-utility", {});
    ASSERT_TRUE(utility.waitForStarted(10000));
    // Still running after a while: it opened its window and waits for the user.
    EXPECT_FALSE(utility.waitForFinished(1500)) << utility.readAll().toStdString();
    utility.terminate();
    EXPECT_TRUE(utility.waitForFinished(10000));
}

// The wheels are created disabled; they still turn while their page says
// work is going on.
TEST(Window1Busy, WheelsTurnWhileTheirPageWorks)
{
    cv::Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.InstallStatus(2); // printing a test label
    ASSERT_TRUE(window.printInstallSpin->isVisible());
    EXPECT_FALSE(window.printInstallSpin->isEnabled());
    EXPECT_TRUE(turns(window.printInstallSpin));
    window.InstallStatus(0);
    EXPECT_FALSE(window.printInstallSpin->isSpinning());

    // The status page's wheel, as the uninstall starts it.
    window.mainPanel->setValue(1);
    window.loadCanv->start();
    ASSERT_TRUE(window.loadCanv->isVisible());
    EXPECT_FALSE(window.loadCanv->isEnabled());
    EXPECT_TRUE(turns(window.loadCanv));
    window.loadCanv->stop();
    EXPECT_FALSE(turns(window.loadCanv));
}

// "Collecting printers please wait..." is drawn before the first backend runs.
TEST(Window1Busy, CollectingLabelIsPaintedBeforeDiscovery)
{
    cv::Window1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints;
    window.collected->installEventFilter(&paints);
    bool shownWhenRun = false;
    int paintsWhenRun = -1;
    cv::WizardDiscovery discovery;
    discovery.usb = [&] {
        shownWhenRun = window.collected->isVisible();
        paintsWhenRun = paints.count;
        cv::UtilityMod::AvailablePrinters.clear();
        return true; // found, with no rows: no message
    };
    window.wizard().setDiscovery(discovery);
    cv::UtilityMod::printerVars.setText(QStringLiteral("Connection"), QStringLiteral("USB"));
    ASSERT_EQ(window.PagePanel4->value(), 0);
    window.PagePanel3->setValue(4); // the printer page lists what discovery finds
    EXPECT_TRUE(shownWhenRun);
    EXPECT_GT(paintsWhenRun, 0);
    EXPECT_TRUE(window.collected->isHidden());
}

// Without a global menu bar the window shows its own: the window grows by
// the bar's height, the content keeps its geometry, and the Help items are
// reached with the mouse.
TEST(Window1Menus, MenuBarInsideTheWindowReachesTheHelpItems)
{
    cv::Window1 window;
    const QPoint tabs = window.MainTabs->mapTo(&window, QPoint(0, 0));
    cv::AppShell::installMenus(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("WindowMenuBar"));
    ASSERT_NE(bar, nullptr);
    const int band = bar->height();
    EXPECT_GT(band, 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, window.width(), band));
    EXPECT_EQ(window.height(), cv::Window1::kStartHeight + band);
    EXPECT_EQ(window.MainTabs->mapTo(&window, QPoint(0, 0)), tabs + QPoint(0, band));
    cv::setWindowHeight(&window, 316); // a page's height is the content's
    EXPECT_EQ(window.height(), 316 + band);

    cv::MenuBar1* menus = cv::MenuBar1::instance();
    QStringList called;
    for (const char* name : { "HelpSetup", "HelpEmailTech" })
        menus->setHandler(QString::fromLatin1(name), [&called, name] {
            called << QString::fromLatin1(name);
            return true;
        });
    QAction* help = menus->item(QStringLiteral("HelpMenu"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->menu(), nullptr);
    for (const char* name : { "HelpSetup", "HelpEmailTech" }) {
        const QRect title = bar->actionGeometry(help);
        ASSERT_TRUE(title.isValid());
        QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
        QMenu* menu = help->menu();
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << name;
        QAction* item = menus->item(QString::fromLatin1(name));
        ASSERT_TRUE(item->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_TRUE(waitFor([&] { return called.contains(QString::fromLatin1(name)); })) << name;
        waitFor([menu] { return !menu->isVisible(); });
    }
}

// Only what the first paint shows is built with the window: the tab bar, the
// header and the wizard's first page. The pages behind it are built once that
// paint is done.
TEST(Window1Pages, HiddenPagesAreBuiltAfterTheFirstPaint)
{
    cv::Window1 window;
    EXPECT_FALSE(window.hiddenPagesBuilt());
    for (const char* name : { "MainTabs", "titleTxt", "startNextBtn", "PagePanel3" })
        EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : { "EditField5", "maintTestBtn", "sizesLst", "ListBox1" })
        EXPECT_EQ(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    struct FirstPaint final : QObject {
        cv::Window1* window = nullptr;
        int builtAtFirstPaint = -1;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && builtAtFirstPaint < 0)
                builtAtFirstPaint = window->hiddenPagesBuilt();
            return false;
        }
    } paint;
    paint.window = &window;
    window.installEventFilter(&paint);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.hiddenPagesBuilt(); }));
    EXPECT_EQ(paint.builtAtFirstPaint, 0);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("EditField5")), nullptr);
    // Once built, asking again builds nothing twice.
    const int children = window.findChildren<QWidget*>().size();
    window.buildHiddenPages();
    EXPECT_EQ(window.findChildren<QWidget*>().size(), children);
}

// Before that paint, whatever reaches for a control of a hidden page gets it:
// a member, a lookup by name, or a panel switched to another page (as the
// start-up sequence does by the panel's name). A page shown before its
// controls existed shows them.
TEST(Window1Pages, ReachingForAHiddenControlBuildsItsPage)
{
    const QList<std::pair<const char*, std::function<QWidget*(cv::Window1&)>>> ways = {
        { "member", [](cv::Window1& w) -> QWidget* { return w.printerModelPop; } },
        { "name", [](cv::Window1& w) { return w.control(QStringLiteral("printerModelPop")); } },
        { "page shown",
            [](cv::Window1& w) -> QWidget* {
                w.findChild<QStackedWidget*>(QStringLiteral("PagePanel3"))->setCurrentIndex(5);
                return w.findChild<QWidget*>(QStringLiteral("printerModelPop"));
            } },
    };
    for (const auto& [how, reach] : ways) {
        SCOPED_TRACE(how);
        cv::Window1 window;
        window.show();
        ASSERT_FALSE(window.hiddenPagesBuilt());
        QWidget* field = reach(window);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(window.hiddenPagesBuilt());
        EXPECT_EQ(field->objectName(), QStringLiteral("printerModelPop"));
        window.PagePanel3->setValue(5);
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(window.EditField3->isVisible(), false); // page 7
        EXPECT_TRUE(window.unwiredEvents().isEmpty());
    }
}

// A control on the window itself that is built after the in-window menu bar
// appeared sits below the bar like the rest of the content.
TEST(Window1Pages, LateControlsSitBelowTheMenuBar)
{
    cv::Window1 window;
    cv::AppShell::installMenus(&window);
    const int band = cv::windowBand(&window);
    ASSERT_GT(band, 0);
    ASSERT_FALSE(window.hiddenPagesBuilt());
    EXPECT_EQ(window.ListBox2->geometry(), QRect(782, 285 + band, 292, 41));
    EXPECT_EQ(window.MainTabs->mapTo(&window, QPoint(0, 0)), QPoint(0, 43 + band));
}
