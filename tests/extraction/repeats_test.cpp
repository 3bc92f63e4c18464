// Reading the repeated-labels fields, the label preview's row and the
// canvas/preview split of the extraction window.
#include "extraction/window/PreviewLayout.h"
#include "extraction/window/RepeatFields.h"
#include "extraction/window/SplitDrag.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace cv::extraction;

TEST(RepeatFields, CountsAreWholeNumbersFromOneToTwenty)
{
    const struct {
        const char* text;
        int count;
    } rows[] = {
        { "", 1 },
        { "0", 1 },
        { "abc", 1 },
        { "3", 3 },
        { " 4 ", 4 },
        { "7x", 7 },
        { "20", 20 },
        { "21", 20 },
        { "99999999999999999999", 20 },
        { "-2", 1 },
    };
    for (const auto& r : rows)
        EXPECT_EQ(parseRepeatCount(QString::fromLatin1(r.text)), r.count) << r.text;
    EXPECT_TRUE(repeatsWanted(2, 1));
    EXPECT_FALSE(repeatsWanted(1, 1));
}

TEST(RepeatFields, GapsInMillimetresFollowTheLocale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale* locale;
        const char* text;
        int px;
    } rows[] = {
        { &us, "3", 9 },
        { &us, "0.5", 1 },
        { &us, "10", 28 },
        { &us, "-2", -6 },
        { &us, "", 0 },
        { &us, "mm", 0 },
        { &us, "2.5", 7 },
        { &de, "2,5", 7 },
        { &de, "0,5", 1 },
        { &de, "3", 9 },
        { &us, "1e9", 2835 },
    };
    for (const auto& r : rows)
        EXPECT_EQ(parseGapPixels(QString::fromLatin1(r.text), *r.locale), r.px)
            << r.text << " in " << r.locale->name().toStdString();
}

TEST(SplitDrag, GrabBandAndLimits)
{
    EXPECT_FALSE(inGrabBand(401, 401));
    EXPECT_TRUE(inGrabBand(401, 402));
    EXPECT_TRUE(inGrabBand(401, 403));
    EXPECT_FALSE(inGrabBand(401, 404));

    const SplitGeometry start { 0, 401, 401, 126 };
    const int bar = 527;
    // Up to 350: canvas 350, preview from 350 to the bar.
    SplitGeometry g = dragSplit(start, bar, 350);
    EXPECT_EQ(g.canvasHeight, 350);
    EXPECT_EQ(g.previewTop, 350);
    EXPECT_EQ(g.previewHeight, 177);
    // Close to the bar: ignored, the preview stays at least 127 high.
    EXPECT_EQ(dragSplit(g, bar, bar - 126).previewTop, 350);
    EXPECT_EQ(dragSplit(g, bar, bar - 127).previewHeight, 127);
    // Above 300: the canvas is held at 300, the preview starts at 301.
    g = dragSplit(g, bar, 200);
    EXPECT_EQ(g.canvasHeight, 300);
    EXPECT_EQ(g.previewTop, 301);
    EXPECT_EQ(g.previewHeight, bar - 301);
    // A preview lower than 126 before the drag is raised to 126.
    g = dragSplit({ 0, 450, 460, 60 }, bar, 480);
    EXPECT_EQ(g.previewHeight, 126);
    EXPECT_EQ(g.canvasHeight, 459);
}

namespace {

// A page of 2 x 2 labels of 40 x 60 px with a 10 px gap; every label has a
// black bar except the one at column 1, row 0, which is blank.
QImage fixturePage()
{
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (!(i == 0 && j == 1))
                p.fillRect(10 + j * 50 + 5, 10 + i * 70 + 20, 20, 10, Qt::black);
    return page;
}

PreviewSource fixtureSource()
{
    PreviewSource s;
    s.image = fixturePage();
    s.xPos = 10;
    s.yPos = 10;
    s.labelWid = 40;
    s.labelHei = 60;
    s.crop = QRect(0, 0, 40, 60);
    s.across = 2;
    s.down = 2;
    s.hSpace = 10;
    s.vSpace = 10;
    return s;
}

} // namespace

TEST(LabelPreview, CellsSkipBlankLabels)
{
    const PreviewLayout l = layoutPreview(fixtureSource(), 800, 111, 0);
    // Full size (111 >= 60 + 21), centred.
    EXPECT_EQ(l.cellWidth, 40);
    EXPECT_EQ(l.cellHeight, 60);
    EXPECT_EQ(l.rowTop, (111 - 60) / 2);
    ASSERT_EQ(l.cells.size(), 3);
    EXPECT_EQ(l.cells[0].x, 10);
    EXPECT_EQ(l.cells[1].x, 60);
    EXPECT_EQ(l.cells[2].x, 110);
    EXPECT_FALSE(l.scrollEnabled);
    EXPECT_EQ(l.scrollValue, 0);
    // The bar lands where it lies in the label.
    EXPECT_EQ(l.cells[0].picture.pixel(10, 25), 0xFF000000u);
    EXPECT_EQ(l.cells[0].picture.pixel(2, 2), 0xFFFFFFFFu);
}

TEST(LabelPreview, ShrinksToTheStripAndScrolls)
{
    PreviewSource s = fixtureSource();
    // 50 high: M = 30 / 60, cells 20 x 30 at top 10.
    PreviewLayout l = layoutPreview(s, 80, 50, 0);
    EXPECT_EQ(l.cellWidth, 20);
    EXPECT_EQ(l.cellHeight, 30);
    EXPECT_EQ(l.rowTop, 10);
    ASSERT_EQ(l.cells.size(), 3);
    // 10 + 3 x 30 = 100 wide in an 80-wide strip.
    EXPECT_TRUE(l.scrollEnabled);
    EXPECT_EQ(l.scrollMaximum, 20);
    l = layoutPreview(s, 80, 50, 15);
    EXPECT_EQ(l.cells[0].x, -5);
    // Exactly labelHei + 20 high: full size at top 10.
    l = layoutPreview(s, 800, 80, 0);
    EXPECT_EQ(l.cellHeight, 60);
    EXPECT_EQ(l.rowTop, 10);
}

TEST(LabelPreview, BlankTestIgnoresFirstRowAndColumn)
{
    QImage cell(10, 10, QImage::Format_RGB32);
    cell.fill(Qt::white);
    cell.setPixel(0, 5, 0xFF000000);
    cell.setPixel(5, 0, 0xFF000000);
    EXPECT_FALSE(cellHoldsPrint(cell));
    cell.setPixel(1, 1, 0xFFFFFFFE);
    EXPECT_TRUE(cellHoldsPrint(cell));
}

// Nothing to cut: the strip shows its backdrop only, and never fails.
TEST(LabelPreview, BackdropOnlyWithoutPageFrameOrCrop)
{
    const struct {
        const char* what;
        void (*change)(PreviewSource&);
    } rows[] = {
        { "no page", [](PreviewSource& s) { s.image = QImage(); } },
        { "no frame", [](PreviewSource& s) { s.labelWid = 0; } },
        { "no crop", [](PreviewSource& s) { s.crop = QRect(0, 0, 0, 60); } },
        { "no counts", [](PreviewSource& s) { s.across = 0; } },
        { "outside the page", [](PreviewSource& s) { s.xPos = 5000; } },
    };
    for (const auto& r : rows) {
        PreviewSource s = fixtureSource();
        r.change(s);
        const PreviewLayout l = layoutPreview(s, 796, 111, 5);
        EXPECT_TRUE(l.cells.isEmpty()) << r.what;
        EXPECT_FALSE(l.scrollEnabled) << r.what;
        QImage strip(796, 111, QImage::Format_RGB32);
        paintPreview(strip, l);
        EXPECT_EQ(strip.pixel(400, 50), kPreviewBackdrop) << r.what;
    }
}
