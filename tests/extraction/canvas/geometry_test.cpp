// Geometry of the selection canvas: frame sizes, centring, rotation, scale,
// frame position from margins and the palette's texts.
#include "extraction/canvas/CanvasGeometry.h"
#include "extraction/canvas/SelectCanvasModel.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace cv;
using namespace cv::canvasgeo;

TEST(CanvasGeometry, FrameSizeUsesTheFramesOwnFactors)
{
    // The factors lie a little below true points, and the product is truncated, not rounded. At 72
    // to the inch, 4 in would give 288, but 287 is expected. At 72 / 25.4 to the millimetre, 150
    // mm would give 425, but 424 is expected.
    struct Case {
        double w, h;
        const char* unit;
        int wid, hei;
    } cases[] = {
        { 4, 6, "in", 287, 431 }, // 287.89 and 431.84 truncated
        { 102, 152, "mm", 288, 430 },
        { 150, 100, "mm", 424, 283 }, // 424.9999999999995
        { 150, 100, "MM", 424, 283 },
        { 4, 6, "", 287, 431 }, // any other unit text means inches
        { 0, 0, "in", 0, 0 },
    };
    for (const Case& c : cases) {
        const FrameSize f = frameSize(c.w, c.h, QString::fromLatin1(c.unit));
        EXPECT_EQ(f.labelWid, c.wid) << c.w << c.unit;
        EXPECT_EQ(f.labelHei, c.hei) << c.h << c.unit;
    }
    // The inch fields come from the exact quotient, 102 / 25.4 = 4.0157, not from the truncated
    // size: 288 / 72 would give 4.0.
    const FrameSize mm = frameSize(102, 152, QStringLiteral("mm"));
    EXPECT_DOUBLE_EQ(mm.labelWidIn, 4.015748031496063);
    EXPECT_DOUBLE_EQ(mm.labelHeiIn, 5.984251968503937);
    const FrameSize in = frameSize(4, 6, QStringLiteral("in"));
    EXPECT_EQ(in.labelWidIn, 4.0);
    EXPECT_EQ(in.labelHeiIn, 6.0);
}

TEST(CanvasGeometry, CentringTruncatesTowardZero)
{
    // Half the leftover space: (879 - 287) / 2 = 296 and (511 - 431) / 2 = 40. A frame wider than
    // the canvas gets a negative origin, where truncation and flooring differ: -43.5 must become
    // -43, not -44.
    EXPECT_EQ(centredOrigin(QSize(879, 511), 287, 431).x(), 296);
    EXPECT_EQ(centredOrigin(QSize(880, 511), 287, 431).x(), 296); // 296.5
    EXPECT_EQ(centredOrigin(QSize(200, 511), 287, 431).x(), -43); // -43.5
    EXPECT_EQ(centredOrigin(QSize(879, 511), 287, 431).y(), 40);
}

TEST(CanvasGeometry, DisplayedSizeTurnsAndScales)
{
    // A quarter turn swaps the sides and the percentage then applies to both: 612 x 792 at 90
    // becomes 792 x 612, and half of that is 396 x 306.
    EXPECT_EQ(displayedSize(QSize(612, 792), 90, 50), QSize(396, 306));
    EXPECT_EQ(displayedSize(QSize(612, 792), 0, 75), QSize(459, 594));
    EXPECT_EQ(displayedSize(QSize(612, 792), 270, 100), QSize(792, 612));
    EXPECT_EQ(displayedSize(QSize(612, 792), 180, 100), QSize(612, 792));
}

TEST(CanvasGeometry, FileExtension)
{
    // The extension is what follows the last dot, with its case kept. Something must stand before
    // that dot, so ".pdf" has none while "..pdf" has one. A space is allowed in the base name but
    // not in the extension.
    struct Case {
        const char* name;
        const char* ext;
    } cases[] = {
        { "label.pdf", "pdf" },
        { "label.PDF", "PDF" },
        { "my label.Pdf", "Pdf" },
        { "a.b.pdf", "pdf" },
        { "label", "" },
        { ".pdf", "" },
        { "label.p df", "" },
        { "label.pdf.png", "png" },
        { "label.", "" },
        { "..pdf", "pdf" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileExtension(QString::fromLatin1(c.name)), QString::fromLatin1(c.ext)) << c.name;
}

TEST(CanvasGeometry, CropStaysInsideTheFrame)
{
    // Rect takes top, left, width, height, and the frame is 287 wide and 431 high. Negative
    // corners move to 0 without shrinking the size, and neither side goes below 10. In the last
    // case left stops at 287 - 10 = 277, which leaves a width of only 10.
    struct Case {
        Rect in;
        Rect out;
    } cases[] = {
        { Rect(-5, -7, 100, 100), Rect(0, 0, 100, 100) },
        { Rect(0, 0, 400, 500), Rect(0, 0, 287, 431) },
        { Rect(425, 0, 10, 10), Rect(421, 0, 10, 10) }, // pushed past the bottom: kept inside
        { Rect(10, 20, 3, -4), Rect(10, 20, 10, 10) },
        { Rect(10, 280, 50, 50), Rect(10, 277, 10, 50) },
    };
    for (const Case& c : cases) {
        Rect r = c.in;
        clampCrop(r, 287, 431);
        EXPECT_EQ(r.Top, c.out.Top);
        EXPECT_EQ(r.Left, c.out.Left);
        EXPECT_EQ(r.Width, c.out.Width);
        EXPECT_EQ(r.Height, c.out.Height);
    }
}

TEST(CanvasGeometry, PositionTextInMillimetres)
{
    // Point takes the vertical coordinate first, so 72 is X: 72 / 72 * 25.4 = 25.4 mm. Values are
    // cut to two decimals at most, with no trailing zeros.
    EXPECT_EQ(positionText(Point(36, 72)), QStringLiteral("X: 25.4\rY: 12.7"));
    EXPECT_EQ(positionText(Point(0, 0)), QStringLiteral("X: 0\rY: 0"));
    EXPECT_EQ(positionText(Point(-1, 1)), QStringLiteral("X: 0.35\rY: -0.35"));
}

TEST(CanvasGeometry, ThumbnailKeepsProportionsAndIsNeverEnlarged)
{
    // cell 100 x 50: room 90 x 40
    EXPECT_EQ(thumbnailBox(QSize(100, 50), Rect(0, 0, 20, 10)), QRect(40, 20, 20, 10));
    // The tighter side sets the factor. 180 x 40 is halved by its width to 90 x 20, and 40 x 80 by
    // its height to 20 x 40; the result is then centred in the cell.
    EXPECT_EQ(thumbnailBox(QSize(100, 50), Rect(0, 0, 180, 40)), QRect(5, 15, 90, 20));
    EXPECT_EQ(thumbnailBox(QSize(100, 50), Rect(0, 0, 40, 80)), QRect(40, 5, 20, 40));
}

// A page of the given size whose every pixel is distinct.
static QImage numberedPage(int w, int h)
{
    // Red carries the column and green the row. qRgb keeps eight bits of each, so pixels stay
    // distinct only for sides up to 128.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(10 * x + 1, 10 * y + 1, 7));
    return img;
}

TEST(CanvasGeometry, RotationPixelMap)
{
    // Unequal sides make a forgotten swap of width and height show up in the size check.
    const int W = 3, H = 2;
    SelectCanvasModel m;
    m.setImage(numberedPage(W, H));
    struct Case {
        int rotation;
        QSize size;
    } cases[] = { { 0, { 3, 2 } }, { 90, { 2, 3 } }, { 180, { 3, 2 } }, { 270, { 2, 3 } } };
    for (const Case& c : cases) {
        // Rotation is absolute: each turn is compared with the unturned page in image2, not with
        // the previous picture. The size is asserted first so that the pixel reads below stay
        // within the image.
        m.setRotation(c.rotation);
        ASSERT_EQ(m.image.size(), c.size) << c.rotation;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                QPoint to;
                switch (c.rotation) {
                case 0:
                    to = { x, y };
                    break;
                case 90:
                    // A clockwise turn: the page's rows become columns counted from the right.
                    // Pixel (2, 1) of the 3 x 2 page lands at (0, 2).
                    to = { H - 1 - y, x };
                    break;
                case 180:
                    to = { W - 1 - x, H - 1 - y };
                    break;
                default:
                    // Counter-clockwise, the rows become columns from the left and x runs upwards:
                    // pixel (2, 1) lands at (1, 0).
                    to = { y, W - 1 - x };
                }
                EXPECT_EQ(m.image.pixel(to), m.image2.pixel(x, y)) << c.rotation << " " << x << "," << y;
            }
    }
    // At 90 the page's top-left pixel is the picture's top-right one; at 270 its bottom-left.
    m.setRotation(90);
    EXPECT_EQ(m.image.pixel(H - 1, 0), m.image2.pixel(0, 0));
    m.setRotation(270);
    EXPECT_EQ(m.image.pixel(0, W - 1), m.image2.pixel(0, 0));
}

TEST(CanvasGeometry, SetPositionForEveryRotation)
{
    SelectCanvasModel m;
    m.setImage(QImage(612, 792, QImage::Format_RGB32));
    m.setLabelSize(4, 6, QStringLiteral("in")); // 287 x 431
    // The margins are 36 from the page's left and 72 from its top. At 90 the top margin lies on
    // the right, so x = 792 - 287 - 72 = 433. At 180 both count from the far edges: 612 - 287 - 36
    // = 289 and 792 - 431 - 72 = 289. At 270 the left margin lies at the bottom: y = 612 - 431 -
    // 36 = 145.
    struct Case {
        int rotation;
        QPoint pos;
    } cases[] = { { 0, { 36, 72 } }, { 90, { 433, 36 } }, { 180, { 289, 289 } }, { 270, { 72, 145 } } };
    for (const Case& c : cases) {
        m.setRotation(c.rotation);
        // The last argument selects inches when true and millimetres when false.
        m.setPosition(0.5, 1, true);
        EXPECT_EQ(QPoint(m.xPos, m.yPos), c.pos) << c.rotation;
        // Save's mapping turns the position back into the margins.
        EXPECT_EQ(pageOffset(c.rotation, m.image.size(), m.xPos, m.yPos, m.labelWid, m.labelHei), QPoint(36, 72));
    }
    m.setRotation(0);
    m.setPosition(10, 10, false);
    EXPECT_EQ(QPoint(m.xPos, m.yPos), QPoint(28, 28)); // 28.35 truncated
    // The applied scale carries the margins onto the shown picture.
    m.setScale(50);
    // 1 in and 2 in are 72 and 144 at full size, so half of each is expected.
    m.setPosition(1, 2, true);
    EXPECT_EQ(QPoint(m.xPos, m.yPos), QPoint(36, 72));
}

TEST(CanvasGeometry, SetPositionWithoutAPageDoesNothing)
{
    SelectCanvasModel m;
    // At 90 the frame is measured from the picture's far edge, which needs a page; without one the
    // position must stay at its initial -1, -1.
    m.setRotation(90);
    m.setPosition(1, 1, true);
    EXPECT_EQ(QPoint(m.xPos, m.yPos), QPoint(-1, -1));
}

TEST(CanvasGeometry, ScaleIsClampedAndKeptForTheNextPage)
{
    SelectCanvasModel m;
    // Set before there is a page, the scale must still apply when one arrives: 612 * 0.75 = 459
    // and 792 * 0.75 = 594.
    m.setScale(75);
    EXPECT_EQ(m.myScale, 75.0);
    m.setImage(QImage(612, 792, QImage::Format_RGB32));
    EXPECT_EQ(m.image.size(), QSize(459, 594));
    for (double s : { 0.0, -10.0, 1e9 }) {
        m.setScale(s);
        EXPECT_GE(m.myScale, kMinScale);
        EXPECT_LE(m.myScale, kMaxScale);
    }
    // NaN compares false with both limits, so it needs a defined outcome: the upper limit.
    m.setScale(std::nan(""));
    EXPECT_EQ(m.myScale, kMaxScale);
}

TEST(CanvasGeometry, TransparentPictureBecomesWhite)
{
    QImage clear(4, 4, QImage::Format_ARGB32);
    // Transparent pixels hold black under their zero alpha, so merely dropping the alpha would
    // turn them black. The opaque black pixel shows that the picture is laid over white rather
    // than wiped.
    clear.fill(Qt::transparent);
    clear.setPixel(1, 1, qRgba(0, 0, 0, 255));
    SelectCanvasModel m;
    m.setImage(clear);
    EXPECT_EQ(m.image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(m.image.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(CanvasGeometry, LabelSizeAndCropsResetTheCropButKeepPositionAndSections)
{
    SelectCanvasModel m;
    m.setImage(QImage(612, 792, QImage::Format_RGB32));
    m.xPos = 5;
    m.yPos = 6;
    m.MoveFromRects << makeRect(1, 2, 3, 4);
    m.MoveToPoints << makePoint(1, 2);
    // A width the label size would not give, so a reset is visible. It is set again before each
    // call below, since every one of them must restore the crop to the whole frame.
    m.cropRect->Width = 50;
    m.setLabelSize(100, 50, QStringLiteral("mm"));
    EXPECT_EQ(m.cropRect->Width, 283);
    EXPECT_EQ(m.cropRect->Height, 141);
    m.cropRect->Width = 50;
    // Either value resets the crop, not only a change from one to the other.
    m.setCrops(true);
    EXPECT_EQ(m.cropRect->Width, 283);
    m.cropRect->Width = 50;
    m.setCrops(false);
    EXPECT_EQ(m.cropRect->Width, 283);
    EXPECT_EQ(QPoint(m.xPos, m.yPos), QPoint(5, 6));
    EXPECT_EQ(m.MoveFromRects.size(), 1);
}

TEST(CanvasGeometry, PaintTidyingAndScrollBars)
{
    SelectCanvasModel m;
    SelectCanvasModel::ScrollBar h, v;
    // Counts below 1 must read as 1 once a paint has tidied them.
    m.setAcross(0);
    m.setDown(-3);
    m.tidyForPaint(QSize(879, 511), h, v);
    EXPECT_EQ(m.across(), 1);
    EXPECT_EQ(m.down(), 1);
    EXPECT_FALSE(h.enabled); // no page: scroll bars untouched

    m.setImage(QImage(612, 792, QImage::Format_RGB32));
    m.centreFrame(QSize(879, 511));
    m.setLabelSize(20, 4, QStringLiteral("in")); // 1439 x 287: wider than the canvas
    m.tidyForPaint(QSize(879, 511), h, v);
    EXPECT_TRUE(h.enabled);
    // The range is the overhang plus 20 px of room on either side: 1439 - 879 + 40 = 600. At value
    // 0 the frame's left edge therefore stands at 20.
    EXPECT_EQ(h.maximum, 1439 - 879 + 40);
    EXPECT_EQ(m.viewX, 20);
    EXPECT_FALSE(v.enabled);
    // Scrolled fully, the frame starts at 20 - 600 = -580 and ends at -580 + 1439 = 859.
    h.value = h.maximum;
    m.tidyForPaint(QSize(879, 511), h, v);
    EXPECT_EQ(m.viewX + m.labelWid, 879 - 20); // right edge 20 px inside
    m.tidyForPaint(QSize(879, 511), h, v); // repeated paints stay put
    EXPECT_EQ(m.viewX + m.labelWid, 879 - 20);

    // The bar still holds 600 from the wide frame. Once the frame fits, that value must return to
    // 0 and the frame to the centre, (879 - 287) / 2 = 296.
    m.setLabelSize(4, 6, QStringLiteral("in"));
    m.tidyForPaint(QSize(879, 511), h, v);
    EXPECT_FALSE(h.enabled);
    EXPECT_EQ(h.value, 0);
    EXPECT_EQ(m.viewX, 296);
}
