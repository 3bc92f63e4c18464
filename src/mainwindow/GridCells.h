#pragma once

#include <QString>

#include <functional>

namespace cv {

// Layout, selection and hover rules of the grid cell list box: a list box
// whose items show as a grid of equal cells, numbered row by row from the
// top-left cell. Kept apart from the widget so the rules run headless; the
// widget feeds it its size and mouse input and paints what it says.
class GridCells {
public:
    // Settings given by the control's user.
    int CellWidth = 0;
    int CellHeight = 0;
    // The list box's own settings that the rules read.
    bool hasVerticalScrollbar = false;
    bool requiresSelection = false;
    int width = 0;
    int height = 0;

    // Results of the last layout; -1 until the first one.
    int hovering = -1;
    int maxColumnCount = -1;
    int maxRowCount = -1;
    bool scrollbarVisible = false;

    // Events raised to the user.
    std::function<void(int index)> onSelectionChanged;
    std::function<void(int index, int x, int y)> onCellClick;
    std::function<void(bool visible)> onScrollbarVisibilityChanged;
    // A cell of the list box needs repainting (row, column).
    std::function<void(int row, int column)> onRepaintCell;

    int itemCount() const { return m_itemCount; }
    // Stores the count, then lays the grid out and rebuilds the rows, also
    // when the value is unchanged.
    void setItemCount(int count);

    int selectedCell() const { return m_selectedCell; }
    // Stores the index and raises SelectionChanged, also when unchanged;
    // marks nothing for repaint.
    void setSelectedCell(int index);
    // Stores a selection without any notice (a design-time setting).
    void presetSelectedCell(int index) { m_selectedCell = index; }

    void recalculateRowsAndColumns();
    void reloadItems();
    // Layout then rows; run when the control opens.
    void resize();

    // The list box as the rules see it.
    int columnCount() const { return m_columnCount; }
    int rowCount() const { return m_rowCount; }
    // Widths of the columns, comma separated ("240,240").
    QString columnWidths() const { return m_columnWidths; }
    // Width recorded for a column; a missing entry reads as 0.
    int columnWidth(int column) const;

    // Index of the cell at (row, column): column + row x column count.
    int indexOf(int row, int column) const { return column + row * m_columnCount; }
    // The cell of an index; false when the list box has no columns.
    bool cellOf(int index, int& row, int& column) const;
    // An item cell has an index below the item count and a column as wide as a cell.
    bool isItemCell(int row, int column) const;
    // The row or column under a point of the control; -1 where there is none.
    int rowAt(int y) const;
    int columnAt(int x) const;

    // A click the list box reports on a cell.
    void click(int row, int column, int x, int y);
    // The pointer moved to a point of the control, or left it.
    void mouseMove(int x, int y);
    void mouseExit();

private:
    void repaintIndex(int index);

    int m_itemCount = 0;
    int m_selectedCell = -1;
    int m_columnCount = 0;
    int m_rowCount = 0;
    QString m_columnWidths;
};

} // namespace cv
