#pragma once

#include "DirectShell.h"
#include "FakePrinter.h"
#include "PrivateCupsd.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "TestPpd.h"

#include "platform/SystemPaths.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace cv::test {

// A private scheduler with queues that print to a fake printer, a private
// root with the driver's PPD folder, administrator commands run directly and
// scripted dialogs.
class MaintenanceFixture : public ::testing::Test {
protected:
    explicit MaintenanceFixture(PrivateCupsd::Options options = {})
        : m_cupsd(std::move(options))
    {
    }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_cupsd.start(&error)) << error.toStdString();
        m_cupsd.exportToEnvironment();
        ASSERT_TRUE(m_printer.start());
        m_shell = std::make_unique<DirectShell>();
        m_tmp = std::make_unique<ScopedEnv>("TMPDIR", QFile::encodeName(m_scratch.path()));
        QDir().mkpath(SystemPaths::instance().ppdFolder());
        UtilityMod::SetPrintSetDefaults();
    }
    void TearDown() override { m_shell.reset(); }

    // A queue on the scheduler, printing to the fake printer.
    void addQueue(const QString& queue, const QString& description)
    {
        const QString ppd = m_root.writeFile(QStringLiteral("ppd-source.ppd"), kTestPpd);
        const CommandResult r = m_cupsd.client(SystemPaths::instance().tool(Tool::Lpadmin),
            { "-p", queue, "-E", "-v", m_printer.uri(), "-D", description, "-P", ppd });
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
    }
    // A PPD copy in the driver's PPD folder whose settings name `language`,
    // ending as every copy the writer makes does.
    void addCopy(const QString& fileName, const QString& language = QStringLiteral("Z"))
    {
        m_root.writeFile(QStringLiteral("/Library/Printers/Corvantis/PPDS/") + fileName,
            kTestPpd + "*QuasiSet0: \"Language=" + language.toUtf8() + ";\"\n*% End of TEST.PPD\n");
    }
    // A queue and its copy <queue>.PPD.
    void install(const QString& queue, const QString& description, const QString& language = QStringLiteral("Z"))
    {
        addQueue(queue, description);
        addCopy(queue + QStringLiteral(".PPD"), language);
    }
    CommandResult client(Tool tool, const QStringList& arguments) const
    {
        return m_cupsd.client(SystemPaths::instance().tool(tool), arguments);
    }
    QString lpstat(const QStringList& arguments) const { return client(Tool::Lpstat, arguments).output; }

    TempRoot m_root;
    PrivateCupsd m_cupsd;
    FakePrinter m_printer;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<DirectShell> m_shell;
    QTemporaryDir m_scratch;
    std::unique_ptr<ScopedEnv> m_tmp;
};

} // namespace cv::test
