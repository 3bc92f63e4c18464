/*
 * Turns page sizes, margins, scales and crop rectangles into whole canvas pixels. The functions
 * keep no state, and their conversions from double to integer go through trunc32.
 * positionFromMargins and pageOffset mirror each other rotation by rotation, so a changed case in
 * one needs the matching change in the other. cropHandleAt tests against the rectangles of
 * cropHandleRect, so moving a handle there moves its grab area too.
 */
#include "extraction/canvas/CanvasGeometry.h"

#include "privileged/MainMod.h"
#include "settings/HelperMod.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cv::canvasgeo {

qint32 trunc32(double v)
{
    // Casting NaN or an out-of-range double to an integer is undefined, so these cases are settled
    // before the cast. -2.7 gives -2, and 3e9 gives 2147483647.
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (t <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(t);
}

QString fileExtension(const QString& fileName)
{
    const QStringList fields = fileName.split(QLatin1Char('.'));
    if (fields.size() < 2)
        return {};
    // ".profile" splits into an empty field and "profile" and has no extension; ".a.pdf" has three
    // fields and still gives "pdf".
    if (fields.size() == 2 && fileName.startsWith(QLatin1Char('.')))
        return {};
    const QString last = fields.last();
    if (last.contains(QLatin1Char(' ')))
        return {};
    return last;
}

FrameSize frameSize(double width, double height, const QString& unit)
{
    FrameSize f;
    // 100 x 150 mm gives 283 x 424 pixels: 150 times the factor falls just short of 425 and is
    // cut. The inch fields come from the true 25.4, not from these pixels.
    if (unit.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0) {
        f.labelWid = trunc32(width * kFramePxPerMm);
        f.labelHei = trunc32(height * kFramePxPerMm);
        f.labelWidIn = width / 25.4;
        f.labelHeiIn = height / 25.4;
    } else {
        f.labelWid = trunc32(width * kFramePxPerInch);
        f.labelHei = trunc32(height * kFramePxPerInch);
        f.labelWidIn = width;
        f.labelHeiIn = height;
    }
    return f;
}

QPoint centredOrigin(QSize canvas, qint32 labelWid, qint32 labelHei)
{
    return QPoint(
        trunc32((double(canvas.width()) - labelWid) / 2.0), trunc32((double(canvas.height()) - labelHei) / 2.0));
}

QSize displayedSize(QSize page, int rotation, double scalePercent)
{
    // A quarter turn swaps the sides: a 612 x 792 page at 90 degrees and 50 % is shown as 396 x
    // 306.
    const bool turned = rotation == 90 || rotation == 270;
    const double f = scalePercent / 100.0;
    const int w = turned ? page.height() : page.width();
    const int h = turned ? page.width() : page.height();
    return QSize(trunc32(f * w), trunc32(f * h));
}

QPoint positionFromMargins(double left, double top, bool inches, int rotation, QSize displayed, double scalePercent,
    qint32 labelWid, qint32 labelHei)
{
    const double f = scalePercent / 100.0;
    const double lp = (inches ? left * 72.0 : left / 25.4 * 72.0) * f;
    const double tp = (inches ? top * 72.0 : top / 25.4 * 72.0) * f;
    const double w = labelWid;
    const double h = labelHei;
    // The frame does not turn with the page, so its width is measured across the shown picture in
    // every case. A 612 x 792 page at 90 degrees shows as 792 x 612; with margins left 1 and top
    // 0.5 inch and a 288 wide frame, x = 792 - (36 + 288) = 468 and y = 72. pageOffset turns that
    // back into (72, 36).
    switch (rotation) {
    case 270:
        return QPoint(trunc32(tp), trunc32(displayed.height() - (lp + h)));
    case 90:
        return QPoint(trunc32(displayed.width() - (tp + w)), trunc32(lp));
    case 180:
        return QPoint(trunc32(displayed.width() - (lp + w)), trunc32(displayed.height() - (tp + h)));
    default:
        return QPoint(trunc32(lp), trunc32(tp));
    }
}

QPoint pageOffset(int rotation, QSize displayed, qint32 xPos, qint32 yPos, qint32 labelWid, qint32 labelHei)
{
    switch (rotation) {
    case 0:
        return QPoint(xPos, yPos);
    case 90:
        return QPoint(yPos, displayed.width() - (xPos + labelWid));
    case 180:
        return QPoint(displayed.width() - (xPos + labelWid), displayed.height() - (yPos + labelHei));
    case 270:
        return QPoint(displayed.height() - (yPos + labelHei), xPos);
    default:
        return QPoint(0, 0);
    }
}

void clampCrop(Rect& crop, qint32 labelWid, qint32 labelHei)
{
    // The corner comes first because the size limits depend on it: in a 283 wide frame, Left 280
    // becomes 273 and Width can then only be 10. std::max keeps each upper bound from falling
    // below the lower one, which std::clamp requires.
    crop.Left = std::clamp(crop.Left, 0, std::max(0, labelWid - 10));
    crop.Top = std::clamp(crop.Top, 0, std::max(0, labelHei - 10));
    crop.Width = std::clamp(crop.Width, 10, std::max(10, labelWid - crop.Left));
    crop.Height = std::clamp(crop.Height, 10, std::max(10, labelHei - crop.Top));
}

QRect cropHandleRect(const QRect& crop, int handle)
{
    const int along = kCropHandleLength;
    const int across = kCropHandleThickness;
    // Edges are computed as left + width because QRect::right() lies one pixel short of that.
    const int midX = crop.left() + crop.width() / 2;
    const int midY = crop.top() + crop.height() / 2;
    switch (handle) {
    case 0:
        return { midX - along / 2, crop.top() - across / 2, along, across };
    case 1:
        return { crop.left() + crop.width() - across / 2, midY - along / 2, across, along };
    case 2:
        return { midX - along / 2, crop.top() + crop.height() - across / 2, along, across };
    default:
        return { crop.left() - across / 2, midY - along / 2, across, along };
    }
}

int cropHandleAt(const QRect& crop, QPoint at)
{
    int best = -1;
    int bestDistance = 0;
    for (int handle = 0; handle < 4; ++handle) {
        const QRect r = cropHandleRect(crop, handle);
        // Each axis gives 0 inside the handle's span, and the larger of the two is the distance.
        // On a tie the lower-numbered handle stays.
        const int dx = std::max({ r.left() - at.x(), 0, at.x() - r.right() });
        const int dy = std::max({ r.top() - at.y(), 0, at.y() - r.bottom() });
        const int distance = std::max(dx, dy);
        if (distance <= kCropGrabMargin && (best < 0 || distance < bestDistance)) {
            best = handle;
            bestDistance = distance;
        }
    }
    return best;
}

static QString shortestNumber(double v)
{
    // Two decimals at most after RoundDecimals; 'g' with enough digits drops
    // trailing zeros and always uses "." (QString::number ignores the locale).
    if (v == 0.0)
        v = 0.0; // no "-0"
    return QString::number(v, 'g', 15);
}

QString positionText(const Point& target)
{
    const double x = MainMod::RoundDecimals(HelperMod::pxToMM(target.Left), 2);
    const double y = MainMod::RoundDecimals(HelperMod::pxToMM(target.Top), 2);
    return QStringLiteral("X: ") + shortestNumber(x) + QChar(13) + QStringLiteral("Y: ") + shortestNumber(y);
}

QRect thumbnailBox(QSize cell, const Rect& source)
{
    // Starting from 1 keeps small sources at their size. A 400 x 100 source in a 110 x 60 cell
    // gives 0.25 and 0.5; the smaller wins, so the box is 100 x 25 at (5, 17).
    double fx = 1.0;
    if (cell.width() - 10 < source.Width)
        fx = double(cell.width() - 10) / source.Width;
    double fy = 1.0;
    if (cell.height() - 10 < source.Height)
        fy = double(cell.height() - 10) / source.Height;
    const double factor = fx < fy ? fx : fy;
    const int w = trunc32(source.Width * factor);
    const int h = trunc32(source.Height * factor);
    return QRect(trunc32((cell.width() - w) / 2.0), trunc32((cell.height() - h) / 2.0), w, h);
}

} // namespace cv::canvasgeo
