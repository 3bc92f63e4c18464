// The platform's service-discovery layer and the application's end.
#include "platform/ServiceDiscovery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr const char* kChildVariable = "CV_BROWSE_AND_EXIT";

} // namespace

// Run in a child program: browses, then lets the program end.
TEST(ServiceDiscoveryExit, BrowseInChild)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs only as the child of BrowseThenExitWithFatalWarnings";
    auto browser = cv::ServiceDiscovery::instance().newBrowser();
    browser->searchForServicesOfType(QStringLiteral("_ipp._tcp"), QStringLiteral("local."));
    QTest::qWait(300);
}

// The Avahi client goes with the application object, not after it: leaving
// the program after a browse warns nothing, so it does not abort when
// warnings are fatal.
TEST(ServiceDiscoveryExit, BrowseThenExitWithFatalWarnings)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A private runtime folder, so that Qt's own start-up has nothing to warn about.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_FATAL_WARNINGS"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=ServiceDiscoveryExit.BrowseInChild") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}
