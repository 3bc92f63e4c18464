#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// The label preview strip of the extraction window without its widgets: the
// cells that the across x down grid cuts from the page as shown, shrunk to the
// strip's height and laid in one row; cells that hold only white are left out.
namespace cv::extraction {

inline constexpr QRgb kPreviewBackdrop = 0xFF131C25;

struct PreviewSource {
    QImage image; // the page as the selection canvas shows it; null: no page
    int xPos = 0; // page pixel under the frame's top-left corner
    int yPos = 0;
    int labelWid = 0;
    int labelHei = 0;
    QRect crop; // relative to the frame's top-left corner
    int across = 1;
    int down = 1;
    int hSpace = 0;
    int vSpace = 0;
};

struct PreviewCell {
    QImage picture; // cellWidth x cellHeight, white where the crop leaves room
    int x = 0; // left edge in the strip (after scrolling)
};

struct PreviewLayout {
    QList<PreviewCell> cells;
    int cellWidth = 0;
    int cellHeight = 0;
    int rowTop = 0;
    // Scroll bar: enabled with its maximum when the row is wider than the
    // strip; disabled with value 0 otherwise.
    bool scrollEnabled = false;
    int scrollMaximum = 0;
    int scrollValue = 0; // the value to keep (0 when disabled)
};

// The row for a strip of `width` x `height` pixels scrolled by `scrollValue`.
// Without a page, or with a frame or crop of no size, there are no cells
// (the strip shows its backdrop only). Counts are held at 20 at most.
PreviewLayout layoutPreview(const PreviewSource& source, int width, int height, int scrollValue);

// True when the picture has a pixel other than opaque white outside its first
// column and first row.
bool cellHoldsPrint(const QImage& picture);

// The strip as the preview canvas paints it: the backdrop, then each cell
// with its soft shadow.
void paintPreview(QImage& target, const PreviewLayout& layout);

} // namespace cv::extraction
