#pragma once

#include <QString>

// Changes of the queues' PPD copies are serialised: a rebuild, the settling
// of one cut short, reading a copy back and the clean-up of copies each hold
// this lock. It is a lock (flock) on the PPD folder itself, which the
// printer-admin group may write into but cannot remove or replace, so no
// entry another account puts into the folder can stand in for it. A process
// that holds it may take it again; a process that finds another holding it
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
