#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace cv {

// Where two windows go when one is shown beside the other: both frames (title
// bar included) within the screen's available area, side by side with `gap`
// between them. The first window keeps its place when the second fits to its
// right or, failing that, to its left; otherwise the first moves left just
// enough for the second to fit on its right. Only a screen narrower than both
// together makes them overlap: the first at the area's left edge, the second
// at its right edge.
struct PairPlacement {
    QPoint first; // top-left of the first window's frame
    QPoint second; // top-left of the second window's frame
};
PairPlacement placeBeside(const QRect& firstFrame, const QSize& secondFrame, const QRect& area, int gap);

// The top-left that keeps a frame within the area, its title bar first: a
// frame taller or wider than the area keeps its top-left corner on it.
QPoint keptOnScreen(const QRect& frame, const QRect& area);

// Where a window goes so that it leaves `otherFrame` whole: centred below it
// when the area has room there, else centred above it, else beside it (see
// placeBeside); kept on the area, title bar first.
QPoint placeClearOf(const QRect& otherFrame, const QSize& frame, const QRect& area, int gap);

} // namespace cv
