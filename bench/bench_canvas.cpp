// Extraction canvas: page load (open, render, turn, scale) of a Letter and a
// Tabloid page with text and a barcode, and one repaint while dragging the
// page at 50 % and 100 % on an 879 x 511 and a 1920 x 1080 canvas.
#include "extraction/canvas/SelectCanvasModel.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "PdfFixtures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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

void BM_PageLoad(benchmark::State& state)
{
    app();
    const QString file = state.range(0) == 0 ? pageFile(612, 792) : pageFile(792, 1224);
    for (auto _ : state) {
        cv::SelectCanvasModel canvas;
        canvas.setRotation(90);
        canvas.setScale(75);
        canvas.setImageLocation(file);
        benchmark::DoNotOptimize(canvas.image.bits());
    }
}
BENCHMARK(BM_PageLoad)->Arg(0)->Arg(1)->ArgNames({ "tabloid" })->Unit(benchmark::kMillisecond);

void BM_DragRepaint(benchmark::State& state)
{
    app();
    const QSize size = state.range(0) == 0 ? QSize(879, 511) : QSize(1920, 1080);
    cv::SelectCanvas canvas;
    canvas.resize(size);
    canvas.setLabelSize(4, 6, QStringLiteral("in"));
    canvas.setScale(double(state.range(1)));
    canvas.setImageLocation(pageFile(612, 792));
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

} // namespace
