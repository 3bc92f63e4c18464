/*
 * Shows one queue's state and jobs in a window and acts on the clicks in it. fill() and refresh()
 * both end in showState(), which sets `gpaused` and rebuilds the table; eventFilter() paints the
 * status bar, its mark and the pause picture from `gpaused`. Clicks go to the maintenance
 * functions with `cport` as the queue. Deleting one job and pausing or resuming read the queue
 * again afterwards, whatever the result, while deleting all jobs closes the window.
 */
#include "maintenance/ui/returneddata.h"

#include "app/Pictures.h"
#include "mainwindow/ui/Controls.h"
#include "platform/DialogService.h"
#include "platform/PrintSystem.h"
#include "platform/ui/FullDrag.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace cv {

namespace {

// The pointer turns null by itself when the closed window is deleted, so instance() then builds a
// new viewer and openViewer() returns null.
QPointer<returneddata>& current()
{
    static QPointer<returneddata> window;
    return window;
}

QFont helvetica(int pixels)
{
    QFont f(QStringLiteral("Helvetica"));
    f.setPixelSize(pixels);
    return f;
}

void drawPicture(QPainter& g, const QString& name, const QRect& square)
{
    const QPixmap pixmap = Pictures::picture(name);
    // A picture that cannot be loaded is left out, and the rest of the painting goes on.
    if (!pixmap.isNull())
        g.drawPixmap(square, pixmap);
}

// Job rows: a stripe on even rows, the selection colour, a light left and a
// dark right edge in every cell, and the delete cross in the delete column of
// every job row (the last row ends the list and is no job).
class JobRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* g, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The layers go from back to front: stripe, selection colour over it, the two edges, then
        // the cross or the text.
        const QRect cell = option.rect;
        const int rows = index.model()->rowCount();
        // The opacity and pen set below would otherwise carry over into the cells painted next
        // with the same painter.
        g->save();
        if (index.row() % 2 == 0)
            g->fillRect(cell, QColor(240, 240, 240));
        if (option.state & QStyle::State_Selected)
            g->fillRect(cell, QColor(66, 82, 255));
        g->setOpacity(0.1);
        g->setPen(Qt::black);
        g->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        g->setOpacity(0.3);
        g->setPen(Qt::white);
        g->drawLine(cell.left() + 1, cell.top(), cell.left() + 1, cell.bottom());
        g->setOpacity(1.0);
        // showState() adds one empty row after the jobs: with 3 jobs there are 4 rows, and rows 0
        // to 2 get a cross.
        if (index.column() == returneddata::kDeleteColumn && index.row() < rows - 1) {
            // Centres the 26-pixel cross: in a cell 36 wide and 28 high it starts 5 pixels from
            // the left and 1 from the top.
            const int x = cell.left() + (cell.width() - 26) / 2;
            const int y = cell.top() + (cell.height() - 26) / 2;
            drawPicture(*g, QStringLiteral("cross"), QRect(x, y, 26, 26));
        }
        g->restore();
        // The base class draws only the text. Without the selected state and the background brush
        // it does not paint its own highlight over the colours above.
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        plain.backgroundBrush = Qt::NoBrush;
        if (index.column() != returneddata::kDeleteColumn)
            QStyledItemDelegate::paint(g, plain, index);
    }
};

} // namespace

returneddata* returneddata::openViewer()
{
    return current().data();
}

returneddata* returneddata::instance()
{
    if (!current()) {
        // Made without a parent, so nothing else deletes it; closing it does, through
        // WA_DeleteOnClose.
        current() = new returneddata();
        current()->show();
    }
    return current().data();
}

returneddata::returneddata(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(600, 400);
    // Replaces the flags given to the base class, leaving a title bar with a close button.
    // Changing flags hides a window that is already shown, so this belongs before the show() in
    // instance().
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x32, 0x7B, 0xBC));
    setPalette(pal);
    // Half of the fixed 600 by 400 size, taken from the middle of the free screen area, centres
    // the window. Without a screen the position is left to the system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(300, 200));

    // Created first so that it lies beneath its siblings: later children are stacked above earlier
    // ones.
    Rectangle2 = new QWidget(this);
    Rectangle2->setGeometry(0, 69, 600, 331);
    Rectangle2->setAutoFillBackground(true);
    QPalette light = Rectangle2->palette();
    light.setColor(QPalette::Window, QColor(0xF9, 0xF9, 0xF9));
    Rectangle2->setPalette(light);

    isOkCanv = new QWidget(this);
    isOkCanv->setGeometry(0, 36, 600, 33);
    // The bar, its mark and the pause picture are plain widgets; this window paints them in
    // eventFilter(), so each of the three needs the filter.
    isOkCanv->installEventFilter(this);
    checkCanv = new QWidget(isOkCanv);
    checkCanv->setGeometry(10, 5, 25, 25);
    checkCanv->installEventFilter(this);
    queuestatus = new QLabel(QStringLiteral("Untitled"), isOkCanv);
    queuestatus->setGeometry(47, 7, 517, 22);
    queuestatus->setFont(helvetica(14));
    queuestatus->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    doingWheel = new ProgressWheel(isOkCanv);
    doingWheel->setGeometry(573, 9, 16, 16);
    // Hidden until pauseCanv_MouseUp() needs it.
    doingWheel->hide();
    doingWheel->setEnabled(false);

    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setGeometry(500, 364, 80, 20);
    connect(PushButton1, &QPushButton::clicked, this, &returneddata::PushButton1_Action);

    queuelist = new QTableWidget(0, 6, this);
    queuelist->setGeometry(0, 69, 600, 280);
    queuelist->verticalHeader()->hide();
    queuelist->verticalHeader()->setDefaultSectionSize(28);
    queuelist->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    queuelist->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The file column takes what the others leave of the visible width, so
    // the delete column stays in view whatever the header's smallest section
    // and whether a scroll bar shows.
    const int widths[] = { 60, 100, 100, 150, 150, kDeleteColumnWidth };
    queuelist->horizontalHeader()->setMinimumSectionSize(kDeleteColumnWidth);
    for (int c = 0; c < 6; ++c)
        queuelist->setColumnWidth(c, widths[c]);
    // The other five columns take 60 + 100 + 100 + 150 + 36 = 446 pixels, which leaves this one
    // about 154 of the 600, less any frame or scroll bar. Its own entry of 150 in the list is
    // therefore not what counts.
    queuelist->horizontalHeader()->setSectionResizeMode(kFileColumn, QHeaderView::Stretch);
    // An empty heading, since Qt would otherwise show the column's number. showState() sets only
    // the first five headings.
    queuelist->setHorizontalHeaderItem(kDeleteColumn, new QTableWidgetItem(QString()));
    queuelist->setShowGrid(false);
    queuelist->setSelectionMode(QAbstractItemView::SingleSelection);
    queuelist->setSelectionBehavior(QAbstractItemView::SelectRows);
    queuelist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    queuelist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    queuelist->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    queuelist->setFocusPolicy(Qt::NoFocus);
    // The table does not take ownership of a delegate; having the table as parent is what deletes
    // it.
    queuelist->setItemDelegate(new JobRowDelegate(queuelist));
    connect(queuelist, &QTableWidget::cellClicked, this, &returneddata::queuelist_CellClick);

    PushButton2 = new QPushButton(QStringLiteral("Delete All Jobs"), this);
    PushButton2->setGeometry(20, 364, 206, 20);
    connect(PushButton2, &QPushButton::clicked, this, &returneddata::PushButton2_Action);

    queuename = new QLabel(QStringLiteral("Untitled"), this);
    queuename->setGeometry(20, 5, 559, 25);
    queuename->setFont(helvetica(18));
    queuename->setWordWrap(true);
    queuename->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    pauseCanv = new QWidget(this);
    pauseCanv->setGeometry(566, 0, 30, 30);
    pauseCanv->installEventFilter(this);

    FullDrag::applyToWindow(this, { PushButton1, PushButton2, queuelist, pauseCanv });
}

void returneddata::fill(const QString& queue, const QString& displayName, const maintenance::ViewerState& state)
{
    // Later commands and reads use `cport`; the display name serves only for the title line.
    cport = queue;
    m_displayName = displayName;
    queuename->setText(QStringLiteral("Queue ") + displayName);
    showState(state);
}

void returneddata::showState(const maintenance::ViewerState& state)
{
    queuestatus->setText(state.statusText);
    gpaused = state.gpaused;
    // Stops at five because the sixth column belongs to the delete cross. A shorter list leaves
    // the remaining headings as they were.
    for (int c = 0; c < 5 && c < state.headings.size(); ++c)
        queuelist->setHorizontalHeaderItem(c, new QTableWidgetItem(state.headings.at(c)));
    // Drops the old rows with their items first, so a shorter new list leaves nothing behind. A
    // queue without jobs stays at 0 rows, without the ending row.
    queuelist->setRowCount(0);
    if (!state.rows.isEmpty()) {
        // The job rows, then the empty row that ends the list.
        queuelist->setRowCount(int(state.rows.size()) + 1);
        for (int r = 0; r < state.rows.size(); ++r) {
            const QStringList& row = state.rows.at(r);
            for (int c = 0; c < 5 && c < row.size(); ++c)
                queuelist->setItem(r, c, new QTableWidgetItem(row.at(c)));
        }
    }
    // The bar and its pictures are painted from `gpaused`, so they need a repaint to show the new
    // state.
    update();
}

void returneddata::refresh()
{
    // Asks about the queue last given to fill() and replaces everything shown, including a
    // `gpaused` set in advance by a handler.
    const maintenance::ViewerState state = maintenance::readViewerState(cport);
    showState(state);
}

bool returneddata::eventFilter(QObject* watched, QEvent* event)
{
    // The constructor installs this filter on three widgets, which makes the cast valid. Painting
    // here works because the widget's paint event is just being delivered; returning true keeps
    // the widget from handling it again.
    if (event->type() == QEvent::Paint) {
        auto* canvas = static_cast<QWidget*>(watched);
        QPainter g(canvas);
        if (watched == isOkCanv) {
            // Only the value 1 means paused and gives the red bar; any other value gives the green
            // one.
            g.fillRect(QRect(0, 1, canvas->width(), canvas->height()),
                gpaused == 1 ? QColor(0xC1, 0x49, 0x4B) : QColor(0x94, 0xBE, 0x5E));
            g.setOpacity(0.3);
            g.setPen(Qt::white);
            g.drawLine(0, 0, canvas->width(), 0);
            g.setPen(Qt::black);
            g.drawLine(0, 1, canvas->width(), 1);
        } else if (watched == checkCanv) {
            drawPicture(g, gpaused == 1 ? QStringLiteral("exclaim") : QStringLiteral("tick"), QRect(0, 0, 25, 25));
        } else if (watched == pauseCanv) {
            // The picture stands for what a click will do: "resume" while the queue is paused,
            // else "paused".
            drawPicture(g, gpaused == 1 ? QStringLiteral("resume") : QStringLiteral("paused"),
                QRect((canvas->width() - 30) / 2, (canvas->height() - 30) / 2, 30, 30));
        }
        return true;
    }
    // The press is swallowed so that it does not travel on to the window; the release does the
    // work.
    if (watched == pauseCanv && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == pauseCanv && event->type() == QEvent::MouseButtonRelease) {
        pauseCanv_MouseUp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void returneddata::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget window does not close on Escape by itself, so the key is sent the way of the
    // Close button.
    if (event->key() == Qt::Key_Escape) {
        PushButton1_Action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void returneddata::queuelist_CellClick(int row, int column)
{
    // The ending row is no job: with 3 jobs rowCount() is 4, so rows 0 to 2 pass and row 3 does
    // not.
    if (column != kDeleteColumn || row < 0 || row >= queuelist->rowCount() - 1)
        return;
    // The third column holds the text that cancelJob() gets as the job. A row that came with fewer
    // values has no item there, and the click does nothing.
    const QTableWidgetItem* job = queuelist->item(row, 2);
    if (job)
        deletejob(cport, job->text(), row);
}

void returneddata::deletejob(const QString& queue, const QString& job, int row)
{
    // The change and the read after it: one time bound of the print system.
    const PrintSystem::Action action;
    const maintenance::ActionResult result = maintenance::cancelJob(queue, job);
    if (result.ok) {
        // Takes the row away before the queue is read again. If only the ending row is left, it
        // goes too, matching how showState() shows an empty queue.
        queuelist->removeRow(row);
        if (queuelist->rowCount() == 1)
            queuelist->setRowCount(0);
    } else {
        DialogService::instance().message(QStringLiteral("Unable to delete the job"), result.error, this);
    }
    // What the scheduler now says, whatever the outcome.
    refresh();
}

void returneddata::PushButton2_Action()
{
    const maintenance::ActionResult result = maintenance::cancelAllJobs(cport);
    if (result.ok)
        queuelist->setRowCount(0);
    else
        DialogService::instance().message(QStringLiteral("Unable to delete the jobs"), result.error, this);
    // Closes after success and after failure alike, so there is no refresh here; a failure is
    // reported first.
    close();
}

void returneddata::pauseCanv_MouseUp()
{
    doingWheel->show();
    doingWheel->setEnabled(true);
    doingWheel->start();
    // Kept from before the change, because `gpaused` may be altered below while the failure
    // message still needs the direction asked for. With `gpaused` at 1 the call asks for paused =
    // false.
    const bool resume = gpaused == 1;
    // Lives to the end of the function, so it spans both the change and the read in refresh(), as
    // in deletejob().
    const PrintSystem::Action action;
    const maintenance::ActionResult result = maintenance::setQueuePaused(cport, !resume);
    // A first value only: refresh() overwrites it with the state the queue then reports.
    if (result.ok)
        gpaused = resume ? 0 : 1;
    else
        DialogService::instance().message(
            resume ? QStringLiteral("Unable to resume printer") : QStringLiteral("Unable to pause printer"),
            result.error, this);
    refresh();
    doingWheel->stop();
    doingWheel->hide();
    doingWheel->setEnabled(false);
}

void returneddata::PushButton1_Action()
{
    // Closing also deletes the window, because the constructor set WA_DeleteOnClose.
    close();
}

} // namespace cv
