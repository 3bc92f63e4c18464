#pragma once

#include <QString>

// Changes of the queues' PPD copies are serialised: a rebuild, the settling
// of one cut short, reading a copy back and the clean-up of copies each hold
// this lock. It is a lock (flock) on the file SystemPaths::queueLockFile(),
// beside the PPD folder in the driver folder, which only root may write into.
// The file belongs to root and the printer-admin group (under a private root,
// to the accounts its owner stands in for) with mode 0660, so no other
// account can open it, let alone hold the lock. It is opened without
// following a link and taken only when it is such a file with one name. The
// start-up install of the driver's parts makes it; a process of root (or of
// the private root's owner) makes it when it is missing. A process that
// holds the lock may take it again; a process that finds another holding it
// waits, up to kQueueLockWaitMs, then gives up with a message.
namespace cv::UtilityMod {

inline constexpr int kQueueLockWaitMs = 60000;

class QueueLock {
public:
    QueueLock();
    ~QueueLock();
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

    bool held() const { return m_held; }
    // Why it is not held, for the user.
    QString problem() const { return m_problem; }

private:
    bool m_held = false;
    QString m_problem;
};

namespace testing {
// How long a lock held by another waits; 0 restores kQueueLockWaitMs.
void setQueueLockWait(int ms);
} // namespace testing

} // namespace cv::UtilityMod
