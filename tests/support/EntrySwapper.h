#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::test {

// Another account at work in a folder it may write into, as fast as it can:
// it keeps a folder (holding a file) at `entry` and swaps it, again and again,
// with a link to `outside` kept at `spare` (on the same file system), each
// swap one renameat2(RENAME_EXCHANGE). Whatever the program removes of the
// two it puts back. It runs on its own thread until stop(), at most
// `maxSwaps` swaps and for at most `limit`.
class EntrySwapper {
public:
    EntrySwapper(const QString& entry, const QString& spare, const QString& outside,
        std::chrono::seconds limit = std::chrono::seconds(180), long maxSwaps = 100'000'000)
        : m_entry(QFile::encodeName(entry))
        , m_spare(QFile::encodeName(spare))
        , m_outside(QFile::encodeName(outside))
    {
        QDir().mkpath(QFileInfo(spare).absolutePath());
        m_thread = std::thread([this, limit, maxSwaps] {
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!m_stop && m_swaps < maxSwaps && std::chrono::steady_clock::now() < end) {
                putBack();
                if (::renameat2(AT_FDCWD, m_entry.constData(), AT_FDCWD, m_spare.constData(), RENAME_EXCHANGE) == 0)
                    ++m_swaps;
            }
        });
    }
    ~EntrySwapper() { stop(); }
    EntrySwapper(const EntrySwapper&) = delete;
    EntrySwapper& operator=(const EntrySwapper&) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    long swaps() const { return m_swaps; }

private:
    // One of the two names holds the link, and the entry is there.
    void putBack()
    {
        struct stat entry { }, spare { };
        const bool hasEntry = ::lstat(m_entry.constData(), &entry) == 0;
        const bool hasSpare = ::lstat(m_spare.constData(), &spare) == 0;
        if (!(hasEntry && S_ISLNK(entry.st_mode)) && !(hasSpare && S_ISLNK(spare.st_mode))) {
            // The link went: what stands at the spare name is the swapper's own.
            if (hasSpare && S_ISDIR(spare.st_mode)) {
                ::unlink((m_spare + "/inside").constData());
                ::rmdir(m_spare.constData());
            } else if (hasSpare) {
                ::unlink(m_spare.constData());
            }
            ::symlink(m_outside.constData(), m_spare.constData());
        }
        if (!hasEntry) {
            QDir().mkpath(QFile::decodeName(m_entry));
            const int fd = ::open((m_entry + "/inside").constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }

    QByteArray m_entry, m_spare, m_outside;
    std::atomic_bool m_stop = false;
    std::atomic_long m_swaps = 0;
    std::thread m_thread;
};

} // namespace cv::test
