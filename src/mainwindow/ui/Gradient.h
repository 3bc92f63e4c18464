#pragma once

#include <QColor>

class QPainter;

namespace cv {

// Draws a vertical gradient from `top` to `bottom` into `g`, masked to a
// rounded rectangle whose arcs are both `corner`. With x, y, width and height
// all 0 it covers the whole drawing surface. Row n of h rows has the colour
// mixed from (h - n)/h of the top colour and n/h of the bottom colour.
void drawGradient(QPainter& g, const QColor& top, const QColor& bottom, int corner, int x, int y, int width, int height);

} // namespace cv
