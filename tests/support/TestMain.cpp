// Test entry point: every test binary runs under a QApplication on the
// offscreen platform, so widget tests and core tests share one main. The
// build's bundle resources stand in for the installed ones.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CORVANTIS_RESOURCES"))
        qputenv("CORVANTIS_RESOURCES", CV_BUNDLE_RESOURCES);
    // Run by an ordinary account, a privileged command that no fake sudo
    // serves would reach the real sudo with a password nobody typed: it is
    // refused before that. (As root, commands run directly.) Only the child
    // of RealSudo.ThrowawayUser uses the real sudo, with its own account.
    if (::geteuid() != 0 && qEnvironmentVariableIsEmpty("CORVANTIS_SUDO")
        && qEnvironmentVariable("CV_REAL_SUDO_CHILD") != QLatin1String("1"))
        qputenv("CORVANTIS_SUDO", CV_TEST_SUPPORT_DIR "/no-real-sudo.sh");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
