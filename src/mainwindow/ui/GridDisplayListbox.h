#pragma once

#include "mainwindow/GridCells.h"

#include <QColor>
#include <QWidget>

namespace cv {

// A list box that shows `itemCount` items as a grid of equal cells and lets
// its user paint each item cell (CellPaint). Layout, selection and hover
// follow GridCells; this widget paints and feeds it the mouse.
class GridDisplayListbox : public QWidget {
    Q_OBJECT
public:
    explicit GridDisplayListbox(QWidget* parent = nullptr);

    QColor BackgroundColour{0, 0, 0};
    int CellWidth() const { return m_cells.CellWidth; }
    int CellHeight() const { return m_cells.CellHeight; }
    void setCellSize(int width, int height);

    int itemCount() const { return m_cells.itemCount(); }
    void setItemCount(int count);
    int selectedCell() const { return m_cells.selectedCell(); }
    void setSelectedCell(int index) { m_cells.setSelectedCell(index); }
    // A selection given in the control's settings: stored without notice.
    void presetSelectedCell(int index) { m_cells.presetSelectedCell(index); }
    int hovering() const { return m_cells.hovering; }
    bool scrollbarVisible() const { return m_cells.scrollbarVisible; }

    void setRequiresSelection(bool required) { m_cells.requiresSelection = required; }
    void setHasVerticalScrollbar(bool has) { m_cells.hasVerticalScrollbar = has; }

    // Layout then rows, from the control's current size.
    void Resize();
    // Marks the cell of an index for repaint.
    void RefreshCell(int index);
    // The control opens: row height, Resize, then Open.
    void open();

    const GridCells& cells() const { return m_cells; }
    // Rectangle of the cell at (row, column) in the control.
    QRect cellRect(int row, int column) const;

signals:
    void Open();
    // g draws into the cell's own picture (its device is cell-sized).
    void CellPaint(QPainter* g, int index);
    void SelectionChanged(int index);
    void CellClick(int index, int x, int y);
    void ScrollbarVisibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // With keyboard focus (when the owner gives it a focus policy), the
    // arrow keys choose the item before or after the chosen one.
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Focus shows as a ring around the chosen cell.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    GridCells m_cells;
};

} // namespace cv
