#pragma once

#include <QString>

#include <array>

#include <sys/socket.h>

namespace cv {

// An IPv4 or IPv6 address in numeric form: read from and written as text with
// the C library (inet_aton, inet_pton, inet_ntop), and turned into a socket
// address.
// Host names are never looked up here.
class IpAddress {
public:
    IpAddress() = default; // null
    // IPv4 in the forms the C library's inet_aton takes ("192.0.2.1", and the
    // short, octal and hex forms such as "10.1" or "0x7f.1"), or IPv6 as
    // inet_pton takes it ("::1", "::ffff:192.0.2.1"), with spaces around it
    // ignored. Anything else (a name, a scope such as "%eth0") gives a null one.
    explicit IpAddress(const QString& text);

    static IpAddress localHost(); // 127.0.0.1
    static IpAddress broadcast(); // 255.255.255.255

    bool isNull() const { return m_family == 0; }
    bool isIPv4() const { return m_family == AF_INET; }
    bool isIPv6() const { return m_family == AF_INET6; }
    // 127.0.0.0/8, ::1, or an IPv4-mapped loopback address.
    bool isLoopback() const;
    // An IPv4-mapped IPv6 address (::ffff:a.b.c.d) as IPv4; others as they are.
    IpAddress unmapped() const;
    // The canonical text form; empty for a null address.
    QString toString() const;

    // The socket address for `port`; false for a null address.
    bool toSocketAddress(quint16 port, sockaddr_storage* out, socklen_t* length) const;
    // The address of an AF_INET or AF_INET6 socket address (null otherwise),
    // and its port in *port.
    static IpAddress fromSocketAddress(const sockaddr* address, quint16* port = nullptr);

    bool operator==(const IpAddress& other) const = default;

private:
    int m_family = 0;
    std::array<unsigned char, 16> m_bytes {};
};

} // namespace cv
