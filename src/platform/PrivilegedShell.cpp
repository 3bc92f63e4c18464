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
    CommandResult r = CommandRunner::run(SystemPaths::instance().tool(Tool::Sudo), args, passwordOptions(password));
    if (!r.ok())
        return refused();
    return r;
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
        return refused();
    QStringList args = sudoPrefix();
    args << QStringLiteral("--") << SystemPaths::instance().tool(Tool::Sh) << QStringLiteral("-c")
         << environmentExports() + line;
    return CommandRunner::run(SystemPaths::instance().tool(Tool::Sudo), args, passwordOptions(password));
}

} // namespace cv
