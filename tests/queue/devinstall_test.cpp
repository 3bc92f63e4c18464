// cv-dev install: a settings file becomes a queue on the scheduler, as the
// wizard's Install makes it, without a test label.
#include "FakePrinter.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace UM = cv::UtilityMod;

TEST(DevInstall, SettingsFileBecomesAQueue)
{
    cv::test::TempRoot root;
    cv::test::PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.start());
    cv::test::FakePrinter printer;
    ASSERT_TRUE(printer.start());
    QDir().mkpath(cv::SystemPaths::instance().ppdFolder());

    UM::SetPrintSetDefaults();
    UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(printer.port()));
    UM::printerVars.setText("Name", "Dock Printer");
    UM::printerVars.setText("Location", "Dock");
    const QString text = cv::ppd::settingsFileText(UM::printerVars, {cv::LabelSize("4 x 6", 4, 6, false)}, "\r", "\"");
    ASSERT_FALSE(text.isEmpty());
    const QString settings = root.writeFile("dock.PPrf", text.toUtf8());

    cv::RunOptions options;
    options.extraEnvironment = cupsd.clientEnvironment();
    const auto run = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", {"install", "--settings", settings}, options);
    ASSERT_TRUE(run.ok()) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("queue DockPrinter created")) << run.output.toStdString();

    const auto listed = cupsd.client("/usr/bin/lpstat", {"-v", "DockPrinter"});
    EXPECT_TRUE(listed.output.contains(QString("socket://127.0.0.1:%1/").arg(printer.port()))) << listed.output.toStdString();
    EXPECT_TRUE(QFile::exists(cv::SystemPaths::instance().ppdFolder() + "DockPrinter.PPD"));
    EXPECT_EQ(printer.connectionCount(), 0) << "no test label";

    // cv-dev queues lists it as the Maintenance tab does.
    const auto queues = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", {"queues"}, options);
    ASSERT_TRUE(queues.ok()) << queues.output.toStdString();
    EXPECT_EQ(queues.output, "Dock Printer\tDockPrinter\n");

    const auto bad = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", {"install", "--settings", root("/missing.PPrf")}, options);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.output.contains("cannot read", Qt::CaseInsensitive)) << bad.output.toStdString();
}
