// The update check and the web set-up instructions against an HTTP server on
// loopback.
#include "app/AppState.h"
#include "app/UpdateCheck.h"
#include "app/Web.h"
#include "app/WebInstructions.h"

#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace cv;

namespace {

// A tiny HTTP/1.0 server: path -> body; a path mapped to "HANG" never answers.
class HttpServer : public QObject {
public:
    // Keys are full request paths such as "/cv/small". A path without an entry gets a 404 answer,
    // so clearing the table makes every resource missing.
    QHash<QByteArray, QByteArray> pages;
    // Holds each path asked for, including those answered with 404 or not at all, so a test can
    // show that a request was never sent.
    QList<QByteArray> requested;

    HttpServer()
    {
        // No port is given, so the system picks a free one; base() reads it back. The server runs
        // in the test's own thread, so it can answer only while the code under test runs an event
        // loop as it waits.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. They are gathered per socket until the blank
                    // line that ends the header; a request body is not waited for.
                    buffer[s] += s->readAll();
                    if (!buffer[s].contains("\r\n\r\n"))
                        return;
                    // The second word of the request line is the path: "GET /cv/small HTTP/1.1"
                    // gives "/cv/small".
                    const QByteArray path = buffer[s].split(' ').value(1);
                    requested << path;
                    if (!pages.contains(path)) {
                        s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                    } else if (pages[path] == "HANG") {
                        // Returning here skips the disconnect below, so the connection stays open
                        // and silent and only the client's own time limit ends the wait.
                        return;
                    } else {
                        s->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(pages[path].size())
                            + "\r\n\r\n" + pages[path]);
                    }
                    // Closes only after the written bytes have been sent, so the answer is not cut
                    // short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    // Ends with a slash, so a relative name such as "big" becomes "/cv/big", the form used as key
    // in `pages`.
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/cv/"; }

private:
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffer;
};

TEST(UpdateCheckTest, Versions)
{
    EXPECT_TRUE(UpdateCheck::isNewer("1.2.10", "1.2.9"));
    EXPECT_TRUE(UpdateCheck::isNewer("2", "1.9.9"));
    EXPECT_FALSE(UpdateCheck::isNewer("1.2", "1.2.0"));
    EXPECT_FALSE(UpdateCheck::isNewer("1.1", "1.2"));
    EXPECT_FALSE(UpdateCheck::isNewer("1.3beta", "1.2"));
    EXPECT_FALSE(UpdateCheck::isNewer("", "1.2"));
    EXPECT_FALSE(UpdateCheck::isNewer("1..3", "1.2"));
}

TEST(UpdateCheckTest, OnLoopback)
{
    // The program waits up to 30 seconds for the server; the cases below
    // give it a shorter wait.
    EXPECT_EQ(UpdateCheck::kTimeoutMs, 30000);
    HttpServer server;
    test::ScopedEnv base("CORVANTIS_WEB_BASE", server.base());
    // The body has the form "version;link". `offered` says whether fetch() returns a value at all;
    // an offer may still have an empty link.
    struct Case {
        const char* name;
        QByteArray body;
        bool offered;
        const char* link;
    } cases[] = {
        { "same version", "1.4.0;https://x.invalid/a", false, "" },
        { "newer", "1.10.0;https://x.invalid/new", true, "https://x.invalid/new" },
        { "newer without link", "2.0", true, "" },
        { "older", "1.3.9;https://x.invalid/old", false, "" },
        { "empty body", "", false, "" },
        { "only a separator", ";", false, "" },
        { "not a version", "latest;https://x.invalid", false, "" },
        { "time-out", "HANG", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.pages["/cv/upd/latestVers"] = c.body;
        // The installed version is 1.4.0. "1.10.0" must be offered because 10 is greater than 4,
        // although it sorts lower as text. Only the "HANG" case uses up the 300 ms.
        const auto offer = UpdateCheck::fetch("1.4.0", 300);
        ASSERT_EQ(offer.has_value(), c.offered);
        if (offer) {
            EXPECT_EQ(offer->link, c.link);
        }
    }
    // Missing resource: nothing.
    server.pages.clear();
    EXPECT_FALSE(UpdateCheck::fetch("1.4.0", 300).has_value());
}

TEST(UpdateCheckTest, BoundedBodyAndWaitAndNoPlainHttpToOtherHosts)
{
    HttpServer server;
    test::ScopedEnv base("CORVANTIS_WEB_BASE", server.base());
    // 10000 bytes against a limit of 4096. An oversized answer has to give an empty body, not its
    // first 4096 bytes, so no caller can work with half a document.
    server.pages["/cv/big"] = QByteArray(10000, 'x');
    const Web::GetResult r = Web::get(Web::under("big"), 2000, 4096);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.tooLarge);
    EXPECT_TRUE(r.body.isEmpty());
    server.pages["/cv/small"] = "hello";
    EXPECT_EQ(Web::get(Web::under("small"), 2000, 4096).body, "hello");
    // A server that never answers is given up after the wait, and the
    // connection is dropped: more of them than the connections one host gets
    // at a time leave the next request working.
    server.pages["/cv/slow"] = "HANG";
    // Qt opens at most six connections to one host at a time, so seven silent requests would block
    // the next one if a timed-out connection were kept. The loop takes about 7 x 200 ms.
    for (int i = 0; i < 7; ++i) {
        const Web::GetResult slow = Web::get(Web::under("slow"), 200, 4096);
        EXPECT_FALSE(slow.ok);
        EXPECT_TRUE(slow.timedOut);
    }
    EXPECT_EQ(Web::get(Web::under("small"), 2000, 4096).body, "hello");
    // Not fetched at all.
    EXPECT_FALSE(Web::get(QUrl("http://192.0.2.1/x"), 2000, 4096).ok);
}

TEST(UpdateCheckTest, SkipWritesTheVersion)
{
    QTemporaryDir dir;
    EXPECT_TRUE(UpdateCheck::skipVersion(dir.path(), "1.5"));
    // The second call shows that the file is replaced: appending would leave "1.51.5".
    EXPECT_TRUE(UpdateCheck::skipVersion(dir.path(), "1.5"));
    QFile f(dir.filePath("updF"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "1.5");
    // An empty version is a valid call that empties the file, so nothing is left marked as
    // skipped.
    EXPECT_TRUE(UpdateCheck::skipVersion(dir.path(), ""));
    EXPECT_EQ(QFileInfo(dir.filePath("updF")).size(), 0);
    // A missing folder is not created; the call reports failure.
    EXPECT_FALSE(UpdateCheck::skipVersion(dir.filePath("missing"), "1.5"));
}

// Has to return void because ASSERT_TRUE returns from the function it stands in. A failure here
// therefore ends this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(WebInstructionsTest, LoadsSetsAndFetchesMissingPictures)
{
    HttpServer server;
    test::ScopedEnv base("CORVANTIS_WEB_BASE", server.base());
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString corva = dir.filePath("helper.corva");
    const QString sets = corva + "/instructions/";
    // Three pictures are named but none is on disk. The server has "one" and "three" and answers
    // 404 for "two".
    writeFile(sets + "a-ups/main.json", R"({"contents":{"extraction":"ups","sections":[
        {"title":"One","image":"ups/one.png"},
        {"title":"Two","image":"ups/two.png"},
        {"title":"Three","image":"ups/three.png"}]}})");
    // The number 7 must come out as the text "7". The first picture is already on disk; the other
    // two names try to leave the folder or name no file.
    writeFile(sets + "b-ebay/main.json", R"({"contents":{"extraction":7,"sections":[
        {"title":"Only","image":"ebay/have.png"},
        {"title":"Escape","image":"../../evil.sh"},
        {"title":"Dots","image":"ebay/.."}]}})");
    writeFile(sets + "b-ebay/have.png", "present");
    // Neither a plain file among the sets nor unreadable JSON gives a record, and neither raises a
    // message, so two records remain of four entries.
    writeFile(sets + "c-plain-file", "not a set");
    writeFile(sets + "d-broken/main.json", "{not json");
    server.pages["/cv/images/ups/one.png"] = "P1";
    server.pages["/cv/images/ups/three.png"] = "P3";

    QList<webSetupInstruction> records;
    WebInstructions::loadFrom(corva, records);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].extraction, "ups");
    EXPECT_EQ(records[0].titles, QStringList({ "One", "Two", "Three" }));
    // Only the last part of the image name is used locally: "ups/one.png" is fetched from
    // images/ups/one.png and stored as a-ups/one.png. The failed second picture leaves no gap, so
    // titles and imageLocs must not be paired by index.
    EXPECT_EQ(records[0].imageLocs, QStringList({ sets + "a-ups/one.png", sets + "a-ups/three.png" }));
    EXPECT_FALSE(QFileInfo::exists(sets + "a-ups/two.png"));
    EXPECT_EQ(records[1].extraction, "7");
    EXPECT_EQ(records[1].titles, QStringList({ "Only", "Escape", "Dots" }));
    // have.png was on disk already and is not listed, so imageLocs holds the pictures fetched in
    // this run, not all those available.
    EXPECT_TRUE(records[1].imageLocs.isEmpty());
    // One message for the missing picture, one each for the refused names.
    EXPECT_EQ(dialogs.messages, QStringList({ "Error", "Error", "Error" }));
    // Refused names are stopped before any request, not merely kept from being written to disk.
    EXPECT_FALSE(server.requested.contains("/cv/images/../../evil.sh"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.sh")));

    // A second run appends the sets again (pictures now present: none fetched).
    WebInstructions::loadFrom(corva, records);
    EXPECT_EQ(records.size(), 4);
    EXPECT_EQ(records[2].titles, records[0].titles);

    QList<webSetupInstruction> none;
    // A missing folder is no error: the list stays empty.
    WebInstructions::loadFrom(dir.filePath("missing.corva"), none);
    EXPECT_TRUE(none.isEmpty());
    // Letters, a hyphen, an underscore and a dot are accepted; "..", a blank inside the name and
    // an empty name are not.
    EXPECT_TRUE(WebInstructions::validName("a-b_c.png"));
    EXPECT_FALSE(WebInstructions::validName(".."));
    EXPECT_FALSE(WebInstructions::validName("a b"));
    EXPECT_FALSE(WebInstructions::validName(""));
}

} // namespace
