// Loading page files into the canvas: accepted names, failed loads that change
// nothing, page menu rows, page changes and what carries over between files.
#include "extraction/canvas/SelectCanvasModel.h"
#include "PdfFixtures.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace cv;
using namespace cv::test;

namespace {

// Checks how the canvas model takes in PDF and picture files, using files written to a temporary
// folder. A test starts a load by location or by drop, lets waitForLoad finish it, and then
// compares the picture, the page numbers and the recorded calls. Loader keeps the extension of
// each accepted file and the page count of each menu refill, while the scripted dialogs collect
// messages to the user. Results must not be read before the wait, because a load finishes through
// the event loop.
class Loader : public SelectCanvasModel {
public:
    QStringList dropped;
    QList<int> refills;

protected:
    void onFileDropped(const QString& ext) override { dropped << ext; }
    void onPagesRefilled(int count) override { refills << count; }
};

struct Load : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Loader c;
    QString pdf(const QString& name, const QList<PdfPage>& pages)
    {
        const QString file = dir.filePath(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(writePdf(file, pages));
        return file;
    }
    QString raw(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the content is on disk before the caller
        // starts a load.
        f.write(content);
        return f.fileName();
    }
    static PdfPage page(double w, double h) { return PdfPage { w, h, 0, cornerMarkers(w, h) }; }
};

} // namespace

TEST_F(Load, AcceptedNamesLoadAndRaiseFileDropped)
{
    const QString three = pdf("three pages.PDF", { page(200, 100), page(100, 50), page(300, 300) });
    c.setImageLocation(three);
    c.waitForLoad();
    EXPECT_EQ(c.dropped, QStringList { QStringLiteral("PDF") });
    EXPECT_EQ(c.image2.size(), QSize(200, 100));
    EXPECT_EQ(c.pageCount(), 3);
    EXPECT_EQ(c.refills, QList<int> { 3 });
    EXPECT_EQ(c.PDFPage(), 1);

    // names setImageLocation ignores, silently
    QImage png(10, 10, QImage::Format_RGB32);
    png.save(dir.filePath("pic.png"));
    // The two PDFs here have valid content under a wrong name, so it is the name that decides. The
    // picture is real too, but this entry point takes no pictures.
    for (const QString& f : { dir.filePath("pic.png"), pdf("x.pdf.png", { page(10, 10) }),
             pdf("x.p df", { page(10, 10) }), dir.filePath("missing.pdf") }) {
        c.setImageLocation(f);
        EXPECT_FALSE(c.loading()); // ignored at once
    }
    EXPECT_EQ(c.dropped.size(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(c.pictureLoc, three);

    // the drop also takes pictures; other names stay ignored
    c.dropFile(pdf("x.gif", { page(10, 10) }));
    c.waitForLoad();
    c.dropFile(dir.filePath("pic.png"));
    c.waitForLoad();
    EXPECT_EQ(c.dropped, (QStringList { "PDF", "png" }));
    EXPECT_EQ(c.image2.size(), QSize(10, 10));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Load, PageChangesRenderOnPageOnesPicture)
{
    c.setImageLocation(pdf("three.pdf", { page(200, 100), page(100, 50), page(300, 300) }));
    c.waitForLoad();
    // A QImage's cache key changes when its pixels are replaced or altered, so an equal key proves
    // that the page was not drawn again.
    const qint64 key = c.image2.cacheKey();
    // With three pages and page 1 showing, these are below the range, above it, the current page
    // and a negative number.
    for (int ignored : { 0, 4, 1, -2 }) {
        c.setPDFPage(ignored);
        EXPECT_FALSE(c.loading());
        EXPECT_EQ(c.image2.cacheKey(), key) << ignored;
    }
    c.setPDFPage(2);
    c.waitForLoad();
    EXPECT_EQ(c.PDFPage(), 2);
    // Page 2 measures 100 x 50, yet the picture keeps page 1's 200 x 100; the pixel in its lower
    // half shows that something was drawn there.
    EXPECT_EQ(c.image2.size(), QSize(200, 100));
    EXPECT_NE(c.image2.pixel(5, 55), qRgb(255, 255, 255));
    EXPECT_EQ(c.dropped.size(), 1); // a page change is no drop
    // a new file starts at page 1
    c.setImageLocation(pdf("one.pdf", { page(150, 150) }));
    c.waitForLoad();
    EXPECT_EQ(c.PDFPage(), 1);
    EXPECT_EQ(c.refills.last(), 1);
}

TEST_F(Load, PageTurnsDrawFromTheOpenDocument)
{
    const QString file = pdf("three.pdf", { page(200, 100), page(100, 50), page(300, 300) });
    c.setImageLocation(file);
    EXPECT_TRUE(c.loading());
    EXPECT_FALSE(c.hasPage()); // shown from the event loop
    ASSERT_TRUE(c.waitForLoad());
    // gone from the folder: a turn that opened the file again would fail
    ASSERT_TRUE(QFile::remove(file));
    c.setPDFPage(3);
    ASSERT_TRUE(c.waitForLoad());
    EXPECT_EQ(c.PDFPage(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_NE(c.image2.pixel(5, 95), qRgb(255, 255, 255)); // page 3's green corner
    EXPECT_EQ(c.dropped.size(), 1);
}

TEST_F(Load, FailedLoadsChangeNothingAndTellTheUserOnce)
{
    const QString good = pdf("good.pdf", { page(200, 100) });
    c.setImageLocation(good);
    c.waitForLoad();
    c.setRotation(90);
    c.setScale(50);
    const QImage shown = c.image;
    // Four ways to fail after the name is accepted: a PDF header followed by garbage, text named
    // as a picture, a page of 14400 x 14400 points, and a PDF without pages.
    const QString failures[] = {
        raw("broken.pdf", "%PDF-1.4\ngarbage"),
        raw("fake.png", "not a picture"),
        pdf("huge.pdf", { page(200 * 72, 200 * 72) }), // 200 x 200 inches
        pdf("nopages.pdf", {}),
    };
    for (const QString& f : failures) {
        // Cleared for each file, so the exact comparison below means one message per failure.
        dialogs.messages.clear();
        c.dropFile(f);
        c.waitForLoad();
        EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() }) << f.toStdString();
        EXPECT_EQ(c.pictureLoc, good);
        EXPECT_EQ(c.image.cacheKey(), shown.cacheKey());
        EXPECT_EQ(c.pageCount(), 1);
    }
    EXPECT_EQ(c.dropped.size(), 1);
}

TEST_F(Load, SecondFileKeepsPlacementCropSectionsRotationAndScale)
{
    c.setImageLocation(pdf("a.pdf", { page(200, 100), page(200, 100) }));
    c.waitForLoad();
    c.setPDFPage(2);
    c.waitForLoad();
    c.setRotation(270);
    c.setScale(75);
    c.xPos = 12;
    c.yPos = -3;
    c.setCrops(true);
    // Changed after setCrops, and to a width of its own, so that a crop reset by the second file
    // would show.
    c.cropRect->Width = 40;
    c.MoveFromRects << makeRect(1, 1, 5, 5);
    c.MoveToPoints << makePoint(2, 2);
    QImage alpha(20, 10, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    ASSERT_TRUE(alpha.save(dir.filePath("clear.png")));
    c.dropFile(dir.filePath("clear.png"));
    c.waitForLoad();
    EXPECT_EQ(c.PDFPage(), 1);
    EXPECT_EQ(c.rotation, 270);
    EXPECT_EQ(c.myScale, 75.0);
    // 20 x 10 turned by 270 degrees is 10 x 20; at 75 percent that is 7.5 x 15, and the half pixel
    // is dropped.
    EXPECT_EQ(c.image.size(), QSize(7, 15));
    EXPECT_EQ(QPoint(c.xPos, c.yPos), QPoint(12, -3));
    EXPECT_EQ(c.cropRect->Width, 40);
    EXPECT_EQ(c.MoveFromRects.size(), 1);
    EXPECT_EQ(c.image.pixel(3, 3), qRgb(255, 255, 255)); // transparent is white
    EXPECT_EQ(c.pageCount(), 2); // the PDF stays open behind a picture
}
