#pragma once

#include <QColor>

class QPainter;
class QRectF;
class QWidget;

// The ring that shows which control has the keyboard focus: two pixels of
// the main window's blue, plain under any style and on any background the
// program draws.
namespace cv::FocusRing {

inline constexpr int kWidth = 2;

QColor colour();
// Draws the ring along the inside of `area`.
void draw(QPainter* painter, const QRectF& area);
// Whether `control` shows the ring: it has the focus, and the focus was
// last moved from the keyboard (Tab), as the program's style rings buttons.
bool shown(const QWidget* control);
// For a control that paints itself: the ring along the inside of its
// rectangle while `shown`.
void drawFor(QPainter* painter, const QWidget* control);

} // namespace cv::FocusRing
