#include "queue/QueueLock.h"

#include "platform/SystemPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::UtilityMod {

namespace {

// The program changes queues on one thread; a second lock taken while the
// first is held (a read inside a rebuild) only counts up.
struct Held {
    int fd = -1;
    int depth = 0;
};
Held g_held;
int g_waitMs = 0;

constexpr mode_t kLockMode = 0660;

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The lock file's owners: root and the printer-admin group (under a private
// root, the accounts its owner stands in for).
struct Owners {
    uid_t uid = 0;
    gid_t gid = 0;
    QString problem;
};

Owners expectedOwners()
{
    const SystemPaths& paths = SystemPaths::instance();
    Owners o;
    const QByteArray user = paths.rootUser().toLocal8Bit();
    const QByteArray groupName = paths.adminGroup().toLocal8Bit();
    const struct passwd* pw = ::getpwnam(user.constData());
    const struct group* gr = ::getgrnam(groupName.constData());
    if (!pw || !gr) {
        o.problem = QStringLiteral("The account %1 or the group %2 is unknown to this computer, so the lock of the "
                                   "printers' settings cannot be checked. Nothing was changed.")
                        .arg(paths.rootUser(), paths.adminGroup());
        return o;
    }
    o.uid = pw->pw_uid;
    o.gid = gr->gr_gid;
    return o;
}

// Makes the lock file whole before it gets its name: a file of the owners
// with mode 0660 is put in place only where no entry is (never over one), so
// a lock that another process already holds is never replaced. False with
// errno set when it could not be made; EEXIST when another process was first.
bool makeLockFile(const QByteArray& path, const Owners& owners)
{
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchown(fd, owners.uid, owners.gid) == 0 && ::fchmod(fd, kLockMode) == 0;
    if (ok)
        ok = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0;
    const int saved = errno;
    if (!ok)
        ::unlink(temporary.constData());
    ::close(fd);
    errno = saved;
    return ok;
}

// Why the open lock file is not one only root and the group can open; empty
// when it is.
QString lockFileProblem(int fd, const Owners& owners, const QString& path)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return QStringLiteral("Cannot check %1: %2").arg(path, errorText());
    if (S_ISREG(st.st_mode) && st.st_uid == owners.uid && st.st_gid == owners.gid
        && (st.st_mode & 07777 & ~kLockMode) == 0 && st.st_nlink == 1)
        return {};
    const SystemPaths& paths = SystemPaths::instance();
    return QStringLiteral("%1 is not the lock of the printers' settings: that is a file of %2 and the group %3 "
                          "that no other account can open. Nothing was changed.")
        .arg(path, paths.rootUser(), paths.adminGroup());
}

} // namespace

QueueLock::QueueLock()
{
    if (g_held.depth > 0) {
        ++g_held.depth;
        m_held = true;
        return;
    }
    const SystemPaths& paths = SystemPaths::instance();
    struct stat folder { };
    if (::stat(QFile::encodeName(paths.ppdFolder()).constData(), &folder) != 0 && errno == ENOENT) {
        // No folder, no copies: nothing to guard, and every write fails.
        ++g_held.depth;
        m_held = true;
        return;
    }
    const Owners owners = expectedOwners();
    if (!owners.problem.isEmpty()) {
        m_problem = owners.problem;
        return;
    }
    // Only root and the printer-admin group can open the lock file, so no
    // other account can hold the lock; a link at its name is never followed.
    const QString path = paths.queueLockFile();
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0)
            break;
        const int openError = errno;
        // The start-up install of the driver's parts makes the lock file;
        // an account that it would belong to makes it here when it is missing.
        const uid_t me = ::geteuid();
        if (openError == ENOENT && (me == 0 || me == owners.uid) && attempt < 3
            && (makeLockFile(name, owners) || errno == EEXIST))
            continue;
        if (openError == EACCES)
            m_problem = QStringLiteral("Only root and members of the group %1 can change the printers' settings, "
                                       "and this account is not one of them. Nothing was changed.")
                            .arg(paths.adminGroup());
        else if (openError == ELOOP)
            m_problem = QStringLiteral("%1 is a link, not the lock of the printers' settings. Nothing was changed.")
                            .arg(path);
        else if (openError == ENOENT)
            m_problem = QStringLiteral("The lock of the printers' settings, %1, is missing. It is made when the "
                                       "utility starts and installs its parts. Nothing was changed.")
                            .arg(path);
        else
            m_problem = QStringLiteral("Cannot open %1: %2. Nothing was changed.")
                            .arg(path, QString::fromLocal8Bit(std::strerror(openError)));
        return;
    }
    m_problem = lockFileProblem(fd, owners, path);
    if (!m_problem.isEmpty()) {
        ::close(fd);
        return;
    }
    const QDeadlineTimer deadline(g_waitMs > 0 ? g_waitMs : kQueueLockWaitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            g_held = { fd, 1 };
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_problem = QStringLiteral("Cannot lock %1: %2").arg(path, errorText());
            break;
        }
        if (deadline.hasExpired()) {
            m_problem = QStringLiteral("Another program is changing the printers' settings. Nothing was changed; "
                                       "try again when it has finished.");
            break;
        }
        QThread::msleep(20);
    }
    ::close(fd);
}

QueueLock::~QueueLock()
{
    if (!m_held || --g_held.depth > 0)
        return;
    if (g_held.fd >= 0) {
        ::flock(g_held.fd, LOCK_UN);
        ::close(g_held.fd);
    }
    g_held = {};
}

namespace testing {
void setQueueLockWait(int ms)
{
    g_waitMs = ms;
}
} // namespace testing

} // namespace cv::UtilityMod
