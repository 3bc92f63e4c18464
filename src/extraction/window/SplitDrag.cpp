/*
 * Moves the border between canvas and preview to the dragged row, then corrects whichever of the
 * two came out lower than its least height.
 */
#include "extraction/window/SplitDrag.h"

namespace cv::extraction {

SplitGeometry dragSplit(SplitGeometry g, int barTop, int y)
{
    if (g.canvasHeight >= kLeastCanvasHeight && g.previewHeight >= kLeastPreviewHeight
        && y < barTop - kLeastPreviewHeight) {
        g.canvasHeight = y - g.canvasTop;
        g.previewTop = y;
        g.previewHeight = barTop - y;
    }
    if (g.previewHeight < kLeastPreviewHeight) {
        g.previewHeight = kLeastPreviewHeight;
        g.canvasHeight = g.previewTop - 1;
    }
    // With canvasTop 0 and the bar at 700, y 200 first gives a canvas of 200; here it becomes 300,
    // with the preview from 301, 399 high.
    if (g.canvasHeight < kLeastCanvasHeight) {
        g.canvasHeight = kLeastCanvasHeight;
        g.previewTop = kLeastCanvasHeight + 1;
        g.previewHeight = barTop - g.previewTop;
    }
    return g;
}

} // namespace cv::extraction
