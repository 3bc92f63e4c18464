// Start-up of the utility from process start to the main window's first
// paint, against a minimal Qt widgets program (cv_minimal_window: a label and
// a button) on the same platform. The two run interleaved, round-robin, each
// run a fresh process; both medians and the median of the rounds' ratios are reported, with the
// utility's resident memory at its first paint and the time until its
// start-up sequence has finished (driver parts checked).
//
// Both programs of a round run on the same CPU, the rounds taking the CPUs the
// benchmark may use in turn: on a virtual machine whose CPUs differ in speed
// from moment to moment (shared hosts), a round then compares the two on equal
// terms, and no run pays for being moved between CPUs.
//
// The driver parts are installed in a private root before measuring. Two
// privileged layers: lines run directly (as root does), and the fake sudo of
// the tests (as for a user who is not root). Platforms: offscreen, and Xvfb
// when it is installed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <sched.h>

namespace {

constexpr int kRounds = 21;
const QString kFakePassword = QStringLiteral("bench-pw"); // the child's, for the fake sudo

QString self()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
QString minimalProgram()
{
    return QFileInfo(self()).absolutePath() + QStringLiteral("/cv_minimal_window");
}
QString utilityProgram()
{
    return QFileInfo(self()).absolutePath() + QStringLiteral("/cv_startup_child");
}

struct Run {
    double paint = -1; // seconds to the first paint
    double done = -1; // seconds to the end of the start-up sequence (utility)
    long rssKb = -1; // at the first paint
};

// The CPUs this process may run on.
std::vector<int> allowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

// `cpu` < 0: wherever the system puts it.
Run startOnce(const QString& program, bool wantsDone, const QProcessEnvironment& env, int cpu = -1)
{
    QProcess child;
    child.setProcessEnvironment(env);
    if (cpu >= 0) {
        child.setChildProcessModifier([cpu] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
        });
    }
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(program, {});
    Run run;
    QByteArray out;
    while (child.waitForReadyRead(30000) || child.bytesAvailable() > 0) {
        out += child.readAllStandardOutput();
        for (qsizetype nl; (nl = out.indexOf('\n')) >= 0; out.remove(0, nl + 1)) {
            const QByteArray line = out.left(nl);
            if (line.startsWith("ready ")) {
                run.paint = t.nsecsElapsed() / 1e9;
                run.rssKb = line.mid(6).toLong();
            } else if (line.startsWith("done ")) {
                run.done = t.nsecsElapsed() / 1e9;
            }
        }
        if (run.paint >= 0 && (!wantsDone || run.done >= 0))
            break;
        if (child.state() == QProcess::NotRunning)
            break;
    }
    if (!child.waitForFinished(30000))
        child.kill();
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// An X server of our own for the Xvfb case.
struct Xvfb {
    QProcess process;
    QString display;
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        process.start(program,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24") });
        QByteArray out;
        while (!out.contains('\n') && process.waitForReadyRead(10000))
            out += process.readAllStandardOutput();
        if (!out.contains('\n'))
            return false;
        display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
        return true;
    }
    ~Xvfb()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
        }
    }
};

enum class Platform { Offscreen, Xvfb };
enum class Layer { Direct, FakeSudo };

void BM_FirstPaintAgainstMinimalQt(benchmark::State& state, Platform platform, Layer layer)
{
    std::unique_ptr<Xvfb> x;
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    if (platform == Platform::Xvfb) {
        x = std::make_unique<Xvfb>();
        if (!x->start()) {
            state.SkipWithError("Xvfb is not installed or did not start");
            return;
        }
        base.insert(QStringLiteral("DISPLAY"), x->display);
        base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/backend"));
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("CORVANTIS_ROOT"), root.path());
    env.insert(QStringLiteral("CORVANTIS_CUPS_BACKEND_DIR"), root.path() + QStringLiteral("/backend"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("CUPS_SERVER"), root.path() + QStringLiteral("/no-scheduler.sock"));
    env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("CORVANTIS_TETHERLY_LOCAL_PORT"), QStringLiteral("0"));
    if (!env.contains(QStringLiteral("CORVANTIS_RESOURCES")))
        env.insert(QStringLiteral("CORVANTIS_RESOURCES"), QStringLiteral(CV_BUNDLE_RESOURCES));
    // The first run installs the driver parts into the private root.
    if (startOnce(utilityProgram(), true, env).done < 0) {
        state.SkipWithError("the utility did not finish its start-up");
        return;
    }
    if (layer == Layer::FakeSudo) {
        const QString sudo = root.path() + QStringLiteral("/sudo");
        QFile::copy(QStringLiteral(CV_TEST_SUPPORT_DIR "/fake-sudo.sh"), sudo);
        QFile::setPermissions(sudo, QFile::Permissions(0x7555));
        QFile pw(root.path() + QStringLiteral("/password"));
        if (pw.open(QIODevice::WriteOnly))
            pw.write(kFakePassword.toUtf8() + '\n');
        pw.close();
        env.insert(QStringLiteral("CORVANTIS_SUDO"), sudo);
    }

    std::vector<double> minimal, utility, ready, ratios;
    std::vector<double> rss;
    const std::vector<int> cpus = allowedCpus();
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int cpu = cpus.empty() ? -1 : cpus[size_t(i) % cpus.size()];
            const Run m = startOnce(minimalProgram(), false, base, cpu);
            const Run u = startOnce(utilityProgram(), true, env, cpu);
            if (m.paint < 0 || u.paint < 0 || u.done < 0) {
                state.SkipWithError("a program did not reach its first paint");
                return;
            }
            minimal.push_back(m.paint);
            utility.push_back(u.paint);
            ratios.push_back(u.paint / m.paint);
            ready.push_back(u.done);
            rss.push_back(u.rssKb / 1024.0);
        }
        state.SetIterationTime(median(utility));
    }
    // The machine's speed drifts over seconds (shared hosts): the two runs of
    // a round see the same speed, so the ratio is the median of the rounds'.
    const double ratio = median(ratios);
    state.counters["minimal_ms"] = median(minimal) * 1000;
    state.counters["utility_ms"] = median(utility) * 1000;
    state.counters["ratio"] = ratio;
    state.counters["checked_ms"] = median(ready) * 1000;
    state.counters["rss_MB"] = median(rss);
    std::printf("%-9s %-9s first paint: minimal %.1f ms, utility %.1f ms, ratio %.2f (aim <= 1.30); "
                "start-up sequence done %.1f ms; resident %.1f MB (aim < 40)\n",
        platform == Platform::Xvfb ? "xvfb" : "offscreen", layer == Layer::FakeSudo ? "fake-sudo" : "direct",
        median(minimal) * 1000, median(utility) * 1000, ratio, median(ready) * 1000, median(rss));
    std::fflush(stdout);
}

BENCHMARK_CAPTURE(BM_FirstPaintAgainstMinimalQt, offscreen_direct, Platform::Offscreen, Layer::Direct)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPaintAgainstMinimalQt, offscreen_fakesudo, Platform::Offscreen, Layer::FakeSudo)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPaintAgainstMinimalQt, xvfb_direct, Platform::Xvfb, Layer::Direct)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPaintAgainstMinimalQt, xvfb_fakesudo, Platform::Xvfb, Layer::FakeSudo)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
