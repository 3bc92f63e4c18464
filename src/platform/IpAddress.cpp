/*
 * Converts numeric addresses between text, raw bytes and socket structures. The family says how
 * many bytes count: 4 for IPv4, 16 for IPv6, and family 0 marks a null address. Bytes stay in
 * network order throughout, so they are copied to and from socket structures unswapped, while
 * ports are converted.
 */
#include "platform/IpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace cv {

namespace {

constexpr unsigned char kMappedPrefix[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };

} // namespace

IpAddress::IpAddress(const QString& text)
{
    // Characters outside Latin-1 become '?', which no address form takes.
    const QByteArray latin = text.trimmed().toLatin1();
    if (latin.isEmpty() || latin.contains('\0'))
        return;
    for (const char c : latin)
        if (QChar::isSpace(uchar(c)))
            return; // inet_aton would stop at a space and take the rest as read
    in_addr v4 {};
    // IPv4 is tried first and includes the short forms, so "10.1" is read as 10.0.0.1. Only the
    // first 4 bytes are filled; the other 12 stay zero, which the defaulted == relies on because
    // it compares the whole array.
    if (inet_aton(latin.constData(), &v4) != 0) {
        m_family = AF_INET;
        std::memcpy(m_bytes.data(), &v4, 4);
    } else if (inet_pton(AF_INET6, latin.constData(), m_bytes.data()) == 1) {
        m_family = AF_INET6;
    } else {
        // Keeps every null address equal to a default-constructed one.
        m_bytes.fill(0);
    }
}

IpAddress IpAddress::localHost()
{
    return IpAddress(QStringLiteral("127.0.0.1"));
}

IpAddress IpAddress::broadcast()
{
    return IpAddress(QStringLiteral("255.255.255.255"));
}

bool IpAddress::isLoopback() const
{
    const IpAddress plain = unmapped();
    if (plain.isIPv4())
        return plain.m_bytes[0] == 127;
    if (plain.isIPv6()) {
        static constexpr unsigned char kLoopback[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        return std::memcmp(plain.m_bytes.data(), kLoopback, 16) == 0;
    }
    return false;
}

IpAddress IpAddress::unmapped() const
{
    if (!isIPv6() || std::memcmp(m_bytes.data(), kMappedPrefix, sizeof kMappedPrefix) != 0)
        return *this;
    IpAddress v4;
    v4.m_family = AF_INET;
    std::memcpy(v4.m_bytes.data(), m_bytes.data() + 12, 4);
    return v4;
}

QString IpAddress::toString() const
{
    if (isNull())
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(m_family, m_bytes.data(), text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

bool IpAddress::toSocketAddress(quint16 port, sockaddr_storage* out, socklen_t* length) const
{
    // Leaves the fields not set below, such as the IPv6 scope and flow label, at zero. For a null
    // address *out is still cleared, but *length is not written.
    std::memset(out, 0, sizeof *out);
    if (isIPv4()) {
        auto* in = reinterpret_cast<sockaddr_in*>(out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        std::memcpy(&in->sin_addr, m_bytes.data(), 4);
        *length = sizeof *in;
        return true;
    }
    if (isIPv6()) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, m_bytes.data(), 16);
        *length = sizeof *in6;
        return true;
    }
    return false;
}

IpAddress IpAddress::fromSocketAddress(const sockaddr* address, quint16* port)
{
    IpAddress a;
    // Gives the caller a defined port even when the address is null or of another family.
    if (port)
        *port = 0;
    if (!address)
        return a;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        a.m_family = AF_INET;
        std::memcpy(a.m_bytes.data(), &in->sin_addr, 4);
        if (port)
            *port = ntohs(in->sin_port);
    } else if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        a.m_family = AF_INET6;
        std::memcpy(a.m_bytes.data(), &in6->sin6_addr, 16);
        if (port)
            *port = ntohs(in6->sin6_port);
    }
    return a;
}

} // namespace cv
