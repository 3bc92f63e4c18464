#pragma once

#include "platform/Command.h"

#include <QProcessEnvironment>
#include <QString>

namespace cv {

// Runs shell command lines with administrator rights for a given user name and
// password. The password reaches sudo alone, and only when sudo asks for it
// (see PasswordHandOver); every call authenticates anew, so no authorisation
// outlives a call.
class PrivilegedShell {
public:
    virtual ~PrivilegedShell() = default;

    // The one text that marks refused credentials.
    static QString refusalText();
    // The text that marks an account the system does not let run commands as
    // administrator, whatever password it gives.
    static QString notAllowedText();
    // The text that marks an account whose sudo rule allows some commands
    // but not the shell the administrator commands run through.
    static QString ruleRefusesText();

    // Proves the credentials with a command that changes nothing. A refusal
    // gives the refusal text as output and a non-zero exit status; an account
    // that may not run administrator commands gives the not-allowed text.
    virtual CommandResult check(const QString& user, const QString& password) = 0;
    // Runs one complete shell line (every outside text already quoted).
    // A refusal gives the refusal text as output and a non-zero exit status.
    virtual CommandResult run(const QString& line, const QString& user, const QString& password) = 0;

    // The shell in use; never null. Without an installed one, the sudo shell.
    static PrivilegedShell& instance();
    // Installs a shell (not owned); nullptr restores the default.
    static void install(PrivilegedShell* shell);
};

// The password of one sudo run, for sudo's askpass program (sudo -A): one
// line in a pipe of this process, its write end closed at once, its read end
// held with close-on-exec so that no child (sudo, the command) inherits it.
// When sudo needs the password it starts the askpass program, which opens
// the pipe through /proc/<pid>/fd/<n> (sudo closes every descriptor above
// standard error before it starts that program, so none could be passed
// down) and hands the line to sudo. Under a rule that needs no password sudo
// never asks, and the line stays in the pipe until the hand-over ends. The
// password is never on a command line, in the environment or in a file.
class PasswordHandOver {
public:
    explicit PasswordHandOver(const QString& password);
    ~PasswordHandOver();
    PasswordHandOver(const PasswordHandOver&) = delete;
    PasswordHandOver& operator=(const PasswordHandOver&) = delete;

    // False when the pipe could not hold the password (sudo would then get
    // none): the run is refused.
    bool ok() const { return m_readEnd >= 0; }
    // What sudo's environment needs: SUDO_ASKPASS (the askpass program
    // beside the executables) and CV_ASKPASS_PIPE (the pipe's path).
    QProcessEnvironment environment() const;
    // The askpass program: in the running executable's folder, or for a
    // program outside a bundle (tests), in the build's bundle.
    static QString askpassProgram();

private:
    int m_readEnd = -1;
};

// The platform shell. On Linux: the password is checked with
//   sudo -A -k -v
// and the line runs as
//   sudo -A -k -- /bin/sh -c "export CUPS_SERVER='…'; …; <line>"
// with the password handed over through sudo's askpass program (see
// PasswordHandOver) and an empty standard input for the command. A user
// name other than the account that runs the program is refused, since sudo
// authenticates that account. A line that sudo refuses to run (a rule that
// allows only some commands) gives the rule-refuses text. When the program
// already runs as root (and no sudo program was set through CORVANTIS_SUDO),
// lines run directly.
class SudoShell final : public PrivilegedShell {
public:
    CommandResult check(const QString& user, const QString& password) override;
    CommandResult run(const QString& line, const QString& user, const QString& password) override;

    // True when lines run without sudo.
    static bool runsDirectly();
    static CommandResult refused();
    static CommandResult notAllowed();
    static CommandResult ruleRefuses();
    // The options for a sudo run whose password comes from the askpass
    // program (exposed for the authorization shell, which starts tools the
    // same way).
    static QStringList sudoPrefix();
    // sudo resets the environment: the few variables administrator commands
    // need (CUPS_SERVER and the utility's own CORVANTIS_* settings, never
    // the whole environment) as shell lines "export NAME='value'; ", with
    // every value quoted, to put in front of the command line.
    static QString environmentExports();
};

} // namespace cv
