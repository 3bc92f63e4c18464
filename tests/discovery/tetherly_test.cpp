// Tetherly discovery on loopback: peers are UDP sockets on 127.0.0.x with
// free ports; nothing is sent anywhere else.
#include "discovery/PrinterMenu.h"
#include "discovery/Tetherly.h"
#include "ScriptedDialogs.h"

#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace cv;

namespace {

// A sharing peer on a loopback address.
struct Peer {
    QUdpSocket socket;
    QList<QByteArray> received;
    QHostAddress queryFrom;
    quint16 queryPort = 0;

    explicit Peer(const char* address = "127.0.0.1")
    {
        EXPECT_TRUE(socket.bind(QHostAddress(QString::fromLatin1(address)), 0));
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                QByteArray d(socket.pendingDatagramSize(), Qt::Uninitialized);
                socket.readDatagram(d.data(), d.size(), &queryFrom, &queryPort);
                received.append(d);
            }
        });
    }
    void reply(const QByteArray& data, quint16 toPort) { socket.writeDatagram(data, QHostAddress::LocalHost, toPort); }
};

// A client on loopback that sends its queries to the peer's socket.
struct ClientAndPeer {
    Peer peer;
    TetherlySettings settings;
    std::unique_ptr<TetherlyClient> client;
    PrinterMenu menu;
    int changes = 0;

    explicit ClientAndPeer(int windowMs = 10000)
    {
        settings.queryAddress = IpAddress::localHost();
        settings.queryPort = peer.socket.localPort();
        settings.localPort = 0;
        settings.replyWindowMs = windowMs;
        client = std::make_unique<TetherlyClient>(settings);
        EXPECT_TRUE(client->bind());
        client->setPrinterPop(&menu);
        QObject::connect(client.get(), &TetherlyClient::printersChanged, [this] { ++changes; });
    }
    quint16 port() const { return client->localPort(); }
    void query()
    {
        client->GetAvailableTetherlyPrinters();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.received.isEmpty(); }, 5000));
    }
    // Sends a reply and waits until the client took it.
    bool replyTaken(const QByteArray& data)
    {
        const int before = changes;
        peer.reply(data, port());
        return QTest::qWaitFor([&] { return changes > before; }, 5000);
    }
};

} // namespace

TEST(Tetherly, QueryAndReplyMakeRows)
{
    ClientAndPeer f;
    f.query();
    EXPECT_EQ(f.peer.received, QList<QByteArray> { "tetprnt:list" });
    EXPECT_EQ(f.peer.queryPort, f.port());

    ASSERT_TRUE(f.replyTaken("tetprnt:Office Zebra ZPL (203dpi)@Front Desk|zebra1;Label Printer|lp;;"));
    const QString uriPort = QString::number(f.settings.queryPort);
    EXPECT_EQ(f.menu.texts(),
        (QStringList {
            "Office Zebra @ Front Desk - Using Corvantis Tetherly", "Label Printer @  - Using Corvantis Tetherly" }));
    EXPECT_EQ(f.menu.selectedIndex(), 0);
    const auto r = f.menu.row(0).record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->TetherlyBackend, "socket://127.0.0.1:" + uriPort + "/zebra1");
    EXPECT_EQ(r->Location, "Front Desk");
    EXPECT_EQ(UtilityMod::AvailablePrinters.size(), 2);
}

TEST(Tetherly, TwoPeersTwoRowsRepeatedReplyOneRow)
{
    ClientAndPeer f;
    Peer second("127.0.0.2");
    f.query();
    ASSERT_TRUE(f.replyTaken("tetprnt:Zebra@A|zebra1"));
    ASSERT_TRUE(f.replyTaken("tetprnt:Zebra@A renamed|zebra1")); // same peer and queue: first stays
    const int before = f.changes;
    second.reply("tetprnt:Zebra@B|zebra1", f.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.changes > before; }, 5000));
    ASSERT_EQ(f.menu.rowCount(), 2);
    EXPECT_EQ(f.menu.row(0).text, "Zebra @ A - Using Corvantis Tetherly");
    EXPECT_TRUE(f.menu.row(1).record->TetherlyBackend.startsWith("socket://127.0.0.2:"));
}

TEST(Tetherly, RepliesOutsideAQueryAreIgnored)
{
    // A window long enough that the reply sent at once lands in it on a
    // loaded machine too.
    ClientAndPeer f(2000);
    // Unsolicited: no query yet.
    f.peer.reply("tetprnt:Early|q", f.port());
    QTest::qWait(150);
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.menu.rowCount(), 0);

    f.query();
    ASSERT_TRUE(f.replyTaken("tetprnt:InTime|q"));
    QTest::qWait(f.settings.replyWindowMs + 100); // the reply window has passed
    f.peer.reply("tetprnt:Late|q2", f.port());
    QTest::qWait(150);
    EXPECT_EQ(f.menu.texts(), QStringList { "InTime @  - Using Corvantis Tetherly" });

    // A new query empties the dictionary; a reply with no entries lists none.
    f.query();
    EXPECT_TRUE(UtilityMod::AvailablePrinters.isEmpty());
    ASSERT_TRUE(f.replyTaken("tetprnt:"));
    EXPECT_EQ(f.menu.texts(), QStringList { "No Printers Found" });
    EXPECT_FALSE(f.menu.row(0).record);
}

TEST(Tetherly, MalformedAndOversizedRepliesAreIgnored)
{
    const QByteArray bad[] = {
        "", "hello",
        "xtetprnt:A|q", // marker not first
        "tetprnt:A|q;tetprnt:B|q", // second marker
        "tetprnt:A|q|r", // two bars
        "tetprnt:A@B@C|q", // two at-signs
        "tetprnt:A|queue with blank", "tetprnt:A|../../etc",
        "tetprnt:A\x01|q", // control character
        "tetprnt:A|q\r\nB|r",
        "tetprnt:\xff\xfe|q", // not UTF-8
        "tetprnt:" + QByteArray(200, 'N') + "|q", // name too long
        "tetprnt:A|" + QByteArray(200, 'q'), // queue too long
        "tetprnt:" + QByteArray(5000, 'x'), // oversized datagram
    };
    ClientAndPeer f;
    f.query();
    for (const QByteArray& d : bad)
        f.peer.reply(d, f.port());
    // Datagrams on loopback arrive in order: once the good one is taken,
    // every bad one before it has been read.
    ASSERT_TRUE(f.replyTaken("tetprnt:Good|q"));
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.menu.texts(), QStringList { "Good @  - Using Corvantis Tetherly" });
}

TEST(Tetherly, ParserTableAndBounds)
{
    TetherlySettings s;
    const auto one = parseTetherlyReply("TETPRNT: Zebra epl2 (300DPI) @ Back |q_1.x", s);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1);
    EXPECT_EQ(one->at(0).name, "Zebra 2");
    EXPECT_EQ(one->at(0).location, "Back");
    EXPECT_EQ(one->at(0).queue, "q_1.x");

    // Queue names go into the URI percent-encoded.
    EXPECT_EQ(tetherlyUri(IpAddress("10.1.2.3"), 6632, QString::fromUtf8("caf\xc3\xa9@%")),
        "socket://10.1.2.3:6632/caf%C3%A9%40%25");
    EXPECT_EQ(tetherlyUri(IpAddress("::ffff:10.1.2.3"), 6632, "q"), "socket://10.1.2.3:6632/q");

    // Too many entries in one reply: refused whole.
    QByteArray many = "tetprnt:";
    for (int i = 0; i <= s.maxEntriesPerReply; ++i)
        many += "P" + QByteArray::number(i) + "|q" + QByteArray::number(i) + ";";
    EXPECT_FALSE(parseTetherlyReply(many, s));
}

TEST(Tetherly, DiscoveryStopsAtThePrinterCap)
{
    ClientAndPeer f;
    f.client.reset();
    f.settings.maxPrinters = 3;
    f.client = std::make_unique<TetherlyClient>(f.settings);
    ASSERT_TRUE(f.client->bind());
    f.client->setPrinterPop(&f.menu);
    QObject::connect(f.client.get(), &TetherlyClient::printersChanged, [&f] { ++f.changes; });
    f.query();
    ASSERT_TRUE(f.replyTaken("tetprnt:A|a;B|b"));
    ASSERT_TRUE(f.replyTaken("tetprnt:C|c;D|d"));
    EXPECT_EQ(UtilityMod::AvailablePrinters.size(), 3);
}

TEST(Tetherly, BindFailureIsShown)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    TetherlySettings s;
    s.localPort = holder.localPort();
    test::ScriptedDialogs dialogs;
    TetherlyClient client(s);
    if (client.bind())
        GTEST_SKIP() << "the platform let two sockets share the port";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("Error: "));
}
