#pragma once

#include "platform/Command.h"
#include "privileged/MainModBasics.h"

#include <QString>

#include <functional>
#include <optional>

namespace cv::MainMod {

// The refusal text: the one marker of refused administrator credentials.
inline constexpr const char* kRefusalText = "The administrator user name or password was incorrect.";

// Administrator credentials held for the run (memory only; never written or
// logged). Each is missing until the administrator prompt stores it.
struct Credentials {
    std::optional<QString> userName;
    std::optional<QString> userPass;
    // Account name of the user running the program, as getUser gave it.
    QString currentUser;
    // Set when the prompt's Quit ran.
    bool quiter = false;
    // Set once the user was told that the sudo rule refuses the commands.
    bool ruleRefusalShown = false;

    bool held() const { return userName.has_value() && userPass.has_value(); }
    void forget()
    {
        userName.reset();
        userPass.reset();
        ruleRefusalShown = false;
    }
};
Credentials& credentials();

// Shows the administrator prompt modally and returns when it has closed. The
// widget layer installs it; without one, missing credentials count as refused.
using PromptFunction = std::function<void()>;
void setPrompt(PromptFunction prompt);

// The logged-in user's account name, in the form chown accepts.
QString getUser();

// Runs one complete shell command line with administrator rights. Every
// piece of outside text in the line must already be quoted with shellQuote.
// When no credentials are held, the administrator prompt is shown first.
// When sudo refuses the command because the account's rule does not allow it,
// the user is told so once for the credentials held (a message), and the
// output is PrivilegedShell::ruleRefusesText().
// False only when the output is a refusal (see isRefusal).
bool doSecureShell(const QString& line);
// Same, giving the output text unchanged.
QString doSecureShellString(const QString& line);
// Same, giving the output and the exit status.
CommandResult doSecureShellResult(const QString& line);
// Same, with a time limit: after `timeLimitMs` the command is ended (with
// administrator rights, so also a command that runs as root) and the output
// it gave so far is returned, with `timedOut` set.
CommandResult doSecureShellResult(const QString& line, int timeLimitMs);
// Runs a command line of the print system's tools (lpadmin, lpoptions,
// cupsenable and the others) with administrator rights, as one call to the
// print system (PrintSystem::Call): within what is left of the action's time
// bound, or not at all when an earlier call of the action got no answer. Past
// it the command's whole process group is ended; either way `timedOut` is set
// and the output is PrintSystem::silenceText().
CommandResult doPrintSystemCommand(const QString& line);
// True when the output of a privileged run carries the refusal text, or the
// text of an account that may not run commands as administrator.
bool isRefusal(const QString& output);

// File operations with administrator rights. Paths are quoted here. True
// when the credentials were accepted and the command exited with status 0.
bool ShellCopy(const QString& source, const QString& destination);
bool ShellMakeFolder(const QString& folder);
bool ShellRemove(const QString& item);
bool ShellSetOwner(const QString& item, const QString& owner);

// Rounds to `decimals` places: the whole number nearest to value x 10^decimals
// (halves away from zero), divided again.
double RoundDecimals(double value, int decimals);

} // namespace cv::MainMod
