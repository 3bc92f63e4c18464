// Cost of running one external command through the command runner, the
// floor under every CUPS query the utility makes.
#include "platform/Command.h"

#include <benchmark/benchmark.h>

static void BM_RunTrue(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = cv::CommandRunner::run("/bin/true", {});
        benchmark::DoNotOptimize(r.exitCode);
    }
}
BENCHMARK(BM_RunTrue)->Unit(benchmark::kMillisecond);

static void BM_ShellQuote(benchmark::State& state)
{
    const QString path = QStringLiteral("/Library/Printers/Corvantis/PPDS/it's a $(name).PPD");
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::shellQuote(path));
}
BENCHMARK(BM_ShellQuote);
