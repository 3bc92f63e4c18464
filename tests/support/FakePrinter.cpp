/*
 * Runs a TCP listener on the loopback address and records what each connection sends, with one
 * background thread doing the socket work. start() opens the socket and the wake pipe before it
 * launches loop(), which polls, accepts and reads, and passes LPD input to LpdAnswer for the
 * replies to write back. The records are shared under m_mutex, and m_changed wakes the waiting
 * methods whenever they grow. stop() ends the thread but keeps the records, so they can still be
 * read afterwards and a later start() adds to them.
 */
#include "FakePrinter.h"

#include <QFile>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <vector>

namespace cv::test {

namespace {

// The printer side of the LPD protocol (RFC 1179), as far as a client that
// sends one job needs it: every command line and every complete file is
// acknowledged with a zero byte. A connection is taken for LPD when its
// first byte is the "receive a printer job" command (2); raw jobs never
// start so, and get no answer.
struct LpdAnswer {
    QByteArray pending;
    qsizetype fileLeft = 0; // bytes of a file still to come, with its closing zero
    bool inJob = false;

    // The acknowledgements owed for `bytes` received.
    QByteArray feed(const char* bytes, qsizetype n)
    {
        // Input may be cut at any byte, so the state lives in the members between calls: an
        // unfinished line waits in pending, an unfinished file in fileLeft.
        QByteArray acks;
        pending.append(bytes, n);
        for (;;) {
            if (fileLeft > 0) {
                const qsizetype take = qMin(fileLeft, pending.size());
                pending.remove(0, take);
                fileLeft -= take;
                // One zero byte is owed per file, so nothing is acknowledged before the count
                // reaches 0. pending is empty at this point.
                if (fileLeft > 0)
                    return acks;
                acks += '\0';
                continue;
            }
            const qsizetype end = pending.indexOf('\n');
            if (end < 0)
                return acks;
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            acks += '\0';
            // The job command also starts with byte 2, so the first line must not be read as
            // announcing a control file. In later lines the digits between the first byte and the
            // space give the length: for byte 3 followed by "120 dfA", the space is at index 4,
            // mid(1, 3) gives "120" and fileLeft becomes 121.
            if (!inJob) {
                inJob = true;
                continue;
            }
            // "\2count cfA…" (control file) and "\3count dfA…" (data file).
            if (!line.isEmpty() && (line[0] == '\2' || line[0] == '\3'))
                fileLeft = line.mid(1, line.indexOf(' ') - 1).toLongLong() + 1;
        }
    }
};

} // namespace

FakePrinter::FakePrinter() = default;

FakePrinter::~FakePrinter()
{
    stop();
}

bool FakePrinter::start(quint16 port)
{
    if (m_running)
        return true;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 16) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // With port 0 the kernel chooses the port, so the real number is read back for port() and
    // uri().
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // Must be set before the thread starts, because loop() ends as soon as it finds this false.
    m_running = true;
    m_thread = std::thread([this] { loop(); });
    return true;
}

void FakePrinter::stop()
{
    if (!m_running)
        return;
    m_running = false;
    const char c = 'x';
    // Wakes poll(), which could otherwise sleep for up to a second. The descriptors are closed
    // only after the join, as loop() uses them until it returns.
    [[maybe_unused]] auto n = ::write(m_wakePipe[1], &c, 1);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_listenFd = -1;
}

void FakePrinter::loop()
{
    // An index stays valid when other connections close, since m_connections only grows.
    std::map<int, qsizetype> clients;   // fd -> index into m_connections
    std::map<int, LpdAnswer> lpd;       // the connections that speak LPD
    std::vector<char> buffer(65536);
    while (m_running) {
        std::vector<pollfd> fds;
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        for (const auto& [fd, index] : clients)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 1000) <= 0)
            continue;
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                std::lock_guard lock(m_mutex);
                clients[fd] = m_connections.size();
                m_connections.append(QByteArray());
                m_changed.notify_all();
            }
        }
        // Clients begin at 2, after the listener and the wake pipe. One accepted just above is
        // first polled in the next round.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            std::lock_guard lock(m_mutex);
            if (n > 0) {
                QByteArray& got = m_connections[clients[fd]];
                if (got.isEmpty() && buffer[0] == '\2')
                    lpd[fd] = LpdAnswer {};
                got.append(buffer.data(), n);
                if (const auto answer = lpd.find(fd); answer != lpd.end()) {
                    const QByteArray acks = answer->second.feed(buffer.data(), n);
                    if (!acks.isEmpty() && ::write(fd, acks.constData(), size_t(acks.size())) < 0)
                        answer->second = LpdAnswer {};
                }
                if (!m_logFile.isEmpty()) {
                    QFile log(m_logFile);
                    if (log.open(QIODevice::Append))
                        log.write(buffer.data(), n);
                }
            } else {
                // End of stream and a read error both finish the job. The map entries must go too:
                // the kernel may give the same descriptor number to the next connection, which
                // would then inherit this one's LPD state.
                m_finished.append(m_connections[clients[fd]]);
                clients.erase(fd);
                lpd.erase(fd);
                ::close(fd);
            }
            m_changed.notify_all();
        }
    }
    // Connections still open at this point are closed without being added to m_finished.
    for (const auto& [fd, index] : clients)
        ::close(fd);
}

QByteArray FakePrinter::received() const
{
    std::lock_guard lock(m_mutex);
    QByteArray all;
    for (const QByteArray& c : m_connections)
        all += c;
    return all;
}

QList<QByteArray> FakePrinter::finishedJobs() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

int FakePrinter::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_connections.size());
}

bool FakePrinter::waitForBytes(qsizetype count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before any sleep and sums all connections, so earlier bytes count:
    // after jobs of 300 and 200 bytes, waiting for 500 returns true at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        qsizetype total = 0;
        for (const QByteArray& c : m_connections)
            total += c.size();
        return total >= count;
    });
}

bool FakePrinter::waitForJobs(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // m_finished is never emptied, so the count is a running total: once one job has finished, the
    // next is awaited with 2.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_finished.size() >= count; });
}

void FakePrinter::setLogFile(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_logFile = path;
}

} // namespace cv::test
