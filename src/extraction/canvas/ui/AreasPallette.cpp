/*
 * Lists the move sections in two columns, a thumbnail of the source area and the text of its
 * target, and raises signals for what the user does with them. Row i of the tree belongs to
 * tags_[i], so rows and tags are added and removed together and in the same order. Selection
 * changes, whether by the user or by ChangeSelection, meet in selectionMoved, which reports a row
 * that differs from shownRow_ unless setting is true. The thumbnails need selCanvas and its
 * picture; without them no thumbnail is drawn.
 */
#include "extraction/canvas/ui/AreasPallette.h"

#include "extraction/canvas/SelectCanvasModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace cv {

namespace {

constexpr int kRowHeight = 50;
constexpr int kTextRole = Qt::UserRole + 1; // the position text with its CR

// Column 0 shows the section's source area cut from the canvas's picture.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(AreasPallette* palette)
        : QStyledItemDelegate(palette)
        , palette_(palette)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        const RectRef r = index.column() == 0 ? palette_->rowRect(index.row()) : nullptr;
        const SelectCanvasModel* canvas = palette_->selCanvas;
        if (!r || !canvas || canvas->image.isNull())
            return;
        const QRect box = canvasgeo::thumbnailBox(option.rect.size(), *r).translated(option.rect.topLeft());
        // Rows hold positions relative to the frame, so the canvas offset is added to reach the
        // picture: with xPos 30, a Left of 12 reads from picture column 42. A negative width or
        // height is turned round here, which leaves only zero sizes for isEmpty to catch.
        const QRect source = QRect(canvas->xPos + r->Left, canvas->yPos + r->Top, r->Width, r->Height).normalized();
        if (box.width() == 0 || box.height() == 0 || source.isEmpty())
            return;
        p->drawImage(box.normalized(), canvas->image, source);
    }

private:
    AreasPallette* palette_;
};

QWidget* rule(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xC3, 0xC3, 0xC3));
    w->setPalette(pal);
    return w;
}

} // namespace

AreasPallette::AreasPallette(QWidget* parent)
    : QWidget(parent)
    , areasLbl_(new QLabel(QStringLiteral("Move Areas:"), this))
    , areasRemBtn_(new QPushButton(QStringLiteral("-"), this))
    , areasAddBtn_(new QPushButton(QStringLiteral("+"), this))
    , areasList_(new QTreeWidget(this))
    , areasDoneBtn_(new QPushButton(QStringLiteral("Done"), this))
    , rule1_(rule(this))
    , rule2_(rule(this))
{
    // The palette is no Tab stop of its own (it would show no focus): its
    // buttons and list are.
    setFocusPolicy(Qt::NoFocus);
    areasRemBtn_->setEnabled(false);
    areasList_->setColumnCount(2);
    areasList_->setHeaderLabels({ QStringLiteral("Area"), QStringLiteral("To") });
    areasList_->header()->setSectionsMovable(false);
    areasList_->header()->setSectionResizeMode(QHeaderView::Fixed);
    areasList_->setRootIsDecorated(false);
    areasList_->setUniformRowHeights(true);
    areasList_->setSelectionMode(QAbstractItemView::SingleSelection);
    areasList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areasList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    areasList_->setItemDelegate(new ThumbnailDelegate(this));
    areasList_->installEventFilter(this);
    for (QPushButton* b : { areasRemBtn_, areasAddBtn_, areasDoneBtn_ }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(areasAddBtn_, areasRemBtn_);
    setTabOrder(areasRemBtn_, areasList_);
    setTabOrder(areasList_, areasDoneBtn_);

    connect(areasAddBtn_, &QPushButton::clicked, this, &AreasPallette::AddArea);
    connect(areasRemBtn_, &QPushButton::clicked, this, &AreasPallette::removeSelected);
    connect(areasDoneBtn_, &QPushButton::clicked, this, &AreasPallette::AreasDone);
    connect(areasList_, &QTreeWidget::itemSelectionChanged, this, &AreasPallette::selectionMoved);

    // Before the first show Qt holds back the resize event, so the layout is also run by hand.
    resize(240, 244);
    layoutChildren();
}

void AreasPallette::layoutChildren()
{
    const int w = width();
    const int h = height();
    // Anchors of the 240 x 244 design.
    areasLbl_->setGeometry(8, 8, 146, 20);
    // Keeps its distance from the right edge: at width 300 the button starts at 226 instead of
    // 166.
    areasRemBtn_->setGeometry(w - 240 + 166, 8, 32, 20);
    areasAddBtn_->setGeometry(w - 240 + 201, 8, 32, 20);
    // Within the palette, so the ring of the focused list shows all round.
    areasList_->setGeometry(0, 35, w, h - 244 + 169);
    // The x is left as it is because showEvent centres the button, at 86 for a width of 240.
    areasDoneBtn_->setGeometry(areasDoneBtn_->x(), h - 244 + 213, 67, 20);
    rule1_->setGeometry(0, 0, w, 1);
    rule2_->setGeometry(0, 1, 1, h - 1);
}

void AreasPallette::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void AreasPallette::showEvent(QShowEvent*)
{
    areasDoneBtn_->move((width() - areasDoneBtn_->width()) / 2, areasDoneBtn_->y());
}

RectRef AreasPallette::rowRect(int row) const
{
    // appendRow adds the tree item before its tag, so for a moment the last row has none; the
    // range check then gives null and no thumbnail is drawn.
    return row >= 0 && row < tags_.size() ? tags_[row] : nullptr;
}

QString AreasPallette::rowText(int row) const
{
    const QTreeWidgetItem* item = areasList_->topLevelItem(row);
    return item ? item->data(1, kTextRole).toString() : QString();
}

static void setPositionText(QTreeWidgetItem* item, const Point& target)
{
    const QString text = canvasgeo::positionText(target);
    item->setData(1, kTextRole, text);
    // The role keeps the CR that rowText returns; the copy gets line feeds, which the cell shows
    // as line breaks.
    QString shown = text;
    item->setText(1, shown.replace(QChar(13), QChar(10)));
}

void AreasPallette::appendRow(const RectRef& source, const PointRef& target)
{
    // Giving the tree as parent appends the item at its end, which matches tags_.append below.
    auto* item = new QTreeWidgetItem(areasList_);
    item->setSizeHint(0, QSize(0, kRowHeight));
    if (target)
        setPositionText(item, *target);
    tags_.append(source);
}

void AreasPallette::AddedArea(const RectRef& source, const PointRef& target)
{
    appendRow(source, target);
}

void AreasPallette::AreasMoved(const RectRef&, const PointRef& target, int row)
{
    QTreeWidgetItem* item = areasList_->topLevelItem(row);
    if (item && target)
        setPositionText(item, *target);
}

void AreasPallette::RemovedArea(int row)
{
    if (row < 0 || row >= areasList_->topLevelItemCount())
        return;
    delete areasList_->takeTopLevelItem(row);
    tags_.removeAt(row);
}

void AreasPallette::ChangeSelection(int row)
{
    // While setting is true selectionMoved still updates shownRow_ but emits nothing, so a
    // selection made by the caller is not sent back to it. A row that does not exist, such as -1,
    // clears the selection.
    setting = true;
    QTreeWidgetItem* item = areasList_->topLevelItem(row);
    if (item)
        areasList_->setCurrentItem(item);
    else
        areasList_->clearSelection();
    selectionMoved(); // "-" follows even when the selection did not change
    setting = false;
}

void AreasPallette::LoadAreas(const QList<RectRef>& rects, const QList<PointRef>& points)
{
    setting = true;
    areasList_->clear();
    tags_.clear();
    setting = false;
    // With three rectangles and two points the third row is listed without a position text.
    for (int i = 0; i < rects.size(); ++i)
        appendRow(rects[i], i < points.size() ? points[i] : nullptr);
    selectionMoved();
}

static int selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

void AreasPallette::selectionMoved()
{
    const int row = selectedRow(areasList_);
    areasRemBtn_->setEnabled(row >= 0);
    if (row == shownRow_)
        return;
    // Stored before the signal goes out, so a slot that leads back here with the same row stops at
    // the test above.
    shownRow_ = row;
    if (!setting)
        emit SelectionChanged(row);
}

void AreasPallette::removeSelected()
{
    const int row = selectedRow(areasList_);
    if (row < 0)
        return;
    emit RemoveArea(row);
    RemovedArea(row);
    // Qt may select a neighbour when the selected row goes; dropping that leaves no row chosen, so
    // a second press removes nothing.
    areasList_->clearSelection();
    areasList_->setCurrentItem(nullptr);
    selectionMoved();
}

bool AreasPallette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == areasList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The list has the focus and would otherwise get the key itself. The event counts as
        // handled even with no row selected.
        if (key->key() == Qt::Key_Backspace) {
            removeSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace cv
