#include "extraction/canvas/SelectCanvasModel.h"

#include "platform/DialogService.h"
#include "platform/PageSource.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cv {

using namespace canvasgeo;

QString pageLoadFailedText()
{
    return QStringLiteral("The file could not be shown.");
}

SelectCanvasModel::SelectCanvasModel() = default;
SelectCanvasModel::~SelectCanvasModel() = default;

int SelectCanvasModel::pageCount() const
{
    return Document ? Document->pageCount() : 0;
}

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

void SelectCanvasModel::setCrops(bool on)
{
    cropRect = makeRect(0, 0, labelWid, labelHei);
    mcrops = on;
    onRepaint();
}

void SelectCanvasModel::setPDFPage(qint32 page)
{
    if (page == mPDFPage || page < 1 || !Document || page > Document->pageCount())
        return;
    loadFile(pictureLoc, page);
}

void SelectCanvasModel::onLoadFailed(const QString&, const QString& reason)
{
    DialogService::instance().message(pageLoadFailedText(), reason);
}

// Opens and renders into temporaries; the canvas's state changes only when
// the page could be drawn.
bool SelectCanvasModel::loadFile(const QString& file, int page)
{
    const QString name = QFileInfo(file).fileName();
    QString why;
    if (fileExtension(name).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        std::shared_ptr<PdfDocument> doc = PdfDocument::open(file, &why);
        QImage picture;
        if (doc) {
            const QSizeF first = doc->pageSize(1);
            const QSize size(std::max(1, qRound(first.width())), std::max(1, qRound(first.height())));
            if (qint64(size.width()) * size.height() > kMaxPagePixels) {
                why = QStringLiteral(
                    "The page of \"%1\" is too large to show (%2 x %3 points; at most %4 million pixels "
                    "can be shown).")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(kMaxPagePixels / 1'000'000);
            } else if (page > doc->pageCount()) {
                why = QStringLiteral("\"%1\" has no page %2.").arg(name).arg(page);
            } else {
                picture = doc->render(page, size);
                if (picture.isNull())
                    why = QStringLiteral("Page %1 of \"%2\" could not be drawn.").arg(page).arg(name);
            }
        }
        if (picture.isNull()) {
            onLoadFailed(file, why);
            return false;
        }
        Document = std::move(doc);
        mPDFPage = page;
        pictureLoc = file;
        onPagesRefilled(Document->pageCount());
        setImage(picture);
        return true;
    }
    const QImage picture = readPictureFile(file, kMaxPagePixels, &why);
    if (picture.isNull()) {
        onLoadFailed(file, why);
        return false;
    }
    mPDFPage = 1;
    pictureLoc = file;
    setImage(picture);
    return true;
}

void SelectCanvasModel::setImageLocation(const QString& file)
{
    const QFileInfo info(file);
    const QString ext = fileExtension(info.fileName());
    if (!info.isFile() || ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return;
    if (loadFile(file, 1))
        onFileDropped(ext);
}

void SelectCanvasModel::dropFile(const QString& file)
{
    const QFileInfo info(file);
    const QString ext = fileExtension(info.fileName());
    static const QStringList accepted { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("tiff") };
    if (!info.isFile() || !accepted.contains(ext, Qt::CaseInsensitive))
        return;
    if (loadFile(file, 1))
        onFileDropped(ext);
}

void SelectCanvasModel::setImage(const QImage& picture)
{
    QImage copy(picture.size(), QImage::Format_RGB32);
    copy.fill(Qt::white);
    {
        QPainter p(&copy);
        p.drawImage(0, 0, picture);
    }
    image2 = copy;
    setScale(myScale);
}

void SelectCanvasModel::setScale(double percent)
{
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

// The turned picture, pixel (x, y) of the page going to its place for each
// quarter turn; any other value leaves the page as it is.
static QImage turned(const QImage& page, int rotation)
{
    const int w = page.width();
    const int h = page.height();
    if (rotation != 90 && rotation != 180 && rotation != 270)
        return page;
    const bool swap = rotation != 180;
    QImage t(swap ? h : w, swap ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        switch (rotation) {
        case 90: // (x, y) -> (h - 1 - y, x)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<QRgb*>(t.scanLine(x))[h - 1 - y] = src[x];
            break;
        case 180: { // (x, y) -> (w - 1 - x, h - 1 - y)
            auto* dst = reinterpret_cast<QRgb*>(t.scanLine(h - 1 - y));
            for (int x = 0; x < w; ++x)
                dst[w - 1 - x] = src[x];
            break;
        }
        default: // 270: (x, y) -> (y, w - 1 - x)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<QRgb*>(t.scanLine(w - 1 - x))[y] = src[x];
            break;
        }
    }
    return t;
}

void SelectCanvasModel::makeImage()
{
    if (!hasPage())
        return;
    const QImage t = turned(image2, rotation);
    const QSize shown = displayedSize(image2.size(), rotation == 90 || rotation == 270 ? 90 : 0, myScale);
    if (shown == t.size())
        image = t;
    else
        image = t.scaled(std::max(1, shown.width()), std::max(1, shown.height()), Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    onRepaint();
}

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

void SelectCanvasModel::mouseMove(int x, int y)
{
    if (!hasPage())
        return;
    const int l0 = viewX - xPos;
    const int t0 = viewY - yPos;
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
    if (hoverObj && hoverCropHandle == -1 && mMoveStep == -1) {
        xOff = x - (viewX - xPos);
        yOff = y - (viewY - yPos);
    } else if (hoverCropHandle >= 0 && mMoveStep == -1) {
        // the drag moves the edge
    } else if (mMoveStep == 1) {
        MoveFromRects.append(makeRect(y - viewY, x - viewX, 0, 0));
        MoveToPoints.append(makePoint(y - viewY, x - viewX));
        hoverMoveObject = int(MoveFromRects.size()) - 1;
        onAddedMoveSection(hoverMoveObject);
        onMoveSelectionChanged(hoverMoveObject);
    } else if (mMoveStep == 0) {
        int hit = -1;
        const int n = int(std::min(MoveFromRects.size(), MoveToPoints.size()));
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
            bar.maximum = label - extent + 40;
            bar.enabled = true;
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
