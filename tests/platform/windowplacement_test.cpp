// Placing a window beside another: both frames on the screen's available
// area, never one over the other where the screen has room for both.
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

using cv::placeBeside;

namespace {

// Writes a rectangle as position and size for failure messages: QRect(100, 200, 894, 680) becomes
// "100,200 894x680".
std::string text(const QRect& r)
{
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x'
        + std::to_string(r.height());
}

} // namespace

// Side by side the pair needs 894 + 8 + 742 = 1644 pixels. Centred on 1920, the first window moves
// left only as far as it must, to 1920 - 1644 = 276, which puts the help at 276 + 894 + 8 = 1178
// and its right edge exactly on the screen's. On 1280 the pair cannot fit, so the windows go to
// opposite edges, 0 and 1280 - 742 = 538, and overlap.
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
        // Whether the frames may overlap; true just for the screen that is too narrow for both.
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

// A frame past the right or bottom edge is pulled back by its own size: x = 1280 - 742 = 538 and y
// = 27 + 997 - 592 = 432. For a frame larger than the area that sum falls outside it (1280 - 1400
// = -120), so the left and top limits must have the last word.
TEST(WindowPlacement, KeptOnScreenTitleBarFirst)
{
    const QRect area(0, 27, 1280, 997);
    EXPECT_EQ(cv::keptOnScreen(QRect(0, 0, 742, 592), area), QPoint(0, 27));
    EXPECT_EQ(cv::keptOnScreen(QRect(900, 800, 742, 592), area), QPoint(538, 432));
    EXPECT_EQ(cv::keptOnScreen(QRect(-50, 300, 742, 592), area), QPoint(0, 300));
    // Larger than the area: the top-left corner stays on it.
    EXPECT_EQ(cv::keptOnScreen(QRect(300, -20, 1400, 1200), area), QPoint(0, 27));
}

// Below, x is 640 + (640 - 413) / 2 = 753, rounded down, and y is 27 + 150 + 8 = 185. Under the
// second window the prompt would end at 880 + 150 + 8 + 190 = 1228, past 1080, so it goes above,
// to 880 - 8 - 190 = 682. The tall one leaves neither, and the prompt starts at 640 + 640 + 8 =
// 1288, level with its top.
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

namespace {

// The extraction window's frame, the help window's least frame width and
// the gap between them.
const QSize kExtraction(896, 674);
// Together with the extraction window's 896 these set the narrowest screen that holds both side by
// side: 896 + 8 + 402 = 1306 pixels. So 1366 still has room, while 1280 and 1024 do not.
const int kLeast = 402, kGap = 8;

// The extraction window's controls, relative to its frame: the canvas's
// scroll bars along its right edge and its foot, and the tool bars below.
const cv::Controls kExtractionControls = {
    QRect(880, 24, 15, 511),
    QRect(1, 535, 879, 15),
    QRect(1, 550, 894, 124),
};

// Turns controls measured from a frame's corner into screen coordinates, which is what `covered`
// needs to compare them with another window's frame.
cv::Controls placed(const cv::Controls& controls, const QPoint& topLeft)
{
    cv::Controls out;
    for (const QRect& r : controls)
        out << r.translated(topLeft);
    return out;
}

// How much of `controls` the frame covers.
qint64 covered(const QRect& frame, const cv::Controls& controls)
{
    // Each control is summed on its own, so a spot where two controls overlap counts twice. The
    // tests mostly ask whether the sum is 0, which this does not affect.
    qint64 n = 0;
    for (const QRect& r : controls)
        if (const QRect both = frame & r; !both.isEmpty())
            n += qint64(both.width()) * both.height();
    return n;
}

// A help window's frame: 744 x 616 at its full width; narrowed, its
// pictures are drawn smaller and its header wraps.
int helpHeight(int width)
{
    // Multiplies before dividing, as 495 / 744 alone would be 0 in whole numbers. Width 402 gives
    // 120 + 267 = 387 and width 462 gives 120 + 307 = 427, the heights expected in the tables
    // below.
    return width >= 744 ? 616 : 120 + 495 * width / 744;
}

} // namespace

// The first window stays put here and the help adapts. At x = 0 on 1366 the room on the right is
// 1366 - 896 - 8 = 462, enough for a narrowed help. On 1280 it is 376, below the least width of
// 402, so the help takes that least width and lies over the canvas instead.
TEST(WindowPlacement, BesideAFixedWindowNarrowedToTheRoomThereIsOrOverItsCanvas)
{
    struct Case {
        const char* what;
        QRect area;
        QPoint extractionAt;
        int want;
        QRect expect;
        bool overlap;
        cv::Controls more = {}; // panels of the extraction window that show
    } cases[] = {
        { "room on the right", QRect(0, 0, 1920, 1080), QPoint(100, 50), 744, QRect(1004, 50, 744, 616), false },
        { "room on the left only", QRect(0, 0, 1920, 1080), QPoint(1000, 50), 744, QRect(248, 50, 744, 616), false },
        { "1366 x 768: the room on the right", QRect(0, 0, 1366, 768), QPoint(0, 50), 744,
            QRect(904, 50, 462, 427), false },
        { "1366 x 768, dragged right: the room on the left", QRect(0, 0, 1366, 768), QPoint(470, 50), 744,
            QRect(0, 50, 462, 427), false },
        { "1280: less room than the least width, over the top left of the canvas", QRect(0, 0, 1280, 800),
            QPoint(0, 50), 744, QRect(0, 0, 402, 387), true },
        { "1280, dragged right: over the canvas's left edge", QRect(0, 0, 1280, 800), QPoint(300, 50), 744,
            QRect(0, 0, 402, 387), true },
        { "1024, the page's width", QRect(0, 0, 1024, 768), QPoint(0, 0), 1026, QRect(0, 0, 402, 387), true },
        { "1024, moved to x = 64", QRect(0, 0, 1024, 768), QPoint(64, 100), 744, QRect(0, 0, 402, 387), true },
        { "1024, at the foot of the screen: still above the scroll bar", QRect(0, 0, 1024, 768), QPoint(64, 94), 744,
            QRect(0, 0, 402, 387), true },
        { "a panel at the canvas's left: the help at the right edge, over the least of the controls",
            QRect(0, 0, 1024, 768), QPoint(64, 60), 744, QRect(622, 0, 402, 387), true,
            { QRect(1, 100, 440, 180) } },
        { "second screen", QRect(1920, 0, 1280, 800), QPoint(1920, 50), 744, QRect(1920, 0, 402, 387), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fixed(c.extractionAt, kExtraction);
        // Extra panels are measured from the frame like the fixed controls, so they are joined
        // before the move to screen coordinates.
        const cv::Controls controls = placed(kExtractionControls + c.more, c.extractionAt);
        const QRect help = cv::besideFixed(fixed, controls, c.want, kLeast, helpHeight, c.area, kGap);
        EXPECT_EQ(help, c.expect) << text(help);
        EXPECT_EQ(help.intersects(fixed), c.overlap) << text(help);
        EXPECT_TRUE(c.area.contains(help)) << text(help);
        // With the extra panel no control-free place is expected. At the left edge the help would
        // cover 337 x 180 pixels of the panel; at the right edge it covers 15 x 303 of the scroll
        // bar, far less.
        if (c.more.isEmpty()) {
            EXPECT_EQ(covered(help, controls), 0) << text(help);
        }
    }
}

// Here the first window may move as well. For a help 1026 wide the pair needs 1930 pixels, so on
// 1920 the first goes to 0 and the help shrinks to 1016. On 1280 the first goes to the right edge,
// 1280 - 896 = 384, which leaves only 402 - 384 = 18 pixels of it under the help.
TEST(WindowPlacement, PairComingUpTheFirstMovesToMakeRoom)
{
    struct Case {
        const char* what;
        QRect area;
        QPoint extractionAt;
        int want;
        QPoint expectExtraction;
        QRect expectHelp;
    } cases[] = {
        { "both fit: as placeBeside", QRect(0, 0, 1920, 1080), QPoint(512, 200), 744, QPoint(272, 200),
            QRect(1176, 200, 744, 616) },
        { "the page's width: ten pixels short", QRect(0, 0, 1920, 1080), QPoint(512, 200), 1026, QPoint(0, 200),
            QRect(904, 200, 1016, 616) },
        { "1366 x 768: narrowed beside it", QRect(0, 0, 1366, 768), QPoint(235, 47), 744, QPoint(0, 47),
            QRect(904, 47, 462, 427) },
        { "1280 x 800: at the right edge, the help over its canvas's left edge", QRect(0, 0, 1280, 800),
            QPoint(192, 63), 744, QPoint(384, 63), QRect(0, 0, 402, 387) },
        { "1024 x 768", QRect(0, 0, 1024, 768), QPoint(64, 47), 1026, QPoint(128, 47), QRect(0, 0, 402, 387) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The controls are passed relative to the frame, unlike for besideFixed, because the first
        // window's final position is part of the result.
        const cv::PairFit at
            = cv::placePair(QRect(c.extractionAt, kExtraction), kExtractionControls, c.want, kLeast, helpHeight, c.area, kGap);
        const QRect e(at.first, kExtraction);
        EXPECT_EQ(at.first, c.expectExtraction) << text(e);
        EXPECT_EQ(at.second, c.expectHelp) << text(at.second);
        // Overlap is accepted only where even the least help width does not fit beside the first
        // window, that is on areas narrower than 1306.
        EXPECT_EQ(e.intersects(at.second), c.area.width() < kExtraction.width() + kGap + kLeast)
            << text(e) << " / " << text(at.second);
        // The controls are placed at the first window's new corner; at its old one the check would
        // measure the wrong spots.
        EXPECT_EQ(covered(at.second, placed(kExtractionControls, e.topLeft())), 0) << text(at.second);
        EXPECT_TRUE(c.area.contains(e)) << text(e);
        EXPECT_TRUE(c.area.contains(at.second)) << text(at.second);
    }
}

TEST(WindowPlacement, ClearOfTheMainWindowWhereTheScreenHasRoom)
{
    // The main window's controls, relative to its frame: the tab bar at its
    // top, and a row of buttons along its foot.
    const auto controls = [](const QRect& main) {
        // QRect::bottom() is the last row inside the rectangle, y + height - 1. For a main window
        // at 0 with height 370 the button row therefore starts at 369 - 60 = 309.
        return cv::Controls { QRect(main.x() + 260, main.y() + 30, 240, 60),
            QRect(main.x() + 20, main.bottom() - 60, main.width() - 40, 40) };
    };
    // A place for the full width comes before a narrowed one: with 583 pixels on the right but
    // room below, the help goes below at 27 + 370 + 8 = 405 and keeps its x. With no room below
    // either, it takes the 583 on the right and becomes 507 high.
    struct Case {
        const char* what;
        QRect area;
        QRect main;
        QRect help; // where it was
        QRect expect;
    } cases[] = {
        { "already clear: it stays", QRect(0, 0, 1920, 1080), QRect(0, 0, 738, 370), QRect(1176, 200, 744, 616),
            QRect(1176, 200, 744, 616) },
        { "off the screen's foot: moved up", QRect(0, 0, 1920, 1080), QRect(0, 0, 738, 370), QRect(1000, 600, 744, 616),
            QRect(1000, 464, 744, 616) },
        { "over it, room on its right", QRect(0, 0, 1920, 1080), QRect(200, 300, 738, 370), QRect(500, 200, 744, 616),
            QRect(946, 300, 744, 616) },
        { "over it, room below it", QRect(0, 0, 1920, 1080), QRect(591, 27, 738, 370), QRect(600, 200, 744, 616),
            QRect(600, 405, 744, 616) },
        { "centred on 1920 x 1080: the room on its right", QRect(0, 0, 1920, 1080), QRect(591, 355, 738, 370),
            QRect(1176, 200, 744, 616), QRect(1337, 355, 583, 507) },
        { "1280 x 800, the Maintenance tab: over its top right corner, clear of its controls",
            QRect(0, 0, 1280, 800), QRect(271, 110, 738, 580), QRect(384, 0, 402, 387), QRect(878, 0, 402, 387) },
        { "1024 x 768, the wizard: over its top left corner, clear of its controls", QRect(0, 0, 1024, 768),
            QRect(143, 199, 738, 370), QRect(0, 0, 402, 387), QRect(0, 0, 402, 387) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The full width of 744 is passed separately because the help may arrive already narrowed,
        // as in the last two cases.
        const QRect help = cv::clearOf(c.help, c.main, controls(c.main), 744, kLeast, helpHeight, c.area, kGap);
        EXPECT_EQ(help, c.expect) << text(help);
        // Holds even where the help lies over the main window. In the 1024 case its last column is
        // 401 and the tab bar starts at 143 + 260 = 403, so it may stay where it was.
        EXPECT_EQ(covered(help, controls(c.main)), 0) << text(help);
        EXPECT_TRUE(c.area.contains(help)) << text(help);
    }
}
