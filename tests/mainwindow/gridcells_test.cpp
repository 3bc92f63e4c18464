/*
 * Checks the logic behind the main window that needs no widget: the layout, selection and hover of
 * a cell grid, the window height for each page, and which presses may drag the window. The grid
 * works from plain size fields and reports through callbacks, which a recorder turns into one
 * ordered list of strings. Sizes have to be set before the item count, since setting the count is
 * what lays the grid out. Most grid tests attach the recorder after that, so that only the events
 * of the calls under test are listed.
 */
#include "mainwindow/DragRules.h"
#include "mainwindow/GridCells.h"
#include "mainwindow/WindowHeights.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One row of the layout table: the inputs up to verticalScrollbar, then the values expected after
// the layout. The widths are the column widths joined by commas, empty when there are no columns.
struct LayoutCase {
    const char* what;
    int width, height, cellWidth, cellHeight, items;
    bool verticalScrollbar;
    int maxRows, maxColumns, columns, rows;
    bool scrollbarVisible;
    const char* widths;
};

// Records the events a grid raises, in order.
struct Recorder {
    QStringList events;
    void attach(cv::GridCells& grid)
    {
        grid.onSelectionChanged = [this](int i) { events << QStringLiteral("SelectionChanged %1").arg(i); };
        grid.onCellClick = [this](int i, int x, int y) { events << QStringLiteral("CellClick %1 %2 %3").arg(i).arg(x).arg(y); };
        grid.onScrollbarVisibilityChanged = [this](bool v) { events << QStringLiteral("Scrollbar %1").arg(v); };
        grid.onRepaintCell = [this](int r, int c) { events << QStringLiteral("Repaint %1,%2").arg(r).arg(c); };
    }
};

// A single row of 240 pixel cells in 736 pixels. Three cells take 720 and fit, a fourth would need
// 960. The layout has already run when the grid is returned, so a recorder attached afterwards
// misses the first scrollbar notice.
cv::GridCells tabBar(int items = 2)
{
    cv::GridCells grid;
    grid.CellWidth = 240;
    grid.CellHeight = 40;
    grid.width = 736;
    grid.height = 40;
    grid.requiresSelection = true;
    grid.setItemCount(items);
    return grid;
}

} // namespace

TEST(GridCells, LaysOutRowsAndColumnsByTheScrollbarSetting)
{
    // Without a vertical scrollbar the rows are fixed by the height and the column limit rounds
    // up: 736 / 240 gives 4, 720 / 240 gives 3. With one, the columns are fixed and round down:
    // 500 / 240 gives 2, and 5 items make 3 rows. The scrollbar shows once the count reaches its
    // limit, so 3 rows in a height of 130 count as not fitting although they take only 120.
    const LayoutCase cases[] = {
        {"tab bar", 736, 40, 240, 40, 2, false, 1, 4, 2, 1, false, "240,240"},
        {"columns filling the width exactly do not fit", 720, 40, 240, 40, 3, false, 1, 3, 3, 1, true, "240,240,240"},
        {"no items", 736, 40, 240, 40, 0, false, 1, 4, 0, 0, false, ""},
        {"two rows grow to the right", 736, 80, 240, 40, 5, false, 2, 4, 3, 2, false, "240,240,240"},
        {"fixed columns grow downwards", 500, 130, 240, 40, 5, true, 3, 2, 2, 3, true, "240,240"},
        {"fixed columns that fit", 500, 200, 240, 40, 5, true, 5, 2, 2, 3, false, "240,240"},
        {"cell size 0 lays out no columns", 736, 40, 0, 0, 2, false, 0, 0, 0, 0, true, ""},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        cv::GridCells grid;
        grid.CellWidth = c.cellWidth;
        grid.CellHeight = c.cellHeight;
        grid.width = c.width;
        grid.height = c.height;
        grid.hasVerticalScrollbar = c.verticalScrollbar;
        Recorder rec;
        // Attached before the count is set, so that the notice raised by the very first layout is
        // recorded too.
        rec.attach(grid);
        grid.setItemCount(c.items);
        EXPECT_EQ(grid.maxRowCount, c.maxRows);
        EXPECT_EQ(grid.maxColumnCount, c.maxColumns);
        EXPECT_EQ(grid.columnCount(), c.columns);
        EXPECT_EQ(grid.rowCount(), c.rows);
        EXPECT_EQ(grid.scrollbarVisible, c.scrollbarVisible);
        EXPECT_EQ(grid.columnWidths(), QString::fromLatin1(c.widths));
        // The first layout that does not fit tells so once; one that fits says nothing.
        EXPECT_EQ(rec.events, c.scrollbarVisible ? QStringList{"Scrollbar 1"} : QStringList{});
    }
}

TEST(GridCells, ScrollbarNoticeOnlyWhenTheFitChanges)
{
    // The layout for 3 items ran before the recorder was attached, so the list starts empty with
    // the scrollbar hidden.
    cv::GridCells grid = tabBar(3);
    Recorder rec;
    rec.attach(grid);
    grid.setItemCount(3); // same value: laid out again, fit unchanged
    grid.setItemCount(4); // 4 columns of 240 no longer fit 736
    grid.setItemCount(4);
    grid.setItemCount(1);
    EXPECT_EQ(rec.events, (QStringList{"Scrollbar 1", "Scrollbar 0"}));
}

TEST(GridCells, IndexAndCellConversions)
{
    cv::GridCells grid = tabBar(2);
    // Starting at 9, a value no expected result has, shows that cellOf really writes both outputs.
    int row = 9, column = 9;
    ASSERT_TRUE(grid.cellOf(1, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    // This matches C++ division, which truncates towards zero: with 2 columns, -1 / 2 is row 0 and
    // -1 % 2 is column -1. No selection therefore still converts successfully, and callers must
    // check the column.
    ASSERT_TRUE(grid.cellOf(-1, row, column)); // -1: column -1, row 0
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(grid.isItemCell(0, 1));
    EXPECT_FALSE(grid.isItemCell(0, 2));
    // Each column owns its left edge but not its right one: 0 to 239 is the first, 240 to 479 the
    // second.
    EXPECT_EQ(grid.columnAt(239), 0);
    EXPECT_EQ(grid.columnAt(240), 1);
    EXPECT_EQ(grid.columnAt(480), -1); // right of the second tab: no cell
    EXPECT_EQ(grid.rowAt(39), 0);
    EXPECT_EQ(grid.rowAt(40), -1);

    cv::GridCells empty = tabBar(0);
    EXPECT_FALSE(empty.cellOf(0, row, column)); // no columns: an index has no cell
}

TEST(GridCells, ClicksSelectAndReportInOrder)
{
    cv::GridCells grid = tabBar(2);
    grid.presetSelectedCell(0);
    Recorder rec;
    rec.attach(grid);

    // The arguments are row, column, x and y. The old cell is repainted before the change is
    // announced and the new one after it; the click itself is reported last, when the selection is
    // already in place.
    grid.click(0, 1, 5, 6);
    EXPECT_EQ(rec.events, (QStringList{"Repaint 0,0", "SelectionChanged 1", "Repaint 0,1", "CellClick 1 5 6"}));
    EXPECT_EQ(grid.selectedCell(), 1);

    // Clicking the selected item again selects it again.
    rec.events.clear();
    grid.click(0, 1, 0, 0);
    EXPECT_EQ(rec.events, (QStringList{"Repaint 0,1", "SelectionChanged 1", "Repaint 0,1", "CellClick 1 0 0"}));

    // Writing from code raises SelectionChanged and repaints nothing.
    rec.events.clear();
    grid.setSelectedCell(0);
    EXPECT_EQ(rec.events, QStringList{"SelectionChanged 0"});
}

TEST(GridCells, BackgroundCellClickKeepsARequiredSelection)
{
    cv::GridCells grid;
    grid.CellWidth = 100;
    grid.CellHeight = 40;
    grid.width = 300;
    grid.height = 80;
    grid.setItemCount(3); // 2 rows x 2 columns: cell (1,1) is background
    grid.presetSelectedCell(0);
    Recorder rec;
    rec.attach(grid);

    grid.requiresSelection = true;
    // Cell (1,1) would be index 1 * 2 + 1 = 3, past the last item, 2. CellClick then carries the
    // selection that was kept, 0, and not the cell that was hit.
    grid.click(1, 1, 3, 4);
    EXPECT_EQ(rec.events, QStringList{"CellClick 0 3 4"});
    EXPECT_EQ(grid.selectedCell(), 0);

    rec.events.clear();
    // Now the same click clears the selection: the old cell is repainted, but there is no new one
    // to repaint.
    grid.requiresSelection = false;
    grid.click(1, 1, 3, 4);
    EXPECT_EQ(rec.events, (QStringList{"Repaint 0,0", "SelectionChanged -1", "CellClick -1 3 4"}));
}

TEST(GridCells, HoverFollowsThePointer)
{
    cv::GridCells grid = tabBar(2);
    Recorder rec;
    rec.attach(grid);
    grid.mouseMove(300, 10);
    EXPECT_EQ(grid.hovering, 1);
    grid.mouseMove(10, 10);
    EXPECT_EQ(grid.hovering, 0);
    // Skips the first two events; what remains must be the cell entered, then the cell left.
    EXPECT_EQ(rec.events.mid(2), (QStringList{"Repaint 0,0", "Repaint 0,1"}));
    rec.events.clear();
    grid.mouseExit();
    EXPECT_EQ(grid.hovering, -1);
    EXPECT_EQ(rec.events, QStringList{"Repaint 0,0"});
}

TEST(WindowHeights, WizardPagesFollowTheHeightTable)
{
    using cv::WindowHeights::forWizardPage;
    // The result is an optional, which equals a plain number only if it holds one, so a page that
    // leaves the height alone cannot pass for one that sets it.
    EXPECT_EQ(forWizardPage(14, 83, 0), 313);
    EXPECT_EQ(forWizardPage(11, 83, 0), 383);
    EXPECT_EQ(forWizardPage(16, 83, 1), 383);
    EXPECT_EQ(forWizardPage(4, 83, 0), std::nullopt); // printer list: height unchanged
    EXPECT_EQ(forWizardPage(4, 83, 1), 320);          // network form
    // The page is streamed into the message because the loop has no trace to tell which one
    // failed.
    for (int page : {0, 1, 2, 3, 5, 9, 10, 13, 15, 17, 18, 23})
        EXPECT_EQ(forWizardPage(page, 83, 0), 320) << page;
    EXPECT_EQ(cv::WindowHeights::forMaintenanceTab(false), 533);
    EXPECT_EQ(cv::WindowHeights::forMaintenanceTab(true), 685);
}

TEST(DragRules, BackgroundMovesProtectedControlsDoNot)
{
    // Parents are declared before their children, so the children are destroyed first and detach
    // themselves. The other way round, a parent would try to delete objects that live on the
    // stack.
    QObject window;
    QObject page(&window);
    QObject label(&page);
    QObject tabs(&window);
    QObject tabChild(&tabs);
    QObject elsewhere;

    cv::DragRules rules;
    rules.protect(nullptr); // passed over
    rules.protect(&tabs);
    EXPECT_EQ(rules.protectedCount(), 1);

    // Protection reaches down the parent chain: tabChild was never protected itself but sits under
    // tabs. An object outside the window's tree, or none at all, starts no move either.
    EXPECT_TRUE(rules.pressStartsMove(&window, &window));
    EXPECT_TRUE(rules.pressStartsMove(&label, &window));
    EXPECT_FALSE(rules.pressStartsMove(&tabs, &window));
    EXPECT_FALSE(rules.pressStartsMove(&tabChild, &window));
    EXPECT_FALSE(rules.pressStartsMove(&elsewhere, &window));
    EXPECT_FALSE(rules.pressStartsMove(nullptr, &window));
}
