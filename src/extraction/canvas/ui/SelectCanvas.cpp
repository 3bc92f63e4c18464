/*
 * Feeds mouse, key, wheel and drop events into the canvas's own functions and paints the state
 * they leave. The frame's corner is at (viewX, viewY) in the widget and shows the picture from
 * (xPos, yPos) on, so crop and move positions, counted from that corner, are added to one pair to
 * draw and to the other to read. A paint first settles the scroll bars with syncScrollBars, then
 * draws in layers, later ones over earlier ones. The scroll bars and the page menu may be null and
 * are tested before use.
 */
#include "extraction/canvas/ui/SelectCanvas.h"

#include "app/AppState.h"
#include "platform/ui/FocusRing.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace cv {

namespace {
const QColor kBackground(0x13, 0x1C, 0x25);
const QColor kAccent(0x0C, 0x6A, 0xFE);

// Rounds towards zero, so a text wider than the canvas gives half(-5) = -2 and not -3.
int half(double v)
{
    return int(std::trunc(v / 2.0));
}

// Copies the part of `src` inside the picture to `to`; outside it nothing is drawn.
void copyArea(QPainter& p, const QImage& picture, QRect src, QPoint to)
{
    src = src.normalized();
    const QRect inside = src & picture.rect();
    if (inside.isEmpty())
        return;
    // Moves the target by as much as was cut off: an area starting at -10 in the picture and meant
    // for 100 is drawn from 110.
    p.drawImage(to + (inside.topLeft() - src.topLeft()), picture, inside);
}

// A 2-pixel outline inside (left, top, width, height).
void outline(QPainter& p, QRect r, const QColor& colour)
{
    r = r.normalized();
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the line, so the rectangle is pulled in by 1: an edge at 0 is drawn
    // from 0 to 2 and one at 100 from 98 to 100.
    p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
}

QFont pixelFont(int px)
{
    QFont f;
    f.setPixelSize(px);
    return f;
}
} // namespace

SelectCanvas::SelectCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking Qt reports moves only while a button is down, and mouseMove would not be
    // called.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget first, so paintEvent must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    busyBar_ = new QProgressBar(this);
    busyBar_->setObjectName(QStringLiteral("busyBar"));
    busyBar_->setRange(0, 0); // no known end: the bar runs to and fro
    busyBar_->setTextVisible(false);
    busyBar_->hide();
}

// While a page loads: a running bar over the canvas, the busy pointer, and
// the page menu held (a choice there would replace the load).
void SelectCanvas::onBusy(bool on)
{
    if (on) {
        const int w = std::min(240, std::max(40, width() - 40));
        busyBar_->setGeometry((width() - w) / 2, height() - 40, w, 12);
        busyBar_->raise();
        busyBar_->show();
        setCursor(Qt::BusyCursor);
    } else {
        busyBar_->hide();
        onPointer(pointer);
    }
    if (pdfPagesPopup)
        pdfPagesPopup->setEnabled(!on && pdfPagesPopup->count() > 1);
}

// Delete counts as Backspace. Keys outside the list give the first UTF-16 unit of their text, and
// one without text, such as Shift, gives 0.
int SelectCanvas::keyCode(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return KeyBackspace;
    default:
        return text.isEmpty() ? 0 : text.at(0).unicode();
    }
}

void SelectCanvas::onPointer(Pointer p)
{
    switch (p) {
    case Pointer::OpenHand:
        setCursor(Qt::OpenHandCursor);
        break;
    case Pointer::ClosedHand:
        setCursor(Qt::ClosedHandCursor);
        break;
    case Pointer::ResizeLeftRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case Pointer::ResizeUpDown:
        setCursor(Qt::SizeVerCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void SelectCanvas::onPagesRefilled(int count)
{
    if (!pdfPagesPopup)
        return;
    // Clearing and filling the menu changes its current index, which would otherwise be signalled
    // like a choice of page.
    const QSignalBlocker block(pdfPagesPopup);
    pdfPagesPopup->clear();
    for (int i = 1; i <= count; ++i)
        pdfPagesPopup->addItem(QString::number(i));
    pdfPagesPopup->setEnabled(count > 1);
    pdfPagesPopup->setCurrentIndex(PDFPage() - 1);
}

void SelectCanvas::resizeEvent(QResizeEvent*)
{
    centreFrame(size());
}

void SelectCanvas::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    mouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    e->accept();
}

void SelectCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (e->buttons() != Qt::NoButton)
        mouseDrag(at.x(), at.y());
    else
        mouseMove(at.x(), at.y());
}

void SelectCanvas::mouseReleaseEvent(QMouseEvent*)
{
    mouseUp();
}

void SelectCanvas::keyPressEvent(QKeyEvent* e)
{
    // Keys act on release; the press is accepted so that it does not go on to the parent.
    e->accept();
}

void SelectCanvas::keyReleaseEvent(QKeyEvent* e)
{
    keyUp(keyCode(e->key(), e->text()));
    e->accept();
}

void SelectCanvas::wheelEvent(QWheelEvent* e)
{
    // A touchpad (and a wheel that scrolls smoothly) gives the pixels to
    // move; otherwise one notch moves the view by 10 pixels, and the parts of
    // a notch that finer wheels give are added up until they move it.
    QPoint move = e->pixelDelta();
    if (move.isNull()) {
        // 120 eighths of a degree make a notch, so 12 make a pixel. What was
        // left of a turn the other way is dropped.
        auto pixels = [](int turn, int& left) {
            if ((turn < 0 && left > 0) || (turn > 0 && left < 0))
                left = 0;
            // A full notch of 120 gives 10 pixels. Two turns of 8 give 0 with 8 left, then 16,
            // which moves 1 and leaves 4. The remainder keeps the sign of the turn: -30 moves -2
            // and leaves -6.
            const qint64 total = qint64(left) + turn;
            left = int(total % 12);
            return int(total / 12);
        };
        const QPoint turn = e->angleDelta();
        move = QPoint(pixels(turn.x(), wheelRemainder_.rx()), pixels(turn.y(), wheelRemainder_.ry()));
    }
    // The bars keep their values within their range.
    auto scroll = [](QScrollBar* bar, int by) {
        // The move is subtracted, since a positive turn goes towards the start. The sum is in 64
        // bits, so it cannot overflow before it is clamped.
        if (by != 0 && bar)
            bar->setValue(int(std::clamp<qint64>(qint64(bar->value()) - by, bar->minimum(), bar->maximum())));
    };
    scroll(horizontalScrollbar, move.x());
    scroll(verticalScrollbar, move.y());
    e->ignore();
}

static QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return {};
    // Only the first of several dropped files counts, and one that is not local gives an empty
    // string, which the drag and drop handlers refuse.
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void SelectCanvas::dragEnterEvent(QDragEnterEvent* e)
{
    if (!droppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void SelectCanvas::dragMoveEvent(QDragMoveEvent* e)
{
    if (!droppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void SelectCanvas::dropEvent(QDropEvent* e)
{
    const QString file = droppedFile(e->mimeData());
    if (file.isEmpty())
        return;
    e->acceptProposedAction();
    dropFile(file);
}

void SelectCanvas::syncScrollBars()
{
    ScrollBar h, v;
    if (horizontalScrollbar)
        h = { horizontalScrollbar->maximum(), horizontalScrollbar->value(), horizontalScrollbar->isEnabled() };
    if (verticalScrollbar)
        v = { verticalScrollbar->maximum(), verticalScrollbar->value(), verticalScrollbar->isEnabled() };
    tidyForPaint(size(), h, v);
    if (!hasPage())
        return;
    auto apply = [](QScrollBar* bar, const ScrollBar& s) {
        if (!bar)
            return;
        const QSignalBlocker block(bar); // this paint already shows the values
        // The maximum goes first because setValue keeps to the range: 300 against an old maximum
        // of 200 would stay at 200.
        bar->setMaximum(s.maximum);
        bar->setValue(s.value);
        bar->setEnabled(s.enabled);
    };
    apply(horizontalScrollbar, h);
    apply(verticalScrollbar, v);
}

// The dimmed page over the dark background is the same on every paint:
// blend it once per displayed picture.
const QImage& SelectCanvas::dimmedPage()
{
    // cacheKey changes when the picture is replaced or its pixels are changed, so a stale blend is
    // made anew.
    if (dimmedKey_ != image.cacheKey() || dimmed_.size() != image.size()) {
        dimmed_ = QImage(image.size(), QImage::Format_RGB32);
        dimmed_.fill(kBackground);
        QPainter p(&dimmed_);
        // White comes out near (90, 96, 102): 0.7 of the background plus 0.3 of 255.
        p.setOpacity(0.30);
        p.drawImage(0, 0, image);
        dimmedKey_ = image.cacheKey();
    }
    return dimmed_;
}

// A window on screen is about to take a file: its page reader starts now, so
// the first page shows without waiting for it.
void SelectCanvas::showEvent(QShowEvent* event)
{
    prepareReader();
    QWidget::showEvent(event);
}

void SelectCanvas::paintEvent(QPaintEvent*)
{
    syncScrollBars();
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(0, 0, W, H, kBackground);
    if (!hasPage()) {
        p.setPen(Qt::white);
        p.setFont(pixelFont(20));
        const QString hint = adjusting ? QStringLiteral("Drag and Drop PDF To Print Here")
                                       : QStringLiteral("Drag and Drop The PDF You Just Saved Here");
        const QFontMetrics fm(p.font());
        p.drawText(half(W - fm.horizontalAdvance(hint)), half(H - fm.ascent()), hint);
        FocusRing::drawFor(&p, this);
        p.end();
        window()->setWindowTitle(QString());
        emit Redrew();
        return;
    }
    // Dimmed page (the blend is cached), then the frame's shadow.
    p.drawImage(viewX - xPos, viewY - yPos, dimmedPage());
    // Four faint layers, each 1 pixel larger all round than the last, overlap: the first pixel
    // outside the frame is darkened three times, the second twice, the third once.
    for (int i = 0; i < 4; ++i)
        p.fillRect(viewX - i, viewY - i, labelWid + 2 * i, labelHei + 2 * i, QColor(0, 0, 0, 13));
    // A frame without size has no crop or sections to show, so the paint ends here, without a
    // title or Redrew.
    if (labelWid < 1 || labelHei < 1) {
        FocusRing::drawFor(&p, this);
        return;
    }
    p.fillRect(viewX, viewY, labelWid, labelHei, Qt::white);
    const Rect& crop = *cropRect;
    copyArea(p, image, QRect(xPos + crop.Left, yPos + crop.Top, crop.Width, crop.Height),
        QPoint(viewX + crop.Left, viewY + crop.Top));

    // A section is drawn once it has both a source and a target: three sources with two points
    // draw two.
    const int n = int(std::min(MoveFromRects.size(), MoveToPoints.size()));
    for (int i = 0; i < n; ++i) {
        const Rect& a = *MoveFromRects[i];
        const Point& b = *MoveToPoints[i];
        int w = a.Width;
        int h = a.Height;
        // Outside section editing (MoveStep below 0) a section is cut at the right and bottom of
        // the frame: at 350 in a frame 400 wide, a width of 100 becomes 50, and one starting at
        // 400 or beyond is skipped. While editing it is drawn in full with its outline.
        if (MoveStep() < 0) {
            if (b.Left + a.Width > labelWid)
                w = labelWid - b.Left;
            if (b.Top + a.Height > labelHei)
                h = labelHei - b.Top;
        }
        if (w > 0 && h > 0)
            copyArea(p, image, QRect(xPos + a.Left, yPos + a.Top, w, h), QPoint(viewX + b.Left, viewY + b.Top));
        if (MoveStep() >= 0) {
            const QColor colour = i == hoverMoveObject ? kAccent : QColor(0, 0, 0, 128);
            outline(p, QRect(viewX + b.Left, viewY + b.Top, a.Width, a.Height), colour);
        }
    }

    if (crops() && MoveStep() == -1) {
        const int L = viewX + crop.Left;
        const int T = viewY + crop.Top;
        const int CW = crop.Width;
        const int CH = crop.Height;
        outline(p, QRect(L, T, CW, CH), kAccent);
        for (int handle = 0; handle < 4; ++handle)
            p.fillRect(canvasgeo::cropHandleRect(QRect(L, T, CW, CH), handle), kAccent);
    }

    if (MoveStep() >= 0) {
        p.fillRect(0, H - 35, W, 35, QColor(0, 0, 0, 128));
        QString text;
        if (MoveStep() == 1)
            text = QStringLiteral("Click and drag over the area you wish to move");
        else if (MoveStep() == 0 && MoveFromRects.isEmpty())
            text = QStringLiteral("Use the pallette to the right to add an area");
        else if (MoveStep() == 0)
            text = QStringLiteral("Click and drag areas to move them");
        if (!text.isEmpty()) {
            p.setFont(pixelFont(18));
            p.setPen(Qt::white);
            const QFontMetrics fm(p.font());
            // drawText takes the baseline: with an ascent of 17 it lies 9 above the bottom edge,
            // which leaves 9 above the text in the band of 35.
            p.drawText(half(W - fm.horizontalAdvance(text)), H - half(35 - fm.ascent()), text);
        }
    }

    if (App().driverType.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0) {
        // Placed from the widget's size, not from viewX and viewY: a label 200 wide in a canvas of
        // 600 starts at 200. The strip comes after the page and sections and so covers what they
        // drew there.
        const int x0 = half(W - labelWid);
        const int y0 = half(H - labelHei);
        p.fillRect(x0, y0, labelWid, 22, Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x0, y0 + 22, x0 + labelWid, y0 + 22);
        p.setFont(pixelFont(12));
        const QString band = QStringLiteral("Dymo printers cannot print in this area");
        const QFontMetrics fm(p.font());
        p.drawText(half(W - fm.horizontalAdvance(band)), y0 + 14, band);
    }
    // The arrow keys move the page: reached with Tab, the canvas shows it
    // has them.
    FocusRing::drawFor(&p, this);
    p.end();
    window()->setWindowTitle(QStringLiteral("Click and Drag the image to reposition"));
    emit Redrew();
}

} // namespace cv
