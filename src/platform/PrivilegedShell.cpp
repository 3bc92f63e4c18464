#include "platform/PrivilegedShell.h"

#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtGlobal>

namespace cv {

namespace {

PrivilegedShell* g_installed = nullptr;

RunOptions passwordOptions(const QString& password)
{
    RunOptions o;
    o.timeoutMs = -1; // administrator commands run as long as they need
    o.cLocale = false; // the command line sets LC_ALL itself where it parses output
    o.input = password.toUtf8() + '\n';
    return o;
}

} // namespace

QString PrivilegedShell::refusalText()
{
    return QStringLiteral("The administrator user name or password was incorrect.");
}

QString PrivilegedShell::notAllowedText()
{
    return QStringLiteral("This account may not run commands as administrator (sudo does not allow it). "
                          "Ask an administrator to add it to the sudo group.");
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

QStringList SudoShell::sudoPrefix()
{
    return { QStringLiteral("-S"), QStringLiteral("-k"), QStringLiteral("-p"), QString() };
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
    // The password travels as one line of standard input; a line break in it
    // would feed the rest to the command.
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
    // Nothing but sudo runs here, so its own messages may be read (in English).
    RunOptions options = passwordOptions(password);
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
    QStringList args = sudoPrefix();
    args << QStringLiteral("--") << SystemPaths::instance().tool(Tool::Sh) << QStringLiteral("-c")
         << environmentExports() + line;
    return CommandRunner::run(SystemPaths::instance().tool(Tool::Sudo), args, passwordOptions(password));
}

} // namespace cv
