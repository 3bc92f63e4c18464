/*
 * Answers questions about accounts through the reentrant passwd calls, by user id or by name,
 * keeping no state between calls. Both helpers copy what the caller asked for into QStrings before
 * they return, because the passwd fields point into a local buffer. A failed lookup reaches the
 * caller as an empty string or false.
 */
#include "platform/UserAccounts.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace cv::UserAccounts {

namespace {

bool lookupUid(uid_t uid, QString* name, QString* home)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    // An unknown id gives a return value of 0 with a null result, so both are tested.
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &result) != 0 || !result)
        return false;
    if (name)
        *name = QFile::decodeName(result->pw_name);
    if (home)
        *home = QFile::decodeName(result->pw_dir);
    return true;
}

bool lookupName(const QString& user, QString* home)
{
    if (user.isEmpty())
        return false;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    const QByteArray n = QFile::encodeName(user);
    if (::getpwnam_r(n.constData(), &pw, buf.data(), buf.size(), &result) != 0 || !result)
        return false;
    if (home)
        *home = QFile::decodeName(result->pw_dir);
    return true;
}

} // namespace

QString loginName()
{
    QString name;
    lookupUid(::getuid(), &name, nullptr);
    return name;
}

QString homeOf(const QString& name)
{
    QString home;
    lookupName(name, &home);
    return home;
}

bool exists(const QString& name) { return lookupName(name, nullptr); }

bool runningAsRoot() { return ::geteuid() == 0; }

} // namespace cv::UserAccounts
