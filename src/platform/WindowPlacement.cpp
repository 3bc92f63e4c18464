/*
 * Works out window positions by rectangle arithmetic alone: callers get points or frames back, and
 * nothing is moved here. Each placement function tries places in order of preference and falls
 * back on another when none fits: placeClearOf on placeBeside, clearOf on besideFixed, besideFixed
 * on overFixed, while placePair chooses among placeBeside, besideFixed and overFixed. An invalid
 * area means that no screen limits apply. Far edges are computed as left plus width, one past the
 * last column, because QRect::right() is one less.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

namespace cv {

// In an area from 0 to 1000, a frame 300 wide at 900 goes to min(900, 700) = 700. One 1200 wide
// gets min(900, -200) = -200, which the near edge raises to 0.
QPoint keptOnScreen(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame.topLeft();
    // The far edges first, then the near ones, so the top-left corner (and
    // with it the title bar) wins when the frame is larger than the area.
    int x = std::min(frame.left(), area.left() + area.width() - frame.width());
    int y = std::min(frame.top(), area.top() + area.height() - frame.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    return { x, y };
}

PairPlacement placeBeside(const QRect& firstFrame, const QSize& secondFrame, const QRect& area, int gap)
{
    if (!area.isValid())
        return { firstFrame.topLeft(), QPoint(firstFrame.left() + firstFrame.width() + gap, firstFrame.top()) };
    QRect first(keptOnScreen(firstFrame, area), firstFrame.size());
    const int areaRight = area.left() + area.width(); // one past the last column
    // Only y is read from this result. A second window taller than the first may have to start
    // higher to keep its foot on the area.
    const int y = keptOnScreen(QRect(QPoint(area.left(), first.top()), secondFrame), area).y();

    const int right = first.left() + first.width() + gap;
    if (right + secondFrame.width() <= areaRight)
        return { first.topLeft(), QPoint(right, y) };
    const int left = first.left() - gap - secondFrame.width();
    if (left >= area.left())
        return { first.topLeft(), QPoint(left, y) };
    // With an area from 0 to 1000, a first window 400 wide at 400, a second 500 wide and a gap of
    // 10, neither side has room, but both = 910 fits. The first moves to 90 and the second starts
    // at 500, ending exactly at 1000.
    const int both = first.width() + gap + secondFrame.width();
    if (both <= area.width()) {
        first.moveLeft(areaRight - both);
        return { first.topLeft(), QPoint(first.left() + first.width() + gap, y) };
    }
    first.moveLeft(area.left());
    return { first.topLeft(), QPoint(std::max(area.left(), areaRight - secondFrame.width()), y) };
}

QPoint placeClearOf(const QRect& otherFrame, const QSize& frame, const QRect& area, int gap)
{
    const int x = otherFrame.left() + (otherFrame.width() - frame.width()) / 2;
    const int below = otherFrame.top() + otherFrame.height() + gap;
    const int above = otherFrame.top() - gap - frame.height();
    if (!area.isValid())
        return { x, below };
    // Room is tested on the unclamped position: a clamped frame would be pushed back over
    // otherFrame instead of failing the test.
    if (below + frame.height() <= area.top() + area.height())
        return keptOnScreen(QRect(QPoint(x, below), frame), area);
    if (above >= area.top())
        return keptOnScreen(QRect(QPoint(x, above), frame), area);
    return placeBeside(otherFrame, frame, area, gap).second;
}

namespace {

// The cap needs a valid area, since an invalid one can have a height of zero or less.
QRect sized(const QPoint& at, int width, const HeightForWidth& heightFor, const QRect& area)
{
    const int height = heightFor(width);
    return QRect(at, QSize(width, area.isValid() ? std::min(height, area.height()) : height));
}

QRect kept(const QRect& frame, const QRect& area)
{
    return QRect(keptOnScreen(frame, area), frame.size());
}

// Widening before the multiplication keeps the product in 64 bits.
qint64 areaOf(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// A place over another window: how much of its controls and of its frame
// it covers.
struct Over {
    QRect frame;
    qint64 controls = 0;
    qint64 fixed = 0;
    // Covered controls decide first, whatever the rest: 0 controls with 5000 of the frame beats 10
    // controls with none of it.
    bool betterThan(const Over& other) const
    {
        return controls < other.controls || (controls == other.controls && fixed < other.fixed);
    }
};

// The place, `width` wide, that covers the least of `controls`, and then
// the least of `fixed`: beside `fixed` pushed onto the area, or at a corner
// of the area, at `fixed`'s top or the area's top or foot.
Over overFixed(const QRect& fixed, const Controls& controls, int width, const HeightForWidth& heightFor,
    const QRect& area, int gap)
{
    const int height = sized(QPoint(), width, heightFor, area).height();
    const int areaRight = area.left() + area.width(), areaBottom = area.top() + area.height();
    const int xs[] = { fixed.left() + fixed.width() + gap, fixed.left() - gap - width, area.left(), areaRight - width };
    const int ys[] = { fixed.top(), area.top(), areaBottom - height };
    Over best;
    bool found = false;
    for (const int y : ys) {
        for (const int x : xs) {
            // Cover is measured after clamping, because pushing a place onto the area can move it
            // over the fixed frame.
            Over here { kept(QRect(x, y, width, height), area) };
            for (const QRect& c : controls)
                here.controls += areaOf(here.frame & c);
            here.fixed = areaOf(here.frame & fixed);
            // The first place must be taken unconditionally, as the default `best` covers 0 and
            // could not be beaten. Ties keep the earlier place, so the order of ys and xs matters.
            if (!found || here.betterThan(best)) {
                best = here;
                found = true;
            }
        }
    }
    return best;
}

} // namespace

QRect besideFixed(const QRect& fixed, const Controls& controls, int want, int least, const HeightForWidth& heightFor,
    const QRect& area, int gap)
{
    // Keeps the narrowed width from exceeding the wanted one.
    least = std::min(least, want);
    const int top = fixed.top();
    if (!area.isValid())
        return sized(QPoint(fixed.left() + fixed.width() + gap, top), want, heightFor, area);
    const int areaRight = area.left() + area.width(); // one past the last column
    const int rightStart = fixed.left() + fixed.width() + gap;
    const int rightRoom = areaRight - rightStart;
    const int leftRoom = fixed.left() - gap - area.left();
    if (want <= rightRoom)
        return kept(sized(QPoint(rightStart, top), want, heightFor, area), area);
    if (want <= leftRoom)
        return kept(sized(QPoint(fixed.left() - gap - want, top), want, heightFor, area), area);
    // With an area from 0 to 1000, a fixed frame 400 wide at 200 and a gap of 10, the rooms are
    // 390 right and 190 left. For want 500 and least 300 the window becomes 390 wide at 610, its
    // height asked anew for that width.
    if (rightRoom >= leftRoom && rightRoom >= least)
        return kept(sized(QPoint(rightStart, top), rightRoom, heightFor, area), area);
    // If the right side had more room but less than `least`, the left fails here too.
    if (leftRoom >= least)
        return kept(sized(QPoint(fixed.left() - gap - leftRoom, top), leftRoom, heightFor, area), area);
    return overFixed(fixed, controls, least, heightFor, area, gap).frame;
}

PairFit placePair(const QRect& firstFrame, const Controls& firstControls, int want, int least,
    const HeightForWidth& heightFor, const QRect& area, int gap)
{
    least = std::min(least, want);
    const QSize whole(want, area.isValid() ? std::min(heightFor(want), area.height()) : heightFor(want));
    if (!area.isValid() || firstFrame.width() + gap + want <= area.width()) {
        const PairPlacement at = placeBeside(firstFrame, whole, area, gap);
        return { at.first, QRect(at.second, whole) };
    }
    const int top = keptOnScreen(firstFrame, area).y();
    if (firstFrame.width() + gap + least <= area.width()) {
        const QRect first(QPoint(area.left(), top), firstFrame.size());
        // The empty controls list suffices: the room right of the first is at least `least`, so
        // overFixed is not needed.
        return { first.topLeft(), besideFixed(first, {}, want, least, heightFor, area, gap) };
    }
    // The second lies over the first: the first at the edge of the area
    // where the second covers the least of its controls.
    PairFit best;
    Over bestOver;
    bool found = false;
    // The right edge is tried first and therefore wins a tie.
    for (const int left : { area.left() + area.width() - firstFrame.width(), area.left() }) {
        const QRect first(keptOnScreen(QRect(QPoint(left, top), firstFrame.size()), area), firstFrame.size());
        Controls controls;
        // The controls move with the first window, so their rectangles are rebuilt for each edge.
        for (const QRect& c : firstControls)
            controls << c.translated(first.topLeft());
        const Over over = overFixed(first, controls, least, heightFor, area, gap);
        if (!found || over.betterThan(bestOver)) {
            best = { first.topLeft(), over.frame };
            bestOver = over;
            found = true;
        }
    }
    return best;
}

QRect clearOf(const QRect& current, const QRect& other, const Controls& otherControls, int want, int least,
    const HeightForWidth& heightFor, const QRect& area, int gap)
{
    const QRect here = kept(sized(current.topLeft(), want, heightFor, area), area);
    const int height = here.height();
    // The places share one width and so one height. Each is clamped before the overlap test, so a
    // side without room is pushed back onto `other` and rejected.
    const QRect whole[] = {
        here,
        kept(QRect(other.left() + other.width() + gap, other.top(), want, height), area),
        kept(QRect(other.left() - gap - want, other.top(), want, height), area),
        kept(QRect(here.left(), other.top() + other.height() + gap, want, height), area),
        kept(QRect(here.left(), other.top() - gap - height, want, height), area),
    };
    for (const QRect& r : whole)
        if (!r.intersects(other))
            return r;
    return besideFixed(other, otherControls, want, least, heightFor, area, gap);
}

} // namespace cv
