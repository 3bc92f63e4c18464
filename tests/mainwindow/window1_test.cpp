#include "mainwindow/ui/Window1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QTest>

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
