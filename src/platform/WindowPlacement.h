#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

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

// The height of a window's frame at a given frame width: a window that is
// narrowed may grow taller, its texts wrapping.
using HeightForWidth = std::function<int(int width)>;

// The controls of a window that another one placed over it must leave
// uncovered: their rectangles, in the area's coordinates.
using Controls = QList<QRect>;

// Where a window goes beside `fixed`, a frame that keeps its place: `want`
// wide where that fits to the right of `fixed` (`gap` between them), else to
// its left; else on the side with more room, as wide as that room where that
// is at least `least`. Its top is `fixed`'s. Where neither side has `least`,
// the window (`least` wide) lies over part of `fixed`: at a corner of the
// area or at `fixed`'s top, wherever it covers the least of `controls` (those
// of `fixed`), and of those places where it covers the least of `fixed`.
// Its height is `heightFor` its width, at most the area's height; the frame
// is kept on the area, title bar first. Returns the frame.
QRect besideFixed(const QRect& fixed, const Controls& controls, int want, int least, const HeightForWidth& heightFor,
    const QRect& area, int gap);

// A window coming up with a second one beside it, both placed by the
// program: as placeBeside places them where the area holds both whole (the
// second `want` wide); else, where it holds the first and the second `least`
// wide, the first at the area's left edge and the second beside it,
// narrowed to the room (besideFixed). Otherwise the second lies over the
// first, which goes to the area's right or left edge, whichever leaves more
// of `firstControls` (given relative to the first's frame) uncovered.
struct PairFit {
    QPoint first; // top-left of the first window's frame
    QRect second; // the second window's frame
};
PairFit placePair(const QRect& firstFrame, const Controls& firstControls, int want, int least,
    const HeightForWidth& heightFor, const QRect& area, int gap);

// Where a window goes that is to leave `other` whole, from its frame
// `current`: where it is, `want` wide and kept on the area, when that lies
// clear of `other`; else `want` wide to the right of `other`, to its left,
// below or above it; else beside it, narrowed, or over it covering the least
// of its controls (besideFixed).
QRect clearOf(const QRect& current, const QRect& other, const Controls& otherControls, int want, int least,
    const HeightForWidth& heightFor, const QRect& area, int gap);

} // namespace cv
