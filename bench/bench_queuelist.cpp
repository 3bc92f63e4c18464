// Filling the Maintenance tab's queue list with 100 installed queues (PPD
// copies and their queues on a private scheduler). The list asks the
// scheduler once for every queue, so the cost stays that of one request plus
// the folder walk; the aim is under 200 ms.
#include "PrivateCupsd.h"
#include "TempRoot.h"
#include "TestPpd.h"

#include "maintenance/QueueList.h"
#include "platform/SystemPaths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr int kQueues = 100;

struct Installed {
    cv::test::TempRoot root;
    cv::test::PrivateCupsd cupsd;
    bool ready = false;

    Installed()
    {
        if (!cupsd.start())
            return;
        cupsd.exportToEnvironment();
        const QString ppd = root.writeFile("source.ppd", cv::test::kTestPpd);
        QDir().mkpath(cv::SystemPaths::instance().ppdFolder());
        for (int i = 0; i < kQueues; ++i) {
            const QString queue = QStringLiteral("Queue%1").arg(i, 3, 10, QLatin1Char('0'));
            const auto r = cupsd.client(cv::SystemPaths::instance().tool(cv::Tool::Lpadmin),
                { "-p", queue, "-E", "-v", "socket://127.0.0.1:9", "-D", QStringLiteral("Label Printer %1").arg(i),
                    "-P", ppd });
            if (!r.ok())
                return;
            root.writeFile(QStringLiteral("/Library/Printers/Corvantis/PPDS/") + queue + ".PPD", cv::test::kTestPpd);
        }
        ready = true;
    }
};

} // namespace

static void BM_FillQueueList100(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench_queuelist";
    char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);
    Installed installed;
    if (!installed.ready) {
        state.SkipWithError("the private scheduler could not be prepared");
        return;
    }
    for (auto _ : state) {
        const auto rows = cv::maintenance::installedQueues();
        if (!rows || rows->size() != kQueues) {
            state.SkipWithError("not every queue was listed");
            return;
        }
        benchmark::DoNotOptimize(rows->size());
    }
}
BENCHMARK(BM_FillQueueList100)->Unit(benchmark::kMillisecond)->Iterations(20);
