/*
 * Three hand-painted controls: a row of segments with one selected, a pair of up and down arrows,
 * and a round question-mark button. The segment row derives its painting and its hit testing from
 * the same rectangle calculation, so a click lands on the segment drawn there. Mouse input is
 * reported through signals, while selecting a segment from code only repaints and emits nothing.
 * The arrows hold no value; they just report which half was pressed.
 */
#include "advanced/ui/AdvancedControls.h"

#include "mainwindow/ui/DesignFont.h"
#include "platform/ui/FocusRing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace cv {

// ---- SegmentedControl ------------------------------------------------------------

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
{
    setFont(designFont(13));
    setFocusPolicy(Qt::NoFocus);
}

void SegmentedControl::setItems(const QList<Item>& items)
{
    m_items = items;
    // A selection past the new end falls back to the first segment, or to -1 for an empty list:
    // index 2 with two items becomes 0.
    if (m_selected >= m_items.size())
        m_selected = m_items.isEmpty() ? -1 : 0;
    update();
}

void SegmentedControl::setSelected(int index)
{
    m_selected = index;
    update();
}

void SegmentedControl::sizeToFit()
{
    // One pixel of frame on each side; three segments of 81 give 2 + 243 = 245.
    int width = 2;
    for (const Item& i : std::as_const(m_items))
        width += i.width;
    resize(width, height());
}

QRect SegmentedControl::segmentRect(int index) const
{
    int left = 1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (i == index)
            return QRect(left, 1, m_items.at(i).width, height() - 2);
        left += m_items.at(i).width;
    }
    // An index outside the list yields a null rectangle, which contains no point.
    return {};
}

int SegmentedControl::segmentAt(const QPoint& point) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 5, 5);
    g.fillPath(outline, Qt::white);
    g.save();
    g.setClipPath(outline);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = segmentRect(i);
        if (i == m_selected)
            g.fillRect(r, QColor(0x32, 0x7B, 0xBC));
        if (i > 0) {
            g.setPen(QColor(0xB0, 0xB0, 0xB0));
            g.drawLine(r.topLeft(), r.bottomLeft());
        }
        g.setPen(i == m_selected ? Qt::white : Qt::black);
        g.drawText(r, Qt::AlignCenter, m_items.at(i).title);
    }
    // Ends the clipping, so the outline drawn last lies whole over the selection's fill.
    g.restore();
    g.setPen(QColor(0xB0, 0xB0, 0xB0));
    g.drawPath(outline);
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->position().toPoint());
    if (index < 0)
        return;
    // Selects before emitting, so a slot that reads the selection sees the new one. Clicking the
    // selected segment emits again.
    setSelected(index);
    emit Action(index);
}

// ---- UpDownArrows ----------------------------------------------------------------

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isEnabled() ? QColor(0x40, 0x40, 0x40) : QColor(0xB0, 0xB0, 0xB0);
    g.setPen(QColor(0xB0, 0xB0, 0xB0));
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    g.drawLine(QPointF(1, height() / 2.0), QPointF(width() - 1, height() / 2.0));
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    const qreal cx = width() / 2.0;
    // The arrows centre on the quarter heights: at height 24, q is 6, so the upper tip is at 4 and
    // the lower at 20.
    const qreal q = height() / 4.0;
    g.drawPolygon(QPolygonF({ QPointF(cx - 3, q + 2), QPointF(cx + 3, q + 2), QPointF(cx, q - 2) }));
    g.drawPolygon(QPolygonF({ QPointF(cx - 3, 3 * q - 2), QPointF(cx + 3, 3 * q - 2), QPointF(cx, 3 * q + 2) }));
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    // The exact middle counts as down.
    if (event->position().y() < height() / 2.0)
        emit Up();
    else
        emit Down();
}

// ---- HelpButton ------------------------------------------------------------------

HelpButton::HelpButton(QWidget* parent)
    : QPushButton(parent)
{
    setFont(designFont(15, true));
}

void HelpButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // Leaves at least 3 pixels around the circle: a 30 by 20 button gets diameter 14, at left 8
    // and top 3.
    const int d = std::min(width(), height()) - 6;
    const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    g.setPen(QColor(0xA0, 0xA0, 0xA0));
    g.setBrush(isDown() ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    g.drawEllipse(circle);
    g.setPen(QColor(0x30, 0x30, 0x30));
    g.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
    // Space opens the help: reached with Tab, the button shows the ring.
    FocusRing::drawFor(&g, this);
}

} // namespace cv
