#pragma once

#include <QColor>

class QPainter;
class QRectF;

// The ring that shows which control has the keyboard focus: two pixels of
// the main window's blue, plain under any style and on any background the
// program draws.
namespace cv::FocusRing {

inline constexpr int kWidth = 2;

QColor colour();
// Draws the ring along the inside of `area`.
void draw(QPainter* painter, const QRectF& area);

} // namespace cv::FocusRing
