// Extraction canvas: page load (open, render, turn, scale) of a Letter and a
// Tabloid page with text and a barcode, without and with a quarter turn; a
// turn to the last page of a 10-page and of a 1000-page PDF; and one repaint
// while dragging the page at 50 % and 100 % on an 879 x 511 and a 1920 x 1080
// canvas. Pages are read by the canvas's page reader, kept running between
// loads; a Letter page is also shown as drawn in the benchmark's own process,
// and loaded by a new canvas whose reader starts first. After the runs it
// prints, each on a line of its own, the ratios of the medians: "rotation
// ratio" (Letter loaded at 90 degrees / at 0), "tabloid rotation ratio",
// "page turn ratio" (1000 pages / 10 pages), "new road ratio" (a Letter page
// shown through the page reader / drawn in process), and the first load's
// cost of starting the reader.
#include "extraction/canvas/PageLoad.h"
#include "extraction/canvas/SelectCanvasModel.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "PdfFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_canvas";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

QString pageFile(double w, double h)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page-%1x%2.pdf").arg(w).arg(h));
    if (!QFile::exists(file))
        cv::test::writePdf(
            file, { cv::test::PdfPage { w, h, 0, cv::test::cornerMarkers(w, h) + cv::test::textAndBarcode(w, h) } });
    return file;
}

QString pagesFile(int count)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages-%1.pdf").arg(count));
    if (!QFile::exists(file)) {
        QList<cv::test::PdfPage> pages;
        for (int i = 0; i < count; ++i)
            pages << cv::test::PdfPage { 612, 792, 0,
                cv::test::cornerMarkers(612, 792) + cv::test::textAndBarcode(612, 792) };
        cv::test::writePdf(file, pages);
    }
    return file;
}

void BM_PageLoad(benchmark::State& state)
{
    app();
    const QString file = state.range(0) == 0 ? pageFile(612, 792) : pageFile(792, 1224);
    cv::SelectCanvasModel canvas; // its reader is kept between loads
    canvas.setRotation(int(state.range(1))); // kept for every page shown
    canvas.setScale(75);
    canvas.setImageLocation(file);
    canvas.waitForLoad();
    for (auto _ : state) {
        canvas.setImageLocation(file);
        canvas.waitForLoad();
        benchmark::DoNotOptimize(canvas.image.bits());
    }
    if (!canvas.hasPage())
        state.SkipWithError("the page was not shown");
}
BENCHMARK(BM_PageLoad)
    ->Args({ 0, 0 })
    ->Args({ 0, 90 })
    ->Args({ 1, 0 })
    ->Args({ 1, 90 })
    ->ArgNames({ "tabloid", "rotation" })
    ->Unit(benchmark::kMillisecond);

// A Letter page dropped on the canvas and shown at 75 %: through the page
// reader (road 1), or opened and drawn in this process (road 0).
void BM_ShowLetter(benchmark::State& state)
{
    app();
    const QString file = pageFile(612, 792);
    const bool reader = state.range(0) == 1;
    cv::SelectCanvasModel canvas;
    canvas.setScale(75);
    canvas.setImageLocation(file); // the reader is started and warm
    canvas.waitForLoad();
    for (auto _ : state) {
        if (reader) {
            canvas.setImageLocation(file);
            canvas.waitForLoad();
        } else {
            canvas.setImage(cv::loadPdfPage(file, 1, nullptr).picture);
        }
        benchmark::DoNotOptimize(canvas.image.bits());
    }
    if (!canvas.hasPage())
        state.SkipWithError("the page was not shown");
}
BENCHMARK(BM_ShowLetter)->Arg(0)->Arg(1)->ArgNames({ "road" })->Unit(benchmark::kMillisecond);

// The first load of a new canvas: its page reader starts, then reads a Letter page.
void BM_FirstLoad(benchmark::State& state)
{
    app();
    const QString file = pageFile(612, 792);
    std::optional<cv::SelectCanvasModel> canvas;
    for (auto _ : state) {
        state.PauseTiming(); // the last reader's end is not this load's
        canvas.reset();
        state.ResumeTiming();
        canvas.emplace();
        canvas->setScale(75);
        canvas->setImageLocation(file);
        canvas->waitForLoad();
        benchmark::DoNotOptimize(canvas->image.bits());
    }
    if (!canvas || !canvas->hasPage())
        state.SkipWithError("the page was not shown");
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

// From page 1 to the last page of an open PDF (the way back is not timed).
void BM_PageTurn(benchmark::State& state)
{
    app();
    const int count = int(state.range(0));
    cv::SelectCanvasModel canvas;
    canvas.setScale(75);
    canvas.setImageLocation(pagesFile(count));
    canvas.waitForLoad();
    for (auto _ : state) {
        state.PauseTiming();
        canvas.setPDFPage(1);
        canvas.waitForLoad();
        state.ResumeTiming();
        canvas.setPDFPage(count);
        canvas.waitForLoad();
        benchmark::DoNotOptimize(canvas.image.bits());
    }
    if (canvas.PDFPage() != count)
        state.SkipWithError("the last page was not shown");
}
BENCHMARK(BM_PageTurn)->Arg(10)->Arg(1000)->ArgNames({ "pages" })->Unit(benchmark::kMillisecond);

void BM_DragRepaint(benchmark::State& state)
{
    app();
    const QSize size = state.range(0) == 0 ? QSize(879, 511) : QSize(1920, 1080);
    cv::SelectCanvas canvas;
    canvas.resize(size);
    canvas.setLabelSize(4, 6, QStringLiteral("in"));
    canvas.setScale(double(state.range(1)));
    canvas.setImageLocation(pageFile(612, 792));
    canvas.waitForLoad();
    canvas.setCrops(true);
    canvas.xPos = 0;
    canvas.yPos = 0;
    QImage target(size, QImage::Format_RGB32);
    canvas.render(&target); // first paint places the frame
    const QPoint grab(canvas.viewX + 40, canvas.viewY + 40);
    canvas.mouseMove(grab.x(), grab.y());
    canvas.mouseDown(grab.x(), grab.y());
    int step = 0;
    for (auto _ : state) {
        ++step;
        canvas.mouseDrag(grab.x() + (step % 20), grab.y() + (step % 10));
        canvas.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_DragRepaint)
    ->Args({ 0, 100 })
    ->Args({ 0, 50 })
    ->Args({ 1, 100 })
    ->Args({ 1, 50 })
    ->ArgNames({ "hd", "scale" })
    ->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, by name, as it prints the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> medians; // from the aggregates, when repeated
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const
    {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    void ratio(const char* label, const std::string& a, const std::string& b) const
    {
        const double top = median(a);
        const double bottom = median(b);
        if (top > 0 && bottom > 0)
            std::printf("%s %.2f\n", label, top / bottom);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Unless told otherwise: repetitions in random order, so a machine whose
    // speed drifts weighs on every benchmark alike, and medians to compare.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { repetitions, interleave, aggregates }); // flags given later win
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("rotation ratio", "BM_PageLoad/tabloid:0/rotation:90", "BM_PageLoad/tabloid:0/rotation:0");
    reporter.ratio("tabloid rotation ratio", "BM_PageLoad/tabloid:1/rotation:90", "BM_PageLoad/tabloid:1/rotation:0");
    reporter.ratio("page turn ratio", "BM_PageTurn/pages:1000", "BM_PageTurn/pages:10");
    reporter.ratio("new road ratio", "BM_ShowLetter/road:1", "BM_ShowLetter/road:0");
    const double first = reporter.median("BM_FirstLoad");
    const double warm = reporter.median("BM_ShowLetter/road:1");
    if (first > 0 && warm > 0)
        std::printf("first load %.1f ms: starting the page reader costs %.1f ms once\n", first, first - warm);
    benchmark::Shutdown();
    return 0;
}
