/*
 * Makes two kinds of loopback peer for connection tests: a port number obtained by binding an
 * ephemeral port and releasing it again, and a raw listening socket whose queue is filled by the
 * object's own clients.
 */
#include "LoopbackPeers.h"

#include <QHostAddress>
#include <QTcpServer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cv::test {

quint16 closedPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

SilentPeer::SilentPeer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 0);
    // The bind asked for port 0, so the chosen port is read back into `a`, which the fillers then
    // connect to.
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Non-blocking, so that connect() returns at once even when the queue is full and the
    // handshake cannot finish.
    for (int i = 0; i < 4; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(c, F_SETFL, O_NONBLOCK);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_fillers.push_back(c);
    }
    ::usleep(100 * 1000);
}

SilentPeer::~SilentPeer()
{
    for (int c : m_fillers)
        ::close(c);
    ::close(m_listen);
}

} // namespace cv::test
