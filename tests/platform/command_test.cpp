/*
 * Runs small real programs through CommandRunner and checks that arguments, input and results
 * cross unchanged. The HostileArguments fixture gives each test an empty working directory;
 * awkward strings go through both run, with an argument list, and runShellLine, with shellQuote or
 * shellJoin, and the directory must still be empty afterwards. The other tests cover exit status,
 * error output, failed starts, the time limit and standard input.
 */
#include "platform/Command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using cv::CommandRunner;
using cv::RunOptions;

namespace {

// Strings that would change a command line if they were spliced into it.
const QStringList kHostile{
    "",
    "two words",
    "it's",
    "'",
    "a;touch SENTINEL",
    "$(touch SENTINEL)",
    "`touch SENTINEL`",
    "line\ntouch SENTINEL",
    "\\'; touch SENTINEL; echo '",
    "* ? [a]",
    "$HOME ${PATH}",
    "|touch SENTINEL",
    "&& touch SENTINEL &",
    ">SENTINEL",
    "-rf",
    QString::fromUtf8("grüße \t tab"),
};

// The printf program echoes each argument on its own line, bracketed.
QString echoed(const QStringList& args)
{
    // An empty argument still shows, as "<>". printf reuses its format for each further argument,
    // so this also matches one call given the whole list.
    QString out;
    for (const QString& a : args)
        out += "<" + a + ">\n";
    return out;
}

} // namespace

class HostileArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no command runs outside the
        // temporary folder.
        ASSERT_TRUE(m_dir.isValid());
        m_options.workingDirectory = m_dir.path();
    }
    void TearDown() override
    {
        EXPECT_FALSE(QFile::exists(m_dir.filePath("SENTINEL"))) << "a quoted argument ran as a command";
        // Also catches a stray file created under a different name.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }
    QTemporaryDir m_dir;
    RunOptions m_options;
};

TEST_F(HostileArguments, ReachTheProgramAsOneArgumentEachThroughAVector)
{
    for (const QString& arg : kHostile) {
        // printf itself turns the backslash and n into a newline. The argument fills %s, where its
        // own backslashes are left alone.
        const auto r = CommandRunner::run("/usr/bin/printf", {"<%s>\\n", arg}, m_options);
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
        EXPECT_EQ(r.output, echoed({arg})) << arg.toStdString();
    }
}

TEST_F(HostileArguments, ReachTheProgramAsOneArgumentEachThroughAQuotedShellLine)
{
    for (const QString& arg : kHostile) {
        const QString line = "/usr/bin/printf '<%s>\\n' " + cv::shellQuote(arg);
        const auto r = CommandRunner::runShellLine(line, m_options);
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
        EXPECT_EQ(r.output, echoed({arg})) << arg.toStdString();
    }
    // With all strings on one line, a quoting slip would also shift the brackets of its
    // neighbours.
    const auto all = CommandRunner::runShellLine("/usr/bin/printf '<%s>\\n' " + cv::shellJoin(kHostile), m_options);
    EXPECT_EQ(all.output, echoed(kHostile));
}

TEST(ShellQuote, QuotesEverythingAndEscapesSingleQuotes)
{
    // Without the quotes an empty argument would vanish from the line.
    EXPECT_EQ(cv::shellQuote(""), "''");
    EXPECT_EQ(cv::shellQuote("abc"), "'abc'");
    // The quote is closed, an escaped quote added, and the quoting reopened.
    EXPECT_EQ(cv::shellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(cv::shellJoin({"a b", "c"}), "'a b' 'c'");
}

TEST(CommandRunner, ResultCarriesOutputAndExitStatus)
{
    // Errors are merged by default; contains is used so the order of the two streams does not
    // matter.
    const auto ok = CommandRunner::runShellLine("echo out; echo err >&2; exit 0");
    EXPECT_TRUE(ok.ok());
    EXPECT_TRUE(ok.output.contains("out"));
    EXPECT_TRUE(ok.output.contains("err"));

    const auto failed = CommandRunner::runShellLine("echo nope; exit 3");
    EXPECT_TRUE(failed.started);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_EQ(failed.output, "nope\n");

    RunOptions apart;
    apart.mergeErrors = false;
    const auto split = CommandRunner::runShellLine("echo out; echo err >&2", apart);
    EXPECT_EQ(split.output, "out\n");
    EXPECT_EQ(split.errorOutput, "err\n");
}

TEST(CommandRunner, MissingProgramIsNotStarted)
{
    // No shell is involved, so a missing program shows as not started rather than as an exit code.
    const auto r = CommandRunner::run("/nonexistent/program", {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.ok());
}

TEST(CommandRunner, TimeLimitKillsTheCommand)
{
    RunOptions quick;
    quick.timeoutMs = 300;
    const auto r = CommandRunner::run("/bin/sleep", {"10"}, quick);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
}

TEST(CommandRunner, InputGoesToStandardInputAndLocaleIsC)
{
    RunOptions opts;
    opts.input = "secret\n";
    const auto r = CommandRunner::runShellLine("read x; echo \"[$x] $LC_ALL\"", opts);
    // read drops the newline, and LC_ALL is C without the options asking for it.
    EXPECT_EQ(r.output, "[secret] C\n");
}
