/*
 * Builds the label-size dialog and runs it on its own copies of UtilityMod's size lists, so edits
 * reach the module only through Done. run() makes the dialog, setUp() saves the module lists and
 * fills the copies, and exec() then waits for a button. The editing itself goes to a
 * LabelSizeListUi whose model is built over the copies. Done writes the copies back and refreshes
 * the wizard's list, while Cancel, Escape and the close box meet in cancelBtn_Action(). m_finished
 * lets the dialog be settled once, whichever way it closes.
 */
#include "sizes/ui/editSizesWin.h"

#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/DesignFont.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/ElidingComboBox.h"
#include "settings/UtilityMod.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace cv {

namespace {

constexpr int kSystemPx = 13;

// Stripes and the default column's separator under the usual item drawing.
class SizeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The stripes must come first: the base class draws the selection and the text on top, and
        // in the other order the stripes would cover them.
        LabelSizeListUi::sizesLst_CellBackgroundPaint(painter, option.rect, index.row(), index.column());
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Makes a child widget at a fixed position. T needs a constructor that takes the parent, and the
// parent deletes the widget, so the dialog keeps plain pointers without cleaning up.
template <typename T>
T* place(
    QWidget* parent, const char* name, int left, int top, int width, int height, int px = kSystemPx, bool bold = false)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    w->setFont(designFont(px, bold));
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
    int px = kSystemPx)
{
    auto* b = place<QPushButton>(parent, name, left, top, width, height, px);
    b->setText(text);
    // QDialog makes its push buttons auto-default, and Return in a text field would then press one
    // of them. Switching both properties off keeps Return from adding a size or closing the
    // dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& cue, Qt::Alignment alignment, int left, int top,
    int width, int height)
{
    auto* f = place<QLineEdit>(parent, name, left, top, width, height);
    f->setPlaceholderText(cue);
    f->setAlignment(alignment | Qt::AlignVCenter);
    f->setAttribute(Qt::WA_MacShowFocusRect, false);
    // These fields share their area with other controls: widTxt at y 75 lies inside sizeDesclbl,
    // which reaches from 31 to 109, and sizNameFld overlaps sizesPop. They therefore start hidden.
    f->setVisible(false);
    return f;
}

} // namespace

editSizesWin::editSizesWin(Window1* main, QWidget* parent)
    : QDialog(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("editSizesWin"));
    setWindowTitle(QString());
    setWindowModality(Qt::ApplicationModal);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    Label1 = place<Label>(this, "Label1", 20, 4, 302, 23, 16, true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setText(QStringLiteral("Label/Page Sizes"));
    sizeDesclbl = place<Label>(this, "sizeDesclbl", 20, 31, 326, 78);
    sizeDesclbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeDesclbl->setWordWrap(true);
    sizeDesclbl->setText(LabelSizeList::standardDescription());
    widTxt = field(this, "widTxt", QStringLiteral("Width (mm)"), Qt::AlignRight, 20, 75, 105, 25);
    heiTxt = field(this, "heiTxt", QStringLiteral("Height (mm)"), Qt::AlignRight, 136, 75, 105, 25);
    measPop = place<QComboBox>(this, "measPop", 252, 77, 79, 20);
    measPop->addItems({ QStringLiteral("mm"), QStringLiteral("in") });
    measPop->setVisible(false);
    sizNameFld = field(this, "sizNameFld", QStringLiteral("Name"), Qt::AlignHCenter, 20, 113, 174, 25);
    sizesPop = place<ElidingComboBox>(this, "sizesPop", 20, 115, 239, 20);
    sizeCancelBtn = button(this, "sizeCancelBtn", QStringLiteral("Cancel"), 206, 115, 60, 20);
    sizeCancelBtn->setVisible(false);
    sizeAddBtn = button(this, "sizeAddBtn", QStringLiteral("Add"), 271, 115, 60, 20);
    custsizebut = button(this, "custsizebut", QStringLiteral("Add Other Size Label"), 20, 148, 152, 20, 12);
    labelSizeListLbl = place<Label>(this, "labelSizeListLbl", 362, 11, 100, 20);
    labelSizeListLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelSizeListLbl->setText(QStringLiteral("Label Sizes"));
    remLblSizBtn = button(this, "remLblSizBtn", QStringLiteral("Remove"), 509, 12, 66, 20);
    defLblSizBtn = button(this, "defLblSizBtn", QStringLiteral("Make Default"), 580, 12, 93, 20);

    sizesLst = place<QTreeWidget>(this, "sizesLst", 362, 42, 312, 92);
    sizesLst->setColumnCount(4);
    sizesLst->setHeaderHidden(true);
    sizesLst->setRootIsDecorated(false);
    sizesLst->setUniformRowHeights(true);
    sizesLst->setSelectionMode(QAbstractItemView::SingleSelection);
    sizesLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sizesLst->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sizesLst->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Integer arithmetic gives 312 * 85 / 100 = 265 and 312 * 15 / 100 = 46, together 311 of the
    // list's 312 pixels. Columns 1 and 2 are given no width, so only the first and last are seen.
    sizesLst->setColumnWidth(0, 312 * 85 / 100);
    sizesLst->setColumnWidth(1, 0);
    sizesLst->setColumnWidth(2, 0);
    sizesLst->setColumnWidth(3, 312 * 15 / 100);
    sizesLst->setItemDelegate(new SizeRowDelegate(sizesLst));
    // The filter lets eventFilter() offer key presses to the group before the list box acts on
    // them.
    sizesLst->installEventFilter(this);

    cancelBtn = button(this, "cancelBtn", QStringLiteral("Cancel"), 502, 148, 80, 20);
    doneBtn = button(this, "doneBtn", QStringLiteral("Done"), 594, 148, 80, 20);

    LabelSizeControls c;
    c.sizesPop = sizesPop;
    c.measPop = measPop;
    c.widTxt = widTxt;
    c.heiTxt = heiTxt;
    c.sizNameFld = sizNameFld;
    c.sizesLst = sizesLst;
    c.sizeAddBtn = sizeAddBtn;
    c.sizeCancelBtn = sizeCancelBtn;
    c.custsizebut = custsizebut;
    c.remLblSizBtn = remLblSizBtn;
    c.defLblSizBtn = defLblSizBtn;
    c.sizeDesclbl = sizeDesclbl;
    // The model is made over the still empty members; setUp() fills them later and then has the
    // model read them. The dialog owns the group as its parent.
    m_ui = new LabelSizeListUi(c, LabelSizeList(m_sizes, m_defaults, m_defaultIndex), this);

    // Connected after measPop got its items, so filling it ran no handler, and before setUp(),
    // because fillMenu() relies on the change handler being connected.
    connect(sizesPop, &QComboBox::currentIndexChanged, m_ui, &LabelSizeListUi::sizesPop_Change);
    connect(measPop, &QComboBox::currentIndexChanged, m_ui, &LabelSizeListUi::measPop_Change);
    connect(custsizebut, &QPushButton::clicked, m_ui, &LabelSizeListUi::custsizebut_Action);
    connect(sizeAddBtn, &QPushButton::clicked, m_ui, &LabelSizeListUi::sizeAddBtn_Action);
    connect(sizeCancelBtn, &QPushButton::clicked, m_ui, &LabelSizeListUi::sizeCancelBtn_Action);
    connect(remLblSizBtn, &QPushButton::clicked, m_ui, &LabelSizeListUi::remLblSizBtn_Action);
    connect(defLblSizBtn, &QPushButton::clicked, m_ui, &LabelSizeListUi::defLblSizBtn_Action);
    connect(doneBtn, &QPushButton::clicked, this, &editSizesWin::doneBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &editSizesWin::cancelBtn_Action);

    // No signal is connected to measPop_Open(), so it is run once here.
    m_ui->measPop_Open();
}

editSizesWin::~editSizesWin() = default;

bool editSizesWin::run(Window1* main)
{
    // Success is assumed at the start; cancelBtn_Action() sets the value to 1.
    if (main)
        main->retval = 0;
    editSizesWin window(main, main);
    window.setUp();
    window.exec();
    return window.donePressed();
}

void editSizesWin::setUp()
{
    // The saved lists must be taken before SetDefaultLabelSizes() rebuilds
    // UtilityMod::defaultSizes, or Cancel would bring back the rebuilt list.
    m_savedSizes = UtilityMod::sizes;
    m_savedDefaults = UtilityMod::defaultSizes;
    m_savedDefaultIndex = UtilityMod::defaultSizeIndex;

    m_sizes = UtilityMod::sizes;
    m_defaultIndex = UtilityMod::defaultSizeIndex;
    // The edition's standard sizes, freshly built; the module's own list is
    // left as it was until Done.
    UtilityMod::SetDefaultLabelSizes();
    m_defaults = UtilityMod::defaultSizes;
    UtilityMod::defaultSizes = m_savedDefaults;

    // The copies must be complete by now: the model takes its rows from m_sizes, and the menu is
    // built from m_defaults.
    m_ui->model().fillFromSizes();
    m_ui->showRows();
    m_ui->fillMenu();
}

void editSizesWin::restoreModuleLists()
{
    UtilityMod::sizes = m_savedSizes;
    UtilityMod::defaultSizes = m_savedDefaults;
    UtilityMod::defaultSizeIndex = m_savedDefaultIndex;
}

void editSizesWin::doneBtn_Action()
{
    // With no rows Done does nothing and the dialog stays open, so an empty list is never written
    // back.
    if (m_ui->model().rowCount() == 0)
        return;
    // The module lists are written before the wizard is refreshed, because the wizard's group
    // works over them and fillMenu() reads its standard sizes from there.
    UtilityMod::sizes = m_sizes;
    UtilityMod::defaultSizes = m_defaults;
    UtilityMod::defaultSizeIndex = m_defaultIndex;

    if (m_main) {
        LabelSizeListUi& wizard = LabelSizeListUi::wizard(*m_main);
        wizard.model().setRowsWithoutTags(m_ui->model().rows());
        wizard.showRows();
        wizard.fillMenu();
    }
    // Both flags are set before accept(), so a close event that follows is not taken for Cancel.
    m_done = true;
    m_finished = true;
    accept();
}

void editSizesWin::cancelBtn_Action()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_main)
        m_main->retval = 1;
    restoreModuleLists();
    // The base class is named on purpose: the override of reject() calls this method, and a plain
    // call would only come back here.
    QDialog::reject();
}

void editSizesWin::reject()
{
    // Escape arrives here through QDialog, so it restores the lists and sets retval like the
    // Cancel button.
    cancelBtn_Action();
}

void editSizesWin::closeEvent(QCloseEvent* event)
{
    // The close box counts as Cancel.
    if (!m_finished)
        cancelBtn_Action();
    // The base class may call reject() in turn; m_finished is set by then, so that second cancel
    // returns at once.
    QDialog::closeEvent(event);
}

void editSizesWin::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Done and Cancel keep their distance to the bottom right corner.
    cancelBtn->move(width() - (kWidth - 502), height() - (kHeight - 148));
    // Done keeps 694 - 594 = 100 pixels from the right edge and 177 - 148 = 29 from the bottom: in
    // a dialog 800 wide it moves to x 700.
    doneBtn->move(width() - (kWidth - 594), height() - (kHeight - 148));
}

bool editSizesWin::eventFilter(QObject* watched, QEvent* event)
{
    // A key the group has handled is swallowed; any other goes on to the list box as usual.
    if (watched == sizesLst && event->type() == QEvent::KeyPress
        && m_ui->sizesLst_KeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace cv
