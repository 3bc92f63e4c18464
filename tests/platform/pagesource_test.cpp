// The PDF page source over Poppler, on PDF files written by the test helper.
#include "PdfFixtures.h"
#include "PeakMemory.h"
#include "platform/PageSource.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using namespace cv;
using namespace cv::test;

namespace {

// Writes small PDF and picture files into a temporary folder made anew by each test, opens them
// and checks page counts, sizes, single pixels, memory, cancelling and refusals. The drawing tests
// build their pages with marked(), write them with fixture() and compare colours with near(). They
// rely on the corner markers being red at the upper left, green at the lower left and blue at the
// lower right, with the upper right left white, so that a mirrored or turned page shows at once.
QString fixture(const QTemporaryDir& dir, const QString& name, const QList<PdfPage>& pages)
{
    const QString file = dir.filePath(name);
    EXPECT_TRUE(writePdf(file, pages));
    return file;
}

PdfPage marked(double w, double h, int rotate = 0)
{
    return PdfPage { w, h, rotate, cornerMarkers(w, h) };
}

// Each channel may be off by up to 39, so (220, 30, 10) still counts as red. Red, green, blue and
// white differ from one another by 255 in at least two channels and can't be confused. Alpha is
// not compared.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);

} // namespace

TEST(PageSource, CornerMarkersLandUnmirroredAndRotateIsIgnored)
{
    QTemporaryDir dir;
    for (int rotate : { 0, 90, 180, 270 }) {
        const auto doc = PdfDocument::open(fixture(dir, "m.pdf", { marked(200, 100, rotate) }));
        ASSERT_TRUE(doc) << rotate;
        EXPECT_EQ(doc->pageCount(), 1);
        // Applying a turn of 90 or 270 would swap the sides to 100 by 200.
        EXPECT_EQ(doc->pageSize(1), QSizeF(200, 100)) << rotate;
        const QImage img = doc->render(1, QSize(200, 100));
        ASSERT_EQ(img.size(), QSize(200, 100));
        EXPECT_TRUE(near(img.pixel(5, 5), red)) << rotate;
        EXPECT_TRUE(near(img.pixel(5, 95), green)) << rotate;
        EXPECT_TRUE(near(img.pixel(195, 95), blue)) << rotate;
        // White is compared exactly, since nothing is drawn at these points.
        EXPECT_EQ(img.pixel(100, 50), white) << rotate;
        EXPECT_EQ(img.pixel(195, 5), white) << rotate;
    }
}

TEST(PageSource, MixedPageSizesAreDrawnOnPageOnesPicture)
{
    QTemporaryDir dir;
    const auto doc
        = PdfDocument::open(fixture(dir, "three.pdf", { marked(200, 100), marked(100, 50), marked(300, 300) }));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 3);
    EXPECT_EQ(doc->pageSize(2), QSizeF(100, 50));
    EXPECT_TRUE(doc->pageSize(4).isEmpty());
    // page 2 sits on the picture's lower-left corner, the rest stays white
    const QImage two = doc->render(2, QSize(200, 100));
    // Stops the test on a null or smaller picture, where reading the pixels below would be out of
    // range.
    ASSERT_EQ(two.size(), QSize(200, 100));
    // Page 2 is 50 high on a picture of 100, so its top edge lies at row 50 and its red marker,
    // tried 5 rows further down, at row 55.
    EXPECT_TRUE(near(two.pixel(5, 55), red));
    EXPECT_TRUE(near(two.pixel(5, 95), green));
    EXPECT_TRUE(near(two.pixel(95, 95), blue));
    EXPECT_EQ(two.pixel(150, 20), white);
    // page 3 is larger: its top is cut off
    const QImage three = doc->render(3, QSize(200, 100));
    // The page is 300 high, so picture row y shows page row y + 200. The red marker at the page's
    // top falls outside, and row 5 shows blank page row 205.
    EXPECT_TRUE(near(three.pixel(5, 95), green));
    EXPECT_EQ(three.pixel(5, 5), white);
    // Pages count from 1, so 4 and 0 lie just outside this file of three pages on either side.
    EXPECT_TRUE(doc->render(4, QSize(200, 100)).isNull());
    EXPECT_TRUE(doc->render(0, QSize(200, 100)).isNull());
}

TEST(PageSource, OnlyThePartOnThePictureIsDrawn)
{
    // Page 2 holds 16 million pixels; drawn whole it would take 64 MB.
    QTemporaryDir dir;
    const auto doc = PdfDocument::open(fixture(dir, "big.pdf", { marked(100, 100), marked(4000, 4000) }));
    ASSERT_TRUE(doc);
    // Made after the file is open, so that the growth read below is about the drawing and not the
    // opening.
    const PeakMemory memory;
    const QImage two = doc->render(2, QSize(100, 100));
    // The limit of 20 MB lies far below the 64 MB of the whole page and far above the 40 kB that
    // 100 by 100 pixels take at 4 bytes each.
    EXPECT_LT(memory.growthKb(), 20 * 1024) << "kB more at the peak";
    ASSERT_EQ(two.size(), QSize(100, 100));
    EXPECT_TRUE(near(two.pixel(5, 95), green)); // the page's lower-left corner
    EXPECT_EQ(two.pixel(5, 5), white); // its red corner is far above
    EXPECT_EQ(two.pixel(95, 95), white); // its blue corner far to the right
}

TEST(PageSource, ACancelledDrawingStopsAndGivesNothing)
{
    QTemporaryDir dir;
    const QString bomb = dir.filePath("bomb.pdf");
    QFile f(bomb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(compressedBombPdf(1000, 1000, 200'000));
    f.close();
    const auto doc = PdfDocument::open(bomb);
    ASSERT_TRUE(doc);
    // Atomic because the drawing thread reads it while this thread sets it.
    std::atomic<bool> cancel { false };
    QElapsedTimer clock;
    clock.start();
    QImage drawn;
    // No ASSERT may come between here and join(): leaving the test with the thread still joinable
    // would end the whole program. The thread writes drawn, so it may be read only after join().
    std::thread drawing([&] { drawn = doc->render(1, QSize(1000, 1000), &cancel); });
    // Gives the drawing time to get under way, so that the flag is meant to stop it midway rather
    // than before it starts.
    QThread::msleep(100);
    cancel = true;
    drawing.join();
    EXPECT_TRUE(drawn.isNull());
    // Drawn whole, the 200 000 full-page fills take minutes; stopped, the
    // drawing ends at its next check, however loaded the machine.
    EXPECT_LT(clock.elapsed(), 20'000);
}

TEST(PageSource, BrokenFilesDoNotOpen)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        { "broken.pdf", "%PDF-1.4\nthis is not a pdf at all" },
        { "empty.pdf", "" },
        { "nopages.pdf", makePdf({}) },
        { "picture.pdf", QByteArray::fromHex("89504e470d0a1a0a0000") },
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath(c.name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes the buffered bytes to disk before the file is opened by name.
        f.close();
        // Declared anew for each case, so that an earlier message can't pass for this one's.
        QString why;
        // A PDF without pages must fail here too, not open with a page count of 0.
        EXPECT_FALSE(PdfDocument::open(file, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
    QString why;
    EXPECT_FALSE(PdfDocument::open(dir.filePath("missing.pdf"), &why));
}

TEST(PageSource, PicturesAreReadWithinThePixelLimit)
{
    QTemporaryDir dir;
    QImage png(30, 20, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    png.fill(Qt::transparent);
    ASSERT_TRUE(png.save(dir.filePath("a.png")));
    QString why;
    // The picture has 30 x 20 = 600 pixels: a limit of 1000 lets it through, one of 500 refuses
    // it.
    EXPECT_EQ(readPictureFile(dir.filePath("a.png"), 1000, &why).size(), QSize(30, 20));
    EXPECT_TRUE(readPictureFile(dir.filePath("a.png"), 500, &why).isNull());
    EXPECT_TRUE(why.contains(QStringLiteral("too large")));
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    EXPECT_TRUE(readPictureFile(dir.filePath("bad.png"), 1000, &why).isNull());
}
