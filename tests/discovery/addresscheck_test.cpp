// The network address check against listeners on loopback.
#include "LoopbackPeers.h"
#include "discovery/AddressCheck.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace cv;
using cv::test::closedPort;
using cv::test::SilentPeer;


TEST(AddressCheck, OpenClosedAndSilentPorts)
{
    QTcpServer open;
    // Port 0 lets the system pick a free port, so test runs side by side do not collide.
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost, 0));
    const QString openAddress = QStringLiteral("127.0.0.1:%1").arg(open.serverPort());

    EXPECT_EQ(checkconnection("127.0.0.1", QString::number(open.serverPort())), "Open TCP Port");
    // The address carries the listener's own port, which has to win over the protocol's 9100 for
    // this to succeed.
    auto r = checkprinterip(openAddress, "HP Jet Direct - RAW");
    EXPECT_FALSE(r.warning);
    EXPECT_EQ(r.tip, QString::fromUtf8(" \xe2\x9c\x94 Response Received"));

    // A refused connection and one that gets no answer are told apart: the closed port gives
    // "Socket Error", the silent peer below "No connection " with its trailing space, and each has
    // its own tip.
    r = checkprinterip(QStringLiteral("127.0.0.1:%1").arg(closedPort()), "TCP-IP LPR/LPD");
    EXPECT_EQ(r.connectionResult, "Socket Error");
    EXPECT_TRUE(r.warning);
    EXPECT_EQ(r.tip, QString::fromUtf8("\xe2\x9c\x97 This address does not support this protocol."));

    SilentPeer silent;
    r = checkprinterip(QStringLiteral("127.0.0.1:%1").arg(silent.port()), "TCP-IP LPR/LPD", 300);
    EXPECT_EQ(r.connectionResult, "No connection ");
    EXPECT_TRUE(r.warning);
    EXPECT_EQ(r.tip, QString::fromUtf8("\xe2\x9c\x97 No Response Received. This address is not connected."));
}

TEST(AddressCheck, MalformedPortIsAnError)
{
    // "abc" is not a number and 99999 lies above 65535, the highest TCP port. Both end in the
    // result a refused connection gives.
    EXPECT_EQ(checkconnection("127.0.0.1", "abc"), "Socket Error");
    EXPECT_EQ(checkconnection("127.0.0.1", "99999"), "Socket Error");
    EXPECT_TRUE(checkprinterip("", "TCP-IP LPR/LPD", 300).warning);
}

TEST(AddressCheck, TestsThePortTheQueueWillUse)
{
    // A port written in the address wins over the protocol's default, so "host:8631" with IPP
    // gives 8631 and not 631. With neither a written port nor a protocol the answer is 0.
    const struct {
        const char* address;
        const char* protocol;
        int port;
    } cases[] = {
        { "host", "HP Jet Direct - RAW", 9100 },
        { "host:9101", "HP Jet Direct - RAW", 9101 }, // a written port travels in the queue's URI
        { "host", "Zebra Print Server", 9100 },
        { "host", "IPP-Internet Printing Protocol", 631 },
        { "host:8631", "IPP-Internet Printing Protocol", 8631 },
        { "host", "TCP-IP LPR/LPD", 515 },
        { "host:1515", "TCP-IP LPR/LPD", 1515 },
        { "host:7000", "", 7000 },
        { "host", "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(portForProtocol(c.address, c.protocol), c.port) << c.address << " " << c.protocol;
}

TEST(AddressCheck, SplitsHostAndPortIncludingIpv6)
{
    // Brackets mark where an IPv6 host ends: "[::1]:6101" splits into "::1" and "6101", while the
    // colons of a bare "fe80::1" belong to the host and the raw protocol's 9100 applies. Blanks
    // around the address are dropped.
    const struct {
        const char* address;
        const char* host;
        const char* port;
        int portForRaw;
    } cases[] = {
        { "printer.local", "printer.local", "", 9100 }, { " 127.0.0.1:9101 ", "127.0.0.1", "9101", 9101 },
        { "[fe80::1]:9100", "fe80::1", "9100", 9100 }, { "[::1]:6101", "::1", "6101", 6101 },
        { "[fe80::1]", "fe80::1", "", 9100 }, { "fe80::1", "fe80::1", "", 9100 }, // bare IPv6 carries no port
        { "[fe80::1", "[fe80::1", "", 9100 }, // unclosed: refused later by the address rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const HostAndPort hp = splitAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(hp.host, QString::fromLatin1(c.host));
        EXPECT_EQ(hp.port, QString::fromLatin1(c.port));
        EXPECT_EQ(portForProtocol(QString::fromLatin1(c.address), QStringLiteral("HP Jet Direct - RAW")), c.portForRaw);
    }

    // The check connects to the bracketed address's own port.
    QTcpServer server;
    // GTEST_SKIP leaves the test at once, so this part comes last, after the table has been
    // checked on machines without IPv6 too.
    if (!server.listen(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    const AddressCheckResult r
        = checkprinterip(QStringLiteral("[::1]:%1").arg(server.serverPort()), QStringLiteral("HP Jet Direct - RAW"));
    EXPECT_EQ(r.host, QStringLiteral("::1"));
    // The system chose this port, so a match shows it was read from behind the bracket rather than
    // taken from the protocol.
    EXPECT_EQ(r.port, server.serverPort());
    EXPECT_FALSE(r.warning) << r.connectionResult.toStdString();
}
