#include "queue/QueueLock.h"

#include "platform/SystemPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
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

QString lockFolder()
{
    QString folder = SystemPaths::instance().ppdFolder();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QueueLock::QueueLock()
{
    if (g_held.depth > 0) {
        ++g_held.depth;
        m_held = true;
        return;
    }
    const QString folder = lockFolder();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            // No folder, no copies: nothing to guard, and every write fails.
            ++g_held.depth;
            m_held = true;
            return;
        }
        m_problem = QStringLiteral("Cannot open %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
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
            m_problem = QStringLiteral("Cannot lock %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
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
