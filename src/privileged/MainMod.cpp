#include "privileged/MainMod.h"

#include "platform/DialogService.h"
#include "platform/PrintSystem.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cv::MainMod {

namespace {

PromptFunction& prompt()
{
    static PromptFunction p;
    return p;
}

QString toolPath(Tool t) { return SystemPaths::instance().tool(t); }

bool runFileOperation(const QString& line)
{
    const CommandResult r = doSecureShellResult(line);
    return !isRefusal(r.output) && r.ok();
}

} // namespace

Credentials& credentials()
{
    static Credentials c;
    return c;
}

void setPrompt(PromptFunction p) { prompt() = std::move(p); }

QString getUser() { return UserAccounts::loginName(); }

bool isRefusal(const QString& output)
{
    return output.contains(QLatin1String(kRefusalText), Qt::CaseInsensitive)
        || output.contains(PrivilegedShell::notAllowedText(), Qt::CaseInsensitive)
        || output.contains(PrivilegedShell::ruleRefusesText(), Qt::CaseInsensitive);
}

namespace {

// Shows the administrator prompt when no credentials are held.
void askForCredentials()
{
    if (!credentials().held() && prompt())
        prompt()();
}

} // namespace

CommandResult doSecureShellResult(const QString& line)
{
    Credentials& c = credentials();
    askForCredentials();
    if (!c.held()) {
        // The prompt was left without an accepted check (the program is quitting).
        CommandResult r;
        r.output = QString::fromLatin1(kRefusalText);
        r.exitCode = 1;
        r.started = true;
        return r;
    }
    CommandResult r = PrivilegedShell::instance().run(line, *c.userName, *c.userPass);
    // Every further command is refused the same way: the user is told why
    // once, before the failures of the commands that follow.
    if (r.output == PrivilegedShell::ruleRefusesText() && !c.ruleRefusalShown) {
        c.ruleRefusalShown = true;
        DialogService::instance().message(PrivilegedShell::ruleRefusesText());
    }
    return r;
}

QString doSecureShellString(const QString& line) { return doSecureShellResult(line).output; }

bool doSecureShell(const QString& line) { return !isRefusal(doSecureShellString(line)); }

bool ShellCopy(const QString& source, const QString& destination)
{
    return runFileOperation(toolPath(Tool::Cp) + QStringLiteral(" -R -p -f ") + shellQuote(source) + QLatin1Char(' ')
                            + shellQuote(destination));
}

CommandResult doSecureShellResult(const QString& line, int timeLimitMs)
{
    // The limit is kept by `timeout` inside the privileged shell: it ends the
    // command's whole process group with the same rights it runs with, and a
    // command that ignores the request to end is killed two seconds later.
    const QString seconds = QString::number(std::max(timeLimitMs, 1) / 1000.0, 'f', 3);
    const QString limited = shellQuote(toolPath(Tool::Timeout)) + QStringLiteral(" -k 2 ") + seconds + QLatin1Char(' ')
        + shellQuote(toolPath(Tool::Sh)) + QStringLiteral(" -c ") + shellQuote(line);
    CommandResult r = doSecureShellResult(limited);
    // timeout's own status when the limit struck (124, or 137 after the kill).
    if (r.exitCode == 124 || r.exitCode == 137) {
        r.timedOut = true;
        r.exitCode = -1;
    }
    return r;
}

CommandResult doPrintSystemCommand(const QString& line)
{
    // The time the user takes at the prompt is not the print system's.
    askForCredentials();
    PrintSystem::Call call;
    CommandResult r;
    if (call.skipped()) {
        r.timedOut = true; // not run: an earlier call of the action got no answer
    } else {
        r = doSecureShellResult(line, call.timeLimitMs());
        if (r.timedOut)
            call.noAnswer();
    }
    if (r.timedOut)
        r.output = PrintSystem::silenceText();
    return r;
}

bool ShellMakeFolder(const QString& folder)
{
    return runFileOperation(toolPath(Tool::Mkdir) + QLatin1Char(' ') + shellQuote(folder));
}

bool ShellRemove(const QString& item)
{
    return runFileOperation(toolPath(Tool::Rm) + QStringLiteral(" -rf ") + shellQuote(item));
}

bool ShellSetOwner(const QString& item, const QString& owner)
{
    // -R without -H/-L changes links themselves, never what they point at.
    return runFileOperation(toolPath(Tool::Chown) + QStringLiteral(" -R ") + shellQuote(owner) + QLatin1Char(' ')
                            + shellQuote(item));
}

double RoundDecimals(double value, int decimals)
{
    const auto factor = static_cast<std::int32_t>(std::pow(10.0, decimals));
    if (factor == 0)
        return std::round(value);
    return std::round(value * factor) / static_cast<double>(factor);
}

} // namespace cv::MainMod
