// Test entry point: every test binary runs under a QApplication on the
// offscreen platform, so widget tests and core tests share one main. The
// build's bundle resources stand in for the installed ones.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CORVANTIS_RESOURCES"))
        qputenv("CORVANTIS_RESOURCES", CV_BUNDLE_RESOURCES);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
