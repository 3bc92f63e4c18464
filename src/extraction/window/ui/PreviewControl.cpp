/*
 * Paints a row of repeated labels and keeps a horizontal scroll bar in step with it. Each paint
 * copies the selection canvas's state into a plain source struct, lays the row out for the current
 * size and scroll value, draws it, then feeds the layout's scroll range back to the bar. A change
 * of the bar's value schedules the next paint. The outer widget places canvas and bar, and passes
 * border drags to its owner through callbacks.
 */
#include "extraction/window/ui/PreviewControl.h"

#include "extraction/canvas/SelectCanvasModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace cv {

labelPreviewCanvas::labelPreviewCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background for an opaque widget, so paintEvent must cover every pixel;
    // it does so with an image of the widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

extraction::PreviewSource labelPreviewCanvas::source() const
{
    extraction::PreviewSource s;
    if (!m_source)
        return s;
    s.image = m_source->image;
    s.xPos = m_source->xPos;
    s.yPos = m_source->yPos;
    s.labelWid = m_source->labelWid;
    s.labelHei = m_source->labelHei;
    const Rect& crop = *m_source->cropRect;
    s.crop = QRect(crop.Left, crop.Top, crop.Width, crop.Height);
    s.across = m_source->effectiveAcross();
    s.down = m_source->effectiveDown();
    s.hSpace = m_source->hSpace();
    s.vSpace = m_source->vSpace();
    return s;
}

void labelPreviewCanvas::paintEvent(QPaintEvent*)
{
    const int scroll = horizontalScrollbar ? horizontalScrollbar->value() : 0;
    m_layout = extraction::layoutPreview(source(), width(), height(), scroll);
    QImage strip(size(), QImage::Format_RGB32);
    extraction::paintPreview(strip, m_layout);
    QPainter(this).drawImage(0, 0, strip);
    if (horizontalScrollbar) {
        // The bar's valueChanged signal is wired to update(), so changing the bar here unblocked
        // could request another repaint from within the paint.
        const QSignalBlocker block(horizontalScrollbar);
        horizontalScrollbar->setEnabled(m_layout.scrollEnabled);
        if (m_layout.scrollEnabled) {
            horizontalScrollbar->setMaximum(m_layout.scrollMaximum);
        } else if (horizontalScrollbar->value() != 0) {
            horizontalScrollbar->setValue(0);
            // The row was just drawn at the old scroll value and the reset's signal is blocked, so
            // the repaint at 0 must be requested by hand.
            update();
        }
    }
}

void labelPreviewCanvas::wheelScroll(QPoint angleDelta)
{
    // Qt reports wheel turns in eighths of a degree: a notch of 120 moves the bar by 15, and a
    // delta below 8 is dropped.
    const int dx = angleDelta.x() / 8;
    if (dx != 0 && horizontalScrollbar)
        horizontalScrollbar->setValue(horizontalScrollbar->value() - dx);
}

void labelPreviewCanvas::wheelEvent(QWheelEvent* event)
{
    wheelScroll(event->angleDelta());
    event->ignore();
}

PreviewControl::PreviewControl(QWidget* parent)
    : QWidget(parent)
{
    previewCanvas = new labelPreviewCanvas(this);
    previewCanvas->setObjectName(QStringLiteral("previewCanvas"));
    previewScroller = new QScrollBar(Qt::Horizontal, parent ? parent : this);
    previewScroller->setObjectName(QStringLiteral("previewScroller"));
    previewScroller->setRange(0, 100);
    previewScroller->setSingleStep(1);
    previewScroller->setPageStep(20);
    previewScroller->setEnabled(false);
    previewCanvas->horizontalScrollbar = previewScroller;
    connect(previewScroller, &QScrollBar::valueChanged, previewCanvas, qOverload<>(&QWidget::update));
    setMouseTracking(true);
    previewCanvas->setMouseTracking(true);
    previewCanvas->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    resize(818, 236);
    placeScroller();
}

void PreviewControl::placeScroller()
{
    // The bottom 15 rows belong to the bar: at a height of 236 it starts at y 221.
    const QRect foot(0, height() - 15, width(), 15);
    if (previewScroller->parentWidget() == this) {
        previewScroller->setGeometry(foot);
        return;
    }
    // As a sibling of the strip, the bar needs parent coordinates, and its visibility and stacking
    // must be set here because it inherits neither from the strip.
    previewScroller->setGeometry(foot.translated(pos()));
    previewScroller->setVisible(!isHidden());
    previewScroller->raise();
}

bool PreviewControl::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        placeScroller();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PreviewControl::resizeEvent(QResizeEvent*)
{
    previewCanvas->setGeometry(0, 0, width(), height() - 15);
    placeScroller();
}

void PreviewControl::moveEvent(QMoveEvent*)
{
    placeScroller();
}

void PreviewControl::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    if (m_dragging && borderDrag) {
        // Parent coordinates stay steady while the strip itself moves or resizes under the drag.
        borderDrag(mapToParent(event->position().toPoint()).y());
        return;
    }
    setCursor(y <= 2 ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void PreviewControl::mousePressEvent(QMouseEvent* event)
{
    // The callback's answer decides whether later moves count as a drag; without a callback no
    // drag starts.
    m_dragging = borderPress && borderPress(mapToParent(event->position().toPoint()).y());
}

void PreviewControl::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragging && borderRelease)
        borderRelease();
    m_dragging = false;
}

void PreviewControl::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

} // namespace cv
