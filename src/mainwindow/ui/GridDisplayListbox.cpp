/*
 * Puts the grid rules of m_cells on screen: it passes them the widget's size and mouse input, and
 * turns their callbacks into signals and repaints. The size is copied in before each layout, so
 * the rules work with the current one. What an item looks like is left to the handlers of
 * CellPaint, which draw one cell at a time. Keys move the selection by index.
 */
#include "mainwindow/ui/GridDisplayListbox.h"

#include "platform/ui/FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace cv {

GridDisplayListbox::GridDisplayListbox(QWidget* parent)
    : QWidget(parent)
{
    // Hovering needs move events while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    m_cells.onSelectionChanged = [this](int index) { emit SelectionChanged(index); };
    m_cells.onCellClick = [this](int index, int x, int y) { emit CellClick(index, x, y); };
    m_cells.onScrollbarVisibilityChanged = [this](bool visible) { emit ScrollbarVisibilityChanged(visible); };
    m_cells.onRepaintCell = [this](int row, int column) { update(cellRect(row, column)); };
}

void GridDisplayListbox::setCellSize(int width, int height)
{
    // Only stored; call setItemCount or Resize afterwards. Until then the recorded column widths
    // differ from a new CellWidth, and isItemCell accepts no cell.
    m_cells.CellWidth = width;
    m_cells.CellHeight = height;
}

void GridDisplayListbox::setItemCount(int count)
{
    m_cells.width = width();
    m_cells.height = height();
    m_cells.setItemCount(count);
    update();
}

void GridDisplayListbox::Resize()
{
    m_cells.width = width();
    m_cells.height = height();
    m_cells.resize();
    update();
}

void GridDisplayListbox::RefreshCell(int index)
{
    int row = 0;
    int column = 0;
    if (m_cells.cellOf(index, row, column))
        update(cellRect(row, column));
}

void GridDisplayListbox::open()
{
    // The layout comes first so that Open handlers find the rows and columns in place.
    Resize();
    emit Open();
}

QRect GridDisplayListbox::cellRect(int row, int column) const
{
    // Adds up the recorded widths before the column: with widths of 240, column 2 starts at 480. A
    // column outside the grid has width 0, so its rectangle is empty and updating it repaints
    // nothing.
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += m_cells.columnWidth(c);
    return QRect(left, row * m_cells.CellHeight, m_cells.columnWidth(column), m_cells.CellHeight);
}

void GridDisplayListbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Outside the columns the bar shows its background colour.
    painter.fillRect(rect(), BackgroundColour);
    const qreal ratio = devicePixelRatioF();
    for (int r = 0; r < m_cells.rowCount(); ++r) {
        for (int c = 0; c < m_cells.columnCount(); ++c) {
            const QRect area = cellRect(r, c);
            if (area.isEmpty())
                continue;
            // A pixmap for each cell keeps a handler's drawing inside that cell and lets it count
            // from (0, 0). It is sized in device pixels to stay sharp on dense screens.
            QPixmap cell(area.size() * ratio);
            cell.setDevicePixelRatio(ratio);
            cell.fill(Qt::transparent);
            {
                // The inner block ends this painter before the pixmap is drawn. Handlers may use
                // it only during the signal.
                QPainter g(&cell);
                g.fillRect(QRect(QPoint(0, 0), area.size()), BackgroundColour);
                g.setPen(QColor(0, 0, 0));
                // Cells after the last item get the background alone.
                if (m_cells.isItemCell(r, c))
                    emit CellPaint(&g, m_cells.indexOf(r, c));
            }
            painter.drawPixmap(area.topLeft(), cell);
        }
    }
    // Keyboard focus rings the chosen cell (the whole bar when none is), in
    // the window's blue, within the cell's edges.
    if (hasFocus()) {
        int row = 0;
        int column = 0;
        const QRect ring = m_cells.cellOf(selectedCell(), row, column) ? cellRect(row, column) : rect();
        FocusRing::draw(&painter, QRectF(ring).adjusted(3, 3, -3, -3));
    }
}

void GridDisplayListbox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void GridDisplayListbox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GridDisplayListbox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int row = m_cells.rowAt(p.y());
    const int column = m_cells.columnAt(p.x());
    // A press outside the rows or columns leaves the selection alone, while one on an empty cell
    // of the last row reaches click and may clear it. The point is passed on relative to the cell.
    if (row >= 0 && column >= 0) {
        const QRect area = cellRect(row, column);
        m_cells.click(row, column, p.x() - area.left(), p.y() - area.top());
    }
    event->accept();
}

void GridDisplayListbox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_cells.mouseMove(p.x(), p.y());
}

void GridDisplayListbox::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        step = -1;
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        step = 1;
    const int count = itemCount();
    // Other keys, and keys on an empty list, go to the base class so that a parent can use them.
    if (step == 0 || count <= 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int from = selectedCell();
    // With nothing selected, a forward key picks the first item and a backward key the last.
    // Otherwise the step stops at the ends without wrapping; an index of 9 left over after the
    // count fell to 5 moves back to 4.
    const int to = from < 0 ? (step > 0 ? 0 : count - 1) : qBound(0, from + step, count - 1);
    if (to != from) {
        m_cells.setSelectedCell(to);
        // setSelectedCell marks nothing for repaint, so the old and new cells are redrawn from
        // here.
        update();
    }
    event->accept();
}

void GridDisplayListbox::leaveEvent(QEvent* event)
{
    // Forgets the hovered cell and has it repainted without its hover look.
    m_cells.mouseExit();
    QWidget::leaveEvent(event);
}

} // namespace cv
