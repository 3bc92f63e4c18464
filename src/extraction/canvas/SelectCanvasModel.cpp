/*
 * Holds the state behind an interactive page view and turns page loads, setter calls, mouse and
 * key input into changes of it, reporting each through virtual hooks. A loaded page lands in
 * image2, and makeImage derives the scaled and turned `image` from it. The frame sits at
 * viewX/viewY on the canvas, and the page's corner at viewX - xPos, viewY - yPos; crop and move
 * sections are kept relative to the frame. mMoveStep picks what the mouse does: -1 moves the page
 * or a crop edge, 1 draws a new section, 0 moves an existing one. mouseMove must run before
 * mouseDown, which relies on the hover state it leaves.
 */
#include "extraction/canvas/SelectCanvasModel.h"

#include "extraction/canvas/PageLoad.h"
#include "platform/DialogService.h"

#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace cv {

using namespace canvasgeo;

QString pageLoadFailedText()
{
    return QStringLiteral("The file could not be shown.");
}

SelectCanvasModel::SelectCanvasModel()
    : pageTimeLimitMs(pageLoadTimeLimitMs())
    , loader_(std::make_unique<PageLoader>())
{
}

// Defined here and not in the header because unique_ptr needs the complete PageLoader type to
// delete it.
SelectCanvasModel::~SelectCanvasModel() = default;

// Stored unchecked: a value below 1 stays until tidyForPaint raises it, so divisors come from
// effectiveAcross().
void SelectCanvasModel::setAcross(qint32 v)
{
    macross = v;
    onRepaint();
}

void SelectCanvasModel::setDown(qint32 v)
{
    mdown = v;
    onRepaint();
}

void SelectCanvasModel::setHSpace(qint32 v)
{
    mhSpace = v;
    onRepaint();
}

void SelectCanvasModel::setVSpace(qint32 v)
{
    mvSpace = v;
    onRepaint();
}

// Switching crops off also resets the rectangle, so an earlier crop does not come back when they
// are switched on again.
void SelectCanvasModel::setCrops(bool on)
{
    cropRect = makeRect(0, 0, labelWid, labelHei);
    mcrops = on;
    onRepaint();
}

// mPDFPage changes only once the page has been drawn, so after a failed turn the same page can be
// asked for again.
void SelectCanvasModel::setPDFPage(qint32 page)
{
    if (page == mPDFPage || page < 1 || page > documentPages)
        return;
    loadFile(pictureLoc, page, false);
}

void SelectCanvasModel::onLoadFailed(const QString&, const QString& reason)
{
    DialogService::instance().message(pageLoadFailedText(), reason);
}

// Opened and drawn by the page reader; the canvas's state changes only when
// the page could be drawn within the time limit.
void SelectCanvasModel::loadFile(const QString& file, int page, bool dropped)
{
    const QString ext = fileExtension(QFileInfo(file).fileName());
    const bool pdf = ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    PageRequest request;
    request.kind = pdf ? PageRequest::Pdf : PageRequest::Picture;
    request.file = file;
    request.page = page;
    request.reopen = dropped; // a page turn draws from the document already open
    request.timeLimitMs = pageTimeLimitMs;
    // A load that replaces a pending one raises onBusy(true) again, while the replaced one never
    // reports back; the two calls need not pair up.
    onBusy(true);
    // Capturing `this` relies on loader_ being a member: destroying the model abandons the pending
    // load, so the callback cannot outlive it.
    loader_->start(request, [this, file, page, pdf, dropped, ext](PageLoad result) {
        onBusy(false);
        if (result.picture.isNull()) {
            onLoadFailed(file, result.why);
            return;
        }
        // The page count, page number and file are stored before the hooks run, so a handler of
        // onPagesRefilled already reads the new values. onFileDropped comes last, when `image` has
        // been rebuilt too.
        if (pdf) {
            documentPages = result.pageCount;
            mPDFPage = page;
            pictureLoc = file;
            onPagesRefilled(documentPages);
        } else {
            mPDFPage = 1;
            pictureLoc = file;
        }
        setImage(result.picture);
        if (dropped)
            onFileDropped(ext);
    });
}

bool SelectCanvasModel::loading() const
{
    return loader_->busy();
}

void SelectCanvasModel::prepareReader()
{
    loader_->prepare();
}

qint64 SelectCanvasModel::readerPid() const
{
    return loader_->readerPid();
}

// A negative `ms` waits one second beyond the load's own limit, for example 11000 ms for a limit
// of 10000, so that a timeout can still be delivered as a failure.
bool SelectCanvasModel::waitForLoad(int ms)
{
    return loader_->wait(ms < 0 ? pageTimeLimitMs + 1000 : ms);
}

void SelectCanvasModel::setImageLocation(const QString& file)
{
    const QFileInfo info(file);
    const QString ext = fileExtension(info.fileName());
    if (!info.isFile() || ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return;
    loadFile(file, 1, true);
}

void SelectCanvasModel::dropFile(const QString& file)
{
    const QFileInfo info(file);
    const QString ext = fileExtension(info.fileName());
    static const QStringList accepted { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("tiff") };
    if (!info.isFile() || !accepted.contains(ext, Qt::CaseInsensitive))
        return;
    loadFile(file, 1, true);
}

void SelectCanvasModel::setImage(const QImage& picture)
{
    // A picture without alpha (a drawn PDF page) is already opaque: taken as
    // it is. Others are copied onto white.
    QImage copy = picture;
    if (picture.format() != QImage::Format_RGB32) {
        copy = QImage(picture.size(), QImage::Format_RGB32);
        copy.fill(Qt::white);
        QPainter p(&copy);
        p.drawImage(0, 0, picture);
    }
    image2 = copy;
    // Goes through setScale to rebuild `image` from the new image2 at the scale and rotation
    // already in force; image2 must be assigned first.
    setScale(myScale);
}

void SelectCanvasModel::setScale(double percent)
{
    // std::clamp hands NaN straight through, since its comparisons are all false, and it would
    // then reach the size calculation.
    if (std::isnan(percent))
        return;
    myScale = std::clamp(percent, kMinScale, kMaxScale);
    makeImage();
}

void SelectCanvasModel::setRotation(qint32 degrees)
{
    rotation = degrees;
    makeImage();
}

// Scaled first, then turned a quarter at a time by a transform (an exact turn:
// pixel (x, y) of a W x H picture goes to (H - 1 - y, x) at 90, (W - 1 - x,
// H - 1 - y) at 180 and (y, W - 1 - x) at 270); any other value leaves the
// page as it is.
void SelectCanvasModel::makeImage()
{
    if (!hasPage())
        return;
    const bool quarter = rotation == 90 || rotation == 270;
    // displayedSize is asked for the size after turning, but scaling comes before it, so a quarter
    // turn swaps the sides back. A 200 x 100 page at 50 % that shows as 50 x 100 is scaled to 100
    // x 50 and then turned. 180 keeps the sides and so counts as 0 here.
    const QSize shown = displayedSize(image2.size(), quarter ? 90 : 0, myScale);
    const QSize unturned = quarter ? shown.transposed() : shown;
    QImage scaled = image2;
    // QImage::scaled returns a null image for a zero width or height, hence at least one pixel
    // each way for tiny scales.
    if (unturned != image2.size())
        scaled = image2.scaled(std::max(1, unturned.width()), std::max(1, unturned.height()), Qt::IgnoreAspectRatio,
            Qt::SmoothTransformation);
    if (rotation == 90 || rotation == 180 || rotation == 270)
        scaled = scaled.transformed(QTransform().rotate(rotation));
    // Scaling and turning may change the pixel format; converting last keeps `image` RGB32
    // whichever steps ran.
    image = scaled.convertToFormat(QImage::Format_RGB32);
    onRepaint();
}

// Centres the frame in the canvas size last given to centreFrame and discards any crop, which was
// measured in the old frame. xPos and yPos stay, so the page moves along with the frame.
void SelectCanvasModel::setLabelSize(double width, double height, const QString& unit)
{
    const FrameSize f = frameSize(width, height, unit);
    labelWid = f.labelWid;
    labelHei = f.labelHei;
    labelWidIn = f.labelWidIn;
    labelHeiIn = f.labelHeiIn;
    const QPoint o = centredOrigin(canvasSize, labelWid, labelHei);
    viewX = o.x();
    viewY = o.y();
    cropRect = makeRect(0, 0, labelWid, labelHei);
    onRepaint();
}

// Works from the current `image` size, rotation and scale, so set those first; changing them later
// does not recompute xPos and yPos.
void SelectCanvasModel::setPosition(double left, double top, bool inches)
{
    if (!hasPage())
        return;
    const QPoint p = positionFromMargins(left, top, inches, rotation, image.size(), myScale, labelWid, labelHei);
    xPos = p.x();
    yPos = p.y();
    onRepaint();
}

void SelectCanvasModel::centreFrame(QSize canvas)
{
    canvasSize = canvas;
    const QPoint o = centredOrigin(canvas, labelWid, labelHei);
    viewX = o.x();
    viewY = o.y();
    onRepaint();
}

bool SelectCanvasModel::removeMoveSection(qint32 index)
{
    // Both lists are public and may differ in length, so the index must fit both. Later sections
    // move down by one, and hoverMoveObject is left for the caller to adjust.
    if (index < 0 || index >= MoveFromRects.size() || index >= MoveToPoints.size())
        return false;
    MoveFromRects.removeAt(index);
    MoveToPoints.removeAt(index);
    return true;
}

void SelectCanvasModel::setPointer(Pointer p)
{
    pointer = p;
    onPointer(p);
}

// Decides what a press would grab, leaving the answer in hoverObj and hoverCropHandle. A crop
// handle takes precedence over the page beneath it, and the pointer shape set last wins.
void SelectCanvasModel::mouseMove(int x, int y)
{
    if (!hasPage())
        return;
    const int l0 = viewX - xPos;
    const int t0 = viewY - yPos;
    // The comparisons are strict, so the page's first row and column do not count: with viewX 300
    // and xPos -1 the left edge is 301, and x must be at least 302.
    if (l0 < x && x < l0 + image.width() && t0 < y && y < t0 + image.height()) {
        setPointer(Pointer::OpenHand);
        hoverObj = true;
    } else {
        hoverObj = false;
        if (!mouseIsDown)
            setPointer(Pointer::Arrow);
    }
    bool onHandle = false;
    if (mcrops && mMoveStep == -1) {
        const QRect crop(viewX + cropRect->Left, viewY + cropRect->Top, cropRect->Width, cropRect->Height);
        const int handle = cropHandleAt(crop, QPoint(x, y));
        onHandle = handle >= 0;
        if (onHandle) {
            hoverCropHandle = handle;
            // Handles 1 and 3 are the right and left edges, which move sideways; 0 and 2 move up
            // and down.
            setPointer(handle % 2 ? Pointer::ResizeLeftRight : Pointer::ResizeUpDown);
        }
    }
    if (!onHandle) {
        hoverCropHandle = -1;
        if (!hoverObj && !mouseIsDown)
            setPointer(Pointer::Arrow);
    }
    if (mMoveStep == 0)
        setPointer(Pointer::Arrow);
}

bool SelectCanvasModel::mouseDown(int x, int y)
{
    if (!hasPage())
        return true;
    mouseIsDown = true;
    // Keeps where inside the page it was grabbed, so a drag does not make it jump. With viewX 100
    // and xPos -1 the page starts at 101; a press at 150 gives xOff 49, and dragging to 160 gives
    // xPos -11, a page edge at 111.
    if (hoverObj && hoverCropHandle == -1 && mMoveStep == -1) {
        xOff = x - (viewX - xPos);
        yOff = y - (viewY - yPos);
    } else if (hoverCropHandle >= 0 && mMoveStep == -1) {
        // the drag moves the edge
    } else if (mMoveStep == 1) {
        // The vertical value goes first in both calls. Source and target start at the same point,
        // so a new section has no displacement until it is moved.
        MoveFromRects.append(makeRect(y - viewY, x - viewX, 0, 0));
        MoveToPoints.append(makePoint(y - viewY, x - viewX));
        hoverMoveObject = int(MoveFromRects.size()) - 1;
        onAddedMoveSection(hoverMoveObject);
        onMoveSelectionChanged(hoverMoveObject);
    } else if (mMoveStep == 0) {
        int hit = -1;
        const int n = int(std::min(MoveFromRects.size(), MoveToPoints.size()));
        // Searched from the newest down, so the later of two overlapping sections is picked. A
        // section is hit at its target, with the size taken from its source rectangle.
        for (int i = n - 1; i >= 0; --i) {
            const Rect& a = *MoveFromRects[i];
            const Point& b = *MoveToPoints[i];
            if (viewX + b.Left < x && x < viewX + b.Left + a.Width && viewY + b.Top < y
                && y < viewY + b.Top + a.Height) {
                hit = i;
                xOff = x - b.Left - viewX;
                yOff = y - b.Top - viewY;
                break;
            }
        }
        if (hit != hoverMoveObject) {
            hoverMoveObject = hit;
            onMoveSelectionChanged(hit);
        }
    }
    onRepaint();
    return true;
}

void SelectCanvasModel::mouseDrag(int x, int y)
{
    if (!hasPage())
        return;
    const int fx = x - viewX;
    const int fy = y - viewY;
    const bool validSection
        = hoverMoveObject >= 0 && hoverMoveObject < MoveFromRects.size() && hoverMoveObject < MoveToPoints.size();
    if (hoverObj && hoverCropHandle == -1 && mMoveStep == -1) {
        xPos = viewX - (x - xOff);
        yPos = viewY - (y - yOff);
        setPointer(Pointer::ClosedHand);
        onSelectionChanged();
    } else if (hoverCropHandle >= 0 && mMoveStep == -1) {
        Rect& c = *cropRect;
        switch (hoverCropHandle) {
        case 0: // the bottom edge stays
            if (fy >= 1) {
                // Height is worked out before Top is overwritten, because it needs the old Top.
                // With Top 10 and Height 100, dragging to 30 gives Height 80 and Top 30, so the
                // bottom stays at 110.
                c.Height = c.Height + c.Top - fy;
                c.Top = fy;
            } else {
                c.Height = c.Height + c.Top;
                c.Top = 0;
            }
            break;
        case 1:
            c.Width = fx - c.Left;
            break;
        case 2:
            c.Height = fy - c.Top;
            break;
        default: // 3: the right edge stays
            if (fx >= 1) {
                c.Width = c.Width + c.Left - fx;
                c.Left = fx;
            } else {
                c.Width = c.Width + c.Left;
                c.Left = 0;
            }
            break;
        }
        clampCrop(c, labelWid, labelHei);
    } else if (mMoveStep == 1 && validSection) {
        Rect& a = *MoveFromRects[hoverMoveObject];
        // The size goes negative when drawing leftwards or upwards; mouseUp puts that right.
        a.Width = fx - a.Left;
        a.Height = fy - a.Top;
        onResizedMoveSection(hoverMoveObject);
    } else if (mMoveStep == 0 && validSection) {
        Point& b = *MoveToPoints[hoverMoveObject];
        b.Left = x - (viewX + xOff);
        b.Top = y - (viewY + yOff);
        onMovedMoveSection(hoverMoveObject);
    }
    onRepaint();
}

void SelectCanvasModel::mouseUp()
{
    mouseIsDown = false;
    const int i = hoverMoveObject;
    if (mMoveStep == 1 && i >= 0 && i < MoveFromRects.size() && i < MoveToPoints.size()) {
        // A section drawn leftwards or upwards gets a positive size (so it can
        // be hit again) with its target moved along; one without area goes.
        Rect& a = *MoveFromRects[i];
        Point& b = *MoveToPoints[i];
        if (a.Width == 0 || a.Height == 0) {
            removeMoveSection(i);
            onRemovedMoveSection(i);
        } else if (a.Width < 0 || a.Height < 0) {
            // The edge moves before the sign is flipped: pressed at 50 and released at 30, Left 50
            // and Width -20 become Left 30 and Width 20, and the target shifts by the same -20.
            if (a.Width < 0) {
                a.Left += a.Width;
                b.Left += a.Width;
                a.Width = -a.Width;
            }
            if (a.Height < 0) {
                a.Top += a.Height;
                b.Top += a.Height;
                a.Height = -a.Height;
            }
            onResizedMoveSection(i);
            onMovedMoveSection(i);
        }
    }
    hoverMoveObject = -1;
    // Drawing ends after one section; setMoveStep(1) is needed for the next.
    if (mMoveStep == 1)
        mMoveStep = 0;
    setPointer(hoverObj ? Pointer::OpenHand : Pointer::Arrow);
    if (hasPage())
        onRepaint();
}

void SelectCanvasModel::keyUp(int code)
{
    if (!hasPage())
        return;
    // The arrows move the page, not the frame: a larger xPos puts the page's left edge, viewX -
    // xPos, further left.
    switch (code) {
    case KeyLeft:
        xPos += 1;
        break;
    case KeyRight:
        xPos -= 1;
        break;
    case KeyUp:
        yPos += 1;
        break;
    case KeyDown:
        yPos -= 1;
        break;
    case KeyBackspace:
        // With nothing selected hoverMoveObject is -1, which removeMoveSection refuses, so no
        // event is raised.
        if (mMoveStep >= 0 && removeMoveSection(hoverMoveObject)) {
            const int removed = hoverMoveObject;
            onRemovedMoveSection(removed);
            hoverMoveObject = -1;
        }
        break;
    default:
        break;
    }
    onSelectionChanged();
    onRepaint();
}

void SelectCanvasModel::tidyForPaint(QSize canvas, ScrollBar& horizontal, ScrollBar& vertical)
{
    // Written directly and not through setAcross, which would request another repaint from within
    // painting.
    if (macross < 1)
        macross = 1;
    if (mdown < 1)
        mdown = 1;
    if (!hasPage())
        return;
    viewX = std::max(viewX, 20);
    viewY = std::max(viewY, 20);
    auto follow = [](ScrollBar& bar, int extent, int origin, int label) {
        if (extent < origin + label) {
            // The extra 40 leaves 20 pixels on either side. A 900 pixel label at origin 20 in an
            // 879 pixel canvas gets maximum 61; scrolled fully, the origin is -41 and the label
            // ends at 859.
            bar.maximum = label - extent + 40;
            bar.enabled = true;
            // The maximum can be negative when a small label lies far out, and std::clamp requires
            // its upper bound not to be below the lower one.
            bar.value = std::clamp(bar.value, 0, std::max(0, bar.maximum));
        } else {
            bar.value = 0;
            bar.enabled = false;
        }
    };
    follow(horizontal, canvas.width(), viewX, labelWid);
    follow(vertical, canvas.height(), viewY, labelHei);
    viewX -= horizontal.value;
    viewY -= vertical.value;
}

} // namespace cv
