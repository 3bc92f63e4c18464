// Start-up of the utility from process start to the main window's first paint
// after the start-up sequence, with the driver parts already installed: a
// private root, a privileged layer that runs lines as the current user and
// credentials already held (no prompt). Each iteration starts a fresh
// process (this program with --child); the child reports its resident memory
// at that paint. Times are wall-clock from spawn to the child's report.
#include "app/ui/AppShell.h"
#include "mainwindow/ui/Window1.h"
#include "platform/Command.h"
#include "platform/LaunchAgent.h"
#include "platform/PrivilegedShell.h"
#include "platform/UserAccounts.h"
#include "platform/ui/WidgetDialogs.h"
#include "privileged/MainMod.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct DirectShell final : cv::PrivilegedShell {
    cv::CommandResult check(const QString&, const QString&) override
    {
        cv::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    }
    cv::CommandResult run(const QString& line, const QString&, const QString&) override
    {
        return cv::CommandRunner::runShellLine(line);
    }
};

struct NullAgent final : cv::LaunchAgent {
    void stop(const QString&) override {}
    void unload(const QString&) override {}
    void load(const QString&) override {}
    void start(const QString&) override {}
};

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstPaint : public QObject {
public:
    bool armed = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (armed && e->type() == QEvent::Paint) {
            armed = false;
            std::printf("ready %ld\n", residentKb());
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }
};

int runChild(int argc, char** argv)
{
    cv::CvApplication app(argc, argv);
    cv::WidgetDialogs dialogs;
    cv::DialogService::install(&dialogs);
    DirectShell shell;
    NullAgent agent;
    cv::PrivilegedShell::install(&shell);
    cv::LaunchAgent::install(&agent);
    cv::MainMod::credentials().userName = cv::UserAccounts::loginName();
    cv::MainMod::credentials().userPass = QStringLiteral("unused");

    cv::AppShell::Open();
    cv::Window1 window;
    dialogs.setParentWindow(&window);
    FirstPaint paint;
    window.installEventFilter(&paint);
    cv::AppShell::openMainWindow(&window, [&](bool done) {
        if (!done) {
            std::printf("stopped\n");
            std::fflush(stdout);
            QCoreApplication::exit(1);
            return;
        }
        paint.armed = true;
        window.update();
    });
    return app.exec();
}

QString self()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// One child run; returns seconds, fills the resident memory in KiB.
double startOnce(const QString& root, long* rssKb)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTIS_ROOT"), root);
    env.insert(QStringLiteral("CORVANTIS_CUPS_BACKEND_DIR"), root + QStringLiteral("/backend"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("CUPS_SERVER"), root + QStringLiteral("/no-scheduler.sock"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("CORVANTIS_TETHERLY_LOCAL_PORT"), QStringLiteral("0"));
    if (!env.contains(QStringLiteral("CORVANTIS_RESOURCES")))
        env.insert(QStringLiteral("CORVANTIS_RESOURCES"), QStringLiteral(CV_BUNDLE_RESOURCES));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    child.start(self(), {QStringLiteral("--child")});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    const double seconds = t.nsecsElapsed() / 1e9;
    child.waitForFinished(30000);
    if (!out.startsWith("ready ")) {
        *rssKb = -1;
        return -1;
    }
    *rssKb = out.mid(6).trimmed().toLong();
    return seconds;
}

void BM_StartupToFirstPaint(benchmark::State& state)
{
    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/backend"));
    long rss = 0;
    // The first run installs the driver parts into the private root.
    if (startOnce(root.path(), &rss) < 0) {
        state.SkipWithError("the utility did not reach its first paint");
        return;
    }
    std::vector<double> times;
    std::vector<long> memory;
    for (auto _ : state) {
        const double s = startOnce(root.path(), &rss);
        if (s < 0) {
            state.SkipWithError("the utility did not reach its first paint");
            return;
        }
        state.SetIterationTime(s);
        times.push_back(s);
        memory.push_back(rss);
    }
    std::sort(times.begin(), times.end());
    std::sort(memory.begin(), memory.end());
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["median_rss_MB"] = memory[memory.size() / 2] / 1024.0;
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
