#pragma once

#include <QtGlobal>

class QPainter;

namespace cv::MainMod {

// Paints a vertical gradient from `topColour` to `bottomColour` (24-bit RGB,
// red in bits 16-23) inside a rounded rectangle with corners of `corner`
// points. A width or height of 0 stands for the painter's device size.
// Never throws; on any failure it draws nothing more.
void gradient(QPainter& g, quint32 topColour, quint32 bottomColour, int corner, int left, int top, int width,
              int height);

} // namespace cv::MainMod
