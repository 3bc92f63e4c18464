// cv-dev install: a settings file becomes a queue on the scheduler, as the
// wizard's Install makes it, without a test label.
#include "FakePrinter.h"
#include "FakeSudo.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include "platform/Command.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace UM = cv::UtilityMod;

namespace {

const QString kPassword = QStringLiteral("dock pw 7");

// A scheduler, a fake printer and the settings file of a raw network queue
// aimed at it, under a private root; administrator commands go through the
// fake sudo.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DevInstallTest : ::testing::Test {
    cv::test::TempRoot root;
    cv::test::FakeSudo sudo { kPassword };
    cv::test::PrivateCupsd cupsd;
    cv::test::FakePrinter printer;
    QString settings;
    cv::RunOptions options;

    void SetUp() override
    {
        ASSERT_TRUE(cupsd.start());
        ASSERT_TRUE(printer.start());
        QDir().mkpath(cv::SystemPaths::instance().ppdFolder());
        UM::SetPrintSetDefaults();
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(printer.port()));
        UM::printerVars.setText("Name", "Dock Printer");
        UM::printerVars.setText("Location", "Dock");
        const QString text
            = cv::ppd::settingsFileText(UM::printerVars, { cv::LabelSize("4 x 6", 4, 6, false) }, "\r", "\"");
        ASSERT_FALSE(text.isEmpty());
        settings = root.writeFile("dock.PPrf", text.toUtf8());
        options.extraEnvironment = cupsd.clientEnvironment();
    }

    bool queueExists() const { return cupsd.client("/usr/bin/lpstat", { "-v", "DockPrinter" }).ok(); }
};

// Runs cv-dev on a terminal of its own: what the terminal shows after the
// input was typed on it.
QByteArray onTerminal(const QStringList& args, const QByteArray& typed)
{
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        QList<QByteArray> argv { QByteArray(CV_BUNDLE_BIN "/cv-dev") };
        for (const QString& a : args)
            argv << QFile::encodeName(a);
        std::vector<char*> raw;
        for (QByteArray& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    if (child < 0)
        return "forkpty failed";
    QByteArray shown;
    char buffer[4096];
    bool sent = false;
    for (;;) {
        pollfd fd { master, POLLIN, 0 };
        if (::poll(&fd, 1, 30000) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // the program ended and the terminal closed
        shown.append(buffer, n);
        if (!sent && shown.contains("password")) {
            sent = ::write(master, typed.constData(), size_t(typed.size())) == typed.size();
        }
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return shown;
}

} // namespace

TEST_F(DevInstallTest, SettingsFileBecomesAQueue)
{
    options.input = kPassword.toUtf8() + '\n';
    const auto run = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", {"install", "--settings", settings}, options);
    ASSERT_TRUE(run.ok()) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("queue DockPrinter created")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(kPassword));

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

// Over an existing queue cv-dev install takes the wizard's road: when lpadmin
// fails (the scheduler cannot be reached, or it refuses the device), the
// queue's copy and the scheduler's PPD stay as they were, and nothing is
// left beside the copy.
TEST_F(DevInstallTest, FailingLpadminLeavesCopyAndSchedulerAsTheyWere)
{
    options.input = kPassword.toUtf8() + '\n';
    const auto first = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "install", "--settings", settings }, options);
    ASSERT_TRUE(first.ok()) << first.output.toStdString();
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    const QByteArray copy = readAll(folder + "DockPrinter.PPD");
    const QByteArray printing = readAll(cupsd.folder() + "/etc/ppd/DockPrinter.ppd");
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_FALSE(printing.isEmpty());

    struct Case {
        const char* what;
        QString settingsText;
        QString server; // empty: the private scheduler
        const char* said;
    };
    const QString text = QString::fromUtf8(readAll(settings)).replace("Location=Dock;", "Location=Quay;");
    QString refusedDevice = text;
    refusedDevice.replace("Connection=TCP-IP RAW (Jet Direct);", "Connection=USB;")
        .replace("Backend=cusb;", "Backend=nosuchscheme://dock;")
        .replace(QRegularExpression("Address=[^;]*;"), "Address=Dock;");
    const QList<Case> cases {
        { "scheduler not reachable", text, root("/no-such-socket"), "The print system did not answer. Nothing was changed." },
        { "device refused", refusedDevice, QString(), "Code: 99" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.settingsText != QString::fromUtf8(readAll(settings)));
        const QString changed = root.writeFile("changed.PPrf", c.settingsText.toUtf8());
        cv::RunOptions o = options;
        if (!c.server.isEmpty())
            o.extraEnvironment.insert("CUPS_SERVER", c.server);
        const auto run = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "install", "--settings", changed }, o);
        EXPECT_FALSE(run.ok());
        EXPECT_TRUE(run.output.contains(c.said)) << run.output.toStdString();
        EXPECT_EQ(readAll(folder + "DockPrinter.PPD"), copy);
        EXPECT_EQ(readAll(cupsd.folder() + "/etc/ppd/DockPrinter.ppd"), printing);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList({ "DockPrinter.PPD" }));
    }
}

// No password, no try: sudo never sees a password nobody typed.
TEST_F(DevInstallTest, WithoutAPasswordNothingIsTried)
{
    for (const QByteArray& input : { QByteArray(), QByteArray("\n") }) {
        options.input = input;
        const auto run
            = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "install", "--settings", settings }, options);
        EXPECT_FALSE(run.ok());
        EXPECT_TRUE(run.output.contains("no administrator password was given; nothing was run")) << run.output.toStdString();
        EXPECT_EQ(sudo.calls(), QStringList());
        EXPECT_FALSE(queueExists());
    }
}

// The right password of an account that may not use sudo: it is told so.
TEST_F(DevInstallTest, AnAccountWithoutSudoIsToldSo)
{
    sudo.denyAccount();
    options.input = kPassword.toUtf8() + '\n';
    const auto run = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "install", "--settings", settings }, options);
    EXPECT_FALSE(run.ok());
    EXPECT_TRUE(run.output.contains(cv::PrivilegedShell::notAllowedText())) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(cv::PrivilegedShell::refusalText())) << run.output.toStdString();
    EXPECT_FALSE(queueExists());
}

// Typed on a terminal, the password is asked for and not shown.
TEST_F(DevInstallTest, ThePasswordIsAskedForAndNotShown)
{
    qputenv("CUPS_SERVER", QFile::encodeName(cupsd.socketPath()));
    const QByteArray shown = onTerminal({ "install", "--settings", settings }, kPassword.toUtf8() + '\n');
    qunsetenv("CUPS_SERVER");
    EXPECT_TRUE(shown.contains("Administrator password for ")) << shown.constData();
    EXPECT_FALSE(shown.contains(kPassword.toUtf8())) << shown.constData();
    EXPECT_TRUE(shown.contains("queue DockPrinter created")) << shown.constData();
}
