/*
 * Turns a box size, a cell size and an item count into rows and columns, and maps points and
 * clicks onto the resulting cells. The layout takes two steps in a fixed order:
 * recalculateRowsAndColumns sets the limits, the column count and the scrollbar, then reloadItems
 * derives the row count from them. A changed width, height or scroll direction counts only after
 * setItemCount or resize has run. Callbacks may be left unset; each is tested before it is called.
 */
#include "mainwindow/GridCells.h"

#include <QStringList>

#include <cmath>

namespace cv {

namespace {
int ceilDiv(double a, double b) { return int(std::ceil(a / b)); }
int floorDiv(double a, double b) { return int(std::floor(a / b)); }
} // namespace

void GridCells::setItemCount(int count)
{
    m_itemCount = count;
    recalculateRowsAndColumns();
    reloadItems();
}

void GridCells::setSelectedCell(int index)
{
    m_selectedCell = index;
    if (onSelectionChanged)
        onSelectionChanged(index);
}

void GridCells::recalculateRowsAndColumns()
{
    bool fits = false;
    if (!hasVerticalScrollbar) {
        // Fixed rows: the grid grows to the right.
        maxRowCount = CellHeight > 0 ? floorDiv(height, CellHeight) : 0;
        // A column that is only partly visible counts here, and fitting needs strictly fewer
        // columns than this limit. With width 500, CellWidth 240 and 2 rows the limit is 3: 4
        // items take 2 columns and fit, 5 items take 3 and turn the scrollbar on.
        maxColumnCount = CellWidth > 0 ? ceilDiv(width, CellWidth) : 0;
        if (maxRowCount > 0) {
            m_columnCount = ceilDiv(m_itemCount, maxRowCount);
            fits = m_columnCount < maxColumnCount;
        } else {
            // No whole row fits: no columns; only an empty grid fits.
            m_columnCount = 0;
            fits = m_itemCount <= 0;
        }
    } else {
        // Fixed columns: the grid grows downwards. The row limit is the rows
        // that fit whole.
        maxColumnCount = CellWidth > 0 ? floorDiv(width, CellWidth) : 0;
        maxRowCount = CellHeight > 0 ? floorDiv(height, CellHeight) : 0;
        m_columnCount = maxColumnCount;
        fits = maxColumnCount > 0 ? ceilDiv(m_itemCount, maxColumnCount) < maxRowCount : m_itemCount <= 0;
    }
    if (m_columnCount < 0)
        m_columnCount = 0;

    if (fits && scrollbarVisible) {
        scrollbarVisible = false;
        if (onScrollbarVisibilityChanged)
            onScrollbarVisibilityChanged(false);
    } else if (!fits && !scrollbarVisible) {
        scrollbarVisible = true;
        if (onScrollbarVisibilityChanged)
            onScrollbarVisibilityChanged(true);
    }

    QStringList widths;
    for (int c = 0; c < m_columnCount; ++c)
        widths << QString::number(CellWidth);
    m_columnWidths = widths.join(QLatin1Char(','));
}

void GridCells::reloadItems()
{
    m_rowCount = 0;
    if (m_itemCount <= 0)
        return;
    if (hasVerticalScrollbar) {
        m_rowCount = m_columnCount > 0 ? ceilDiv(m_itemCount, m_columnCount) : 0;
    } else {
        m_columnCount = maxRowCount > 0 ? ceilDiv(m_itemCount, maxRowCount) : 0;
        m_rowCount = maxRowCount > 0 ? maxRowCount : 0;
    }
}

void GridCells::resize()
{
    recalculateRowsAndColumns();
    reloadItems();
}

int GridCells::columnWidth(int column) const
{
    // With no columns the string is empty and splits into one empty entry, which reads as width 0.
    const QStringList entries = m_columnWidths.split(QLatin1Char(','));
    if (column < 0 || column >= entries.size())
        return 0;
    return int(entries.at(column).toDouble());
}

bool GridCells::cellOf(int index, int& row, int& column) const
{
    if (m_columnCount <= 0)
        return false;
    column = index % m_columnCount; // takes the sign of the index
    row = (index - column) / m_columnCount;
    return true;
}

bool GridCells::isItemCell(int row, int column) const
{
    if (row < 0 || column < 0)
        return false;
    // The width test turns away columns past the last one, whose index would run on into the next
    // row: with 3 columns, (0, 3) has the same index as (1, 0).
    return indexOf(row, column) < m_itemCount && columnWidth(column) == CellWidth;
}

int GridCells::rowAt(int y) const
{
    if (y < 0 || CellHeight <= 0)
        return -1;
    const int row = y / CellHeight;
    return row < m_rowCount ? row : -1;
}

int GridCells::columnAt(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < m_columnCount; ++c) {
        // A point on the right edge belongs to the next column: with widths of 240, x 239 is in
        // column 0 and x 240 in column 1.
        left += columnWidth(c);
        if (x < left)
            return c;
    }
    return -1;
}

void GridCells::repaintIndex(int index)
{
    int row = 0;
    int column = 0;
    if (cellOf(index, row, column) && onRepaintCell)
        onRepaintCell(row, column);
}

void GridCells::click(int row, int column, int x, int y)
{
    if (isItemCell(row, column)) {
        const int previous = m_selectedCell;
        // Cleared before the old cell is marked, so a handler that paints at once does not find it
        // still selected.
        m_selectedCell = -1;
        repaintIndex(previous);
        setSelectedCell(indexOf(row, column));
        if (onRepaintCell)
            onRepaintCell(row, column);
    } else if (!requiresSelection) {
        repaintIndex(m_selectedCell);
        setSelectedCell(-1);
    }
    // Passes the selection as it stands after the click: -1 after a deselection, the old index
    // when requiresSelection kept it.
    if (onCellClick)
        onCellClick(m_selectedCell, x, y);
}

void GridCells::mouseMove(int x, int y)
{
    const int previous = hovering;
    hovering = columnAt(x) + rowAt(y) * m_columnCount;
    repaintIndex(hovering);
    repaintIndex(previous);
}

void GridCells::mouseExit()
{
    const int previous = hovering;
    hovering = -1;
    repaintIndex(previous);
}

} // namespace cv
