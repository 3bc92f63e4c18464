/*
 * Ties the label-size controls of a window to a LabelSizeList. A handler reads the controls, asks
 * the model for the change and, if it is accepted, repeats it in the tree and the menu; tree item
 * i stands for model row i, so positions pass between them unchanged. The menu is refilled with
 * its signals blocked, and the handler that sets the mode is called directly where the mode has to
 * follow. There are two modes, choosing a standard size or typing one in, and the hidden state of
 * sizesPop records which is active.
 */
#include "sizes/ui/LabelSizeListUi.h"

#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"
#include "settings/UtilityMod.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace cv {

namespace {

const char* const kWizardObjectName = "wizardLabelSizes";

QTreeWidgetItem* itemFor(const SizeRow& row)
{
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < 4; ++c)
        item->setText(c, row.cells[size_t(c)]);
    if (row.tag)
        item->setData(0, Qt::UserRole, *row.tag);
    return item;
}

// A message over the window that shows the list (the main window's size
// page or the size window).
void message(const QWidget* over, const QString& text)
{
    DialogService::instance().message(text, {}, over ? over->window() : nullptr);
}

} // namespace

LabelSizeListUi::LabelSizeListUi(const LabelSizeControls& controls, const LabelSizeList& model, QObject* parent)
    : QObject(parent)
    , m_c(controls)
    , m_model(model)
{
    // The "Default" marker column is as wide as the marker needs (at least
    // its designed share); the name column takes what is left of the visible
    // width, so a vertical scroll bar narrows the names, not the marker.
    if (QTreeWidget* list = m_c.sizesLst) {
        const int marker = list->fontMetrics().horizontalAdvance(LabelSizeList::defaultMarker())
            + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
        // Otherwise the last column would also stretch and compete with the name column for the
        // free width.
        list->header()->setStretchLastSection(false);
        list->header()->setMinimumSectionSize(0);
        list->setColumnWidth(3, qMax(list->columnWidth(3), marker));
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->setTextElideMode(Qt::ElideRight);
    }
}

LabelSizeListUi& LabelSizeListUi::wizard(Window1& window)
{
    // One object per window: later calls return the first one, with its rows. The name set below
    // is what makes it findable.
    if (auto* ui = window.findChild<LabelSizeListUi*>(QLatin1String(kWizardObjectName), Qt::FindDirectChildrenOnly))
        return *ui;
    LabelSizeControls c;
    c.sizesPop = window.sizesPop;
    c.measPop = window.measPop;
    c.widTxt = window.widTxt;
    c.heiTxt = window.heiTxt;
    c.sizNameFld = window.sizNameFld;
    c.sizesLst = window.sizesLst;
    c.sizeAddBtn = window.sizeAddBtn;
    c.sizeCancelBtn = window.sizeCancelBtn;
    c.custsizebut = window.custsizebut;
    c.remLblSizBtn = window.remLblSizBtn;
    c.defLblSizBtn = window.defLblSizBtn;
    c.sizeDesclbl = window.sizeDesclbl;
    auto* ui = new LabelSizeListUi(c, LabelSizeList::overModuleLists(), &window);
    ui->setObjectName(QLatin1String(kWizardObjectName));
    return *ui;
}

// ---- Showing ------------------------------------------------------------------------

void LabelSizeListUi::startOver()
{
    m_model.clear();
    m_c.sizesLst->clear();
    // clear() leaves the standard sizes as they were, so they are rebuilt here, before fillMenu()
    // reads them.
    UtilityMod::SetDefaultLabelSizes();
    fillMenu();
}

void LabelSizeListUi::fillMenu()
{
    {
        // Emptying and refilling a combo box changes its current row on the way; with signals
        // blocked the mode is set once, by selectSizesPopRow().
        const QSignalBlocker blocker(m_c.sizesPop);
        m_c.sizesPop->clear();
        m_c.sizesPop->addItems(m_model.menuRows());
    }
    // Ends on the first row. With no standard size on offer, that row is "Add Other Label Size"
    // and the controls switch to typing one in.
    selectSizesPopRow(0);
}

void LabelSizeListUi::showRows()
{
    m_c.sizesLst->clear();
    for (const SizeRow& row : m_model.rows())
        m_c.sizesLst->addTopLevelItem(itemFor(row));
}

int LabelSizeListUi::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_c.sizesLst->selectedItems();
    return selected.isEmpty() ? -1 : m_c.sizesLst->indexOfTopLevelItem(selected.first());
}

bool LabelSizeListUi::otherSizeMode() const
{
    // isHidden() reports an explicit hide; isVisible() would also be false while the window or
    // page itself is not shown.
    return m_c.sizesPop->isHidden();
}

void LabelSizeListUi::selectSizesPopRow(int row)
{
    {
        // The handler is called directly because setCurrentIndex() emits no change signal when the
        // row is already current.
        const QSignalBlocker blocker(m_c.sizesPop);
        m_c.sizesPop->setCurrentIndex(row);
    }
    sizesPop_Change();
}

void LabelSizeListUi::selectMeasPopRow(int row)
{
    {
        const QSignalBlocker blocker(m_c.measPop);
        m_c.measPop->setCurrentIndex(row);
    }
    measPop_Change();
}

std::optional<LabelSize> LabelSizeListUi::selectedStandardSize() const
{
    // Valid only while the menu matches the model, so it must be called before the model changes.
    // The last row, "Add Other Label Size", lies past the offered sizes and gives nullopt.
    const QList<int> offered = m_model.offeredIndexes();
    const int row = m_c.sizesPop->currentIndex();
    if (row < 0 || row >= offered.size())
        return std::nullopt;
    return m_model.defaultSizes().at(offered.at(row));
}

void LabelSizeListUi::rebuildMenuKeepingSelection(const std::optional<LabelSize>& selected)
{
    // The row of the same size (a removal or an addition can bring back or
    // hold back sizes before it), else "Add Other Label Size" when it was
    // selected, else the first row.
    const QSignalBlocker blocker(m_c.sizesPop);
    const bool onAddOther = m_c.sizesPop->currentIndex() == m_c.sizesPop->count() - 1;
    m_c.sizesPop->clear();
    m_c.sizesPop->addItems(m_model.menuRows());
    int row = onAddOther ? m_c.sizesPop->count() - 1 : 0;
    if (selected) {
        const QList<int> offered = m_model.offeredIndexes();
        // If one size returns to the menu ahead of the selected one, the selected size moves from
        // row 1 to row 2, and this search finds it there.
        for (int r = 0; r < offered.size(); ++r) {
            if (m_model.defaultSizes().at(offered.at(r)).sameSize(*selected))
                row = r;
        }
    }
    // Signals are still blocked and sizesPop_Change() is not called, so the mode stays: a removal
    // does not disturb a size being typed in.
    m_c.sizesPop->setCurrentIndex(row);
}

// ---- Modes ---------------------------------------------------------------------------

void LabelSizeListUi::enterOtherMode()
{
    // Hiding the menu is also what switches the mode: otherSizeMode() and sizeAddBtn_Action() test
    // it.
    m_c.sizesPop->setVisible(false);
    for (QWidget* w :
        { static_cast<QWidget*>(m_c.sizNameFld), static_cast<QWidget*>(m_c.widTxt), static_cast<QWidget*>(m_c.heiTxt),
            static_cast<QWidget*>(m_c.measPop), static_cast<QWidget*>(m_c.sizeCancelBtn) })
        w->setVisible(true);
    m_c.custsizebut->setVisible(false);
    m_c.sizeDesclbl->setText(LabelSizeList::otherDescription());
    m_c.sizeAddBtn->setVisible(true);
}

void LabelSizeListUi::enterStandardMode()
{
    m_c.sizesPop->setVisible(true);
    for (QWidget* w :
        { static_cast<QWidget*>(m_c.sizNameFld), static_cast<QWidget*>(m_c.widTxt), static_cast<QWidget*>(m_c.heiTxt),
            static_cast<QWidget*>(m_c.measPop), static_cast<QWidget*>(m_c.sizeCancelBtn) })
        w->setVisible(false);
    // custsizebut is not changed here; the add and cancel handlers show it again themselves.
    m_c.sizeDesclbl->setText(LabelSizeList::standardDescription());
    m_c.sizeAddBtn->setVisible(true);
}

// ---- Handlers ------------------------------------------------------------------------

void LabelSizeListUi::sizesPop_Open()
{
    // The rebuilt list may hold sizes that are listed already; the menu leaves them out by
    // keyword.
    UtilityMod::SetDefaultLabelSizes();
    fillMenu();
}

void LabelSizeListUi::sizesPop_Change()
{
    const int row = m_c.sizesPop->currentIndex();
    if (row < 0)
        return;
    if (m_c.sizesPop->itemText(row) == LabelSizeList::addOtherText())
        enterOtherMode();
    else
        enterStandardMode();
}

void LabelSizeListUi::custsizebut_Action()
{
    enterOtherMode();
}

void LabelSizeListUi::sizeAddBtn_Action()
{
    if (!m_c.sizesPop->isHidden()) {
        const int k = m_c.sizesPop->currentIndex();
        if (const QString problem = m_model.standardProblem(k); !problem.isEmpty()) {
            message(m_c.sizesLst, problem);
            return;
        }
        if (!m_model.addStandard(k))
            return;
        // addStandard() appends, so the last row is the new one, with the marker when the list was
        // empty.
        const SizeRow& added = m_model.rows().constLast();
        m_c.sizesLst->addTopLevelItem(itemFor(added));
        // The size and any twin of it leave the menu.
        fillMenu();
        return;
    }

    // Any unit text but "mm" counts as inches, and numbers follow the default locale. If the size
    // is refused, the fields keep their text for correction.
    const QString problem = m_model.addOther(m_c.sizNameFld->text(), m_c.widTxt->text(), m_c.heiTxt->text(),
        m_c.measPop->currentText() == QLatin1String("mm"));
    if (!problem.isEmpty()) {
        message(m_c.sizesLst, problem);
        return;
    }
    m_c.sizesLst->addTopLevelItem(itemFor(m_model.rows().constLast()));
    {
        // A standard size of the same points leaves the menu.
        const QSignalBlocker blocker(m_c.sizesPop);
        m_c.sizesPop->clear();
        m_c.sizesPop->addItems(m_model.menuRows());
    }

    m_c.widTxt->clear();
    m_c.heiTxt->clear();
    m_c.sizNameFld->clear();
    m_c.sizeAddBtn->setVisible(true);
    for (QWidget* w :
        { static_cast<QWidget*>(m_c.widTxt), static_cast<QWidget*>(m_c.heiTxt), static_cast<QWidget*>(m_c.sizNameFld),
            static_cast<QWidget*>(m_c.sizeCancelBtn), static_cast<QWidget*>(m_c.measPop) })
        w->setVisible(false);
    m_c.sizesPop->setVisible(true);
    selectSizesPopRow(0);
    m_c.custsizebut->setVisible(true);
    m_c.sizeDesclbl->setText(LabelSizeList::standardDescription());
}

// Leaves the model alone, so the menu needs no refill; the typed text is dropped.
void LabelSizeListUi::sizeCancelBtn_Action()
{
    for (QWidget* w : { static_cast<QWidget*>(m_c.widTxt), static_cast<QWidget*>(m_c.heiTxt),
             static_cast<QWidget*>(m_c.sizNameFld), static_cast<QWidget*>(m_c.sizeCancelBtn) })
        w->setVisible(false);
    m_c.sizesPop->setVisible(true);
    m_c.measPop->setVisible(false);
    selectSizesPopRow(0);
    m_c.widTxt->clear();
    m_c.heiTxt->clear();
    m_c.sizNameFld->clear();
    m_c.custsizebut->setVisible(true);
    m_c.sizeDesclbl->setText(LabelSizeList::standardDescription());
}

void LabelSizeListUi::measPop_Open()
{
    selectMeasPopRow(m_c.measPop->findText(QStringLiteral("in")));
}

void LabelSizeListUi::measPop_Change()
{
    // Only the hints change; a typed number is not converted. A 5 typed under "in" is added as 5
    // mm if "mm" is chosen before Add.
    const QString unit = m_c.measPop->currentText();
    m_c.widTxt->setPlaceholderText(QStringLiteral("Width (") + unit + QLatin1Char(')'));
    m_c.heiTxt->setPlaceholderText(QStringLiteral("Height (") + unit + QLatin1Char(')'));
}

void LabelSizeListUi::removeSelected()
{
    const int i = selectedRow();
    // Taken before removeAt(), which can change the offered sizes and so the meaning of the
    // current menu row.
    const std::optional<LabelSize> selected = selectedStandardSize();
    if (!m_model.removeAt(i))
        return;
    // takeTopLevelItem() hands the item over to the caller, so it must be deleted here.
    delete m_c.sizesLst->takeTopLevelItem(i);
    // The size goes back to the menu (a standard one), and so may its twins
    // or those of a typed-in size.
    rebuildMenuKeepingSelection(selected);
}

void LabelSizeListUi::remLblSizBtn_Action()
{
    if (selectedRow() < 0) {
        message(m_c.sizesLst, LabelSizeList::removeNoSelectionMessage());
        return;
    }
    removeSelected();
}

// Stays silent without a selection, where the button shows a message. With one, the result is true
// for any key, though only Backspace removes.
bool LabelSizeListUi::sizesLst_KeyDown(QKeyEvent* key)
{
    if (selectedRow() < 0)
        return false;
    if (key->key() == Qt::Key_Backspace)
        removeSelected();
    return true;
}

void LabelSizeListUi::defLblSizBtn_Action()
{
    const int i = selectedRow();
    if (i < 0) {
        message(m_c.sizesLst, LabelSizeList::defaultNoSelectionMessage());
        return;
    }
    if (!m_model.makeDefault(i))
        return;
    // Rewrites column 3 of the whole tree, because the former default row must lose its marker
    // too.
    for (int r = 0; r < m_c.sizesLst->topLevelItemCount(); ++r)
        m_c.sizesLst->topLevelItem(r)->setText(3, m_model.rows().at(r).cells[3]);
}

bool LabelSizeListUi::sizesLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column)
{
    g->save();
    if (row % 2 == 0)
        g->fillRect(cell, QColor(0xFA, 0xFA, 0xFA));
    if (column == 3) {
        // Two one-pixel lines side by side, black at 26/255 (about 10 %) and white at 102/255 (40
        // %), draw a groove at the column's left edge. bottom() is the last pixel row inside the
        // cell: top 40 and height 20 give 59.
        const int x = cell.left();
        g->setPen(QColor(0, 0, 0, 26));
        g->drawLine(x, cell.top(), x, cell.bottom());
        g->setPen(QColor(255, 255, 255, 102));
        g->drawLine(x + 1, cell.top(), x + 1, cell.bottom());
    }
    g->restore();
    return false;
}

} // namespace cv
