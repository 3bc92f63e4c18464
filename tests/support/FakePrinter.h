#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cv::test {

// A network printer stand-in: a TCP listener on 127.0.0.1 that records the
// bytes of every connection. It takes raw jobs, and answers an LPD client
// (acknowledging its commands and files) so a job sent over LPD arrives too.
// It runs on its own thread, so a test may block in a command while a job
// arrives.
class FakePrinter {
public:
    FakePrinter();
    ~FakePrinter();
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    // Listens on the given port (0: any free port). False when it cannot.
    bool start(quint16 port = 0);
    void stop();

    quint16 port() const { return m_port; }
    QString uri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(m_port); }

    // Every byte received so far, connections in the order they were opened.
    QByteArray received() const;
    // One entry per connection that has been closed by the sender.
    QList<QByteArray> finishedJobs() const;
    int connectionCount() const;

    // Waits until at least `count` bytes arrived; false on time-out.
    bool waitForBytes(qsizetype count, int timeoutMs = 15000) const;
    // Waits until `count` connections have been closed by the sender.
    bool waitForJobs(int count, int timeoutMs = 15000) const;

    // Also appends what arrives to a file (the sandbox keeps a log).
    void setLogFile(const QString& path);

private:
    void loop();

    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_running{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<QByteArray> m_connections;   // bytes per connection, in opening order
    QList<QByteArray> m_finished;
    QString m_logFile;
};

} // namespace cv::test
