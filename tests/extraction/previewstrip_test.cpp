// The label preview strip as a widget over the canvas core: it paints the
// row of repeated labels, scrolls with its bar and the horizontal wheel, and
// shows the resize pointer on its top rows. With CV_SCREENSHOT_DIR set it
// also saves a picture of a 2 x 2 sheet's preview.
#include "extraction/canvas/SelectCanvasModel.h"
#include "extraction/window/ui/PreviewControl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

using namespace cv;

namespace {

// A page of `across` x `down` labels of 288 x 432 px, each with a border,
// a black band and a grey block; the label at (1, 0) is blank when asked.
QImage labelSheet(int across, int down, bool blankSecond = false)
{
    QImage page(288 * across, 432 * down, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j) {
            if (blankSecond && i == 0 && j == 1)
                continue;
            const QRect cell(j * 288 + 8, i * 432 + 8, 272, 416);
            p.setPen(QPen(Qt::black, 3));
            p.drawRect(cell);
            p.fillRect(cell.adjusted(12, 12, -12, -330), Qt::black);
            p.fillRect(cell.adjusted(12, 200, -140, -40), QColor(0x40, 0x40, 0x40));
            p.drawText(cell.adjusted(20, 120, 0, 0), QStringLiteral("LABEL %1").arg(i * across + j + 1));
        }
    return page;
}

void showSheet(SelectCanvasModel& canvas, int across, int down, bool blankSecond = false)
{
    canvas.setImage(labelSheet(across, down, blankSecond));
    canvas.setLabelSize(4, 6, "in");
    canvas.xPos = 0;
    canvas.yPos = 0;
    canvas.setAcross(across);
    canvas.setDown(down);
}

} // namespace

TEST(PreviewStrip, PaintsTheRowAndScrolls)
{
    SelectCanvasModel canvas;
    showSheet(canvas, 2, 2, true);
    PreviewControl strip;
    strip.resize(796, 126);
    strip.previewCanvas->setSelectionCanvas(&canvas);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QImage shot = strip.previewCanvas->grab().toImage();
    const extraction::PreviewLayout& row = strip.previewCanvas->lastLayout();
    // 111 px high: cells of 60 x 91, the blank label left out.
    EXPECT_EQ(row.cellWidth, 60);
    EXPECT_EQ(row.cellHeight, 91);
    ASSERT_EQ(row.cells.size(), 3);
    EXPECT_EQ(row.cells[1].x, 80);
    EXPECT_FALSE(strip.previewScroller->isEnabled());
    EXPECT_EQ(shot.pixel(790, 100), extraction::kPreviewBackdrop);

    // Narrower than the row: the bar takes the overflow; the wheel scrolls.
    strip.resize(150, 126);
    strip.previewCanvas->grab();
    EXPECT_TRUE(strip.previewScroller->isEnabled());
    EXPECT_EQ(strip.previewScroller->maximum(), 10 + 3 * 70 - 150);
    QWheelEvent left(QPointF(20, 20), strip.previewCanvas->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(-240, 0),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip.previewCanvas, &left);
    EXPECT_EQ(strip.previewScroller->value(), 30);
    QWheelEvent down(QPointF(20, 20), strip.previewCanvas->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -240),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip.previewCanvas, &down);
    EXPECT_EQ(strip.previewScroller->value(), 30);
    strip.previewCanvas->grab();
    EXPECT_EQ(strip.previewCanvas->lastLayout().cells[0].x, -20);

    // The top rows show the resize pointer; a press there reaches the window.
    int pressedAt = -1;
    strip.borderPress = [&](int y) {
        pressedAt = y;
        return true;
    };
    // With no button held the move is the pointer's own (QCursor::setPos): on
    // an X server its motion event comes back some time after the warp.
    const auto pointerAt = [&](QPoint at, Qt::CursorShape shape) {
        QTest::mouseMove(strip.previewCanvas, at);
        (void)QTest::qWaitFor([&] { return strip.cursor().shape() == shape; }, 10000);
        EXPECT_EQ(strip.cursor().shape(), shape) << "pointer at " << at.x() << "," << at.y();
    };
    pointerAt(QPoint(40, 1), Qt::SizeVerCursor);
    pointerAt(QPoint(40, 50), Qt::ArrowCursor);
    QTest::mousePress(strip.previewCanvas, Qt::LeftButton, {}, QPoint(40, 1));
    EXPECT_EQ(pressedAt, strip.mapToParent(QPoint(40, 1)).y());
    QTest::mouseRelease(strip.previewCanvas, Qt::LeftButton, {}, QPoint(40, 1));
}

TEST(PreviewStrip, ScreenshotOfTwoByTwoLabels)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    SelectCanvasModel canvas;
    showSheet(canvas, 2, 2);
    PreviewControl strip;
    strip.resize(796, 236);
    strip.previewCanvas->setSelectionCanvas(&canvas);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QTest::qWait(50);
    EXPECT_EQ(strip.previewCanvas->lastLayout().cells.size(), 4);
    ASSERT_TRUE(strip.grab().toImage().save(
        QDir(qEnvironmentVariable("CV_SCREENSHOT_DIR")).filePath("extraction-preview-2x2.png")));
}
