// Writes pictures of the connection chooser's panes and of the wait window
// for the documentation when CV_SCREENSHOT_DIR names a folder (run under a
// real display server, e.g. `CV_SCREENSHOT_DIR=docs/screenshots xvfb-run -a
// env QT_QPA_PLATFORM=xcb build/tests/test_discovery_chooserscreens`);
// skipped otherwise.
#include "discovery/ui/printerSelWindow.h"
#include "discovery/ui/waitWin.h"
#include "FakeBackends.h"
#include "mainwindow/ui/Controls.h"
#include "platform/ui/ControlAnimator.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Being void lets the helper use ASSERT_TRUE, which returns from the helper alone. A picture that
// can't be written therefore marks the test failed while the caller goes on to the next pane.
void save(QWidget& window, const QString& file)
{
    // Runs the event loop for a moment so that pending layout and paint events are handled before
    // the window is grabbed.
    QTest::qWait(100);
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(QDir(qEnvironmentVariable("CV_SCREENSHOT_DIR")).filePath(file)));
}

} // namespace

TEST(Screenshots, ConnectionChooserPanesAndWaitWindow)
{
    // Runs before any window is made. A variable set to an empty string counts as unset.
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    cv::test::ScriptedDialogs dialogs;
    cv::test::FakeBackends backends;
    cv::test::RecordingShell shell;
    backends.write(
        "dnssd", "network dnssd://Front%20Desk._pdl-datastream._tcp.local/ \"Zebra\" \"Front Desk\" \"\" \"\"\n");
    cv::UtilityMod::SetPrintSetDefaults();
    // The window gets this animator by address, so the animator has to outlive it. The delete on
    // the last line ends the window first.
    cv::InstantControlAnimator slides;
    auto& w = cv::printerSelWindow::instance();
    w.setAnimator(&slides);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    save(w, "chooser-1-connection.png");

    w.connectionPop->setCurrentIndex(2);
    w.nextBtn->click();
    save(w, "chooser-2-printer-list.png");
    w.cancelBtn1->click();

    w.connectionPop->setCurrentIndex(1);
    w.nextBtn->click();
    w.PopupMenu1->setCurrentIndex(2);
    w.TextField2->setText("192.0.2.10");
    save(w, "chooser-2-network.png");

    w.PopupMenu1->setCurrentIndex(0);
    w.cancelBtn1->click();
    w.connectionPop->setCurrentIndex(2);
    w.nextBtn->click();
    w.nextBtn1->click();
    save(w, "chooser-3-name.png");
    w.nextBtn2->click();
    save(w, "chooser-4-install.png");

    // No show() is needed, because a waitWin is visible once constructed.
    auto* wait = new cv::waitWin(&w);
    wait->mainLbl->setText("Checking connection to printer\r\rPlease Wait");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wait));
    save(*wait, "waitwin.png");
    wait->close();
    delete &w;
}
