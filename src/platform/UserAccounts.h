#pragma once

#include <QString>

// Lookups in the system's account database.
namespace cv::UserAccounts {

// Account name of the user who runs the program (the real user id), in the
// form chown accepts. Empty when the account database has no entry.
QString loginName();
// Home folder of the named account; empty when there is no such account.
QString homeOf(const QString& name);
// True when the account database knows the name.
bool exists(const QString& name);
// True when the program runs with the super user's rights.
bool runningAsRoot();

} // namespace cv::UserAccounts
