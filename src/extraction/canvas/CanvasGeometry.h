#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

// Widget-free geometry of the extraction selection canvas: the shared
// rectangle and point records, the label frame's size, centring, the page's
// rotation, the frame position from page margins and back, and the texts and
// thumbnail boxes of the move-areas palette. All lengths are canvas pixels
// (one per point at 100 %); every double stored in an integer is truncated
// toward zero.
namespace cv {

// A rectangle in label-frame pixels. Held through RectRef: the canvas's
// move-section list, the selection control's events and the palette's rows
// share one instance, so a change made through one holder is seen by all.
struct Rect {
    qint32 Top = -1;
    qint32 Left = -1;
    qint32 Width = -1;
    qint32 Height = -1;
    Rect() = default;
    Rect(qint32 top, qint32 left, qint32 width, qint32 height)
        : Top(top)
        , Left(left)
        , Width(width)
        , Height(height)
    {
    }
};

// A point in label-frame pixels (a move section's target corner).
struct Point {
    qint32 Top = -1;
    qint32 Left = -1;
    Point() = default;
    Point(qint32 top, qint32 left)
        : Top(top)
        , Left(left)
    {
    }
};

using RectRef = std::shared_ptr<Rect>;
using PointRef = std::shared_ptr<Point>;

inline RectRef makeRect(qint32 top, qint32 left, qint32 width, qint32 height)
{
    return std::make_shared<Rect>(top, left, width, height);
}
inline PointRef makePoint(qint32 top, qint32 left)
{
    return std::make_shared<Point>(top, left);
}

namespace canvasgeo {

// The scale range of the extraction window's scale slider, in percent.
constexpr double kMinScale = 50.0;
constexpr double kMaxScale = 100.0;
// The frame's own factors (not 72 / 25.4 and not 72): kept as the utility has
// always used them, so stored settings keep their meaning.
constexpr double kFramePxPerMm = 2.83333333333333;
constexpr double kFramePxPerInch = 71.97290431837426;
// Largest page or picture the canvas takes, in pixels (about 5000 x 5000).
constexpr qint64 kMaxPagePixels = 25'000'000;

// Truncates toward zero, saturating at the integer range (NaN gives 0).
qint32 trunc32(double v);

// The text after the last dot of a file name; empty when there is no dot,
// when the only dot is the first character, or when the text has a blank.
QString fileExtension(const QString& fileName);

// Label frame size from a width and height in "mm" (any case) or any other
// unit text (inches).
struct FrameSize {
    qint32 labelWid = 0;
    qint32 labelHei = 0;
    double labelWidIn = 0.0;
    double labelHeiIn = 0.0;
};
FrameSize frameSize(double width, double height, const QString& unit);

// The frame's top-left corner when it is centred in the canvas (may be negative).
QPoint centredOrigin(QSize canvas, qint32 labelWid, qint32 labelHei);

// Size of the page turned by `rotation` (0, 90, 180, 270) and scaled by percent.
QSize displayedSize(QSize page, int rotation, double scalePercent);

// Where the frame's top-left corner lies on the displayed picture (xPos, yPos)
// for a frame `left`/`top` from the unturned page's edges (inches or mm).
// `displayed` is the size of the turned and scaled picture; the margins are
// multiplied by the applied scale, so at 100 % this is the inverse of
// pageOffset().
QPoint positionFromMargins(double left, double top, bool inches, int rotation, QSize displayed, double scalePercent,
    qint32 labelWid, qint32 labelHei);

// The frame's offset on the shown page, turned back to the page's own
// orientation, in displayed pixels (divide by scale / 100 for page pixels).
// Any rotation other than 0, 90, 180, 270 gives (0, 0).
QPoint pageOffset(int rotation, QSize displayed, qint32 xPos, qint32 yPos, qint32 labelWid, qint32 labelHei);

// Keeps a crop rectangle inside the frame: Left 0..labelWid-10,
// Top 0..labelHei-10, Width 10..labelWid-Left, Height 10..labelHei-Top.
void clampCrop(Rect& crop, qint32 labelWid, qint32 labelHei);

// The crop rectangle's four handles, 0 top, 1 right, 2 bottom, 3 left, each
// centred on its edge and straddling it. `crop` is in canvas pixels.
constexpr int kCropHandleLength = 20;
constexpr int kCropHandleThickness = 6;
// How far beyond a drawn handle a press still takes it.
constexpr int kCropGrabMargin = 6;
QRect cropHandleRect(const QRect& crop, int handle);
// The handle under `at` (its drawn rectangle widened by kCropGrabMargin on
// every side), the nearest one where two overlap; -1 for none.
int cropHandleAt(const QRect& crop, QPoint at);

// The position text of a palette row: "X: " mm, CR, "Y: " mm, two decimals,
// shortest form with a decimal point whatever the locale.
QString positionText(const Point& target);

// The thumbnail box of a section's source rectangle inside a palette cell:
// proportions kept, never enlarged, at least 5 px spare on each side, centred.
QRect thumbnailBox(QSize cell, const Rect& source);

} // namespace canvasgeo
} // namespace cv
