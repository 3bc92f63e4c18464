/*
 * Paints a focus frame just inside a control's edge: drawFor asks shown about the control and
 * hands its rectangle to draw.
 */
#include "platform/ui/FocusRing.h"

#include <QPainter>
#include <QWidget>

namespace cv::FocusRing {

QColor colour()
{
    return QColor(0x32, 0x7B, 0xBC);
}

void draw(QPainter* painter, const QRectF& area)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour(), kWidth));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its line: at width 2, an inset of 1 keeps both pixels inside `area`.
    const qreal half = kWidth / 2.0;
    painter->drawRect(area.adjusted(half, half, -half, -half));
    painter->restore();
}

bool shown(const QWidget* control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFor(QPainter* painter, const QWidget* control)
{
    if (shown(control))
        draw(painter, QRectF(control->rect()));
}

} // namespace cv::FocusRing
