#pragma once

// Shared by the start-up benchmark's two programs: at a window's first paint,
// prints "ready <resident KiB>" on standard output (once the paint is done).
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace cv::bench {

inline long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Install on the window with installEventFilter; `then` runs after the report.
class FirstPaintReport final : public QObject {
public:
    explicit FirstPaintReport(std::function<void()> then = {})
        : m_then(std::move(then))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!m_seen && e->type() == QEvent::Paint) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("ready %ld\n", residentKb());
                std::fflush(stdout);
                if (m_then)
                    m_then();
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

} // namespace cv::bench
