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
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost, 0));
    const QString openAddress = QStringLiteral("127.0.0.1:%1").arg(open.serverPort());

    EXPECT_EQ(checkconnection("127.0.0.1", QString::number(open.serverPort())), "Open TCP Port");
    auto r = checkprinterip(openAddress, "HP Jet Direct - RAW");
    EXPECT_FALSE(r.warning);
    EXPECT_EQ(r.tip, QString::fromUtf8(" \xe2\x9c\x94 Response Received"));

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
    EXPECT_EQ(checkconnection("127.0.0.1", "abc"), "Socket Error");
    EXPECT_EQ(checkconnection("127.0.0.1", "99999"), "Socket Error");
    EXPECT_TRUE(checkprinterip("", "TCP-IP LPR/LPD", 300).warning);
}

TEST(AddressCheck, TestsThePortTheQueueWillUse)
{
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
