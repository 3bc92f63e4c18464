#include "mainwindow/ui/Window1.h"

#include "BuildConfig.h"
#include "discovery/BonjourPrinters.h"
#include "extraction/presets/ui/instrWin.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "maintenance/MaintenanceController.h"
#include "maintenance/ui/Window1MaintenanceView.h"
#include "mainwindow/ui/DesignFont.h"
#include "mainwindow/ui/Window1Layout.h"
#include "mainwindow/WindowHeights.h"
#include "platform/PlatformTexts.h"
#include "platform/ui/Sheet.h"
#include "platform/ui/WindowAnimator.h"
#include "wizard/WizardController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace cv {

namespace {

Window1* g_current = nullptr;

QString settingText(const char* text)
{
    QString t = QString::fromUtf8(text);
    t.replace(QLatin1String("%SUPPORT%"), QStringLiteral(CV_SUPPORT_EMAIL));
    t.replace(QLatin1String("%POSTAGE%"), QStringLiteral(CV_POSTAGE_MAKE));
    return platformText(t);
}

QFont rowFont(const ControlRow& row)
{
    // The system face maps onto the same Helvetica-like faces, so the
    // designed widths hold.
    QFont font = designFont(row.fontPx == kSystemSize ? kSystemSizePx : row.fontPx, row.flags & Bold);
    if (row.flags & DisplayLight) {
        QStringList families = font.families();
        families.prepend(QStringLiteral("SF UI Display Light"));
        font.setFamilies(families);
        font.setWeight(QFont::Light);
    }
    return font;
}

// List-box painting that asks the window's handlers first.
class HandlerDelegate : public QStyledItemDelegate {
public:
    HandlerDelegate(Window1* window, QString background, QString text, int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_window(window)
        , m_background(std::move(background))
        , m_text(std::move(text))
        , m_rowHeight(rowHeight)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool background = ask(m_background, painter, option.rect, index);
        if (m_text.isEmpty() && !background) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The list's own background (and selection) goes under what the
        // text handler draws, never over it.
        if (!background) {
            QStyleOptionViewItem plain = option;
            initStyleOption(&plain, index);
            plain.text.clear();
            QStyledItemDelegate::paint(painter, plain, index);
        }
        if (ask(m_text, painter, option.rect, index))
            return;
        const bool selected = !background && option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
            index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_rowHeight > 0)
            size.setHeight(m_rowHeight);
        return size;
    }

private:
    bool ask(const QString& handler, QPainter* painter, const QRect& rect, const QModelIndex& index) const
    {
        if (handler.isEmpty())
            return false;
        bool handled = false;
        painter->save();
        QMetaObject::invokeMethod(m_window, handler.toLatin1().constData(), Qt::DirectConnection,
            Q_RETURN_ARG(bool, handled), Q_ARG(QPainter*, painter), Q_ARG(QRect, rect), Q_ARG(int, index.row()),
            Q_ARG(int, index.column()));
        painter->restore();
        return handled;
    }

    Window1* m_window;
    QString m_background;
    QString m_text;
    int m_rowHeight;
};

} // namespace

std::function<QPixmap(const QString&)> Window1::pictureLookup;

QPixmap Window1::picture(const QString& name)
{
    return pictureLookup ? pictureLookup(name) : QPixmap();
}

Window1* Window1::current()
{
    return g_current;
}

Window1& Window1::instance()
{
    if (!g_current) {
        auto* window = new Window1;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    return *g_current;
}

Window1::Window1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    g_current = this;
    setObjectName(QStringLiteral("Window1"));
    // The window manager's title bar names the product; the window itself
    // carries its title in the header band.
    setWindowTitle(QStringLiteral("Corvantis Thermal Printer Utility"));
    setFixedSize(kWidth, kStartHeight);
    // The window's own face (its controls set theirs); message boxes take it.
    setFont(designFont(kSystemSizePx));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x32, 0x7B, 0xBC));
    setPalette(pal);

    m_ownAnimator = new QtWindowAnimator(this);
    m_animator = m_ownAnimator;

    // Only what the first paint shows is built now; the pages behind it are
    // built right after that paint (or as soon as anything reaches for one).
    m_buildingPages = true;
    for (const QList<ControlRow>* table : layoutTables()) {
        for (const ControlRow& row : *table) {
            m_order << QString::fromLatin1(row.name);
            if (onHiddenPage(row))
                m_hiddenRows << &row;
            else
                buildRow(row);
        }
    }
    m_buildingPages = false;

    // Non-visual members.
    tmPoller = new QTimer(this);
    tmPoller->setObjectName(QStringLiteral("tmPoller"));
    tmPoller->setInterval(10);
    connect(tmPoller, &QTimer::timeout, this, &Window1::tmPoller_Action);
    IPCheckTimer = new QTimer(this);
    IPCheckTimer->setObjectName(QStringLiteral("IPCheckTimer"));
    IPCheckTimer->setInterval(1000);
    connect(IPCheckTimer, &QTimer::timeout, this, &Window1::IPCheckTimer_Action);
    makeAuthorizationShell();
    BonjourControl1 = new BonjourModule::BonjourControl(this);
    BonjourControl1->setObjectName(QStringLiteral("BonjourControl1"));
    BonjourControl1->setGeometry(QRect(760, 7, 32, 32));
    // The wizard is asked for its list only when a service resolves.
    BonjourPrinters::connectHandlers(
        *BonjourControl1, [this] { return &wizard().printerPop; }, [this] { wizard().listedByBonjour(); });

    // The tab bar: one row of 240 x 40 cells on a dark strip, Install chosen
    // before any handler listens.
    MainTabs->BackgroundColour = QColor(0x2D, 0x31, 0x36);
    MainTabs->setCellSize(240, 40);
    MainTabs->setHasVerticalScrollbar(false);
    MainTabs->presetSelectedCell(0);
    // The tabs can also be chosen from the keyboard (Tab to the bar, then
    // the arrow keys), and the Option key is watched wherever the focus is.
    MainTabs->setFocusPolicy(Qt::TabFocus);
    watchOptionKey();

    runOpenHandlers();
    // Showing a page of a panel needs the hidden pages.
    for (const QString& name : std::as_const(m_order))
        if (auto* panel = qobject_cast<PagePanel*>(m_controls.value(name)))
            connect(panel, &QStackedWidget::currentChanged, this, &Window1::buildHiddenPages);
    InstallHost::install(this);
    ExtractionHost::install(&ExtracWindowHost::instance());
    instrWin::installExtractionHooks();
}

Window1::~Window1()
{
    // Nothing is built into a window that is going away.
    m_buildingPages = true;
    if (g_current == this)
        g_current = nullptr;
    if (InstallHost::current() == this)
        InstallHost::install(nullptr);
    if (ExtractionHost::current() == &ExtracWindowHost::instance())
        ExtractionHost::install(nullptr);
}

QList<QWidget*> Window1::optionGroup() const
{
    return { debugLbl, debugChk, delayLbl, delayTxt, chunkLbl, chunkTxt, delChunkSaveBtn, pauseTxt, pauseLbl,
        pauseSaveBtn, sendTxt, sendLbl, sendBtn };
}

// ---- Building ------------------------------------------------------------------

QPoint Window1::windowOrigin(const QWidget* widget) const
{
    QPoint origin;
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget())
        origin += w->pos();
    return origin;
}

QWidget* Window1::parentFor(const ControlRow& row) const
{
    if (!row.parent)
        return const_cast<Window1*>(this);
    QWidget* parent = m_controls.value(QString::fromLatin1(row.parent));
    Q_ASSERT_X(parent, "Window1", row.parent);
    if (auto* panel = qobject_cast<PagePanel*>(parent); panel && row.page >= 0)
        return panel->page(row.page);
    return parent;
}

const QList<const QList<ControlRow>*>& Window1::layoutTables()
{
    static const QList<const QList<ControlRow>*> tables
        = { &frameRows(), &installRows0to9(), &installRows10to23(), &outsideRows() };
    return tables;
}

bool Window1::onHiddenPage(const ControlRow& row)
{
    // Every page panel shows its first page when the window opens; a row is
    // hidden when it, or a container it lies in, sits on another page, or
    // when it lies outside the window's width.
    static const QHash<QByteArray, const ControlRow*> byName = [] {
        QHash<QByteArray, const ControlRow*> rows;
        for (const QList<ControlRow>* table : layoutTables())
            for (const ControlRow& r : *table)
                rows.insert(QByteArray(r.name), &r);
        return rows;
    }();
    const ControlRow* r = &row;
    for (; r && r->parent; r = byName.value(QByteArray(r->parent)))
        if (r->page > 0)
            return true;
    return r && r->left >= kWidth;
}

void Window1::buildRow(const ControlRow& row)
{
    QWidget* parent = parentFor(row);
    QWidget* widget = row.create(this, parent);
    const QString name = QString::fromLatin1(row.name);
    widget->setObjectName(name);
    m_controls.insert(name, widget);
    applyRow(row, widget);
    wireEvents(row, widget);
    // A control added to a page already on screen shows itself, as it
    // would have had it been there before the page was shown.
    if (!(row.flags & Hidden) && parent->isVisible())
        widget->show();
}

void Window1::buildHiddenPages()
{
    if (m_buildingPages || m_hiddenRows.isEmpty())
        return;
    m_buildingPages = true;
    const QList<const ControlRow*> rows = std::exchange(m_hiddenRows, {});
    for (const ControlRow* row : rows)
        buildRow(*row);
    setFocusOrders();
    m_buildingPages = false;
    runOpenHandlers();
}

bool Window1::hiddenPagesBuilt() const
{
    return m_hiddenRows.isEmpty();
}

QWidget* Window1::control(const QString& name) const
{
    if (!m_controls.contains(name))
        const_cast<Window1*>(this)->buildHiddenPages();
    return m_controls.value(name);
}

const QStringList& Window1::unwiredEvents() const
{
    const_cast<Window1*>(this)->buildHiddenPages();
    return m_unwired;
}

void buildHiddenPagesOf(Window1* window)
{
    if (window)
        window->buildHiddenPages();
}

void Window1::applyRow(const ControlRow& row, QWidget* widget)
{
    // Window coordinates to the parent's. The design's coordinates start
    // below an in-window menu bar: the window's own children sit that much
    // lower, and a parent already placed there carries the band in its origin.
    QPoint origin = windowOrigin(widget->parentWidget());
    origin.ry() -= windowBand(this);
    widget->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    widget->setFont(rowFont(row));
    const QString text = settingText(row.text);

    if (auto* label = qobject_cast<Label*>(widget)) {
        Qt::Alignment h = Qt::AlignHCenter;
        if (row.flags & AlignLeft)
            h = Qt::AlignLeft;
        else if (row.flags & AlignRight)
            h = Qt::AlignRight;
        label->setAlignment(h | Qt::AlignTop);
        label->setWordWrap(row.flags & Wraps);
        label->setText(text);
        QPalette pal = label->palette();
        const QColor colour = row.colour ? QColor::fromRgb(row.colour) : QColor(Qt::black);
        pal.setColor(QPalette::Active, QPalette::WindowText, colour);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, colour);
        label->setPalette(pal);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(text);
        button->setAutoDefault(false);
        button->setProperty("cvDefault", bool(row.flags & DefaultButton));
        button->setProperty("cvCancel", bool(row.flags & CancelButton));
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(text);
        if (row.cue)
            field->setPlaceholderText(QString::fromUtf8(row.cue));
        if (row.flags & TextRight)
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else if (row.flags & TextCenter)
            field->setAlignment(Qt::AlignCenter);
        if (row.flags & NoFocusRing)
            field->setAttribute(Qt::WA_MacShowFocusRect, false);
    } else if (auto* popup = qobject_cast<QComboBox*>(widget)) {
        for (const QString& r : row.rows)
            popup->addItem(r);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setText(text);
        check->setChecked(row.flags & Ticked);
    } else if (auto* panel = qobject_cast<PagePanel*>(widget)) {
        panel->setPageCount(row.pages);
        panel->setValue(0);
    } else if (auto* shape = qobject_cast<RectangleShape*>(widget)) {
        shape->fillColor = QColor::fromRgb(row.colour);
        shape->borderColor = QColor::fromRgb(row.border);
    } else if (auto* round = qobject_cast<RoundRectangle*>(widget)) {
        round->fillColor = QColor::fromRgb(row.colour);
        round->borderColor = QColor::fromRgb(row.border);
        round->borderWidth = 3;
        round->ovalWidth = round->ovalHeight = 16;
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        const QStringList widths
            = row.columns ? QString::fromLatin1(row.columns).split(QLatin1Char(',')) : QStringList { QString() };
        list->setColumnCount(int(widths.size()));
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setAttribute(Qt::WA_MacShowFocusRect, false);
        // Fixed widths first; percentages of the list's width; one empty entry takes the rest.
        int used = 0;
        int rest = -1;
        for (int c = 0; c < widths.size(); ++c) {
            const QString w = widths.at(c).trimmed();
            int px = 0;
            if (w.endsWith(QLatin1Char('%')))
                px = row.width * w.chopped(1).toInt() / 100;
            else if (w.isEmpty())
                rest = rest < 0 ? c : rest;
            else
                px = w.toInt();
            list->setColumnWidth(c, px);
            used += px;
        }
        if (rest >= 0)
            list->setColumnWidth(rest, qMax(0, row.width - used - 2));
    } else if (auto* canvas = qobject_cast<Canvas*>(widget)) {
        if (widget == Canvas1)
            canvas->setBackdrop(picture(QStringLiteral("previewIco")));
    } else if (auto* grid = qobject_cast<GridDisplayListbox*>(widget)) {
        grid->setRequiresSelection(row.flags & RequiresSelection);
    }

    // A control outside the window's width is never seen: it is no Tab stop.
    if (row.left >= kWidth)
        widget->setFocusPolicy(Qt::NoFocus);
    if (row.flags & Hidden)
        widget->setVisible(false);
    if (row.flags & Disabled)
        widget->setEnabled(false);
}

bool Window1::connectHandler(QWidget* widget, const char* signal, const QString& handler)
{
    const int signalIndex = widget->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal));
    int slotIndex = -1;
    const QMetaObject* mo = metaObject();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        if (QString::fromLatin1(mo->method(i).name()) == handler) {
            slotIndex = i;
            break;
        }
    }
    if (signalIndex < 0 || slotIndex < 0)
        return false;
    return bool(connect(widget, widget->metaObject()->method(signalIndex), this, mo->method(slotIndex)));
}

void Window1::wireEvents(const ControlRow& row, QWidget* widget)
{
    const QString name = QString::fromLatin1(row.name);
    const QStringList events = QString::fromLatin1(row.events).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString background;
    QString cellText;
    for (const QString& event : events) {
        const QString handler = name + QLatin1Char('_') + event;
        bool ok = false;
        for (int i = metaObject()->methodOffset(); i < metaObject()->methodCount() && !ok; ++i)
            ok = QString::fromLatin1(metaObject()->method(i).name()) == handler;
        if (event == QLatin1String("Open")) {
            // Runs once the window is built; the grid raises its own Open.
            m_openHandlers << handler;
            if (qobject_cast<GridDisplayListbox*>(widget))
                ok = ok && connectHandler(widget, "Open()", handler);
        } else if (event == QLatin1String("KeyDown")) {
            m_keyDownHandlers.insert(widget, handler);
            widget->installEventFilter(this);
        } else if (event == QLatin1String("CellBackgroundPaint")) {
            background = handler;
        } else if (event == QLatin1String("CellTextPaint")) {
            cellText = handler;
        } else if (event == QLatin1String("CellClick")) {
            auto* list = qobject_cast<QTreeWidget*>(widget);
            ok = ok && list;
            if (ok)
                connect(
                    list, &QTreeWidget::itemClicked, this, [this, list, handler](QTreeWidgetItem* item, int column) {
                        bool handled = false;
                        const QPoint at = list->viewport()->mapFromGlobal(QCursor::pos());
                        QMetaObject::invokeMethod(this, handler.toLatin1().constData(), Qt::DirectConnection,
                            Q_RETURN_ARG(bool, handled), Q_ARG(int, list->indexOfTopLevelItem(item)),
                            Q_ARG(int, column), Q_ARG(int, at.x()), Q_ARG(int, at.y()));
                    });
        } else {
            const char* signal = nullptr;
            if (event == QLatin1String("Action"))
                signal = qobject_cast<QCheckBox*>(widget) ? "toggled(bool)" : "clicked()";
            else if (event == QLatin1String("Change"))
                signal = qobject_cast<QComboBox*>(widget) ? "currentIndexChanged(int)"
                    : qobject_cast<QTreeWidget*>(widget)  ? "itemSelectionChanged()"
                                                          : "Change()";
            else if (event == QLatin1String("TextChange"))
                signal = "textChanged(QString)";
            else if (event == QLatin1String("Paint"))
                signal = "Paint(QPainter*)";
            else if (event == QLatin1String("CellPaint"))
                signal = "CellPaint(QPainter*,int)";
            else if (event == QLatin1String("SelectionChanged"))
                signal = "SelectionChanged(int)";
            ok = signal && connectHandler(widget, signal, handler);
        }
        if (!ok)
            m_unwired << handler;
    }
    if (!background.isEmpty() || !cellText.isEmpty() || row.rowHeight > 0) {
        if (auto* list = qobject_cast<QTreeWidget*>(widget))
            list->setItemDelegate(new HandlerDelegate(this, background, cellText, row.rowHeight, list));
    }
}

void Window1::runOpenHandlers()
{
    // Controls open in creation order, before the window's own open handling.
    const QStringList handlers = std::exchange(m_openHandlers, {});
    for (const QString& handler : handlers) {
        auto* grid = qobject_cast<GridDisplayListbox*>(m_controls.value(handler.section(QLatin1Char('_'), 0, 0)));
        if (grid)
            grid->open(); // lays itself out, then raises Open
        else
            QMetaObject::invokeMethod(this, handler.toLatin1().constData(), Qt::DirectConnection);
    }
}

void Window1::setFocusOrders()
{
    // The size page in the order its form is filled; the Maintenance tab in
    // reading order, from the printer menu to the Option group's last row.
    const QList<QList<QWidget*>> orders = {
        { sizesPop, nextBtn9, backBtn81, measPop, widTxt, heiTxt, sizNameFld, sizeCancelBtn, sizeAddBtn, sizesLst,
            defLblSizBtn, custsizebut, remLblSizBtn },
        { port, refrBtn, maintTestBtn, maintAdjDefBtn, maintAdjPageBtn, maintAdjExtracBtn, maintCalibrateBtn,
            maintQueueBtn, maintIntNameBtn, maintExportBtn, maintImportBtn, maintResetPrinterBtn, maintDelBtn,
            uninstBtn, debugChk, delayTxt, chunkTxt, delChunkSaveBtn, pauseTxt, pauseSaveBtn, sendTxt, sendBtn },
    };
    for (const QList<QWidget*>& order : orders)
        for (int i = 0; i + 1 < order.size(); ++i)
            setTabOrder(order.at(i), order.at(i + 1));
}

// ---- Heights -------------------------------------------------------------------

void Window1::setAnimator(WindowAnimator* animator)
{
    if (m_animator)
        m_animator->stop();
    m_animator = animator ? animator : m_ownAnimator;
}

void Window1::startHeightChange(int height)
{
    m_targetHeight = height;
    m_animator->animateHeight(this, height, WindowHeights::kAnimationMs);
}

void Window1::animateHeight(int height)
{
    startHeightChange(height);
}

void Window1::smoothResize(int height)
{
    startHeightChange(height);
}

void Window1::setHeightNow(int height)
{
    m_animator->stop();
    m_targetHeight = height;
    setWindowHeight(this, height);
}

// ---- Sheets ----------------------------------------------------------------------

void Window1::showSheet(QDialog* dialog)
{
    showAsSheet(dialog, this);
}

int Window1::execSheet(QDialog* dialog)
{
    return execAsSheet(dialog, this);
}

// ---- Events ----------------------------------------------------------------------

void Window1::paintEvent(QPaintEvent*)
{
    if (!hiddenPagesBuilt() && !m_pagesQueued) {
        // The pages behind the first one are built once this paint is done.
        m_pagesQueued = true;
        QTimer::singleShot(0, this, &Window1::buildHiddenPages);
    }
    QPainter g(this);
    // Below an in-window menu bar the design's coordinates start lower.
    g.translate(0, windowBand(this));
    // The header band keeps the window's background colour; a faint white line
    // under it (white at 30 %, filled as a row: a translucent pen stroke costs
    // milliseconds at the first paint), then the light page background down
    // to the bottom.
    g.fillRect(0, 42, width(), 1, QColor(0xFF, 0xFF, 0xFF, 76));
    g.fillRect(0, 43, width(), height() - 43, QColor(0xFA, 0xFA, 0xFA));
}

QPushButton* Window1::keyButton(bool defaultButton) const
{
    const char* property = defaultButton ? "cvDefault" : "cvCancel";
    QPushButton* first = nullptr;
    for (const QString& name : m_order) {
        auto* button = qobject_cast<QPushButton*>(m_controls.value(name));
        if (!button || !button->property(property).toBool() || !button->isVisibleTo(const_cast<Window1*>(this))
            || !button->isEnabled())
            continue;
        // Of several cancel buttons on a page, Escape goes back.
        if (!defaultButton && button->text() == QLatin1String("Back"))
            return button;
        if (!first)
            first = button;
    }
    return first;
}

void Window1::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier));
    if (enter || escape) {
        if (QPushButton* button = keyButton(enter)) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_keyDownHandlers.contains(watched)) {
        bool handled = false;
        QMetaObject::invokeMethod(this, m_keyDownHandlers.value(watched).toLatin1().constData(), Qt::DirectConnection,
            Q_RETURN_ARG(bool, handled), Q_ARG(QKeyEvent*, static_cast<QKeyEvent*>(event)));
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Window1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: every other window of it
    // (the queue viewer and the like stand on their own) closes too, and the
    // application quits when its last window has closed.
    m_animator->stop();
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    QList<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            others << window;
    for (const QPointer<QWidget>& window : std::as_const(others))
        if (window && window->isVisible())
            window->close();
}

} // namespace cv
