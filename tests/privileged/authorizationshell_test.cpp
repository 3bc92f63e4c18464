/*
 * Checks how the administrator shell cuts a command line, runs a tool, passes its output on and
 * reports errors. Most tests install in-memory services whose stream the test fills and ends by
 * hand. Bytes go from that stream through Poll, called by the shell's own timer or by the test,
 * into the text that Result and ReadAll return, while DataAvailable and Completed announce
 * progress. The last test uses no such services and runs real commands through the fake sudo, once
 * for each of its rules.
 */
#include "platform/UserAccounts.h"
#include "privileged/AuthorizationShell.h"

#include "FakeSudo.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace cv;

namespace {

// Plays the running tool: a test puts output in `ready` and sets `ended` when the tool is to
// finish. The size of each read is logged, so the chunking can be checked as well as the content.
struct FakeStream final : AuthorizationStream {
    QByteArray ready;
    bool ended = false;
    QList<qint64> reads;
    QByteArray written;
    bool closed = false;
    qint64 read(char* data, qint64 max) override
    {
        // Takes at most `max` bytes from the front and leaves the rest for the next read. With
        // nothing ready it returns 0, and that 0 is logged too.
        const qint64 n = std::min<qint64>(max, ready.size());
        memcpy(data, ready.constData(), size_t(n));
        ready.remove(0, n);
        reads << n;
        return n;
    }
    // The end is reported only when the remaining bytes have been read, so the last output is not
    // lost behind it.
    bool atEnd() override { return ended && ready.isEmpty(); }
    void write(const QByteArray& b) override { written += b; }
    void close() override { closed = true; }
};

// Counts creates and frees, so a test can tell a reused authorization from a new one. A non-zero
// createStatus or executeStatus makes that step fail with this number.
struct FakeServices final : AuthorizationServices {
    int creates = 0;
    int createStatus = 0;
    int executeStatus = 0;
    std::optional<QPair<QString, QString>> lastCredentials;
    QString tool;
    QStringList args;
    // Not owned: the shell receives the stream through the unique_ptr, and this pointer is good
    // only while the stream lives. Each successful execute replaces it.
    FakeStream* stream = nullptr;
    int frees = 0;
    int create(const std::optional<QPair<QString, QString>>& c, quintptr* ref) override
    {
        ++creates;
        lastCredentials = c;
        if (createStatus == 0)
            *ref = 42;
        return createStatus;
    }
    int execute(quintptr, const QString& t, const QStringList& a, std::unique_ptr<AuthorizationStream>* out) override
    {
        tool = t;
        args = a;
        if (executeStatus != 0)
            return executeStatus;
        auto s = std::make_unique<FakeStream>();
        // Taken before the move, since `s` is empty afterwards.
        stream = s.get();
        *out = std::move(s);
        return 0;
    }
    void free(quintptr) override { ++frees; }
};

class AuthShell : public ::testing::Test {
protected:
    FakeServices services;
    void SetUp() override { AuthorizationServices::install(&services); }
    // Shells are locals of the test bodies, so they are destroyed before the services are taken
    // away here.
    void TearDown() override { AuthorizationServices::install(nullptr); }
};

} // namespace

TEST(AuthoriseCutting, Table)
{
    // Quotes, or a backslash before a space, keep a space inside one argument. The quote marks are
    // dropped, even a lone one, so don't becomes dont. Spaces are not merged: the two between a
    // and b give an empty argument.
    struct Case {
        QString line;
        QString tool;
        QStringList args;
    };
    const QList<Case> cases {
        { "/bin/ls -l /tmp", "/bin/ls", { "-l", "/tmp" } },
        { "\"/Applications/My Tool\" one two", "/Applications/My Tool", { "one", "two" } },
        { "'/opt/a b/t' x", "/opt/a b/t", { "x" } },
        { "/bin/echo my\\ file next", "/bin/echo", { "my file", "next" } },
        { "/bin/echo a \"three word arg\" z", "/bin/echo", { "a", "three word arg", "z" } },
        { "/bin/echo a 'two words' z", "/bin/echo", { "a", "two words", "z" } },
        { "/bin/echo don't", "/bin/echo", { "dont" } },
        { "/bin/echo a  b", "/bin/echo", { "a", "", "b" } },
        { "/bin/true", "/bin/true", {} },
    };
    for (const Case& c : cases) {
        const CutCommand cut = cutCommandLine(c.line);
        EXPECT_EQ(cut.tool, c.tool) << c.line.toStdString();
        EXPECT_EQ(cut.arguments, c.args) << c.line.toStdString();
    }
}

TEST_F(AuthShell, OutputChunksEventsAndLiveness)
{
    AuthorizationShell shell(QStringLiteral("admin"), QStringLiteral("pw"));
    QSignalSpy data(&shell, &AuthorizationShell::DataAvailable);
    QSignalSpy done(&shell, &AuthorizationShell::Completed);
    ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/tool"), QStringList { "a" }));
    EXPECT_EQ(services.lastCredentials->first, QStringLiteral("admin"));
    EXPECT_TRUE(shell.IsLive());
    EXPECT_TRUE(shell.ownTimerActive());

    // A second start while live is refused with error 1.
    EXPECT_FALSE(shell.AuthorizeAndExecute(QStringLiteral("/bin/other")));
    EXPECT_EQ(shell.ErrorNumber(), 1);
    // The tool is still the first one, which shows that the refused start never got as far as
    // execute.
    EXPECT_EQ(services.tool, QStringLiteral("/bin/tool"));

    services.stream->ready = QByteArray(3000, 'x');
    shell.Poll();
    // 3000 bytes come as 1024 + 1024 + 952. The poll stops after the short third read; one more
    // would have logged a 0. All three chunks together raise a single DataAvailable.
    EXPECT_EQ(services.stream->reads, (QList<qint64> { 1024, 1024, 952 }));
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(done.count(), 0);
    // Result only looks, so asking twice gives the same 3000 characters. ReadAll hands the text
    // over and empties the buffer, so its second call returns nothing.
    EXPECT_EQ(shell.Result().size(), 3000);
    EXPECT_EQ(shell.Result().size(), 3000);
    EXPECT_EQ(shell.ReadAll().size(), 3000);
    EXPECT_EQ(shell.ReadAll(), QString());

    shell.WriteLine(QStringLiteral("hé"));
    // Text goes out as UTF-8, where é is the two bytes c3 a9, and WriteLine adds the newline.
    EXPECT_EQ(services.stream->written, QByteArray("h\xc3\xa9\n"));

    // The last poll brings data before Completed; the own timer stops.
    services.stream->ready = "tail";
    services.stream->ended = true;
    QList<int> order;
    // One list shared by both signals records their order, which two separate spies would not
    // show. It is connected only now, so the earlier DataAvailable is not in it.
    QObject::connect(&shell, &AuthorizationShell::DataAvailable, [&] { order << 1; });
    QObject::connect(&shell, &AuthorizationShell::Completed, [&] { order << 2; });
    QTest::qWait(50);
    EXPECT_EQ(order, (QList<int> { 1, 2 }));
    EXPECT_FALSE(shell.IsLive());
    EXPECT_FALSE(shell.ownTimerActive());
    EXPECT_EQ(shell.ReadAll(), QStringLiteral("tail"));

    // The next run reuses the authorization; new credentials wait for Reset.
    shell.SetUsernameAndPassword(QStringLiteral("other"), QStringLiteral("x"));
    ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/next")));
    EXPECT_EQ(services.creates, 1);
    services.stream->ended = true;
    shell.Poll();
    shell.Reset();
    EXPECT_EQ(services.frees, 1);
    shell.SetUsernameAndPassword(QStringLiteral("other"), QStringLiteral("x"));
    ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/next")));
    EXPECT_EQ(services.creates, 2);
    EXPECT_EQ(services.lastCredentials->first, QStringLiteral("other"));
}

TEST_F(AuthShell, FailuresAndAuthorise)
{
    AuthorizationShell shell;
    QTimer poller;
    poller.setInterval(10);
    // Here the caller's timer does the polling: Authorise starts it, and Completed stops it.
    QObject::connect(&poller, &QTimer::timeout, [&] { shell.Poll(); });
    QObject::connect(&shell, &AuthorizationShell::Completed, [&] { poller.stop(); });

    // An empty command line counts as success and starts nothing, so the poller stays idle.
    EXPECT_EQ(Authorise(shell, poller, QString()), QStringLiteral("OK"));
    EXPECT_FALSE(poller.isActive());

    services.createStatus = AuthorizationServices::kCanceled;
    // A cancelled authorization is reported with number 0, unlike the denial below, which shows
    // its own status.
    EXPECT_EQ(Authorise(shell, poller, QStringLiteral("/bin/ls -l")), QStringLiteral("Error: 0"));
    // the not-live poll completes and stops it on its next tick, however late
    // a loaded machine delivers that tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return !poller.isActive(); }, 5000));

    services.createStatus = AuthorizationServices::kDenied;
    EXPECT_EQ(Authorise(shell, poller, QStringLiteral("/bin/ls")), QStringLiteral("Error: -60005"));
    EXPECT_FALSE(shell.IsLive());
    shell.Write(QStringLiteral("ignored")); // not live: nothing happens

    services.createStatus = 0;
    EXPECT_EQ(Authorise(shell, poller, QStringLiteral("\"/bin/my tool\" a\\ b c")), QStringLiteral("OK"));
    EXPECT_EQ(services.tool, QStringLiteral("/bin/my tool"));
    EXPECT_EQ(services.args, (QStringList { "a b", "c" }));
}

TEST_F(AuthShell, HandlersMayCloseOrResetTheShellFromTheTimer)
{
    // The own poll timer delivers Completed; the handler closes the shell
    // (or resets it) inside that timeout, and later runs still work.
    for (const bool reset : { false, true }) {
        SCOPED_TRACE(reset ? "Reset" : "Close");
        AuthorizationShell shell(QStringLiteral("admin"), QStringLiteral("pw"));
        int completions = 0;
        QObject::connect(&shell, &AuthorizationShell::Completed, [&] {
            ++completions;
            if (reset)
                shell.Reset();
            else
                shell.Close();
        });
        ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/tool")));
        services.stream->ready = "out";
        services.stream->ended = true;
        for (int i = 0; i < 100 && completions == 0; ++i)
            QTest::qWait(10);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(shell.ownTimerActive());
        // Three times the 10 ms step used above gives a leftover timeout the chance to arrive and
        // raise the count.
        QTest::qWait(30); // the closed shell's timer no longer fires
        EXPECT_EQ(completions, 1);

        ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/again")));
        EXPECT_TRUE(shell.ownTimerActive());
        services.stream->ended = true;
        // Waits for the second completion, which goes through the same handler and so closes or
        // resets the shell once more.
        for (int i = 0; i < 100 && completions == 1; ++i)
            QTest::qWait(10);
        EXPECT_EQ(completions, 2);
    }
}

// The tool's standard input is the shell's Write stream alone, whether the
// account's rule asks for the password or needs none (where sudo reads
// nothing): the password reaches sudo only through the askpass program.
TEST(AuthShellPlatform, RunsAToolThroughTheFakeSudo)
{
    const QString password = QStringLiteral("pw-S3cret");
    for (const auto rule : test::FakeSudo::kRules) {
        SCOPED_TRACE(test::FakeSudo::describe(rule));
        test::FakeSudo sudo(password, rule);
        AuthorizationShell shell(UserAccounts::loginName(), password);
        QSignalSpy done(&shell, &AuthorizationShell::Completed);
        // The script reads one line from its input and echoes it. Had the password gone down the
        // same stream, `read x` would have taken it first and the output would not be "got data".
        ASSERT_TRUE(shell.AuthorizeAndExecute(QStringLiteral("/bin/sh"), QStringList { "-c", "read x; echo got $x" }));
        shell.WriteLine(QStringLiteral("data"));
        QString out;
        // Connected after the start, yet no output is missed, because the event loop has not run
        // in between. ReadAll empties the buffer each time, so the pieces are added up here.
        QObject::connect(&shell, &AuthorizationShell::DataAvailable, [&] { out += shell.ReadAll(); });
        for (int i = 0; i < 300 && done.isEmpty(); ++i)
            QTest::qWait(10);
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(out, QStringLiteral("got data\n"));

        // A wrong password: refused where the rule asks for it, taken where
        // it needs none.
        AuthorizationShell other(UserAccounts::loginName(), QStringLiteral("wrong"));
        // The comparison holds both expectations: true under NeedsNoPassword, where the error
        // stays 0, and false under AsksForPassword, where it is kDenied.
        EXPECT_EQ(
            other.AuthorizeAndExecute(QStringLiteral("/bin/true")), rule == test::FakeSudo::Rule::NeedsNoPassword);
        EXPECT_EQ(
            other.ErrorNumber(), rule == test::FakeSudo::Rule::AsksForPassword ? AuthorizationServices::kDenied : 0);
    }
}
