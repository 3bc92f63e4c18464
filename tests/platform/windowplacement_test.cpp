// Placing a window beside another: both frames on the screen's available
// area, never one over the other where the screen has room for both.
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

using cv::placeBeside;

namespace {

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x'
        + std::to_string(r.height());
}

} // namespace

TEST(WindowPlacement, BesideOnTheSameScreenNeverOverIt)
{
    const QSize extraction(894, 680); // frame of the extraction window
    const QSize help(742, 622);
    const int gap = 8;
    struct Case {
        const char* what;
        QRect area;
        QPoint extractionAt;
        QPoint expectExtraction, expectHelp;
        bool overlap;
    } cases[] = {
        { "room on the right", QRect(0, 0, 2560, 1440), QPoint(100, 200), QPoint(100, 200), QPoint(1002, 200), false },
        { "room on the left only", QRect(0, 0, 1920, 1080), QPoint(1000, 100), QPoint(1000, 100), QPoint(250, 100),
            false },
        { "centred, neither side: the pair moves left", QRect(0, 0, 1920, 1080), QPoint(513, 200), QPoint(276, 200),
            QPoint(1178, 200), false },
        { "second screen to the right", QRect(1920, 0, 1920, 1080), QPoint(2433, 200), QPoint(2196, 200),
            QPoint(3098, 200), false },
        { "window left at the top-left: the title bars on screen", QRect(0, 27, 1920, 1053), QPoint(0, 0),
            QPoint(0, 27), QPoint(902, 27), false },
        { "window below the screen's bottom: both moved up", QRect(0, 0, 1920, 1080), QPoint(0, 600), QPoint(0, 400),
            QPoint(902, 400), false },
        { "screen narrower than both", QRect(0, 0, 1280, 1024), QPoint(193, 100), QPoint(0, 100), QPoint(538, 100),
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cv::PairPlacement at = placeBeside(QRect(c.extractionAt, extraction), help, c.area, gap);
        const QRect e(at.first, extraction), h(at.second, help);
        EXPECT_EQ(at.first, c.expectExtraction) << text(e);
        EXPECT_EQ(at.second, c.expectHelp) << text(h);
        EXPECT_EQ(e.intersects(h), c.overlap) << text(e) << " / " << text(h);
        EXPECT_TRUE(c.area.contains(e)) << text(e);
        EXPECT_TRUE(c.area.contains(h)) << text(h);
    }
}

TEST(WindowPlacement, KeptOnScreenTitleBarFirst)
{
    const QRect area(0, 27, 1280, 997);
    EXPECT_EQ(cv::keptOnScreen(QRect(0, 0, 742, 592), area), QPoint(0, 27));
    EXPECT_EQ(cv::keptOnScreen(QRect(900, 800, 742, 592), area), QPoint(538, 432));
    EXPECT_EQ(cv::keptOnScreen(QRect(-50, 300, 742, 592), area), QPoint(0, 300));
    // Larger than the area: the top-left corner stays on it.
    EXPECT_EQ(cv::keptOnScreen(QRect(300, -20, 1400, 1200), area), QPoint(0, 27));
}

TEST(WindowPlacement, ClearOfAnotherWindowBelowThenAbove)
{
    const QSize prompt(413, 190);
    const int gap = 8;
    struct Case {
        const char* what;
        QRect other;
        QPoint expect;
    } cases[] = {
        { "room below: centred under it", QRect(640, 27, 640, 150), QPoint(753, 185) },
        { "no room below: centred above it", QRect(640, 880, 640, 150), QPoint(753, 682) },
        { "tall window, neither: beside it", QRect(640, 27, 640, 1000), QPoint(1288, 27) },
    };
    const QRect area(0, 27, 1920, 1053);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = cv::placeClearOf(c.other, prompt, area, gap);
        EXPECT_EQ(at, c.expect);
        EXPECT_FALSE(QRect(at, prompt).intersects(c.other)) << text(QRect(at, prompt));
        EXPECT_TRUE(area.contains(QRect(at, prompt))) << text(QRect(at, prompt));
    }
}
