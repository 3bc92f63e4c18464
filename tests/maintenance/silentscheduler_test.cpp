// A scheduler that takes connections and answers none (stopped with SIGSTOP):
// every call to it, over IPP or through a CUPS tool run as the user or with
// administrator rights, ends within the print system's time bound; the user
// is told that the print system did not answer, and nothing is changed, also
// once the scheduler goes on. An action of several calls (an import, an
// install, a pause, a test label, a delete) has one bound for all of them,
// and a delete cut short says how it left the queue.
#include "AdjustFixture.h"
#include "FakeSudo.h"

#include "maintenance/PrinterCommands.h"
#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"
#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "maintenance/ui/returneddata.h"
#include "platform/Command.h"
#include "platform/PrintSystem.h"
#include "platform/PrivilegedShell.h"
#include "ppd/QuasiSet.h"
#include "queue/PendingCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace UM = cv::UtilityMod;
using cv::test::fileBytes;

namespace {

// The bound the tests set. Without it a call to a silent scheduler takes a
// minute or more (libcups' own waits); with it, a call ends well within
// kBoundedMs even on a loaded machine.
constexpr int kBoundMs = 1500;
constexpr qint64 kBoundedMs = 25'000;

// The bound of the tests of whole actions: an action of several calls ends
// within one bound and a margin that a loaded machine leaves, well below two
// bounds, where a bound for each call would take two to four.
constexpr int kActionBoundMs = 4000;
constexpr qint64 kOneBoundMs = 2 * kActionBoundMs;

bool saysSilent(const QString& text)
{
    return text.contains("The print system did not answer") || text.contains("The print system does not answer");
}

// How often the user was told that the print system did not answer.
qsizetype timesToldSilent(const QString& text)
{
    return text.count("The print system did not answer") + text.count("The print system does not answer");
}

// Runs administrator lines directly, as the test's user, except the line that
// deletes a queue (lpadmin -x): before it runs, the scheduler is stopped, or
// the line fails in its place. Holds credentials while it lives.
class DeletionShell final : public cv::PrivilegedShell {
public:
    enum class AtDeletion { StopScheduler, Fail };

    DeletionShell(cv::test::PrivateCupsd& cupsd, AtDeletion at)
        : m_cupsd(cupsd)
        , m_at(at)
    {
        install(this);
        cv::MainMod::credentials().userName = QStringLiteral("admin");
        cv::MainMod::credentials().userPass = QStringLiteral("pw");
    }
    ~DeletionShell() override
    {
        install(nullptr);
        cv::MainMod::credentials().forget();
    }
    cv::CommandResult check(const QString&, const QString&) override
    {
        return cv::CommandRunner::runShellLine(QStringLiteral("true"));
    }
    cv::CommandResult run(const QString& line, const QString&, const QString&) override
    {
        if (line.contains("lpadmin") && line.contains("-x")) {
            if (m_at == AtDeletion::Fail)
                return cv::CommandRunner::runShellLine(QStringLiteral("echo 'The printer is busy.'; exit 1"));
            EXPECT_TRUE(m_cupsd.setStopped(true));
        }
        return cv::CommandRunner::runShellLine(line);
    }

private:
    cv::test::PrivateCupsd& m_cupsd;
    AtDeletion m_at;
};

// Stops the scheduler while it lives; it goes on however the test ends.
class Stopped {
public:
    explicit Stopped(cv::test::PrivateCupsd& cupsd)
        : m_cupsd(cupsd)
    {
        EXPECT_TRUE(m_cupsd.setStopped(true));
    }
    ~Stopped() { m_cupsd.setStopped(false); }

private:
    cv::test::PrivateCupsd& m_cupsd;
};

// The processes that still run with this scheduler named in their
// environment: tools the bound should have ended.
QStringList toolsLeft(const QString& socket)
{
    const QByteArray mark = "CUPS_SERVER=" + QFile::encodeName(socket);
    QStringList left;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool number = false;
        if (pid.toLongLong(&number) == QCoreApplication::applicationPid() || !number)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark))
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        left << pid + QLatin1Char(' ') + (command.open(QIODevice::ReadOnly) ? command.readAll().replace('\0', ' ') : "");
    }
    return left;
}

class SilentScheduler : public cv::test::AdjustFixture {
protected:
    void SetUp() override
    {
        AdjustFixture::SetUp();
        UM::SetDriverTypeFor(UM::buildEdition()); // cv-dev takes only its own edition's files
        installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
        m_settings = m_root.path() + "/Shop.PPrf";
        ASSERT_TRUE(cv::maintenance::exportQueue("ShopPrinter", m_settings).isEmpty());
        m_bound = std::make_unique<cv::test::ScopedEnv>(
            "CORVANTIS_SCHEDULER_TIME_LIMIT_MS", QByteArray::number(kBoundMs));
    }

    // cv-dev against this scheduler with the short bound; an outer limit
    // ends a hang as a failure (status 124), not a stuck test.
    cv::CommandResult cvDev(const QStringList& args)
    {
        cv::RunOptions options;
        options.extraEnvironment = m_cupsd.clientEnvironment();
        options.extraEnvironment.insert(
            "CORVANTIS_SCHEDULER_TIME_LIMIT_MS", QString::number(cv::PrintSystem::timeLimitMs()));
        options.input = "pw\n";
        return cv::CommandRunner::run(QStringLiteral("timeout"),
            QStringList { QStringLiteral("400"), QStringLiteral(CV_BUNDLE_BIN "/cv-dev") } + args, options);
    }

    // Runs `call`, which must end within the bound's reach.
    void bounded(const char* what, const std::function<void()>& call)
    {
        SCOPED_TRACE(what);
        QElapsedTimer clock;
        clock.start();
        call();
        EXPECT_LT(clock.elapsed(), kBoundedMs) << what << " waited for the scheduler";
    }

    // What the scheduler and the PPD folder hold, read without the scheduler
    // where it may be stopped.
    QStringList folder() const
    {
        return QDir(cv::SystemPaths::instance().ppdFolder())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Sets the bound to `ms` for the rest of the test.
    void setBound(int ms)
    {
        m_bound.reset();
        m_bound = std::make_unique<cv::test::ScopedEnv>("CORVANTIS_SCHEDULER_TIME_LIMIT_MS", QByteArray::number(ms));
    }

    // A settings file of a new queue "Dock Printer", for cv-dev install.
    QString dockSettings()
    {
        UM::SetPrintSetDefaults();
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UM::printerVars.setText("Name", "Dock Printer");
        UM::printerVars.setText("Make", cv::App().driverType);
        return m_root.writeFile("dock.PPrf",
            cv::ppd::settingsFileText(UM::printerVars, { cv::LabelSize("4 x 6", 4, 6, false) }, "\r", "\"").toUtf8());
    }

    // Everything the user was told in messages since `from`.
    QString toldSince(qsizetype from) const
    {
        QStringList told;
        for (qsizetype i = from; i < m_dialogs.messages.size(); ++i)
            told << m_dialogs.messages.at(i) + QLatin1Char('\n') + m_dialogs.explanations.value(i);
        return told.join(QLatin1Char('\n'));
    }

    cv::test::FakeSudo m_sudo { "pw" };
    QString m_settings;
    std::unique_ptr<cv::test::ScopedEnv> m_bound;
};

} // namespace

// Reading: the export and the installed-queue list, in the program and in
// cv-dev, end within the bound and say that the print system did not answer.
TEST_F(SilentScheduler, ExportAndListEndWithinTheBoundAndSaySo)
{
    const QString out = m_root.path() + "/out.PPrf";
    Stopped stopped(m_cupsd);

    bounded("export", [&] { EXPECT_TRUE(saysSilent(cv::maintenance::exportQueue("ShopPrinter", out))); });
    bounded("cv-dev export", [&] {
        const cv::CommandResult r = cvDev({ "export", "ShopPrinter", "--out", out });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(saysSilent(r.output)) << r.output.toStdString();
    });
    EXPECT_FALSE(QFileInfo::exists(out));

    bounded("the Maintenance list", [&] {
        m_dialogs.messages.clear();
        m_controller->refrBtn_Action();
        EXPECT_TRUE(m_view.rows.isEmpty());
        EXPECT_TRUE(saysSilent(m_dialogs.messages.join('|'))) << m_dialogs.messages.join('|').toStdString();
    });
    bounded("cv-dev queues", [&] {
        const cv::CommandResult r = cvDev({ "queues" });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(saysSilent(r.output)) << r.output.toStdString();
    });
    bounded("the queue viewer", [&] {
        EXPECT_TRUE(saysSilent(cv::maintenance::readViewerState("ShopPrinter").statusText));
    });
}

// Changing: the import, the wizard's install, cv-dev install, pausing and
// deleting a queue and sending it a command end within the bound with a
// message that the print system did not answer. The tools are ended with
// their whole process group, and once the scheduler goes on, the queue, its
// PPD and its copy are as they were and no other queue was made.
TEST_F(SilentScheduler, ChangesEndWithinTheBoundAndChangeNothing)
{
    const QByteArray copy = fileBytes(m_copy);
    const QByteArray scheduled = schedulerPpd("ShopPrinter");
    ASSERT_FALSE(scheduled.isEmpty());
    const QString queues = lpstat({ "-v" });
    const QString location = locationOf("ShopPrinter");
    const QStringList entries = folder();

    // A settings file of a new queue, for cv-dev install.
    UM::SetPrintSetDefaults();
    UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    UM::printerVars.setText("Name", "Dock Printer");
    UM::printerVars.setText("Make", cv::App().driverType);
    const QString dockSettings = m_root.writeFile("dock.PPrf",
        cv::ppd::settingsFileText(UM::printerVars, { cv::LabelSize("4 x 6", 4, 6, false) }, "\r", "\"").toUtf8());

    {
        Stopped stopped(m_cupsd);
        bounded("cv-dev import", [&] {
            const cv::CommandResult r = cvDev({ "import", m_settings, "ShopPrinter" });
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(saysSilent(r.output)) << r.output.toStdString();
        });
        bounded("the wizard's install", [&] {
            UM::SetPrintSetDefaults();
            UM::printerVars.setFlag("isInstalling", true);
            UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
            UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
            UM::printerVars.setText("Name", "Desk Printer");
            UM::printerVars.setText("Make", cv::App().driverType);
            UM::clearSizes();
            UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
            m_dialogs.messages.clear();
            QString why;
            EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why));
            EXPECT_TRUE(saysSilent(m_dialogs.messages.join('|'))) << m_dialogs.messages.join('|').toStdString();
        });
        bounded("pausing", [&] { EXPECT_TRUE(saysSilent(cv::maintenance::setQueuePaused("ShopPrinter", true).error)); });
        bounded("deleting", [&] { EXPECT_TRUE(saysSilent(cv::maintenance::deleteQueue("ShopPrinter").error)); });
        bounded("a command", [&] { EXPECT_TRUE(saysSilent(cv::maintenance::sendRaw("ShopPrinter", "~JC\r\n"))); });
        // The folder holds what it held: no pending file, no copy of a queue
        // that was not made.
        EXPECT_EQ(folder(), entries);
        bounded("cv-dev install", [&] {
            const cv::CommandResult r = cvDev({ "install", "--settings", dockSettings });
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(saysSilent(r.output)) << r.output.toStdString();
            EXPECT_FALSE(r.output.contains("Success")) << r.output.toStdString();
        });
        QStringList left;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (left = toolsLeft(m_cupsd.socketPath())).isEmpty(); }, 5000))
            << left.join('\n').toStdString();
    }

    // The scheduler goes on: what the ended tools had sent is not taken.
    ASSERT_TRUE(m_cupsd.isRunning());
    EXPECT_EQ(lpstat({ "-v" }), queues);
    EXPECT_EQ(locationOf("ShopPrinter"), location);
    EXPECT_EQ(schedulerPpd("ShopPrinter"), scheduled);
    EXPECT_EQ(fileBytes(m_copy), copy);
    EXPECT_TRUE(lpstat({ "-p", "ShopPrinter" }).contains("enabled")) << lpstat({ "-p", "ShopPrinter" }).toStdString();
    EXPECT_TRUE(lpstat({ "-a", "ShopPrinter" }).contains("accepting"));
    EXPECT_EQ(lpstat({ "-o" }).trimmed(), QString());
    EXPECT_TRUE(m_printer.received().isEmpty());
}

// One bound for one action: an import, an install, a pause (the queue
// viewer's, and the pause save that rebuilds the queue), a test label and a
// delete make several calls, and against a silent scheduler each ends within
// one bound, not one bound for each of its calls, and tells the user once that
// the print system did not answer.
TEST_F(SilentScheduler, EachActionEndsWithinOneBoundAndSaysSoOnce)
{
    setBound(kActionBoundMs);
    const QString dock = dockSettings();
    const QByteArray copy = fileBytes(m_copy);
    // A rebuild cut short left a new PPD waiting: a test label settles it
    // with the scheduler first.
    const QString pending = UM::pendingCopyOf("ShopPrinter");
    // The queue viewer, open before the scheduler stops.
    QPointer<cv::returneddata> viewer = cv::returneddata::instance();
    viewer->fill("ShopPrinter", "Shop Printer", cv::maintenance::readViewerState("ShopPrinter"));
    ASSERT_EQ(viewer->gpaused, 0);

    struct Case {
        const char* what;
        // Runs the action; gives what the user was told.
        std::function<QString()> run;
    };
    const Case cases[] = {
        { "cv-dev import",
            [&] {
                const cv::CommandResult r = cvDev({ "import", m_settings, "ShopPrinter" });
                EXPECT_EQ(r.exitCode, 1);
                return r.output;
            } },
        { "cv-dev install",
            [&] {
                const cv::CommandResult r = cvDev({ "install", "--settings", dock });
                EXPECT_EQ(r.exitCode, 1);
                return r.output;
            } },
        { "the wizard's install",
            [&] {
                UM::SetPrintSetDefaults();
                UM::printerVars.setFlag("isInstalling", true);
                UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
                UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
                UM::printerVars.setText("Name", "Desk Printer");
                UM::printerVars.setText("Make", cv::App().driverType);
                UM::clearSizes();
                UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
                QString why;
                EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), true, &why));
                return why;
            } },
        { "the pause save",
            [&] {
                m_view.pause = "5";
                m_controller->pauseSaveBtn_Action();
                return QString();
            } },
        { "pausing in the queue viewer",
            [&] {
                viewer->pauseCanv_MouseUp();
                EXPECT_TRUE(saysSilent(viewer->queuestatus->text()));
                return QString();
            } },
        { "a test label",
            [&] {
                EXPECT_TRUE(cv::ppd::writeFileAtomically(pending, copy + "*% waiting\n"));
                m_controller->maintTestBtn_Action();
                return QString();
            } },
        { "deleting",
            [&] {
                m_dialogs.answer("Yes");
                m_controller->maintDelBtn_Action();
                return QString();
            } },
    };

    {
        Stopped stopped(m_cupsd);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const qsizetype before = m_dialogs.messages.size();
            QElapsedTimer clock;
            clock.start();
            const QString output = c.run();
            const qint64 took = clock.elapsed();
            const QString told = toldSince(before) + QLatin1Char('\n') + output;
            EXPECT_LT(took, kOneBoundMs) << c.what << " waited " << took << " ms for a bound of " << kActionBoundMs;
            EXPECT_EQ(timesToldSilent(told), 1) << told.toStdString();
        }
    }

    // The scheduler goes on: the queue, its copy and the printer are as they were.
    ASSERT_TRUE(m_cupsd.isRunning());
    EXPECT_EQ(fileBytes(m_copy), copy);
    EXPECT_TRUE(lpstat({ "-p", "ShopPrinter" }).contains("enabled")) << lpstat({ "-p", "ShopPrinter" }).toStdString();
    EXPECT_TRUE(lpstat({ "-a", "ShopPrinter" }).contains("accepting"));
    EXPECT_FALSE(lpstat({ "-v" }).contains("Desk")) << lpstat({ "-v" }).toStdString();
    EXPECT_FALSE(lpstat({ "-v" }).contains("Dock")) << lpstat({ "-v" }).toStdString();
    EXPECT_TRUE(m_printer.received().isEmpty());
    delete viewer.data();

    // The silence ended with each action: the next one, with the scheduler
    // answering, settles the rebuild cut short and prints its label.
    const qsizetype before = m_dialogs.messages.size();
    m_controller->maintTestBtn_Action();
    EXPECT_TRUE(m_printer.waitForJobs(1, 60000)) << toldSince(before).toStdString();
    EXPECT_FALSE(QFileInfo::exists(pending));
    EXPECT_EQ(fileBytes(m_copy), copy);
}

// A delete whose lpadmin -x fails, or meets a scheduler that stops answering
// just then, after the queue was made to refuse jobs and paused: the user is
// told how the queue is left, and the queue's PPD copy stays. When the print
// system answers, the queue takes and prints jobs again; when it does not, the
// delete ends within one bound and the message says that the queue may be
// paused and not accepting jobs, and how to let it print again.
TEST_F(SilentScheduler, DeleteCutShortSaysHowTheQueueIsLeftAndKeepsTheCopy)
{
    setBound(kActionBoundMs);
    const QByteArray copy = fileBytes(m_copy);
    struct Case {
        const char* what;
        DeletionShell::AtDeletion at;
        QStringList told; // what the explanation says
        QStringList notTold;
        bool stopped; // the queue is left paused and refusing jobs
    };
    const Case cases[] = {
        { "lpadmin -x fails", DeletionShell::AtDeletion::Fail, { "lpadmin: The printer is busy.", "still installed" },
            { "paused", "not accepting", "did not answer" }, false },
        { "the scheduler stops at lpadmin -x", DeletionShell::AtDeletion::StopScheduler,
            { "The print system did not answer.", "may still be installed, paused and not accepting jobs",
                "cupsenable ShopPrinter", "cupsaccept ShopPrinter" },
            {}, true },
    };
    m_shell.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeletionShell shell(m_cupsd, c.at);
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_dialogs.answer("Yes");
        QElapsedTimer clock;
        clock.start();
        m_controller->maintDelBtn_Action();
        const qint64 took = clock.elapsed();
        // The copy stays while the scheduler is stopped, whatever it does then.
        EXPECT_EQ(fileBytes(m_copy), copy);
        m_cupsd.setStopped(false);

        EXPECT_LT(took, kOneBoundMs) << took << " ms for a bound of " << kActionBoundMs;
        ASSERT_EQ(m_dialogs.messages.size(), 1) << m_dialogs.messages.join('|').toStdString();
        EXPECT_EQ(m_dialogs.messages.first(), "Unable to delete printer");
        const QString explanation = m_dialogs.explanations.value(0);
        for (const QString& text : c.told)
            EXPECT_TRUE(explanation.contains(text)) << text.toStdString() << " in " << explanation.toStdString();
        for (const QString& text : c.notTold)
            EXPECT_FALSE(explanation.contains(text)) << text.toStdString() << " in " << explanation.toStdString();
        EXPECT_LE(timesToldSilent(explanation), 1) << explanation.toStdString();

        // What the message said is how the queue is, once the scheduler
        // answers; and while the queue exists, its copy is kept.
        if (lpstat({ "-e" }).split('\n', Qt::SkipEmptyParts).contains("ShopPrinter")) {
            EXPECT_EQ(fileBytes(m_copy), copy);
            const QString printing = lpstat({ "-p", "ShopPrinter" });
            const QString accepting = lpstat({ "-a", "ShopPrinter" });
            EXPECT_EQ(printing.contains("disabled"), c.stopped) << printing.toStdString();
            EXPECT_EQ(accepting.contains("not accepting"), c.stopped) << accepting.toStdString();
        } else {
            EXPECT_TRUE(c.stopped) << "the queue went although lpadmin -x failed";
        }
    }
}
