#include "platform/PrivilegedShell.h"

#include "BuildConfig.h"
#include "platform/SharedLibrary.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cv {

namespace {

PrivilegedShell* g_installed = nullptr;

// A sudo run: the password comes from the askpass program, standard input
// stays empty (closed at once).
RunOptions sudoOptions(const PasswordHandOver& password)
{
    RunOptions o;
    o.timeoutMs = -1; // administrator commands run as long as they need
    o.cLocale = false; // the command line sets LC_ALL itself where it parses output
    o.extraEnvironment = password.environment();
    return o;
}

} // namespace

PasswordHandOver::PasswordHandOver(const QString& password)
{
    if (password.contains(QLatin1Char('\n')))
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    QByteArray line = password.toUtf8() + '\n';
    ssize_t written;
    do
        written = ::write(ends[1], line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    ::close(ends[1]);
    std::memset(line.data(), 0, size_t(line.size()));
    if (written != ssize_t(line.size())) {
        ::close(ends[0]);
        return;
    }
    m_readEnd = ends[0];
}

PasswordHandOver::~PasswordHandOver()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

QProcessEnvironment PasswordHandOver::environment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("SUDO_ASKPASS"), askpassProgram());
    if (ok())
        env.insert(QStringLiteral("CV_ASKPASS_PIPE"),
            QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(m_readEnd));
    return env;
}

QString PasswordHandOver::askpassProgram()
{
    const QString name = QStringLiteral(CV_ASKPASS_PROGRAM);
    const QStringList folders = moduleFolders();
    for (const QString& folder : folders) {
        const QFileInfo program(folder + QLatin1Char('/') + name);
        if (program.isExecutable())
            return program.absoluteFilePath();
    }
    // Missing everywhere: sudo says it cannot run it, and the run is refused.
    return folders.isEmpty() ? name : folders.first() + QLatin1Char('/') + name;
}

QString PrivilegedShell::refusalText()
{
    return QStringLiteral("The administrator user name or password was incorrect.");
}

QString PrivilegedShell::notAllowedText()
{
    return QStringLiteral("This account may not run commands as administrator (sudo does not allow it). "
                          "Ask an administrator to add it to the sudo group.");
}

QString PrivilegedShell::ruleRefusesText()
{
    return QStringLiteral("Your sudo rule does not allow the administrator commands this utility needs. They run "
                          "through /bin/sh, so the rule must allow all commands, as the sudo group's does.");
}

PrivilegedShell& PrivilegedShell::instance()
{
    static SudoShell platformShell;
    return g_installed ? *g_installed : platformShell;
}

void PrivilegedShell::install(PrivilegedShell* shell)
{
    g_installed = shell;
}

bool SudoShell::runsDirectly()
{
    return UserAccounts::runningAsRoot() && !qEnvironmentVariableIsSet("CORVANTIS_SUDO");
}

CommandResult SudoShell::refused()
{
    CommandResult r;
    r.output = refusalText();
    r.exitCode = 1;
    r.started = true;
    return r;
}

CommandResult SudoShell::notAllowed()
{
    CommandResult r = refused();
    r.output = notAllowedText();
    return r;
}

CommandResult SudoShell::ruleRefuses()
{
    CommandResult r = refused();
    r.output = ruleRefusesText();
    return r;
}

QStringList SudoShell::sudoPrefix()
{
    return { QStringLiteral("-A"), QStringLiteral("-k") };
}

QString SudoShell::environmentExports()
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Z0-9_]+$"));
    QString out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList names = env.keys();
    names.sort();
    for (const QString& name : std::as_const(names)) {
        const bool wanted = name == QLatin1String("CUPS_SERVER")
            || (name.startsWith(QLatin1String("CORVANTIS_")) && name != QLatin1String("CORVANTIS_SUDO"));
        if (wanted && plainName.match(name).hasMatch())
            out += QStringLiteral("export ") + name + QLatin1Char('=') + shellQuote(env.value(name))
                + QStringLiteral("; ");
    }
    return out;
}

CommandResult SudoShell::check(const QString& user, const QString& password)
{
    // sudo authenticates the account that runs the program: another name
    // could never be the one the password belongs to.
    if (user != UserAccounts::loginName())
        return refused();
    // The askpass program hands sudo one line: a password with a line break
    // is not the one typed.
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')) || password.contains(QChar(0)))
        return refused();
    if (runsDirectly()) {
        CommandResult ok;
        ok.exitCode = 0;
        ok.started = true;
        return ok;
    }
    QStringList args = sudoPrefix();
    args << QStringLiteral("-v");
    const PasswordHandOver handOver(password);
    if (!handOver.ok())
        return refused();
    // Nothing but sudo runs here, so its own messages may be read (in English).
    RunOptions options = sudoOptions(handOver);
    options.cLocale = true;
    CommandResult r = CommandRunner::run(SystemPaths::instance().tool(Tool::Sudo), args, options);
    if (r.ok())
        return r;
    // An account without a sudo rule: sudo says so (for -v before it asks
    // for the password); it is not a wrong password.
    static const QRegularExpression noRule(
        QStringLiteral("may not run sudo on |is not in the sudoers file|is not allowed to run sudo on "));
    return noRule.match(r.output).hasMatch() ? notAllowed() : refused();
}

CommandResult SudoShell::run(const QString& line, const QString& user, const QString& password)
{
    if (runsDirectly()) {
        if (user != UserAccounts::loginName())
            return refused();
        RunOptions o;
        o.timeoutMs = -1;
        o.cLocale = false;
        return CommandRunner::run(SystemPaths::instance().tool(Tool::Sh), { QStringLiteral("-c"), line }, o);
    }
    // Prove the password first, so that a failing command is never taken for
    // a refusal and a refusal never for the command's own failure.
    const CommandResult proof = check(user, password);
    if (!proof.ok())
        return proof;
    const PasswordHandOver handOver(password);
    if (!handOver.ok())
        return refused();
    QStringList args = sudoPrefix();
    args << QStringLiteral("--") << SystemPaths::instance().tool(Tool::Sh) << QStringLiteral("-c")
         << environmentExports() + line;
    CommandResult r = CommandRunner::run(SystemPaths::instance().tool(Tool::Sudo), args, sudoOptions(handOver));
    // sudo's own refusal of the command (the command never ran): the rule
    // allows other commands than the shell, or none at all.
    static const QRegularExpression notThisCommand(QStringLiteral("(^|\\n)Sorry, user .+ is not allowed to execute '"));
    static const QRegularExpression noRule(
        QStringLiteral("(^|\\n)(Sorry, user .+ may not run sudo on |.+ is not in the sudoers file|"
                       "(User )?.+ is not allowed to run sudo on )"));
    if (!r.ok() && notThisCommand.match(r.output).hasMatch())
        return ruleRefuses();
    if (!r.ok() && noRule.match(r.output).hasMatch())
        return notAllowed();
    return r;
}

} // namespace cv
