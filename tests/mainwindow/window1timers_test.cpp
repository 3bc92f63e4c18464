/*
 * Drives two jobs of Window1 through real child processes: commands started with Authorise, whose
 * output tmPoller collects, and the address check done by IPCheckTimer_Action. The Authorise tests
 * pair a FakeSudo with HeldCredentials, start a command, then let waitFor run the event loop until
 * the poller stops, and read ShellReturned. The address tests put scripts first on PATH, fill
 * EditField5, call the timer's action directly and look at the picture, tool tip and model name it
 * leaves. Credentials and PATH are shared by the whole process, so they are changed through
 * objects whose destructors clear or restore them.
 */
#include "app/AppState.h"
#include "app/Pictures.h"
#include "mainwindow/ui/Window1.h"
#include "platform/UserAccounts.h"
#include "privileged/AuthorizationShell.h"
#include "privileged/MainMod.h"

#include "Editions.h"
#include "FakePrinter.h"
#include "FakeSudo.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;

namespace {

// Waits by running the event loop in 5 ms steps, because the window's timers fire only while
// events are processed; a plain sleep would hold up the very poller being waited for.
template <typename F>
bool waitFor(F done, int ms = 20'000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    // Asked once more, so a condition met during the last step counts even if the deadline has
    // passed by then.
    return done();
}

// Holds the administrator credentials the prompt would have stored.
struct HeldCredentials {
    // Must be declared before the window that uses it: locals are destroyed in reverse order, so
    // the credentials then outlast the window.
    explicit HeldCredentials(const QString& password)
    {
        MainMod::credentials().userName = UserAccounts::loginName();
        MainMod::credentials().userPass = password;
    }
    ~HeldCredentials() { MainMod::credentials().forget(); }
};

// A missing file and an empty one both give an empty string, so a tool that never ran simply reads
// as having logged nothing.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Window1Authorise, ToolOutputArrivesAndCompletionStopsThePoller)
{
    test::FakeSudo sudo(QStringLiteral("pw"));
    HeldCredentials held(QStringLiteral("pw"));
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    Window1 window;
    ASSERT_NE(window.authSh, nullptr);
    EXPECT_FALSE(window.tmPoller->isActive());
    EXPECT_EQ(window.tmPoller->interval(), 10);

    // Nothing to run: nothing starts.
    EXPECT_EQ(window.Authorise(QString()), QStringLiteral("OK"));
    EXPECT_FALSE(window.tmPoller->isActive());

    // The tool gets its arguments as they were cut; no shell reads them.
    const QString line = QStringLiteral("/bin/echo my\\ file \"two words\" $(touch ") + marker + QStringLiteral(")");
    EXPECT_EQ(window.Authorise(line), QStringLiteral("OK"));
    // The poller is already running when Authorise returns, but output can reach ShellReturned
    // only once the wait below processes events.
    EXPECT_TRUE(window.tmPoller->isActive());
    ASSERT_TRUE(waitFor([&] { return !window.tmPoller->isActive(); }));
    EXPECT_EQ(window.ShellReturned, QStringLiteral("my file two words $(touch ") + marker + QStringLiteral(")\n"));
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(window.authSh->IsLive());

    // Output that comes in pieces: ShellReturned keeps the latest piece. The
    // pause between them is long enough for a loaded machine's poller to see
    // the first piece alone.
    EXPECT_EQ(window.Authorise(QStringLiteral("/bin/sh -c \"echo one; sleep 3; echo two\"")), QStringLiteral("OK"));
    ASSERT_TRUE(waitFor([&] { return window.ShellReturned == QStringLiteral("one\n"); }));
    EXPECT_TRUE(window.tmPoller->isActive());
    ASSERT_TRUE(waitFor([&] { return !window.tmPoller->isActive(); }));
    EXPECT_EQ(window.ShellReturned, QStringLiteral("two\n"));
}

// The tool reads what the window writes to the shell, never the password,
// whether the account's rule asks for the password or needs none.
TEST(Window1Authorise, TheToolsInputIsWhatTheShellWrites)
{
    const QString password = QStringLiteral("pw-S3cret");
    for (const auto rule : test::FakeSudo::kRules) {
        SCOPED_TRACE(test::FakeSudo::describe(rule));
        test::FakeSudo sudo(password, rule);
        HeldCredentials held(password);
        Window1 window;
        EXPECT_EQ(window.Authorise(QStringLiteral("/bin/sh -c \"read x; echo got $x\"")), QStringLiteral("OK"));
        // The tool's read blocks until this line comes. Had the password been left on its input, x
        // would take that first and the output would be "got pw-S3cret".
        window.authSh->WriteLine(QStringLiteral("data"));
        ASSERT_TRUE(waitFor([&] { return !window.tmPoller->isActive(); }));
        EXPECT_EQ(window.ShellReturned, QStringLiteral("got data\n"));
    }
}

TEST(Window1Authorise, AFailedStartStopsThePollerOnItsNextTick)
{
    test::FakeSudo sudo(QStringLiteral("pw"));
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "wrong password" : "no credentials");
        // Left empty on the first pass, so no credentials are set at all. On the second it is
        // built in place: a temporary's destructor would forget the credentials just stored.
        std::optional<HeldCredentials> credentials;
        if (held)
            credentials.emplace(QStringLiteral("wrong"));
        Window1 window;
        // The refusal is reported at once in the return value, as the error number after "Error:
        // ", not through the poller.
        EXPECT_EQ(window.Authorise(QStringLiteral("/bin/echo hi")),
            QStringLiteral("Error: ") + QString::number(AuthorizationServices::kDenied));
        // Even a refused start leaves the poller active; it stops once the wait below lets it
        // tick.
        EXPECT_TRUE(window.tmPoller->isActive());
        ASSERT_TRUE(waitFor([&] { return !window.tmPoller->isActive(); }));
        EXPECT_EQ(window.ShellReturned, QString());
    }
    // The tool itself never ran.
    for (const QString& call : sudo.calls())
        EXPECT_FALSE(call.contains(QStringLiteral("/bin/echo"))) << call.toStdString();
}

namespace {

// Stand-in ping and snmpwalk first on PATH: each logs its arguments, one a
// line, and answers with the text of its reply file.
class StandInTools {
public:
    // Each script appends to its log, so calls add up until clearLogs. Its last command is cat, so
    // it exits with 0 whenever a reply file exists, whatever the text says; without one it prints
    // nothing and fails.
    StandInTools()
        : m_oldPath(qgetenv("PATH"))
    {
        for (const char* name : { "ping", "snmpwalk" }) {
            const QString tool = QString::fromLatin1(name);
            QFile f(m_dir.filePath(tool));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log(tool).toUtf8() + "'\ncat '"
                + reply(tool).toUtf8() + "' 2>/dev/null\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The folder goes in front of the old PATH rather than replacing it, so the scripts can
        // still find cat.
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    // Runs before the members are destroyed, so PATH stops naming the folder before m_dir deletes
    // it.
    ~StandInTools() { qputenv("PATH", m_oldPath); }

    // Opening for writing truncates, so each call replaces the earlier reply. The file is closed
    // on return, before a tool can read it.
    void setReply(const QString& tool, const QByteArray& text)
    {
        QFile f(reply(tool));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    // Splitting on newlines means an argument must hold no newline to count as one entry; skipping
    // empty parts drops the piece after the last newline, and would drop an empty argument too.
    QStringList arguments(const QString& tool) const
    {
        return readFile(log(tool)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearLogs()
    {
        QFile::remove(log(QStringLiteral("ping")));
        QFile::remove(log(QStringLiteral("snmpwalk")));
    }
    QString folder() const { return m_dir.path(); }

private:
    QString log(const QString& tool) const { return m_dir.filePath(tool + QStringLiteral(".log")); }
    QString reply(const QString& tool) const { return m_dir.filePath(tool + QStringLiteral(".reply")); }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// The scripts exit with 0 for both texts, so only the wording tells an answer from silence.
constexpr const char* kAnswered = "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n";
constexpr const char* kUnanswered = "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n";

} // namespace

TEST(Window1IPCheckTimer, TickTipAndModelName)
{
    test::FakePrinter printer;
    ASSERT_TRUE(printer.start());
    test::FakePrinter closed;
    ASSERT_TRUE(closed.start());
    // Read while the printer still runs; after stop() it is a port number with no listener behind
    // it.
    const quint16 closedPort = closed.port();
    closed.stop();

    StandInTools tools;
    tools.setReply(QStringLiteral("snmpwalk"),
        "hp.2.3.9.1.1.7.0 = STRING: \"MFG:Corvantis;CMD:ZPL;MODEL:Kestrove 4;CLS:PRINTER;\"\n");
    Window1 window;
    EXPECT_FALSE(window.IPCheckTimer->isActive());
    window.EditField3->setText(QStringLiteral("typed name"));

    struct Case {
        QString address;
        const char* ping;
        bool tick;
    };
    const QString open = QStringLiteral("127.0.0.1:%1").arg(printer.port());
    // A tick needs both an answered ping and an open port: the second row fails on the port alone,
    // the third on the ping alone.
    const QList<Case> cases {
        { open, kAnswered, true },
        { QStringLiteral("127.0.0.1:%1").arg(closedPort), kAnswered, false },
        { open, kUnanswered, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + c.ping);
        tools.clearLogs();
        tools.setReply(QStringLiteral("ping"), c.ping);
        window.EditField5->setText(c.address);
        window.IPCheckTimer_Action();
        EXPECT_TRUE(window.nextBtn4->isEnabled());
        EXPECT_TRUE(Pictures::same(window.valIPCanv->backdrop(), c.tick ? Pictures::tick() : Pictures::exclaim()));
        EXPECT_EQ(window.valIPCanv->toolTip(),
            QString::fromUtf8(c.tick ? " \u2714 Response Received" : "\u2717 No Response Received"));
        EXPECT_EQ(tools.arguments(QStringLiteral("ping")), (QStringList { "-c", "1", "-w", "5", "127.0.0.1" }));
        EXPECT_EQ(tools.arguments(QStringLiteral("snmpwalk")),
            (QStringList { "-Os", "-c", "public", "-v", "1", "127.0.0.1", "1.3.6.1.4.1.11.2.3.9.1.1.7.0" }));
        EXPECT_EQ(window.EditField3->text(), QStringLiteral("Kestrove 4"));
    }
    // Only a lower bound, so it stays open whether the port is tried after an unanswered ping.
    EXPECT_GE(printer.connectionCount(), 1);

    // A reply without a model field leaves the name as it is.
    window.EditField3->setText(QStringLiteral("typed name"));
    tools.setReply(QStringLiteral("snmpwalk"), "hp.2.3.9.1.1.7.0 = STRING: \"MFG:Corvantis\"\n");
    window.IPCheckTimer_Action();
    EXPECT_EQ(window.EditField3->text(), QStringLiteral("typed name"));
}

TEST(Window1IPCheckTimer, AHostileAddressRunsNothing)
{
    StandInTools tools;
    tools.setReply(QStringLiteral("ping"), kUnanswered);
    const QString marker = tools.folder() + QStringLiteral("/ran");
    Window1 window;
    // Covers a command separator, both forms of command substitution and a quote that closes early
    // followed by a pipe. None holds a newline, which would split its log entry.
    const QStringList hostile {
        QStringLiteral("127.0.0.1;touch ") + marker,
        QStringLiteral("$(touch ") + marker + QStringLiteral(")"),
        QStringLiteral("`touch ") + marker + QStringLiteral("`"),
        QStringLiteral("127.0.0.1' 'x|touch ") + marker,
    };
    for (const QString& address : hostile) {
        SCOPED_TRACE(address.toStdString());
        tools.clearLogs();
        window.EditField5->setText(address);
        window.IPCheckTimer_Action();
        EXPECT_FALSE(QFile::exists(marker));
        // The address reached each tool whole, as one argument.
        EXPECT_EQ(tools.arguments(QStringLiteral("ping")).value(4), address);
        // Index 5 follows -Os -c public -v 1, as index 4 for ping follows -c 1 -w 5. value() gives
        // an empty string past the end, so a tool that never ran fails the comparison instead of
        // crashing.
        EXPECT_EQ(tools.arguments(QStringLiteral("snmpwalk")).value(5), address);
        EXPECT_EQ(window.valIPCanv->toolTip(), QString::fromUtf8("\u2717 No Response Received"));
    }

    // An address that would read as an option is not given to any tool.
    tools.clearLogs();
    // With its leading dash, ping would take this for its own flags.
    window.EditField5->setText(QStringLiteral("-fc1000"));
    window.IPCheckTimer_Action();
    EXPECT_TRUE(tools.arguments(QStringLiteral("ping")).isEmpty());
    EXPECT_TRUE(tools.arguments(QStringLiteral("snmpwalk")).isEmpty());
    EXPECT_EQ(window.valIPCanv->toolTip(), QString::fromUtf8("\u2717 No Response Received"));
}

// The timer's check writes the name the running edition gives: the maker's
// own editions their own model names, and nothing for another printer.
TEST(Window1IPCheckTimer, ModelNameOfTheRunningEdition)
{
    StandInTools tools;
    // The ping goes unanswered throughout, so the names below are written even though the address
    // earns no tick.
    tools.setReply(QStringLiteral("ping"), kUnanswered);
    Window1 window;
    window.EditField5->setText(QStringLiteral("127.0.0.1"));
    const QByteArray tsc = "hp.2.3.9.1.1.7.0 = STRING: \"MFG:TSC;CMD:TSPL;MODEL:TTP245C;CLS:PRINTER;\"\n";
    const QByteArray metapace = "hp.2.3.9.1.1.7.0 = STRING: \"MFG:Metapace;MODEL:METAPACE L-43D;\"\n";
    // The window was built before any of these editions was set, so the name has to be chosen when
    // the check runs, not at construction.
    for (const QString& edition : test::buildEditions()) {
        test::ScopedEdition running(edition);
        const QString make = App().driverType;
        SCOPED_TRACE(make.toStdString());
        const bool corvantis = make == QLatin1String("Corvantis");
        const bool kestrove5 = make == QLatin1String("Kestrove 5");
        window.EditField3->setText(QStringLiteral("typed name"));
        tools.setReply(QStringLiteral("snmpwalk"), tsc);
        window.IPCheckTimer_Action();
        // For the TSC reply, Corvantis writes Kestrove 4, Kestrove 5 leaves the typed name, and
        // other editions take TTP245C straight from the MODEL field.
        QString expected = kestrove5 ? QStringLiteral("typed name") : QStringLiteral("TTP245C");
        if (corvantis)
            expected = QStringLiteral("Kestrove 4");
        EXPECT_EQ(window.EditField3->text(), expected);
        // Reset, so a name left by the first reply cannot pass for the result of the second.
        window.EditField3->setText(QStringLiteral("typed name"));
        tools.setReply(QStringLiteral("snmpwalk"), metapace);
        window.IPCheckTimer_Action();
        // The Metapace reply turns the two around: Corvantis leaves the typed name and Kestrove 5
        // writes its own, while other editions take the MODEL text as it stands.
        expected = corvantis ? QStringLiteral("typed name") : QStringLiteral("METAPACE L-43D");
        if (kestrove5)
            expected = QStringLiteral("Kestrove 5");
        EXPECT_EQ(window.EditField3->text(), expected);
        EXPECT_TRUE(window.nextBtn4->isEnabled());
    }
}
