#pragma once

#include <QtGlobal>

// The border between the selection canvas (above) and the label preview strip
// (below) in the extraction window, dragged by its top rows.
namespace cv::extraction {

inline constexpr int kLeastCanvasHeight = 300;
inline constexpr int kLeastPreviewHeight = 126;

struct SplitGeometry {
    int canvasTop = 0;
    int canvasHeight = 0;
    int previewTop = 0;
    int previewHeight = 0;
};

// A press at window y starts the drag when it lies on the two rows just below
// the preview's top edge.
inline bool inGrabBand(int previewTop, int y)
{
    return y > previewTop && y < previewTop + 3;
}

// The geometry after a drag to window y, with the bottom bar's top at `barTop`:
// the canvas never gets lower than 300 and the preview never lower than 126.
SplitGeometry dragSplit(SplitGeometry g, int barTop, int y);

} // namespace cv::extraction
