// Hostile files on the canvas: each is refused with one message within the
// time limit, memory stays bounded, the window goes on answering, and the
// canvas keeps the page it had. A file that costs much to read stops costing
// when it is refused: its page reader is ended, and the next file is read at
// once by a new one. Nothing is left running when the canvas or the program
// goes, and a reader that crashes is a refused file.
#include "extraction/canvas/PageLoad.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "HostileFiles.h"
#include "PdfFixtures.h"
#include "PeakMemory.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace cv;
using namespace cv::test;

namespace {

// How long a refusal may take beyond the page's time limit: a loaded machine's
// answer time, far below what the costly files cost.
constexpr int kSlackMs = 5000;
// The time limit of loads that are to succeed: how fast a machine reads and
// draws a page is no test's concern.
constexpr int kGenerousLimitMs = 60'000;
// The time limit of loads that are to be refused: short, so the tests are.
constexpr int kShortLimitMs = 1500;

struct Hostile : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    SelectCanvas canvas;
    QComboBox pages;

    void SetUp() override
    {
        canvas.pdfPagesPopup = &pages;
        canvas.resize(879, 511);
        canvas.pageTimeLimitMs = kGenerousLimitMs;
    }
    QString file(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
};

// A process's /proc/<pid>/stat fields after the command name: [0] is the
// state, [1] the parent, [11] and [12] the user and system CPU ticks.
QList<QByteArray> statFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// The processes whose parent is `parent`.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> f = statFields(pid);
        if (f.size() > 1 && f[1].toLongLong() == parent)
            found << pid;
    }
    return found;
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// CPU seconds of this process, of its children that have ended and of those
// that still run.
double processCpuSeconds()
{
    auto seconds = [](const rusage& u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    rusage self {}, children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    double total = seconds(self) + seconds(children);
    for (qint64 pid : childrenOf(getpid())) {
        const QList<QByteArray> f = statFields(pid);
        if (f.size() > 12)
            total += double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// The threads that are working: every thread of the process but the idle
// workers of Qt's shared pool. Qt draws large pictures on that pool and keeps
// a worker for a while after, how many depending on the machine; a worker
// still busy once the pool has had five seconds to finish counts.
int settledThreadCount()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone(5000);
    int count = pool->activeThreadCount();
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "Thread (pooled)")
            ++count;
    }
    return count;
}

// The names of this process's threads, for a failure's message.
std::string threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names.join(QLatin1String(", ")).toStdString();
}

// Runs the event loop for `ms`.
void spin(int ms)
{
    QTest::qWait(ms);
}

struct Costly {
    const char* name; // also the file name
    QByteArray content;
};

// The costly files: small on disk, each keeps a reader busy far beyond the
// limit the tests set.
QList<Costly> costlyFiles()
{
    return {
        { "nested forms.pdf", nestedFormsPdf(8, 10) }, // 10^8 fills
        { "2 GB stream.pdf", inflatingStreamPdf(2LL << 30) },
        { "20000 scans.jpg", progressiveJpeg(4096, 20'000) },
        { "60000 x 60000 image.pdf", hugeImagePdf(60'000) },
        { "compressed twice.pdf", doublyCompressedPdf(16LL << 30) },
    };
}

struct Case {
    const char* name;
    QByteArray pdf;
    int page; // the page shown: 1 loads the file, others turn to it after page 1 loaded
};

} // namespace

TEST_F(Hostile, EachFileIsRefusedWithinTheLimitAndTheCanvasKeepsItsPage)
{
    const QList<Case> cases = {
        { "compressed bomb", compressedBombPdf(1000, 1000, 200'000), 1 },
        { "huge page 2", makePdf({ { 100, 100, 0, cornerMarkers(100, 100) }, { 23000, 23000, 0, {} } }), 2 },
        { "vast page 2", makePdf({ { 100, 100, 0, cornerMarkers(100, 100) }, { 30000, 30000, 0, {} } }), 2 },
        { "3e9 pt box", makePdf({ { 3e9, 3e9, 0, {} } }), 1 },
        { "page-tree loop", pageTreeLoopPdf(false), 1 },
        { "page-tree loop beside a page", pageTreeLoopPdf(true), 2 },
    };
    const qint64 slackMs = kSlackMs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString hostile = file(QStringLiteral("%1.pdf").arg(c.name), c.pdf);
        canvas.pageTimeLimitMs = kGenerousLimitMs;
        if (c.page == 1) {
            canvas.setImageLocation(file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, {} } })));
        } else {
            canvas.setImageLocation(hostile);
        }
        ASSERT_TRUE(canvas.waitForLoad());
        ASSERT_TRUE(canvas.hasPage());
        const QString before = canvas.pictureLoc;
        const qint64 shown = canvas.image.cacheKey();
        const int page = canvas.PDFPage();
        const int count = canvas.pageCount();
        dialogs.messages.clear();
        QSignalSpy dropped(&canvas, &SelectCanvas::FileDropped);
        // The event loop keeps turning while the file is read.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(50);

        canvas.pageTimeLimitMs = kShortLimitMs;
        const PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        if (c.page == 1)
            canvas.setImageLocation(hostile);
        else
            canvas.setPDFPage(c.page);
        EXPECT_TRUE(canvas.waitForLoad(canvas.pageTimeLimitMs + slackMs));
        const qint64 took = clock.elapsed();
        const qint64 grew = memory.growthKb();

        EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
        EXPECT_LE(took, canvas.pageTimeLimitMs + slackMs);
        EXPECT_LT(grew, 200 * 1024) << "kB more at the peak";
        // nothing counts as shown
        EXPECT_EQ(dropped.count(), 0);
        EXPECT_EQ(canvas.pictureLoc, before);
        EXPECT_EQ(canvas.image.cacheKey(), shown);
        EXPECT_EQ(canvas.PDFPage(), page);
        EXPECT_EQ(canvas.pageCount(), count);
        if (took > 400) {
            EXPECT_GE(ticks, 2) << "the event loop stood still";
        }
    }
}

// The window's reader starts when it shows, before any file is dropped, and
// the same reader reads load after load.
TEST_F(Hostile, TheReaderIsReadyWhenTheWindowShowsAndKeptBetweenLoads)
{
    EXPECT_EQ(canvas.readerPid(), 0);
    canvas.show();
    const qint64 reader = canvas.readerPid();
    EXPECT_TRUE(alive(reader));
    canvas.dropFile(file(QStringLiteral("one.pdf"), makePdf({ { 200, 100, 0, {} }, { 100, 50, 0, {} } })));
    ASSERT_TRUE(canvas.waitForLoad());
    canvas.setPDFPage(2);
    ASSERT_TRUE(canvas.waitForLoad());
    canvas.dropFile(file(QStringLiteral("two.pdf"), makePdf({ { 300, 100, 0, {} } })));
    ASSERT_TRUE(canvas.waitForLoad());
    EXPECT_EQ(canvas.image2.size(), QSize(300, 100));
    EXPECT_EQ(canvas.readerPid(), reader);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Small versions of the costly files show: what refuses the full ones is
// what they cost, not a fault in how they are written.
TEST_F(Hostile, SmallVersionsOfTheCostlyFilesShow)
{
    const QList<Costly> small = {
        { "nested forms.pdf", nestedFormsPdf(3, 3) },
        { "stream.pdf", inflatingStreamPdf(3 << 20) },
        { "scans.jpg", progressiveJpeg(1024, 3) },
        { "image.pdf", hugeImagePdf(300) },
        { "compressed twice.pdf", doublyCompressedPdf(3 << 20) },
    };
    for (const Costly& c : small) {
        SCOPED_TRACE(c.name);
        canvas.dropFile(file(QString::fromUtf8(c.name), c.content));
        ASSERT_TRUE(canvas.waitForLoad());
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.explanations.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(canvas.pictureLoc, dir.filePath(QString::fromUtf8(c.name)));
    }
    EXPECT_EQ(canvas.image2.size(), QSize(100, 100)); // the last: a 100 x 100 pt page
    canvas.dropFile(dir.filePath(QStringLiteral("scans.jpg")));
    ASSERT_TRUE(canvas.waitForLoad());
    EXPECT_EQ(canvas.image2.size(), QSize(1024, 1024));
    EXPECT_EQ(canvas.image2.pixel(500, 500), qRgb(128, 128, 128)); // every coefficient 0: mid grey
}

TEST_F(Hostile, CostlyFilesAreRefusedWithinTheLimitAndStopCostingCpu)
{
    canvas.pageTimeLimitMs = kShortLimitMs;
    for (const Costly& c : costlyFiles()) {
        SCOPED_TRACE(c.name);
        const QString hostile = file(QString::fromUtf8(c.name), c.content);
        dialogs.messages.clear();
        dialogs.explanations.clear();
        QElapsedTimer clock;
        clock.start();
        canvas.dropFile(hostile);
        const qint64 reader = canvas.readerPid();
        ASSERT_TRUE(canvas.waitForLoad(canvas.pageTimeLimitMs + 2 * kSlackMs));
        const qint64 took = clock.elapsed();
        EXPECT_LE(took, canvas.pageTimeLimitMs + kSlackMs);
        ASSERT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
        // refused for what it costs, not for a fault found early
        EXPECT_TRUE(dialogs.explanations.first().contains(QLatin1String("took longer"))
            || dialogs.explanations.first().contains(QLatin1String("stopped")))
            << dialogs.explanations.first().toStdString();
        EXPECT_FALSE(canvas.hasPage());
        // The reader that read it is gone at once, and nothing else spends
        // CPU time for it: the process's CPU time (its readers included) stops
        // growing within a second.
        EXPECT_FALSE(alive(reader));
        spin(1000);
        // The reader started afresh may still be starting (slowly, under the
        // sanitizers): that is not the refused file's work, so the measured
        // second begins once it waits for its next request.
        const qint64 fresh = canvas.readerPid();
        for (int i = 0; i < 100 && fresh > 0 && alive(fresh); ++i) {
            const QList<QByteArray> f = statFields(fresh);
            if (!f.isEmpty() && f[0] == "S")
                break;
            spin(50);
        }
        const double before = processCpuSeconds();
        spin(1000);
        // a reader left reading would cost a whole core; idle readers and the
        // event loop cost a little, more so under the sanitizers
        EXPECT_LT(processCpuSeconds() - before, 0.5);
    }
}

TEST_F(Hostile, AGoodFileAfterFiveCostlyOnesShowsAtOnce)
{
    const QList<Costly> costly = costlyFiles();
    const QString good = file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, cornerMarkers(200, 100) } }));
    auto showGood = [&] {
        dialogs.messages.clear();
        // Well within what any costly file keeps a reader busy: a reader
        // still at one would not show the good file in this time.
        canvas.pageTimeLimitMs = 20'000;
        QElapsedTimer clock;
        clock.start();
        canvas.dropFile(good);
        ASSERT_TRUE(canvas.waitForLoad());
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.explanations.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(canvas.pictureLoc, good);
        EXPECT_LT(clock.elapsed(), canvas.pageTimeLimitMs);
        // one reader runs, the one that read the good file
        EXPECT_EQ(childrenOf(getpid()), QList<qint64> { canvas.readerPid() });
    };

    // each refused in turn
    canvas.pageTimeLimitMs = 500;
    for (const Costly& c : costly) {
        canvas.dropFile(file(QString::fromUtf8(c.name), c.content));
        ASSERT_TRUE(canvas.waitForLoad(canvas.pageTimeLimitMs + 5000));
    }
    EXPECT_EQ(dialogs.messages.size(), costly.size());
    showGood();

    // each replaced by the next before its limit
    canvas.pageTimeLimitMs = 60'000;
    for (const Costly& c : costly) {
        canvas.dropFile(dir.filePath(QString::fromUtf8(c.name)));
        spin(100);
    }
    showGood();
}

TEST_F(Hostile, ACrashedReaderIsARefusedFileAndTheNextLoadWorks)
{
    const QString good = file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, cornerMarkers(200, 100) } }));
    const QString costly = file(QStringLiteral("nested.pdf"), nestedFormsPdf(8, 10));
    canvas.pageTimeLimitMs = 60'000;

    // ended from outside while it reads: killed, or crashing as a decoder does
    for (int signal : { SIGKILL, SIGSEGV, SIGABRT }) {
        SCOPED_TRACE(signal);
        dialogs.messages.clear();
        canvas.dropFile(costly);
        spin(200);
        const qint64 reader = canvas.readerPid();
        ASSERT_TRUE(alive(reader));
        ::kill(pid_t(reader), signal);
        // The load ends with the reader, not at the page's time limit (60 s).
        ASSERT_TRUE(canvas.waitForLoad(20'000));
        EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
        EXPECT_TRUE(dialogs.explanations.last().contains(QLatin1String("stopped")));
        EXPECT_NE(canvas.pictureLoc, costly);
        dialogs.messages.clear();
        canvas.dropFile(good);
        ASSERT_TRUE(canvas.waitForLoad());
        EXPECT_EQ(canvas.pictureLoc, good);
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    dialogs.messages.clear();

    // a page that does not fit the reader's memory
    SelectCanvas small;
    small.pdfPagesPopup = &pages;
    small.pageTimeLimitMs = kGenerousLimitMs;
    const QString large = file(QStringLiteral("large.pdf"), makePdf({ { 4800, 4800, 0, cornerMarkers(4800, 4800) } }));
    // read when a reader starts. Under the address sanitizer the limit counts
    // allocated bytes rather than address space, so it is set below the page's
    // picture (92 MB) there.
#if defined(__SANITIZE_ADDRESS__)
    qputenv("CORVANTIS_PAGE_MEMORY_LIMIT_MB", "60");
#else
    qputenv("CORVANTIS_PAGE_MEMORY_LIMIT_MB", "140");
#endif
    small.dropFile(large);
    const bool ended = small.waitForLoad();
    qunsetenv("CORVANTIS_PAGE_MEMORY_LIMIT_MB");
    ASSERT_TRUE(ended);
    EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
    dialogs.messages.clear();
    small.dropFile(good);
    ASSERT_TRUE(small.waitForLoad());
    EXPECT_EQ(small.pictureLoc, good);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Hostile, NothingRunsOnWhenTheWindowClosesDuringALoad)
{
    // a window shown and a page loaded first, so the threads Qt starts for
    // them are there before counting
    {
        SelectCanvas first;
        first.show();
        first.dropFile(file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, {} } })));
        ASSERT_TRUE(first.waitForLoad());
        spin(100);
    }
    const int threads = settledThreadCount();
    const std::string names = threadNames();
    const QList<qint64> children = childrenOf(getpid());

    auto* window = new SelectCanvas;
    window->pageTimeLimitMs = 60'000;
    window->show();
    window->dropFile(file(QStringLiteral("nested.pdf"), nestedFormsPdf(8, 10)));
    spin(200);
    const qint64 reader = window->readerPid();
    ASSERT_TRUE(alive(reader));
    window->close();
    delete window;
    EXPECT_FALSE(alive(reader));
    EXPECT_EQ(childrenOf(getpid()), children);
    // A thread that was ending as the window went is given a moment. Fewer
    // threads than before is no fault: a worker counted before may have ended.
    (void)QTest::qWaitFor([&] { return settledThreadCount() <= threads; }, 10'000);
    EXPECT_LE(settledThreadCount(), threads) << threadNames() << " (before: " << names << ")";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The developer tool's render goes the same road: it ends as soon as it has
// refused, and a tool that is killed during a load leaves no reader behind.
TEST_F(Hostile, RenderToolEndsWithItsRefusalAndLeavesNoReader)
{
    const QString tool = QStringLiteral(CV_BUNDLE_BIN "/cv-dev");
    const QString costly = file(QStringLiteral("nested.pdf"), nestedFormsPdf(8, 10));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // The file keeps a reader busy for many minutes: a tool that waited for
    // its reader after the refusal would not end within the wait.
    env.insert(QStringLiteral("CORVANTIS_PAGE_TIME_LIMIT_MS"), QStringLiteral("1000"));
    QProcess render;
    render.setProcessEnvironment(env);
    render.start(tool, { QStringLiteral("render"), costly, QStringLiteral("--out"), dir.filePath("out.png") });
    ASSERT_TRUE(render.waitForFinished(30'000));
    EXPECT_EQ(render.exitCode(), 1);
    EXPECT_TRUE(render.readAllStandardError().contains("took longer than 1 seconds"));

    env.insert(QStringLiteral("CORVANTIS_PAGE_TIME_LIMIT_MS"), QStringLiteral("60000"));
    render.setProcessEnvironment(env);
    render.start(tool, { QStringLiteral("render"), costly, QStringLiteral("--out"), dir.filePath("out.png") });
    ASSERT_TRUE(render.waitForStarted());
    QList<qint64> readers;
    for (int i = 0; i < 400 && readers.isEmpty(); ++i) {
        spin(50);
        readers = childrenOf(render.processId());
    }
    ASSERT_EQ(readers.size(), 1);
    spin(200); // reading now
    // processId() is 0 once the tool has ended, and kill(0) would end this
    // test's whole process group: the pid is taken while it runs, and checked
    const qint64 toolPid = render.processId();
    ASSERT_GT(toolPid, 0);
    ASSERT_EQ(render.state(), QProcess::Running);
    ::kill(pid_t(toolPid), SIGKILL);
    ASSERT_TRUE(render.waitForFinished(5000));
    QElapsedTimer clock;
    clock.start();
    while (alive(readers.first()) && clock.elapsed() < 20'000)
        spin(20);
    // gone, or at most a zombie waiting for its new parent to reap it
    const QList<QByteArray> stat = statFields(readers.first());
    EXPECT_TRUE(stat.isEmpty() || stat.first() == "Z") << stat.value(0).toStdString();
}

// A file that makes the PDF library complain at every operator leaves a few
// lines on standard error, not one for each complaint; the page still shows.
TEST_F(Hostile, LibraryComplaintsAboutAFileAreAFewLines)
{
    const QString pdf = file(QStringLiteral("unknown operators.pdf"), unknownOperatorsPdf(200'000));
    QProcess render;
    // What is checked is how much is written, not how fast: the page has
    // time enough on a slow or loaded machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTIS_PAGE_TIME_LIMIT_MS"), QStringLiteral("120000"));
    render.setProcessEnvironment(env);
    render.start(QStringLiteral(CV_BUNDLE_BIN "/cv-dev"),
        { QStringLiteral("render"), pdf, QStringLiteral("--out"), dir.filePath("out.png") });
    ASSERT_TRUE(render.waitForFinished(180'000));
    EXPECT_EQ(render.exitCode(), 0);
    const QByteArray errors = render.readAllStandardError();
    EXPECT_LE(errors.count('\n'), 8) << errors.size() << " bytes: " << errors.left(2000).toStdString();
    EXPECT_TRUE(errors.contains("Unknown operator")) << errors.left(2000).toStdString();
}
