// Numeric addresses as the discovery, the web rules and the address checks
// read them.
#include "platform/IpAddress.h"

#include <gtest/gtest.h>

#include <netinet/in.h>

using namespace cv;

// Feeds texts to IpAddress and checks what it reads, writes back and classifies, then passes
// addresses through a sockaddr_storage and back. The first test runs a table in which a null
// written form marks text that must give a null address, followed by single checks of unmapped(),
// localHost() and broadcast(). The second test stands apart from it and also tries a null address
// and a family that isn't IP.
TEST(IpAddress, ReadsAndWritesNumericAddressesOnly)
{
    const struct {
        const char* text;
        const char* written; // nullptr: not an address
        bool v6;
        bool loopback;
    } cases[] = {
        { "192.0.2.1", "192.0.2.1", false, false },
        { "127.0.0.1", "127.0.0.1", false, true },
        { "127.200.1.9", "127.200.1.9", false, true },
        { "255.255.255.255", "255.255.255.255", false, false },
        { "::1", "::1", true, true },
        { "0:0:0:0:0:0:0:1", "::1", true, true },
        { "FE80::A:1", "fe80::a:1", true, false },
        { "::ffff:127.0.0.1", "::ffff:127.0.0.1", true, true },
        { "::ffff:10.1.2.3", "::ffff:10.1.2.3", true, false },
        { "", nullptr, false, false },
        { "localhost", nullptr, false, false },
        { "256.1.1.1", nullptr, false, false },
        { "10.255", "10.0.0.255", false, false },
        { "0x7f.1", "127.0.0.1", false, true },
        { " 1.2.3.4\n", "1.2.3.4", false, false },
        { "1.2.3.4 junk", nullptr, false, false },
        { "1.2.3.4.5", nullptr, false, false },
        { "[::1]", nullptr, false, false },
        { "fe80::1%eth0", nullptr, false, false },
        { "1.2.3.4\u00e9", nullptr, false, false },
    };
    for (const auto& c : cases) {
        const IpAddress a { QString::fromUtf8(c.text) };
        // Rejected rows must stop here: their v6 is false, so the checks below would demand
        // isIPv4() of a null address.
        if (!c.written) {
            EXPECT_TRUE(a.isNull()) << c.text;
            EXPECT_FALSE(a.isLoopback()) << c.text;
            EXPECT_EQ(a.toString(), QString()) << c.text;
            continue;
        }
        ASSERT_FALSE(a.isNull()) << c.text;
        EXPECT_EQ(a.toString(), QString::fromLatin1(c.written)) << c.text;
        EXPECT_EQ(a.isIPv6(), c.v6) << c.text;
        EXPECT_EQ(a.isIPv4(), !c.v6) << c.text;
        EXPECT_EQ(a.isLoopback(), c.loopback) << c.text;
    }
    // Only the ::ffff: form turns into IPv4; ::1 stays IPv6 although it is a loopback address too.
    EXPECT_EQ(IpAddress("::ffff:10.1.2.3").unmapped(), IpAddress("10.1.2.3"));
    EXPECT_EQ(IpAddress("::1").unmapped(), IpAddress("::1"));
    EXPECT_EQ(IpAddress::localHost().toString(), "127.0.0.1");
    EXPECT_EQ(IpAddress::broadcast().toString(), "255.255.255.255");
}

TEST(IpAddress, SocketAddressesKeepAddressAndPort)
{
    for (const char* text : { "192.0.2.7", "2001:db8::7" }) {
        sockaddr_storage storage;
        socklen_t length = 0;
        ASSERT_TRUE(IpAddress(text).toSocketAddress(6632, &storage, &length)) << text;
        // The colon tells the IPv6 text apart. The length must be that of the family's own
        // structure, not of the larger sockaddr_storage.
        EXPECT_EQ(length, QString(text).contains(':') ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)) << text;
        quint16 port = 0;
        EXPECT_EQ(IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr*>(&storage), &port), IpAddress(text));
        // The port comes back in host byte order. Swapped on one side only, 6632 (0x19E8) would
        // read as 59417 (0xE819).
        EXPECT_EQ(port, 6632) << text;
    }
    sockaddr_storage storage;
    socklen_t length = 0;
    EXPECT_FALSE(IpAddress().toSocketAddress(1, &storage, &length));
    // Only the family is meaningful here, so it has to be looked at before any address bytes. The
    // port pointer is left out, as a caller may do.
    sockaddr other {};
    other.sa_family = AF_UNIX;
    EXPECT_TRUE(IpAddress::fromSocketAddress(&other).isNull());
}
