/*
 * Gets the administrator password and leaves it in MainMod's shared credentials only if it proves
 * good. holdCredentials() skips the prompt when commands run directly; otherwise it calls
 * askPassword(), tests the result through PrivilegedShell and forgets it again on refusal.
 */
#include "AskPassword.h"

#include "DevCommand.h"

#include "platform/PrivilegedShell.h"
#include "platform/UserAccounts.h"
#include "privileged/MainMod.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace cv::dev {

bool askPassword()
{
    auto& c = MainMod::credentials();
    // Old credentials go first, so the early return below leaves none held.
    c.forget();
    const QString user = MainMod::getUser();
    // Echo goes off before the prompt shows, so nothing typed in answer to
    // the prompt can be echoed.
    termios saved {};
    // Piped input has no terminal settings to change or restore.
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    err() << "Administrator password for " << user << ": ";
    err().flush();
    char buffer[512] = {};
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (tty)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err() << '\n';
    err().flush();
    QByteArray line(buffer);
    // fgets() keeps the line end; only that is cut, so spaces in a password stay.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (!got || line.isEmpty())
        return false;
    c.userName = user;
    c.userPass = QString::fromLocal8Bit(line);
    return true;
}

QString holdCredentials()
{
    auto& c = MainMod::credentials();
    if (SudoShell::runsDirectly()) {
        c.userName = UserAccounts::loginName();
        c.userPass = QString();
        return {};
    }
    if (!askPassword())
        return QStringLiteral("no administrator password was given; nothing was run");
    const CommandResult proof = PrivilegedShell::instance().check(*c.userName, *c.userPass);
    if (proof.ok())
        return {};
    c.forget();
    return proof.output.trimmed();
}

} // namespace cv::dev
