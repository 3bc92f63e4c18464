// The wait window of the address check, run from the connection chooser's
// network form against listeners on loopback.
#include "LoopbackPeers.h"
#include "app/Pictures.h"
#include "discovery/ui/printerSelWindow.h"
#include "discovery/ui/waitWin.h"
#include "mainwindow/ui/Controls.h"
#include "platform/ui/ControlAnimator.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace cv;
using cv::test::closedPort;
using cv::test::SilentPeer;
using namespace cv::test;

namespace {



// Watches every wait window that appears: how many, how many at once, and
// how often one of them (or a control on it) was painted.
class WaitWindowWatch : public QObject {
public:
    // A filter on the application object sees the events of each widget, so windows that the code
    // under test creates and destroys by itself are caught too. Counting starts here and ends with
    // the object.
    WaitWindowWatch() { qApp->installEventFilter(this); }
    ~WaitWindowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* widget = qobject_cast<QWidget*>(o);
        // window() leads from a control to its top-level window, so events on the label or the bar
        // count for the wait window they sit on.
        if (!widget || !qobject_cast<waitWin*>(widget->window()))
            return false;
        // Controls get Show events of their own; the second test keeps them from being counted as
        // windows.
        if (e->type() == QEvent::Show && qobject_cast<waitWin*>(widget)) {
            windows.insert(widget);
            int open = 0;
            for (QWidget* top : QApplication::topLevelWidgets())
                open += qobject_cast<waitWin*>(top) && top->isVisible() ? 1 : 0;
            // The window now being shown counts as one, whatever isVisible() says of it at this
            // moment.
            mostAtOnce = qMax(mostAtOnce, qMax(open, 1));
        }
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false lets each event go on to its receiver, so watching does not change what
        // is watched.
        return false;
    }
    QSet<QObject*> windows;
    int mostAtOnce = 0;
    int paints = 0;
};

// A window that is closed but not yet deleted is hidden and does not count, so zero means that
// nothing is left on the screen.
int visibleWaitWindows()
{
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        n += qobject_cast<waitWin*>(top) && top->isVisible() ? 1 : 0;
    return n;
}

class WaitWindow : public ::testing::Test {
protected:
    // Brings the chooser to the network form, where each test of this fixture starts. The ASSERT
    // at the end keeps the test body from running if another pane came up.
    void SetUp() override
    {
        UtilityMod::SetPrintSetDefaults();
        w = &printerSelWindow::instance();
        w->setAnimator(&slides);
        w->show();
        w->connectionPop->setCurrentIndex(w->connectionPop->findText("Network Connected Printer"));
        w->nextBtn->click();
        ASSERT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
    }
    // Runs before the fixture's members are destroyed, so the window goes while the animator it
    // points to still exists. With no window open a null pointer is deleted, which does nothing.
    void TearDown() override { delete printerSelWindow::openWindow(); }

    ScriptedDialogs dialogs;
    InstantControlAnimator slides;
    printerSelWindow* w = nullptr;
};

} // namespace

TEST(WaitWin, LayoutAndIndeterminateBar)
{
    waitWin* win = new waitWin;
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->size(), QSize(454, 120));
    EXPECT_TRUE(win->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(win->mainLbl->text(), "Untitled");
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy bar instead of a
    // percentage.
    EXPECT_EQ(win->ProgressBar1->minimum(), 0);
    EXPECT_EQ(win->ProgressBar1->maximum(), 0);
    EXPECT_EQ(win->ProgressBar1->mapTo(win, QPoint(0, 0)), QPoint(20, 86));
    EXPECT_EQ(win->mainLbl->mapTo(win, QPoint(0, 0)), QPoint(20, 16));
    win->close();
}

TEST_F(WaitWindow, OpenClosedAndSilentPrinters)
{
    QTcpServer open;
    // Port 0 lets the system pick a free port, which the first case reads back. Nothing here
    // accepts the connection: a completed connect is enough for the check to report a response.
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost, 0));
    SilentPeer silent;

    // A printer that answers or refuses does so at once: its check is given
    // time enough on a loaded machine. Only the silent one waits out its bound.
    struct Case {
        QString address;
        const char* protocol;
        const char* tip;
        bool warning;
        int timeoutMs;
    } cases[] = {
        { QStringLiteral("127.0.0.1:%1").arg(open.serverPort()), "HP Jet Direct - RAW",
            " \xe2\x9c\x94 Response Received", false, 10'000 },
        { QStringLiteral("127.0.0.1:%1").arg(closedPort()), "TCP-IP LPR/LPD",
            "\xe2\x9c\x97 This address does not support this protocol.", true, 10'000 },
        { QStringLiteral("127.0.0.1:%1").arg(silent.port()), "IPP-Internet Printing Protocol",
            "\xe2\x9c\x97 No Response Received. This address is not connected.", true, 300 },
    };
    for (const Case& c : cases) {
        w->checkTimeoutMs = c.timeoutMs;
        dialogs.questions.clear();
        // A marker value that shows whether the check wrote the address: a failed check must leave
        // "before" in place, and a passed one must replace it.
        UtilityMod::printerVars.setText("Address", "before");
        w->PopupMenu1->setCurrentIndex(w->PopupMenu1->findText(c.protocol));
        w->TextField2->setText(c.address);
        // Made anew for each case, so its counts start from zero.
        WaitWindowWatch watch;
        // The click returns only when the check is over, which is why the results can be read
        // straight after it without waiting.
        w->nextBtn1->click();
        EXPECT_EQ(watch.windows.size(), 1) << c.protocol;
        EXPECT_EQ(visibleWaitWindows(), 0);
        EXPECT_TRUE(w->nextBtn1->isEnabled());
        EXPECT_EQ(w->valIPCanv->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_TRUE(Pictures::same(w->valIPCanv->backdrop(), c.warning ? Pictures::exclaim() : Pictures::tick()));
        if (c.warning) {
            ASSERT_EQ(dialogs.questions.size(), 1);
            EXPECT_EQ(dialogs.questions[0].text, "Printer is not responding");
            EXPECT_EQ(dialogs.questions[0].explanation, QString::fromUtf8(c.tip));
            EXPECT_EQ(dialogs.questions[0].icon, DialogIcon::Caution);
            EXPECT_EQ(w->currentPane(), ConnectionChooser::PrinterPane);
            EXPECT_EQ(UtilityMod::printerVars.text("Address"), "before");
        } else {
            EXPECT_TRUE(dialogs.questions.isEmpty());
            EXPECT_EQ(w->currentPane(), ConnectionChooser::NamePane);
            EXPECT_EQ(UtilityMod::printerVars.text("Address"), c.address);
            // A passed check moved the chooser on to the name pane. This goes back to the network
            // form, where the next case begins.
            w->cancelBtn3->click();
        }
    }
}

TEST_F(WaitWindow, PaintsWhileTheCheckRunsAndRefusesASecondCheckInsideIt)
{
    SilentPeer silent;
    // Long enough that the look at 300 ms falls inside the check on a loaded
    // machine too.
    w->checkTimeoutMs = 5000;
    w->TextField2->setText(QStringLiteral("127.0.0.1:%1").arg(silent.port()));

    WaitWindowWatch watch;
    bool shownDuringCheck = false;
    QString message;
    bool nextDisabledDuringCheck = false;
    qint64 nestedMs = -1;
    // A refused check returns an empty string, so a start value that is not empty tells a refusal
    // from a timer that never fired.
    QString nestedResult = "unset";
    int paintsBeforeMidCheck = -1;
    // Fires inside the event loop that runs during the check started below. The captured locals
    // stay valid because the test is still waiting in that call.
    QTimer::singleShot(300, [&] {
        // Taken before anything else in the callback, so it counts just the painting done in the
        // first 300 ms.
        paintsBeforeMidCheck = watch.paints;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* win = qobject_cast<waitWin*>(top); win && win->isVisible()) {
                shownDuringCheck = true;
                message = win->mainLbl->text();
            }
        }
        nextDisabledDuringCheck = !w->nextBtn1->isEnabled();
        // Return in the address field while the check runs: no second check.
        QElapsedTimer t;
        t.start();
        // The key press and the direct call both fall within the timed span, so neither may start
        // a check of its own. A second check would take about 5000 ms against the limit of 2500 ms
        // tested below.
        QTest::keyClick(w->TextField2, Qt::Key_Return);
        nestedResult = w->checkprinterip();
        nestedMs = t.elapsed();
    });
    const QString tip = w->checkprinterip();

    EXPECT_EQ(tip, QString::fromUtf8("\xe2\x9c\x97 No Response Received. This address is not connected."));
    EXPECT_TRUE(shownDuringCheck);
    EXPECT_EQ(message, "Checking connection to printer\r\rPlease Wait");
    EXPECT_TRUE(nextDisabledDuringCheck);
    EXPECT_EQ(nestedResult, "");
    // A second check would wait out the silent printer's bound.
    EXPECT_LT(nestedMs, w->checkTimeoutMs / 2);
    // One window in all, although a check was asked for three times.
    EXPECT_EQ(watch.windows.size(), 1);
    // The window was drawn at once, and its moving bar kept being drawn while
    // the test waited.
    EXPECT_GT(paintsBeforeMidCheck, 0);
    EXPECT_GT(watch.paints, paintsBeforeMidCheck) << paintsBeforeMidCheck;
    EXPECT_EQ(visibleWaitWindows(), 0);
    EXPECT_TRUE(w->nextBtn1->isEnabled());
}

TEST_F(WaitWindow, ReturnThenNextMakeTwoWindowsOneAfterTheOther)
{
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost, 0));
    w->TextField2->setText(QStringLiteral("127.0.0.1:%1").arg(open.serverPort()));
    WaitWindowWatch watch;
    // Return runs the whole check before keyClick comes back, so the pane and the status can be
    // tested at once.
    QTest::keyClick(w->TextField2, Qt::Key_Return);
    EXPECT_EQ(w->currentPane(), ConnectionChooser::PrinterPane); // Return checks, never leaves the page
    EXPECT_EQ(w->valIPCanv->toolTip(), QString::fromUtf8(" \xe2\x9c\x94 Response Received"));
    // Typing leaves the status as it was.
    QTest::keyClick(w->TextField2, Qt::Key_0);
    EXPECT_EQ(w->valIPCanv->toolTip(), QString::fromUtf8(" \xe2\x9c\x94 Response Received"));
    // The typed 0 changed the address, so it is set again before Next checks it.
    w->TextField2->setText(QStringLiteral("127.0.0.1:%1").arg(open.serverPort()));
    w->nextBtn1->click();
    // Next checks again even though Return has just passed the same address, which makes one
    // window for each. The first must be gone before the second appears.
    EXPECT_EQ(watch.windows.size(), 2);
    EXPECT_EQ(watch.mostAtOnce, 1);
    EXPECT_EQ(w->currentPane(), ConnectionChooser::NamePane);
}
