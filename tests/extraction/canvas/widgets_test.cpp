// The canvas widgets offscreen: file drop, page drag, scrolling a wide frame,
// the painted layers, the relay through SelectControl and the palette.
#include "app/AppState.h"
#include "extraction/canvas/ui/AreasPallette.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "PdfFixtures.h"
#include "platform/Command.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

using namespace cv;
using namespace cv::test;

namespace {

// Runs the real widgets offscreen with synthetic Qt events and judges them by grabbed pixels,
// public state and signals. The fixture shows a SelectControl, works on the canvas inside it and
// feeds it generated PDFs through drag-and-drop events. Painting matters to the order of calls: a
// grab settles the frame's origin, so tests take one before they turn frame positions into canvas
// positions. Later tests connect the control to an areas palette, run the cv-dev program as a
// separate process and, on request, save pictures.
const QRgb kBackground = qRgb(0x13, 0x1C, 0x25);
const QRgb kAccent = qRgb(0x0C, 0x6A, 0xFE);

struct Widgets : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    SelectControl control;
    // Taken from the control, so it has to be declared after it: members are initialised in order
    // of declaration.
    SelectCanvas* canvas = control.editCanvas();
    QComboBox pages;

    void SetUp() override
    {
        canvas->pdfPagesPopup = &pages;
        control.setLabelSize(4, 6, QStringLiteral("in"));
        control.show();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }
    QString page(const QString& name, double w = 612, double h = 792)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writePdf(file, { PdfPage { w, h, 0, cornerMarkers(w, h) + textAndBarcode(w, h) } }));
        return file;
    }
    // Drops a file on the canvas and, unless told otherwise, waits for its load.
    void drop(const QString& file, bool wait = true)
    {
        // The mime data lives on the stack; that is enough because sendEvent delivers both events
        // before it returns.
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(file) });
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &dropped);
        if (wait)
            canvas->waitForLoad();
    }
    // Grabbing forces a paint, which also refreshes the canvas's view position. RGB32 makes the
    // pixels opaque, so they can be compared directly with qRgb values.
    QImage shot() { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

TEST_F(Widgets, EmptyCanvasShowsTheHint)
{
    QSignalSpy redrew(&control, &SelectControl::RedrewCanvas);
    const QImage img = shot();
    EXPECT_EQ(img.pixel(2, 2), kBackground);
    // the white hint sits above the middle (its baseline at (H - ascent) / 2)
    int bright = 0;
    // Counts bright pixels in the 30 rows above the middle instead of comparing glyphs, which
    // differ between fonts.
    for (int y = img.height() / 2 - 30; y < img.height() / 2; ++y)
        for (int x = 0; x < img.width(); ++x)
            bright += qRed(img.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(bright, 50) << "hint text";
    EXPECT_GE(redrew.count(), 1);
    EXPECT_FALSE(control.horizScroller()->isEnabled());
}

TEST_F(Widgets, DropLoadsThePageAndRelaysFileDropped)
{
    QSignalSpy dropped(&control, &SelectControl::FileDropped);
    auto* busy = canvas->findChild<QProgressBar*>(QStringLiteral("busyBar"));
    ASSERT_TRUE(busy);
    // the page is read off the event loop: the canvas shows it is busy meanwhile
    drop(page("Label.PDF"), false);
    EXPECT_TRUE(canvas->loading());
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(canvas->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(dropped.count(), 0);
    ASSERT_TRUE(canvas->waitForLoad());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_NE(canvas->cursor().shape(), Qt::BusyCursor);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral("PDF"));
    EXPECT_EQ(canvas->image2.size(), QSize(612, 792));
    EXPECT_EQ(pages.count(), 1);
    // A single page leaves nothing to choose, so the menu is filled but disabled.
    EXPECT_FALSE(pages.isEnabled());
    drop(dir.filePath("nothing.pdf"));
    EXPECT_EQ(dropped.count(), 1);
}

TEST_F(Widgets, DraggingThePageWithTheMouse)
{
    drop(page("a.pdf"));
    canvas->xPos = 0;
    canvas->yPos = 0;
    shot(); // a paint fixes the frame origin
    const QPoint at(canvas->viewX + 50, canvas->viewY + 50);
    // The hover move comes first because the canvas needs to know that the pointer is over the
    // page before the press.
    QMouseEvent hover(QEvent::MouseMove, QPointF(at), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &hover);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(
        QEvent::MouseMove, QPointF(at + QPoint(-30, -40)), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(-30, -40));
    // The offset moves against the mouse: a drag of (-30, -40) from (0, 0) gives (30, 40).
    EXPECT_EQ(QPoint(canvas->xPos, canvas->yPos), QPoint(30, 40));
    // arrow keys nudge the page
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_EQ(canvas->xPos, 31);
}

TEST_F(Widgets, WideFrameScrolls)
{
    drop(page("a.pdf"));
    control.setLabelSize(20, 4, QStringLiteral("in")); // 1439 px wide
    shot();
    QScrollBar* bar = control.horizScroller();
    EXPECT_TRUE(bar->isEnabled());
    // The frame is 20 * 72 - 1 = 1439 px wide and keeps a margin of 20 px on both sides, hence the
    // extra 40.
    EXPECT_EQ(bar->maximum(), 1439 - canvas->width() + 40);
    EXPECT_EQ(canvas->viewX, 20);
    bar->setValue(bar->maximum());
    shot();
    // At the far end the view starts at 20 - maximum, which puts the frame's right edge at the
    // canvas width less the 20 px margin.
    EXPECT_EQ(canvas->viewX + canvas->labelWid, canvas->width() - 20);
    // a wheel turn moves the bar back
    QWheelEvent wheel(
        QPointF(50, 50), QPointF(), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &wheel);
    // A turn of 120, one notch, is worth 10 px, and a positive turn lowers the bar's value.
    EXPECT_EQ(bar->value(), bar->maximum() - 10);
    control.setLabelSize(4, 6, QStringLiteral("in"));
    shot();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->value(), 0);
}

// Small wheel turns and touchpads scroll too: the parts of a notch add up
// until they are worth a pixel, and a pixel delta moves the view by its pixels.
TEST_F(Widgets, SmallWheelTurnsAndTouchpadsScroll)
{
    drop(page("a.pdf"));
    control.setLabelSize(20, 20, QStringLiteral("in")); // wider and taller than the canvas
    shot();
    QScrollBar* across = control.horizScroller();
    QScrollBar* down = control.vertScroller();
    ASSERT_TRUE(across->isEnabled() && down->isEnabled());
    // Both bars start halfway, so that a turn in either direction has room and is not cut off at
    // an end.
    across->setValue(across->maximum() / 2);
    down->setValue(down->maximum() / 2);
    const QPoint start(across->value(), down->value());
    auto at = [&] { return QPoint(across->value(), down->value()) - start; };
    auto wheel = [&](QPoint pixels, QPoint turn) {
        QWheelEvent e(QPointF(50, 50), QPointF(), pixels, turn, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &e);
    };

    wheel({}, { 120, 120 }); // one notch
    EXPECT_EQ(at(), QPoint(-10, -10));
    for (int i = 0; i < 8; ++i) // a notch in eighths, the other way
        wheel({}, { -15, -15 });
    // Eight turns of -15 add up to -120, a full notch back. One alone is worth 1.25 px, so
    // rounding each by itself would lose the fractions and miss zero.
    EXPECT_EQ(at(), QPoint(0, 0));
    for (int i = 0; i < 3; ++i) // three eighths: what they are worth so far
        wheel({}, { 0, 15 });
    // 3 * 15 = 45 is worth 3.75 px; the whole 3 are applied so far.
    EXPECT_EQ(at(), QPoint(0, -3));
    wheel({ 7, -4 }, { 28, -16 }); // a touchpad gives pixels
    // Where an event carries pixels they count and its angle does not: x goes from 0 to -7 and y
    // from -3 to -3 + 4 = 1.
    EXPECT_EQ(at(), QPoint(-7, 1));
}

TEST_F(Widgets, PaintedLayers)
{
    drop(page("a.pdf"));
    canvas->xPos = 0;
    canvas->yPos = 0;
    canvas->setCrops(true);
    QImage img = shot();
    const int L = canvas->viewX, T = canvas->viewY;
    EXPECT_EQ(img.pixel(2, 2), kBackground);
    // the red corner marker of the page shows at the frame's top-left
    const QRgb marker = img.pixel(L + 10, T + 10);
    EXPECT_GT(qRed(marker), 200);
    EXPECT_LT(qGreen(marker), 60);
    // the page outside the frame is dimmed over the background
    const QRgb dim = img.pixel(L + 400, T + 200);
    // White page at 30 percent over the background's red of 19 gives 0.7 * 19 + 0.3 * 255, about
    // 90. The point is 400 px in, beyond the 287 px frame but still on the page.
    EXPECT_NEAR(qRed(dim), int(0x13 * 0.7 + 255 * 0.3), 3);
    // crop outline and its top handle in the accent colour
    EXPECT_EQ(img.pixel(L + 100, T), kAccent);
    EXPECT_EQ(img.pixel(L + canvas->labelWid / 2, T + 2), kAccent);
    EXPECT_EQ(control.window()->windowTitle(), QStringLiteral("Click and Drag the image to reposition"));

    // move sections: content copied to the target, selected outline in accent, banner
    canvas->MoveFromRects << makeRect(0, 0, 30, 30);
    // The point takes top before left: (200, 100) puts the copy 200 px down and 100 px across,
    // which the pixel checks below rely on.
    canvas->MoveToPoints << makePoint(200, 100);
    canvas->setMoveStep(0);
    // Set after the step, and needed for the accent outline, which marks the selected section.
    canvas->hoverMoveObject = 0;
    img = shot();
    EXPECT_GT(qRed(img.pixel(L + 110, T + 210)), 200); // the red marker at the target
    EXPECT_EQ(img.pixel(L + 100, T + 215), kAccent);
    EXPECT_EQ(img.pixel(L + 5, T + 5), qRgb(255, 0, 0)); // no crop outline while editing sections
    const QRgb band = img.pixel(3, img.height() - 3);
    // Half-transparent black takes the background's red from 19 to about 9.
    EXPECT_LT(qRed(band), 0x13); // black at half transparency over the background
    EXPECT_FALSE(App().driverType.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0);
}

TEST_F(Widgets, DymoBandOnlyInTheDymoEdition)
{
    drop(page("a.pdf"));
    const QString before = App().driverType;
    // Lower case on purpose: the edition is recognised whatever the case of the name. The setting
    // is shared by the whole application, so it is put back right after the grab and before the
    // checks.
    App().driverType = QStringLiteral("dymo");
    const QImage img = shot();
    App().driverType = before;
    // Works out the origin of a centred frame from the canvas and label sizes, which holds while
    // the frame fits without scrolling.
    const int x0 = (canvas->width() - canvas->labelWid) / 2;
    const int y0 = (canvas->height() - canvas->labelHei) / 2;
    EXPECT_EQ(img.pixel(x0 + 2, y0 + 22), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(x0 + 2, y0 + 5), qRgb(255, 255, 255));
}

TEST_F(Widgets, SectionsRelayTheCanvasObjectsAndThePaletteStaysAligned)
{
    drop(page("a.pdf"));
    AreasPallette palette;
    palette.selCanvas = canvas;
    QObject::connect(&control, &SelectControl::AddedMoveSection, &palette, &AreasPallette::AddedArea);
    QObject::connect(&control, &SelectControl::RemovedMoveSection, &palette, &AreasPallette::RemovedArea);
    // The palette gets the canvas's own rectangle and point objects for the row, not just the
    // index.
    QObject::connect(&control, &SelectControl::MovedMoveSection, &palette,
        [&](int i) { palette.AreasMoved(canvas->MoveFromRects[i], canvas->MoveToPoints[i], i); });
    // The way back: the palette asks for a removal, and the handler takes the section off the
    // canvas, clears the selection and returns to step 0.
    QObject::connect(&palette, &AreasPallette::RemoveArea, canvas, [&](int i) {
        canvas->removeMoveSection(i);
        canvas->hoverMoveObject = -1;
        canvas->setMoveStep(0);
    });
    shot();
    auto draw = [&](QPoint from, QPoint to) {
        // Needed for each drawing, since the release returns the canvas to step 0.
        canvas->setMoveStep(1);
        const QPoint o(canvas->viewX, canvas->viewY);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, o + from);
        QMouseEvent move(QEvent::MouseMove, QPointF(o + to), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, o + to);
    };
    draw({ 10, 10 }, { 60, 40 });
    draw({ 100, 100 }, { 100, 100 }); // no area: dropped with its row
    draw({ 80, 80 }, { 20, 30 }); // drawn backwards: normalised
    ASSERT_EQ(canvas->MoveFromRects.size(), 2);
    ASSERT_EQ(palette.areasList()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(palette.rowRect(i).get(), canvas->MoveFromRects[i].get());
    // The backwards drawing is normalised to left 20 and top 30. At 72 px per inch and 25.4 mm per
    // inch that is 20 * 25.4 / 72 = 7.06 and 30 * 25.4 / 72 = 10.58.
    EXPECT_EQ(palette.rowText(1), QStringLiteral("X: 7.06\rY: 10.58"));

    // ChangeSelection raises nothing; a removal through "-" raises RemoveArea and keeps both aligned
    QSignalSpy selection(&palette, &AreasPallette::SelectionChanged);
    palette.ChangeSelection(0);
    EXPECT_TRUE(palette.areasRemBtn()->isEnabled());
    // Selecting a row from code must stay silent, or a canvas and palette that follow each other's
    // selection could call back and forth.
    EXPECT_EQ(selection.count(), 0);
    QSignalSpy removed(&palette, &AreasPallette::RemoveArea);
    palette.areasRemBtn()->click();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(canvas->MoveFromRects.size(), 1);
    EXPECT_EQ(palette.areasList()->topLevelItemCount(), 1);
    EXPECT_EQ(palette.rowRect(0).get(), canvas->MoveFromRects[0].get());
    EXPECT_FALSE(palette.areasRemBtn()->isEnabled());
    // With one row left, -1 and 5 are both out of range and must leave the list alone.
    palette.RemovedArea(-1);
    palette.RemovedArea(5);
    EXPECT_EQ(palette.areasList()->topLevelItemCount(), 1);

    palette.LoadAreas({}, {});
    EXPECT_EQ(palette.areasList()->topLevelItemCount(), 0);
    EXPECT_FALSE(palette.areasRemBtn()->isEnabled());
}

TEST_F(Widgets, TabbingIntoTheControlFocusesTheCanvas)
{
    // A widget reports focus only in the active window, so the window is activated before focus is
    // given.
    control.activateWindow();
    control.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(canvas->hasFocus());
}

TEST(CvDevRender, WritesThePageAtItsSizeInPoints)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writePdf(dir.filePath("in.pdf"), { PdfPage { 300, 200, 90, cornerMarkers(300, 200) } }));
    RunOptions o;
    o.mergeErrors = false;
    const CommandResult r = CommandRunner::run(QStringLiteral(CV_BUNDLE_BIN "/cv-dev"),
        { "render", dir.filePath("in.pdf"), "--out", dir.filePath("out.png") }, o);
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("300 x 200"));
    // One pixel per point: the 300 x 200 page becomes a picture of 300 x 200.
    EXPECT_EQ(QImage(dir.filePath("out.png")).size(), QSize(300, 200));
    const CommandResult bad = CommandRunner::run(
        QStringLiteral(CV_BUNDLE_BIN "/cv-dev"), { "render", dir.filePath("missing.pdf"), "--out", "x.png" }, o);
    EXPECT_NE(bad.exitCode, 0);
}

// Pictures for the documentation when CV_SCREENSHOT_DIR names a folder.
TEST_F(Widgets, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    const QDir out(qEnvironmentVariable("CV_SCREENSHOT_DIR"));
    drop(page("label.pdf"));
    canvas->xPos = 20;
    canvas->yPos = 20;
    ASSERT_TRUE(control.grab().save(out.filePath("canvas-page.png")));
    canvas->setCrops(true);
    // Adjusted after setCrops, which starts the crop from the full frame and would overwrite these
    // values.
    canvas->cropRect->Top = 30;
    canvas->cropRect->Height = 300;
    ASSERT_TRUE(control.grab().save(out.filePath("canvas-crop.png")));
    canvas->setCrops(false);

    QWidget host;
    host.resize(894, 527);
    control.setParent(&host);
    // The control is a member of the fixture, but a QWidget deletes its children. Declared after
    // host, the guard runs before host is destroyed and takes the control out again, also when an
    // assertion returns early.
    const auto restore = qScopeGuard([&] { control.setParent(nullptr); });
    control.setGeometry(0, 0, 654, 527);
    AreasPallette palette(&host);
    palette.selCanvas = canvas;
    // 654 + 240 = 894, so control and palette fill the host side by side.
    palette.setGeometry(654, 0, 240, 527);
    canvas->MoveFromRects << makeRect(100, 20, 120, 40) << makeRect(300, 20, 200, 60);
    canvas->MoveToPoints << makePoint(200, 30) << makePoint(340, 60);
    // Nothing connects the control to this palette, so its rows are loaded from the canvas's lists
    // by hand, and the selection is set on both below.
    palette.LoadAreas(canvas->MoveFromRects, canvas->MoveToPoints);
    canvas->setMoveStep(0);
    canvas->hoverMoveObject = 1;
    palette.ChangeSelection(1);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::qWait(50);
    ASSERT_TRUE(host.grab().save(out.filePath("canvas-move-sections.png")));
}
