#pragma once

#include <QFile>

// The test process's own memory, from /proc/self/status: how much a step
// raised the peak above the size before it.
namespace cv::test {

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when missing.
inline qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Started before a step: the kernel sets the peak (VmHWM) back to the
// current size. growthKb() after the step: how far the peak rose above the
// size at the start; -1 when the system does not tell.
class PeakMemory {
public:
    PeakMemory()
        : m_before(statusKb("VmRSS"))
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly))
            f.write("5");
    }
    qint64 growthKb() const
    {
        const qint64 peak = statusKb("VmHWM");
        return m_before < 0 || peak < 0 ? -1 : peak - m_before;
    }

private:
    qint64 m_before;
};

} // namespace cv::test
