#include "platform/WindowPlacement.h"

#include <algorithm>

namespace cv {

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
    const int y = keptOnScreen(QRect(QPoint(area.left(), first.top()), secondFrame), area).y();

    const int right = first.left() + first.width() + gap;
    if (right + secondFrame.width() <= areaRight)
        return { first.topLeft(), QPoint(right, y) };
    const int left = first.left() - gap - secondFrame.width();
    if (left >= area.left())
        return { first.topLeft(), QPoint(left, y) };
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
    if (below + frame.height() <= area.top() + area.height())
        return keptOnScreen(QRect(QPoint(x, below), frame), area);
    if (above >= area.top())
        return keptOnScreen(QRect(QPoint(x, above), frame), area);
    return placeBeside(otherFrame, frame, area, gap).second;
}

} // namespace cv
