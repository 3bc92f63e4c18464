#pragma once

#include "platform/Command.h"

#include <QString>

namespace cv {

// Runs shell command lines with administrator rights for a given user name and
// password. The password reaches the system only through standard input;
// every call authenticates anew, so no authorisation outlives a call.
class PrivilegedShell {
public:
    virtual ~PrivilegedShell() = default;

    // The one text that marks refused credentials.
    static QString refusalText();
    // The text that marks an account the system does not let run commands as
    // administrator, whatever password it gives.
    static QString notAllowedText();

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

// The platform shell. On Linux: the password is checked with
//   sudo -S -k -p '' -v
// and the line runs as
//   sudo -S -k -p '' -- /bin/sh -c "export CUPS_SERVER='…'; …; <line>"
// with the password written to standard input. A user name other than the
// account that runs the program is refused, since sudo authenticates that
// account. When the program already runs as root (and no sudo program was
// set through CORVANTIS_SUDO), lines run directly.
class SudoShell final : public PrivilegedShell {
public:
    CommandResult check(const QString& user, const QString& password) override;
    CommandResult run(const QString& line, const QString& user, const QString& password) override;

    // True when lines run without sudo.
    static bool runsDirectly();
    static CommandResult refused();
    static CommandResult notAllowed();
    // The options for a sudo run fed with the password (exposed for the
    // authorization shell, which starts tools the same way).
    static QStringList sudoPrefix();
    // sudo resets the environment: the few variables administrator commands
    // need (CUPS_SERVER and the utility's own CORVANTIS_* settings, never
    // the whole environment) as shell lines "export NAME='value'; ", with
    // every value quoted, to put in front of the command line.
    static QString environmentExports();
};

} // namespace cv
