#include "platform/DialogService.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"
#include "privileged/MainMod.h"

#include "FakeSudo.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <QDateTime>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace cv;

namespace {

const QString kPassword = QStringLiteral("s3cret-Pa55 word");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Holds credentials for one test and forgets them afterwards.
struct HeldCredentials {
    HeldCredentials(const QString& user, const QString& pass)
    {
        MainMod::credentials().userName = user;
        MainMod::credentials().userPass = pass;
    }
    ~HeldCredentials()
    {
        MainMod::credentials().forget();
        MainMod::setPrompt({});
    }
};

} // namespace

TEST(SudoShell, RightPasswordRunsAndReturnsOutputAndStatus)
{
    test::FakeSudo sudo(kPassword);
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    EXPECT_TRUE(shell.check(me, kPassword).ok());
    const CommandResult r = shell.run(QStringLiteral("echo hello; exit 3"), me, kPassword);
    EXPECT_EQ(r.output, QStringLiteral("hello\n"));
    EXPECT_EQ(r.exitCode, 3);
    // Every call authenticates anew, never keeps a timestamp, and gets the
    // password from the askpass program.
    for (const QString& call : sudo.calls())
        EXPECT_TRUE(call.startsWith(QStringLiteral("-A -k "))) << call.toStdString();
}

// The password goes to sudo alone and only when sudo asks: the command's
// standard input is empty, whether the account's rule asks for the password
// or needs none (where sudo reads nothing at all).
TEST(SudoShell, TheCommandNeverReadsThePasswordWhateverTheRule)
{
    const QString me = UserAccounts::loginName();
    for (const auto rule : test::FakeSudo::kRules) {
        SCOPED_TRACE(test::FakeSudo::describe(rule));
        test::FakeSudo sudo(kPassword, rule);
        SudoShell shell;
        const CommandResult r
            = shell.run(QStringLiteral("IFS= read -r x; echo \"line[$x]\"; echo \"rest[$(cat)]\""), me, kPassword);
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
        EXPECT_EQ(r.output, QStringLiteral("line[]\nrest[]\n"));
    }
}

// Under a rule that needs no password sudo asks for none, so whatever was
// typed is taken, as sudo takes it; what the shell itself refuses stays
// refused.
TEST(SudoShell, UnderARuleWithoutPasswordAnyTypedPasswordIsTaken)
{
    test::FakeSudo sudo(kPassword, test::FakeSudo::Rule::NeedsNoPassword);
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    for (const QString& typed : { kPassword, QStringLiteral("wrong"), QString() }) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_TRUE(shell.check(me, typed).ok());
        const CommandResult r = shell.run(QStringLiteral("echo ran"), me, typed);
        EXPECT_TRUE(r.ok()) << r.output.toStdString();
        EXPECT_EQ(r.output, QStringLiteral("ran\n"));
    }
    EXPECT_EQ(shell.run(QStringLiteral("echo ran"), me, kPassword + QStringLiteral("\nx")).output,
        PrivilegedShell::refusalText());
    EXPECT_EQ(shell.run(QStringLiteral("echo ran"), QStringLiteral("nosuchuser-") + me, kPassword).output,
        PrivilegedShell::refusalText());
}

// The askpass program hands the line over once: a second request (sudo
// asking again after a wrong password) gets nothing. It reads no file but
// the hand-over's pipe.
TEST(PasswordHandOver, TheAskpassProgramGivesThePasswordOnce)
{
    const QString askpass = PasswordHandOver::askpassProgram();
    ASSERT_TRUE(QFileInfo(askpass).isExecutable()) << askpass.toStdString();
    const PasswordHandOver handOver(kPassword);
    ASSERT_TRUE(handOver.ok());
    RunOptions options;
    options.extraEnvironment = handOver.environment();
    EXPECT_EQ(options.extraEnvironment.value(QStringLiteral("SUDO_ASKPASS")), askpass);
    const CommandResult first = CommandRunner::run(askpass, { QStringLiteral("Password:") }, options);
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.output, kPassword + QLatin1Char('\n'));
    const CommandResult second = CommandRunner::run(askpass, { QStringLiteral("Password:") }, options);
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.output, QString());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("secret")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pipe\n");
    file.flush();
    for (const QString& source : { file.fileName(),
             QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(file.handle()) }) {
        SCOPED_TRACE(source.toStdString());
        options.extraEnvironment.insert(QStringLiteral("CV_ASKPASS_PIPE"), source);
        const CommandResult r = CommandRunner::run(askpass, { QStringLiteral("Password:") }, options);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.output, QString());
    }
    EXPECT_FALSE(PasswordHandOver(QStringLiteral("two\nlines")).ok());
}

TEST(SudoShell, CommandsReachThePrivateSchedulerAndSeeOnlyTheirSettings)
{
    // sudo resets the environment (the fake one too): the scheduler and the
    // utility's settings are handed over explicitly, nothing else.
    test::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start(&error)) << error.toStdString();
    test::TempRoot root;
    test::ScopedEnv server("CUPS_SERVER", QFile::encodeName(cupsd.socketPath()));
    test::ScopedEnv other("CV_NOT_FOR_ROOT", "leak");
    test::FakeSudo sudo(kPassword);
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    const CommandResult r = shell.run(
        QStringLiteral(
            "LC_ALL=C lpstat -H; LC_ALL=C lpstat -r; echo \"root=$CORVANTIS_ROOT\"; echo \"other=$CV_NOT_FOR_ROOT\""),
        me, kPassword);
    ASSERT_TRUE(r.ok()) << r.output.toStdString();
    EXPECT_EQ(r.output,
        cupsd.socketPath() + QStringLiteral("\nscheduler is running\nroot=") + root.path()
            + QStringLiteral("\nother=\n"));
}

TEST(SudoShell, RefusalsGiveTheCanonicalText)
{
    test::FakeSudo sudo(kPassword);
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    struct Case {
        const char* what;
        QString user;
        QString password;
    };
    const QList<Case> cases {
        { "wrong password", me, QStringLiteral("wrong") },
        { "empty password", me, QString() },
        { "password with extra line", me, kPassword + QStringLiteral("\nx") },
        { "another user", QStringLiteral("nosuchuser-") + me, kPassword },
        { "empty user", QString(), kPassword },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sentinel = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const CommandResult r = shell.run(QStringLiteral("touch ") + shellQuote(sentinel), c.user, c.password);
        EXPECT_EQ(r.output, PrivilegedShell::refusalText());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_FALSE(QFile::exists(sentinel)) << "a refused command ran";
        EXPECT_FALSE(shell.check(c.user, c.password).ok());
    }
}

// An account that sudo does not let run anything is told so, whatever the
// password; only a wrong password gets the refusal text.
TEST(SudoShell, AnAccountWithoutASudoRuleIsToldSoNotThatThePasswordIsWrong)
{
    test::FakeSudo sudo(kPassword);
    sudo.denyAccount();
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    for (const QString& password : { kPassword, QStringLiteral("wrong") }) {
        SCOPED_TRACE(password.toStdString());
        const CommandResult checked = shell.check(me, password);
        EXPECT_FALSE(checked.ok());
        EXPECT_EQ(checked.output, PrivilegedShell::notAllowedText());
        const QString sentinel = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const CommandResult r = shell.run(QStringLiteral("touch ") + shellQuote(sentinel), me, password);
        EXPECT_EQ(r.output, PrivilegedShell::notAllowedText());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_FALSE(QFile::exists(sentinel)) << "a refused command ran";
        EXPECT_TRUE(MainMod::isRefusal(r.output));
    }
    EXPECT_NE(PrivilegedShell::notAllowedText(), PrivilegedShell::refusalText());
}

// A rule that allows only some commands (say, the print tools): sudo -v
// passes, but the shell every administrator command runs through is refused.
// That is said in plain words, under either kind of rule; a wrong password
// still gets the refusal text.
TEST(SudoShell, ARuleThatDoesNotAllowTheShellIsToldSo)
{
    for (const auto rule : test::FakeSudo::kRules) {
        SCOPED_TRACE(test::FakeSudo::describe(rule));
        test::FakeSudo sudo(kPassword, rule);
        sudo.restrictRule();
        SudoShell shell;
        const QString me = UserAccounts::loginName();
        EXPECT_TRUE(shell.check(me, kPassword).ok());
        const QString sentinel = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const CommandResult r = shell.run(QStringLiteral("touch ") + shellQuote(sentinel), me, kPassword);
        EXPECT_EQ(r.output, PrivilegedShell::ruleRefusesText());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_FALSE(QFile::exists(sentinel)) << "a refused command ran";
        EXPECT_TRUE(MainMod::isRefusal(r.output));
        if (rule == test::FakeSudo::Rule::AsksForPassword) {
            EXPECT_EQ(
                shell.run(QStringLiteral("true"), me, QStringLiteral("wrong")).output, PrivilegedShell::refusalText());
        }
    }
    EXPECT_TRUE(PrivilegedShell::ruleRefusesText().contains("/bin/sh"));
}

// Through the administrator service, the user is told once, however many
// commands are refused, and again only for new credentials.
TEST(MainMod, ARuleThatDoesNotAllowTheShellIsToldOnce)
{
    test::FakeSudo sudo(kPassword);
    sudo.restrictRule();
    struct Recording final : DialogService {
        QStringList messages;
        void message(const QString& text, const QString&, QWidget*) override { messages << text; }
        int ask(const Question& q) override { return q.cancelButton; }
    } dialogs;
    DialogService::install(&dialogs);
    {
        HeldCredentials held(UserAccounts::loginName(), kPassword);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(MainMod::doSecureShell(QStringLiteral("true")));
        EXPECT_FALSE(MainMod::ShellMakeFolder(QDir::temp().filePath(QStringLiteral("never-made"))));
        EXPECT_EQ(dialogs.messages, QStringList { PrivilegedShell::ruleRefusesText() });
    }
    HeldCredentials again(UserAccounts::loginName(), kPassword);
    EXPECT_FALSE(MainMod::doSecureShell(QStringLiteral("true")));
    EXPECT_EQ(dialogs.messages.size(), 2);
    DialogService::install(nullptr);
}

TEST(SudoShell, PasswordNeverInArgvOrEnvironment)
{
    test::FakeSudo sudo(kPassword);
    SudoShell shell;
    const QString me = UserAccounts::loginName();
    // The command itself shows its own command line and environment.
    const CommandResult r = shell.run(
        QStringLiteral("tr '\\000' '\\n' < /proc/$$/cmdline; tr '\\000' '\\n' < /proc/$$/environ"), me, kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_FALSE(r.output.isEmpty());
    EXPECT_FALSE(r.output.contains(kPassword));
    const QString sudoView = readAll(QFileInfo(sudo.path()).absolutePath() + QStringLiteral("/proc.log"));
    EXPECT_FALSE(sudoView.isEmpty());
    EXPECT_FALSE(sudoView.contains(kPassword));
    for (const QString& call : sudo.calls())
        EXPECT_FALSE(call.contains(kPassword));
}

TEST(MainMod, DoSecureShellJudgesTheOutputText)
{
    struct Shell final : PrivilegedShell {
        QString output;
        QStringList lines;
        CommandResult check(const QString&, const QString&) override { return {}; }
        CommandResult run(const QString& line, const QString&, const QString&) override
        {
            lines << line;
            CommandResult r;
            r.output = output;
            r.exitCode = 0;
            r.started = true;
            return r;
        }
    } shell;
    PrivilegedShell::install(&shell);
    HeldCredentials held(QStringLiteral("someone"), QString()); // an empty password counts as held
    int prompts = 0;
    MainMod::setPrompt([&] { ++prompts; });
    const QList<QPair<QString, bool>> cases {
        { QString(), true },
        { QStringLiteral("fine"), true },
        { QStringLiteral("Sorry, try again."), true },
        { QStringLiteral("THE ADMINISTRATOR USER NAME OR PASSWORD WAS INCORRECT."), false },
        { QStringLiteral("before The administrator user name or password was incorrect. after"), false },
    };
    for (const auto& [output, expected] : cases) {
        shell.output = output;
        EXPECT_EQ(MainMod::doSecureShell(QStringLiteral("x")), expected) << output.toStdString();
        EXPECT_EQ(MainMod::doSecureShellString(QStringLiteral("x")), output);
    }
    EXPECT_EQ(prompts, 0);
    PrivilegedShell::install(nullptr);
}

TEST(MainMod, MissingCredentialsShowThePromptFirst)
{
    test::FakeSudo sudo(kPassword);
    MainMod::credentials().forget();
    int prompts = 0;
    MainMod::setPrompt([&] {
        ++prompts;
        MainMod::credentials().userName = UserAccounts::loginName();
        MainMod::credentials().userPass = kPassword;
    });
    EXPECT_EQ(MainMod::doSecureShellString(QStringLiteral("echo ran")), QStringLiteral("ran\n"));
    EXPECT_EQ(MainMod::doSecureShellString(QStringLiteral("echo again")), QStringLiteral("again\n"));
    EXPECT_EQ(prompts, 1);
    MainMod::credentials().forget();
    // A prompt left without credentials (the program quits): refused, nothing runs.
    MainMod::setPrompt([&] { ++prompts; });
    EXPECT_FALSE(MainMod::doSecureShell(QStringLiteral("echo never")));
    MainMod::setPrompt({});
}

TEST(MainMod, HostilePathsReachTheCommandAsOneArgument)
{
    test::FakeSudo sudo(kPassword);
    HeldCredentials held(UserAccounts::loginName(), kPassword);
    QTemporaryDir dir;
    const QStringList names {
        "two words",
        "it's",
        "a;touch SENTINEL",
        "$(touch SENTINEL)",
        "`touch SENTINEL`",
        "line\ntouch SENTINEL",
        "\\'; touch SENTINEL; echo '",
        "* ? [a]",
        "$HOME",
        "|touch SENTINEL",
        "&& touch SENTINEL &",
        ">SENTINEL",
        "-rf",
        QString::fromUtf8("grüße \t tab"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = dir.path() + QLatin1Char('/') + name;
        ASSERT_TRUE(MainMod::ShellMakeFolder(folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        const QString copy = dir.path() + QStringLiteral("/copy of ") + name;
        ASSERT_TRUE(MainMod::ShellCopy(folder, copy));
        EXPECT_TRUE(QFileInfo(copy).isDir());
        EXPECT_TRUE(MainMod::ShellSetOwner(copy, UserAccounts::loginName()));
        ASSERT_TRUE(MainMod::ShellRemove(copy));
        ASSERT_TRUE(MainMod::ShellRemove(folder));
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("SENTINEL"))));
    // A failing file operation is a failure, not a success.
    EXPECT_FALSE(MainMod::ShellMakeFolder(dir.path() + QStringLiteral("/no/such/parent")));
    EXPECT_FALSE(MainMod::ShellSetOwner(dir.path(), QStringLiteral("nosuchuser-xyz:nosuchgroup-xyz")));
}

TEST(MainMod, RoundDecimals)
{
    const QList<std::tuple<double, int, double>> cases {
        { 2.345678, 2, 2.35 },
        { 10, 2, 10 },
        { -1.234, 2, -1.23 },
        { 1.005, 0, 1 },
        { 2.5, 0, 3 },
        { 76.2, 2, 76.2 },
    };
    for (const auto& [value, decimals, expected] : cases)
        EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(value, decimals), expected) << value;
}

// ---- The real sudo, with a throwaway account ----------------------------

namespace {

bool runAsRoot(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return false;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

constexpr const char* kThrowawayPrefix = "cvtsudo";

// What the signal handler needs, prepared beforehand (it may only call
// async-signal-safe functions).
char g_sudoersPath[256];
char g_userName[64];

void removeAccount(const char* name)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const char* argv[] = { "/usr/sbin/userdel", "-f", name, nullptr };
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

void cleanUpOnSignal(int sig)
{
    // The sudo rule first: without it the account is harmless.
    if (g_sudoersPath[0])
        ::unlink(g_sudoersPath);
    if (g_userName[0])
        removeAccount(g_userName);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Accounts of earlier runs that were killed: their process is gone.
void removeLeftovers()
{
    const QDir sudoers(QStringLiteral("/etc/sudoers.d"));
    QFile passwd(QStringLiteral("/etc/passwd"));
    QStringList names = sudoers.entryList({ QString::fromLatin1(kThrowawayPrefix) + QLatin1Char('*') }, QDir::Files);
    if (passwd.open(QIODevice::ReadOnly))
        for (const QByteArray& line : passwd.readAll().split('\n'))
            if (line.startsWith(kThrowawayPrefix))
                names << QString::fromLatin1(line.left(line.indexOf(':')));
    names.removeDuplicates();
    for (const QString& name : std::as_const(names)) {
        bool isPid = false;
        const qint64 pid = name.mid(int(strlen(kThrowawayPrefix))).toLongLong(&isPid);
        if (!isPid || QFileInfo::exists(QStringLiteral("/proc/") + QString::number(pid)))
            continue; // another run that is still going
        QFile::remove(sudoers.filePath(name));
        runAsRoot(QStringLiteral("userdel"), { QStringLiteral("-f"), name });
    }
}

// A user with a random password, an account that expires at the end of the
// day, and a sudo rule (asking for the password, or not); removed again
// whatever happens (also on SIGINT and SIGTERM), the sudo rule first.
struct ThrowawayUser {
    QString name = QString::fromLatin1(kThrowawayPrefix) + QString::number(QCoreApplication::applicationPid());
    QString sudoers = QStringLiteral("/etc/sudoers.d/") + name;
    QString password = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(" Pw");
    bool made = false;
    explicit ThrowawayUser(bool ruleAsks)
    {
        removeLeftovers();
        qstrncpy(g_sudoersPath, QFile::encodeName(sudoers).constData(), sizeof g_sudoersPath);
        qstrncpy(g_userName, name.toLatin1().constData(), sizeof g_userName);
        ::signal(SIGINT, cleanUpOnSignal);
        ::signal(SIGTERM, cleanUpOnSignal);
        // Disabled from tomorrow on (UTC days, as the account check counts).
        const QString expires = QDateTime::currentDateTimeUtc().date().addDays(1).toString(Qt::ISODate);
        made = runAsRoot(QStringLiteral("useradd"),
            { QStringLiteral("-M"), QStringLiteral("-e"), expires, QStringLiteral("-s"), QStringLiteral("/bin/sh"),
                name });
        if (!made)
            return;
        runAsRoot(QStringLiteral("chpasswd"), {}, (name + QLatin1Char(':') + password).toUtf8() + '\n');
        QFile f(sudoers);
        if (f.open(QIODevice::WriteOnly)) {
            f.setPermissions(QFile::ReadOwner | QFile::ReadGroup);
            f.write(
                (name + (ruleAsks ? QStringLiteral(" ALL=(ALL) ALL\n") : QStringLiteral(" ALL=(ALL) NOPASSWD: ALL\n")))
                    .toUtf8());
        }
    }
    ~ThrowawayUser()
    {
        QFile::remove(sudoers);
        if (made)
            runAsRoot(QStringLiteral("userdel"), { QStringLiteral("-f"), name });
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        g_sudoersPath[0] = 0;
        g_userName[0] = 0;
    }
};

} // namespace

// Run in a child process as the throwaway user (see RealSudo.ThrowawayUser,
// and CI's ordinary accounts): the password comes on standard input, and
// CV_REAL_SUDO_RULE=nopasswd says the account's rule needs none.
class RealSudoChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("CV_REAL_SUDO_CHILD") != QLatin1String("1"))
            GTEST_SKIP() << "run by RealSudo.ThrowawayUser";
        ruleAsks = qEnvironmentVariable("CV_REAL_SUDO_RULE") != QLatin1String("nopasswd");
        static const QString typed = [] {
            std::string line;
            std::getline(std::cin, line);
            return QString::fromStdString(line);
        }();
        password = typed;
        ASSERT_FALSE(SudoShell::runsDirectly());
    }
    bool ruleAsks = true;
    QString password;
    const QString me = UserAccounts::loginName();
    SudoShell shell;
};

TEST_F(RealSudoChild, RightPasswordRunsAndTheCommandsInputIsItsOwn)
{
    EXPECT_TRUE(shell.check(me, password).ok());
    EXPECT_EQ(shell.run(QStringLiteral("id -u"), me, password).output, QStringLiteral("0\n"));
    // The command's standard input is empty: the password went to sudo
    // alone, or nowhere when sudo did not ask.
    const CommandResult reads = shell.run(QStringLiteral("IFS= read -r x; echo \"line[$x]\""), me, password);
    EXPECT_EQ(reads.output, QStringLiteral("line[]\n"));
    EXPECT_FALSE(reads.output.contains(password));
}

TEST_F(RealSudoChild, WrongPasswordOrAnotherUserIsRefused)
{
    // A wrong password is refused, unless the rule needs none: then sudo
    // takes whatever was typed.
    EXPECT_EQ(shell.run(QStringLiteral("id -u"), me, QStringLiteral("wrong")).output,
        ruleAsks ? PrivilegedShell::refusalText() : QStringLiteral("0\n"));
    EXPECT_EQ(
        shell.run(QStringLiteral("id -u"), QStringLiteral("root"), password).output, PrivilegedShell::refusalText());
}

TEST(RealSudo, ThrowawayUser)
{
    if (!UserAccounts::runningAsRoot())
        GTEST_SKIP() << "needs root to create a throwaway account (the other tests use a fake sudo)";
    if (!QFile::exists(QStringLiteral("/usr/bin/sudo")) || !QFile::exists(QStringLiteral("/usr/sbin/runuser")))
        GTEST_SKIP() << "sudo or runuser missing";
    for (const bool ruleAsks : { true, false }) {
        SCOPED_TRACE(ruleAsks ? "rule asks for the password" : "rule needs no password");
        ThrowawayUser user(ruleAsks);
        ASSERT_TRUE(user.made);
        // The child's home and runtime folder: a private folder of the account,
        // removed with everything in it afterwards (else Qt makes
        // /tmp/runtime-<name>, which would outlive the account).
        QTemporaryDir own;
        ASSERT_TRUE(own.isValid());
        ASSERT_TRUE(runAsRoot(QStringLiteral("chown"), { user.name, own.path() }));
        QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CV_REAL_SUDO_CHILD"), QStringLiteral("1"));
        env.insert(
            QStringLiteral("CV_REAL_SUDO_RULE"), ruleAsks ? QStringLiteral("password") : QStringLiteral("nopasswd"));
        env.remove(QStringLiteral("CORVANTIS_SUDO"));
        env.insert(QStringLiteral("HOME"), own.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("/usr/sbin/runuser"),
            { QStringLiteral("-u"), user.name, QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=RealSudoChild.*") });
        ASSERT_TRUE(child.waitForStarted());
        child.write(user.password.toUtf8() + '\n');
        child.closeWriteChannel();
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/runtime-") + user.name));
    }
}
