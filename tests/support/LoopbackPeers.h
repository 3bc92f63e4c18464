#pragma once

#include <QtGlobal>

#include <vector>

namespace cv::test {

// A loopback port where nothing listens.
quint16 closedPort();

// A loopback listener that never accepts, its backlog filled, so that a
// further connection attempt is neither accepted nor refused (a time-out).
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;
    quint16 port() const { return m_port; }

private:
    int m_listen = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace cv::test
