// Hostile PDF files on the canvas: each is refused with one message within
// the time limit, memory stays bounded, the window goes on answering, and the
// canvas keeps the page it had.
#include "extraction/canvas/PageLoad.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "PdfFixtures.h"
#include "PeakMemory.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace cv;
using namespace cv::test;

namespace {

struct Hostile : ::testing::Test {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    SelectCanvas canvas;
    QComboBox pages;

    void SetUp() override
    {
        canvas.pdfPagesPopup = &pages;
        canvas.resize(879, 511);
        canvas.pageTimeLimitMs = 1500;
    }
    QString file(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
};

struct Case {
    const char* name;
    QByteArray pdf;
    int page; // the page shown: 1 loads the file, others turn to it after page 1 loaded
};

} // namespace

TEST_F(Hostile, EachFileIsRefusedWithinTheLimitAndTheCanvasKeepsItsPage)
{
    const QList<Case> cases = {
        { "compressed bomb", compressedBombPdf(1000, 1000, 200'000), 1 },
        { "huge page 2", makePdf({ { 100, 100, 0, cornerMarkers(100, 100) }, { 23000, 23000, 0, {} } }), 2 },
        { "vast page 2", makePdf({ { 100, 100, 0, cornerMarkers(100, 100) }, { 30000, 30000, 0, {} } }), 2 },
        { "3e9 pt box", makePdf({ { 3e9, 3e9, 0, {} } }), 1 },
        { "page-tree loop", pageTreeLoopPdf(false), 1 },
        { "page-tree loop beside a page", pageTreeLoopPdf(true), 2 },
    };
    const qint64 slackMs = 1500; // a loaded machine's answer time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString hostile = file(QStringLiteral("%1.pdf").arg(c.name), c.pdf);
        if (c.page == 1) {
            canvas.setImageLocation(file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, {} } })));
        } else {
            canvas.setImageLocation(hostile);
        }
        ASSERT_TRUE(canvas.waitForLoad());
        ASSERT_TRUE(canvas.hasPage());
        const QString before = canvas.pictureLoc;
        const qint64 shown = canvas.image.cacheKey();
        const int page = canvas.PDFPage();
        const int count = canvas.pageCount();
        dialogs.messages.clear();
        QSignalSpy dropped(&canvas, &SelectCanvas::FileDropped);
        // The event loop keeps turning while the file is read.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(50);

        const PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        if (c.page == 1)
            canvas.setImageLocation(hostile);
        else
            canvas.setPDFPage(c.page);
        EXPECT_TRUE(canvas.waitForLoad(canvas.pageTimeLimitMs + slackMs));
        const qint64 took = clock.elapsed();
        const qint64 grew = memory.growthKb();

        EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
        EXPECT_LE(took, canvas.pageTimeLimitMs + slackMs);
        EXPECT_LT(grew, 200 * 1024) << "kB more at the peak";
        // nothing counts as shown
        EXPECT_EQ(dropped.count(), 0);
        EXPECT_EQ(canvas.pictureLoc, before);
        EXPECT_EQ(canvas.image.cacheKey(), shown);
        EXPECT_EQ(canvas.PDFPage(), page);
        EXPECT_EQ(canvas.pageCount(), count);
        if (took > 400) {
            EXPECT_GE(ticks, 2) << "the event loop stood still";
        }
    }
}

// A picture whose samples take longer to unpack than the limit: Poppler looks
// at the cancel request only between drawing operators, so the worker runs on
// after the limit. The canvas does not wait for it: the next file loads at
// once, and the worker ends on its own.
TEST_F(Hostile, AnAbandonedRenderDoesNotHoldUpTheNextLoad)
{
    canvas.pageTimeLimitMs = 300;
    const QString bomb = file(QStringLiteral("picture bomb.pdf"), pictureBombPdf(100, 100, 12'000));
    canvas.setImageLocation(bomb);
    ASSERT_TRUE(canvas.waitForLoad(canvas.pageTimeLimitMs + 1500));
    EXPECT_EQ(dialogs.messages, QStringList { pageLoadFailedText() });
    EXPECT_FALSE(canvas.hasPage());

    canvas.pageTimeLimitMs = 5000;
    const QString good = file(QStringLiteral("good.pdf"), makePdf({ { 200, 100, 0, cornerMarkers(200, 100) } }));
    QElapsedTimer clock;
    clock.start();
    canvas.setImageLocation(good);
    ASSERT_TRUE(canvas.waitForLoad());
    EXPECT_TRUE(canvas.hasPage());
    EXPECT_EQ(canvas.pictureLoc, good);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(PageLoader::waitForWorkers(60'000)) << "the abandoned worker never ended";
}
