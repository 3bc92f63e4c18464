// The selection canvas's mouse and key state machine, headless: events
// raised, state changed, pointer shapes.
#include "extraction/canvas/SelectCanvasModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

using namespace cv;

namespace {

// Drives the canvas model with direct mouse, key and step calls, then checks the events raised,
// the public state and the pointer shape. Recorder turns the model's virtual hooks into an ordered
// list of strings, so comparing the whole list catches an extra event as well as a missing one.
// The fixture supplies a known page, frame and offset, and its drag helper replays a full gesture.
// Events pile up until they are cleared, so tests with several stages empty the list between them.
// The last test does without the fixture because it needs a canvas that has no page.
class Recorder : public SelectCanvasModel {
public:
    QStringList events;
    int repaints = 0;

protected:
    void onAddedMoveSection(int i) override { events << QStringLiteral("added %1").arg(i); }
    void onMoveSelectionChanged(int i) override { events << QStringLiteral("selection %1").arg(i); }
    void onMovedMoveSection(int i) override { events << QStringLiteral("moved %1").arg(i); }
    void onResizedMoveSection(int i) override { events << QStringLiteral("resized %1").arg(i); }
    void onRemovedMoveSection(int i) override { events << QStringLiteral("removed %1").arg(i); }
    void onSelectionChanged() override { events << QStringLiteral("page"); }
    void onRepaint() override { ++repaints; }
};

// A canvas with a 612 x 792 page and a 287 x 431 frame at (100, 50), the
// frame's corner over page point (10, 20).
struct Canvas : ::testing::Test {
    Recorder c;
    void SetUp() override
    {
        c.setImage(QImage(612, 792, QImage::Format_RGB32));
        // The frame comes to 72 px per inch less one: 4 * 72 - 1 = 287 and 6 * 72 - 1 = 431.
        c.setLabelSize(4, 6, QStringLiteral("in"));
        // No widget paints here to work out the frame's origin, so it is set by hand together with
        // the page offset; the expected numbers below build on these four values.
        c.viewX = 100;
        c.viewY = 50;
        c.xPos = 10;
        c.yPos = 20;
        c.events.clear();
    }
    // The leading move belongs to the gesture: it settles what lies under the pointer, such as a
    // crop handle, before the press acts on it.
    void drag(QPoint from, QPoint to)
    {
        c.mouseMove(from.x(), from.y());
        c.mouseDown(from.x(), from.y());
        c.mouseDrag(to.x(), to.y());
        c.mouseUp();
    }
    Rect crop() const { return *c.cropRect; }
};

} // namespace

// The offset is the page point under the frame's corner, so it runs against the drag: from (10,
// 20), a drag of (30, -10) gives (10 - 30, 20 + 10) = (-20, 30).
TEST_F(Canvas, DraggingThePageMovesItUnderTheFrame)
{
    c.mouseMove(200, 200);
    EXPECT_TRUE(c.hoverObj);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::OpenHand);
    c.mouseDown(200, 200);
    c.mouseDrag(230, 190);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::ClosedHand);
    EXPECT_EQ(QPoint(c.xPos, c.yPos), QPoint(-20, 30));
    EXPECT_EQ(c.events, QStringList { QStringLiteral("page") });
    c.mouseUp();
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::OpenHand);

    // beside the page: nothing moves
    c.mouseMove(5, 5);
    EXPECT_FALSE(c.hoverObj);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::Arrow);
    c.mouseDown(5, 5);
    c.mouseDrag(50, 50);
    EXPECT_EQ(QPoint(c.xPos, c.yPos), QPoint(-20, 30));
}

// Crop rectangles are relative to the frame, in the order top, left, width, height. A dragged edge
// stops at the frame and stays at least 10 px from the opposite edge, which does not move. Pulling
// the top 50 px below the bottom of the 431 px frame therefore ends at top 421 with height 10.
TEST_F(Canvas, CropEdgeTable)
{
    c.setCrops(true);
    const int L = c.viewX, T = c.viewY, W = c.labelWid, H = c.labelHei; // crop = frame
    struct Case {
        const char* what;
        QPoint handle;
        QPoint to;
        Rect expected;
    } cases[] = {
        { "top above the frame", { L + W / 2, T }, { L + W / 2, T - 40 }, Rect(0, 0, W, H) },
        { "top down", { L + W / 2, T }, { L + W / 2, T + 30 }, Rect(30, 0, W, H - 30) },
        { "right past the frame", { L + W, T + H / 2 }, { L + W + 50, T + H / 2 }, Rect(0, 0, W, H) },
        { "right in", { L + W, T + H / 2 }, { L + 200, T + H / 2 }, Rect(0, 0, 200, H) },
        { "right across the left edge", { L + W, T + H / 2 }, { L - 30, T + H / 2 }, Rect(0, 0, 10, H) },
        { "bottom up", { L + W / 2, T + H }, { L + W / 2, T + 100 }, Rect(0, 0, W, 100) },
        { "left in", { L, T + H / 2 }, { L + 40, T + H / 2 }, Rect(0, 40, W - 40, H) },
        { "left out", { L, T + H / 2 }, { L - 40, T + H / 2 }, Rect(0, 0, W, H) },
        { "top past the bottom", { L + W / 2, T }, { L + W / 2, T + H + 50 }, Rect(H - 10, 0, W, 10) },
    };
    for (const Case& k : cases) {
        // Resets the crop to the full frame; without it a row would start from the edge that the
        // row before had moved.
        c.setCrops(true);
        drag(k.handle, k.to);
        EXPECT_EQ(crop().Top, k.expected.Top) << k.what;
        EXPECT_EQ(crop().Left, k.expected.Left) << k.what;
        EXPECT_EQ(crop().Width, k.expected.Width) << k.what;
        EXPECT_EQ(crop().Height, k.expected.Height) << k.what;
        EXPECT_EQ(QPoint(c.xPos, c.yPos), QPoint(10, 20)) << k.what << ": the page stays";
    }
    // The list is not cleared inside the loop, so this one check covers the gestures of the whole
    // table.
    EXPECT_FALSE(c.events.contains(QStringLiteral("page")));
}

TEST_F(Canvas, CropHandlesAreEasyToGrab)
{
    // A press a little off a handle, inside or outside the frame and off its
    // centre along the edge, still takes the edge, not the page.
    const int L = c.viewX, T = c.viewY, W = c.labelWid, H = c.labelHei; // crop = frame
    struct Case {
        const char* what;
        QPoint press;
        // Handles count clockwise: 0 top, 1 right, 2 bottom, 3 left, and -1 for none. Odd numbers
        // are the side edges, which is what handle % 2 tests below.
        int handle;
    } cases[] = {
        { "top, 7 px above", { L + W / 2, T - 7 }, 0 },
        { "top, 7 px inside and 14 px along", { L + W / 2 + 14, T + 7 }, 0 },
        { "right, 7 px inside", { L + W - 7, T + H / 2 }, 1 },
        { "right, 7 px outside and 14 px along", { L + W + 7, T + H / 2 - 14 }, 1 },
        { "bottom, 7 px inside", { L + W / 2, T + H - 7 }, 2 },
        { "left, 8 px inside and 15 px along", { L + 8, T + H / 2 + 15 }, 3 },
        { "left, 8 px outside", { L - 8, T + H / 2 }, 3 },
        { "inside, away from every handle", { L + 30, T + 30 }, -1 },
        { "on the left edge, far from its handle", { L, T + 40 }, -1 },
        { "20 px inside the top", { L + W / 2, T + 20 }, -1 },
    };
    for (const Case& k : cases) {
        c.setCrops(true);
        c.xPos = 10;
        c.yPos = 20;
        c.mouseMove(k.press.x(), k.press.y());
        EXPECT_EQ(c.hoverCropHandle, k.handle) << k.what;
        // The misses end here, since -1 cannot index the table of inward drags.
        if (k.handle < 0)
            continue;
        EXPECT_EQ(c.pointer,
            k.handle % 2 ? SelectCanvasModel::Pointer::ResizeLeftRight : SelectCanvasModel::Pointer::ResizeUpDown)
            << k.what;
        // Dragging 25 px towards the centre moves that edge in by about as much.
        const QPoint inward[] = { { 0, 25 }, { -25, 0 }, { 0, -25 }, { 25, 0 } };
        c.mouseDown(k.press.x(), k.press.y());
        c.mouseDrag(k.press.x() + inward[k.handle].x(), k.press.y() + inward[k.handle].y());
        c.mouseUp();
        EXPECT_EQ(QPoint(c.xPos, c.yPos), QPoint(10, 20)) << k.what << ": the page stays";
        const Rect r = crop();
        // One dimension must shrink while the other keeps the frame's full size, which proves that
        // the drag took the intended edge and not a neighbouring one.
        const bool shrunk = k.handle % 2 ? r.Width < W && r.Height == H : r.Height < H && r.Width == W;
        EXPECT_TRUE(shrunk) << k.what;
    }
    // Two handles of a tiny crop overlap: the nearer one wins.
    c.setCrops(true);
    c.cropRect->Width = 10;
    c.cropRect->Height = 10;
    // At x = L + 14 the right handle is 4 px away and the left one 14 px; at L - 4 the distances
    // swap.
    c.mouseMove(L + 10 + 4, T + 5);
    EXPECT_EQ(c.hoverCropHandle, 1);
    c.mouseMove(L - 4, T + 5);
    EXPECT_EQ(c.hoverCropHandle, 3);
}

// Handles react while MoveStep is -1, the placing state. At step 0 the same spot on the bottom
// edge gives no handle and a plain arrow, although the crop is still on.
TEST_F(Canvas, CropHandlesShowResizePointersOnlyWhilePlacing)
{
    c.setCrops(true);
    c.mouseMove(c.viewX, c.viewY + c.labelHei / 2);
    EXPECT_EQ(c.hoverCropHandle, 3);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::ResizeLeftRight);
    c.mouseMove(c.viewX + c.labelWid / 2, c.viewY + c.labelHei);
    EXPECT_EQ(c.hoverCropHandle, 2);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::ResizeUpDown);
    c.setMoveStep(0);
    c.mouseMove(c.viewX + c.labelWid / 2, c.viewY + c.labelHei);
    EXPECT_EQ(c.hoverCropHandle, -1);
    EXPECT_EQ(c.pointer, SelectCanvasModel::Pointer::Arrow);
}

// Step 1 waits for one drawing and step 0 edits what exists. The press adds and selects a section,
// the release settles its size and falls back to step 0, so a further drawing has to set step 1
// again.
TEST_F(Canvas, DrawingSelectingMovingAndDeletingSections)
{
    // draw one section: press at frame (20, 30), drag to (70, 90)
    c.setMoveStep(1);
    drag({ c.viewX + 20, c.viewY + 30 }, { c.viewX + 70, c.viewY + 90 });
    // The exact list also shows that dropping the selection to -1 on release raises no event.
    EXPECT_EQ(c.events, (QStringList { "added 0", "selection 0", "resized 0" }));
    EXPECT_EQ(c.MoveStep(), 0);
    EXPECT_EQ(c.hoverMoveObject, -1);
    ASSERT_EQ(c.MoveFromRects.size(), 1);
    // Both references are kept for the later stages, where they read the very objects that the
    // canvas edits.
    const RectRef a = c.MoveFromRects[0];
    const PointRef b = c.MoveToPoints[0];
    EXPECT_EQ(a->Left, 20);
    EXPECT_EQ(a->Top, 30);
    EXPECT_EQ(a->Width, 50);
    EXPECT_EQ(a->Height, 60);

    // a second one, drawn up and to the left, is normalised on release
    c.events.clear();
    c.setMoveStep(1);
    // The drag spans -60 by -40, so the release turns it into left 40, top 60, 60 x 40. The target
    // point follows the new corner, hence the moved event.
    drag({ c.viewX + 100, c.viewY + 100 }, { c.viewX + 40, c.viewY + 60 });
    ASSERT_EQ(c.MoveFromRects.size(), 2);
    EXPECT_EQ(c.MoveFromRects[1]->Left, 40);
    EXPECT_EQ(c.MoveFromRects[1]->Top, 60);
    EXPECT_EQ(c.MoveFromRects[1]->Width, 60);
    EXPECT_EQ(c.MoveFromRects[1]->Height, 40);
    EXPECT_EQ(c.MoveToPoints[1]->Left, 40);
    EXPECT_EQ(c.MoveToPoints[1]->Top, 60);
    EXPECT_TRUE(c.events.contains(QStringLiteral("moved 1")));

    // overlapping: the higher index wins; the border itself is no hit
    c.events.clear();
    // Frame point (50, 70) lies in section 0 (x 20 to 70, y 30 to 90) and in section 1 (x 40 to
    // 100, y 60 to 100).
    c.mouseDown(c.viewX + 50, c.viewY + 70);
    EXPECT_EQ(c.hoverMoveObject, 1);
    c.mouseUp();
    c.mouseDown(c.viewX + 25, c.viewY + 35);
    EXPECT_EQ(c.hoverMoveObject, 0);
    c.mouseUp();
    c.mouseDown(c.viewX + 20, c.viewY + 35);
    EXPECT_EQ(c.hoverMoveObject, -1);
    c.mouseUp();
    c.mouseDown(c.viewX + 250, c.viewY + 400); // beside every section, already -1
    c.mouseUp();
    EXPECT_EQ(c.events, (QStringList { "selection 1", "selection 0" }));

    // moving section 0's target; the shared objects change in place
    c.events.clear();
    // Section 0's target still sits on its source. The drag of (100, 200) takes the target from
    // (20, 30) to (120, 230) and leaves the source where it was drawn.
    c.mouseDown(c.viewX + 25, c.viewY + 35);
    c.mouseDrag(c.viewX + 125, c.viewY + 235);
    EXPECT_EQ(b->Left, 120);
    EXPECT_EQ(b->Top, 230);
    EXPECT_EQ(a->Left, 20);
    EXPECT_EQ(c.events, (QStringList { "selection 0", "moved 0" }));

    // delete while the button is held: removed from both lists
    c.events.clear();
    // The key removes the section that the press selected. Both lists lose the same index, which
    // keeps source and target paired by position.
    c.keyUp(SelectCanvasModel::KeyBackspace);
    EXPECT_EQ(c.events, (QStringList { "removed 0", "page" }));
    EXPECT_EQ(c.MoveFromRects.size(), 1);
    EXPECT_EQ(c.MoveToPoints.size(), 1);
    EXPECT_EQ(c.hoverMoveObject, -1);
    c.mouseUp();
}

// A press without a drag leaves a section of 0 x 0. It is announced at the press like any other,
// so the release must raise a removed event for listeners to stay in step.
TEST_F(Canvas, ZeroSizeSectionIsDropped)
{
    c.setMoveStep(1);
    c.mouseDown(c.viewX + 20, c.viewY + 30);
    c.mouseUp();
    EXPECT_EQ(c.events, (QStringList { "added 0", "selection 0", "removed 0" }));
    EXPECT_TRUE(c.MoveFromRects.isEmpty());
    EXPECT_TRUE(c.MoveToPoints.isEmpty());
    EXPECT_EQ(c.MoveStep(), 0);
}

TEST_F(Canvas, DeleteKeyNeedsAStepAndAValidIndex)
{
    c.MoveFromRects << makeRect(0, 0, 10, 10);
    c.MoveToPoints << makePoint(0, 0);
    // The index is valid, so the step of -1 is what keeps the key from deleting.
    c.hoverMoveObject = 0;
    c.keyUp(SelectCanvasModel::KeyBackspace); // MoveStep -1
    EXPECT_EQ(c.MoveFromRects.size(), 1);
    c.setMoveStep(0);
    c.hoverMoveObject = 5;
    c.keyUp(SelectCanvasModel::KeyBackspace);
    EXPECT_EQ(c.MoveFromRects.size(), 1);
    EXPECT_FALSE(c.removeMoveSection(-1));
    EXPECT_FALSE(c.removeMoveSection(1));
    EXPECT_EQ(c.MoveFromRects.size(), 1);
    EXPECT_TRUE(c.removeMoveSection(0));
    EXPECT_TRUE(c.MoveToPoints.isEmpty());
}

// KeyLeft adds 1 to xPos because a larger offset slides the page left under the frame. An
// unrelated key moves nothing but still raises the page event.
TEST_F(Canvas, ArrowKeysNudgeByOnePixelInEveryStep)
{
    struct Case {
        int key;
        QPoint delta;
    } cases[] = { { SelectCanvasModel::KeyLeft, { 1, 0 } }, { SelectCanvasModel::KeyRight, { -1, 0 } },
        { SelectCanvasModel::KeyUp, { 0, 1 } }, { SelectCanvasModel::KeyDown, { 0, -1 } }, { 'a', { 0, 0 } } };
    for (int step : { -1, 0, 1 })
        for (const Case& k : cases) {
            c.setMoveStep(step);
            // Offsets carry over from one row to the next, so the nudge is measured from the
            // position just before it.
            const QPoint before(c.xPos, c.yPos);
            c.events.clear();
            c.keyUp(k.key);
            EXPECT_EQ(QPoint(c.xPos, c.yPos), before + k.delta) << k.key;
            EXPECT_EQ(c.events, QStringList { QStringLiteral("page") });
        }
}

TEST(CanvasWithoutPage, InputDoesNothing)
{
    Recorder c;
    c.setMoveStep(1);
    EXPECT_TRUE(c.mouseDown(10, 10));
    c.mouseDrag(50, 50);
    c.keyUp(SelectCanvasModel::KeyLeft);
    EXPECT_TRUE(c.events.isEmpty());
    EXPECT_TRUE(c.MoveFromRects.isEmpty());
    // -1 is the untouched starting offset; a nudge by KeyLeft would have made it 0.
    EXPECT_EQ(c.xPos, -1);
    c.mouseUp(); // still ends the drawing step
    EXPECT_EQ(c.MoveStep(), 0);
}
