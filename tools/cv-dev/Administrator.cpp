/*
 * Fills the shared credentials that MainMod hands out, leaving standard input unread when commands
 * run directly and the password is set to an empty string.
 */
#include "Administrator.h"

#include "platform/PrivilegedShell.h"
#include "platform/UserAccounts.h"
#include "privileged/MainMod.h"

#include <QTextStream>

namespace cv::dev {

void readAdministratorCredentials()
{
    auto& credentials = cv::MainMod::credentials();
    credentials.userName = cv::UserAccounts::loginName();
    if (cv::SudoShell::runsDirectly()) {
        credentials.userPass = QString();
    } else {
        QTextStream in(stdin);
        credentials.userPass = in.readLine();
    }
}

} // namespace cv::dev
