/*
 * Carries out the wizard logic's requests on the main window's widgets. A WizardControl name is
 * turned into a widget by widget(), and a cast then decides whether the request applies; a control
 * of another kind is skipped or gives an empty answer. Rows set from the logic are set with the
 * menu's signals blocked, so they do not come back as choices of the user. In the other direction,
 * wire() connects the controller's printer list to its menu and makes picking the current row
 * count as a choice.
 */
#include "wizard/ui/Window1WizardView.h"

#include "app/Pictures.h"
#include "app/ui/answerwin.h"
#include "app/ui/loadingWin.h"
#include "discovery/ui/waitWin.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/WindowAnimator.h"
#include "sizes/ui/LabelSizeListUi.h"
#include "wizard/WizardController.h"
#include "wizard/ui/ChoiceWindow.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTimer>

namespace cv {

using C = WizardControl;

// As a child of the window, the view is deleted by it and needs no other owner.
Window1WizardView::Window1WizardView(Window1& window)
    : QObject(&window)
    , m_window(window)
{
}

// Needs the controller to exist already, since it calls Window1::wizard(); run earlier, that call
// would start building a second view and controller. Window1::wizard() therefore calls this last.
void Window1WizardView::wire()
{
    connect(&m_window.wizard().printerPop, &PrinterMenu::changed, this, &Window1WizardView::mirrorPrinterRows);
    runOnReselect(m_window.connectionPop, &Window1::connectionPop_Change);
    runOnReselect(m_window.PopupMenu5, &Window1::PopupMenu5_Change);
    runOnReselect(m_window.printerPop, &Window1::printerPop_Change);
}

void Window1WizardView::runOnReselect(QComboBox* menu, void (Window1::*handler)())
{
    // A user's choice raises currentIndexChanged (when the row changes) and
    // then activated, in one go; a choice of the same row raises only activated.
    connect(menu, &QComboBox::currentIndexChanged, this, [this, menu] {
        // Tells the `activated` that follows that the row has changed and the handler has had its
        // run through the change event.
        m_changed[menu] = true;
        // A row set from code with signals on raises no `activated`, so the mark is dropped at the
        // next turn of the event loop. Otherwise it would linger and swallow the user's next pick
        // of the same row.
        QTimer::singleShot(0, this, [this, menu] { m_changed[menu] = false; });
    });
    connect(menu, &QComboBox::activated, this, [this, menu, handler] {
        // With row 2 current, picking row 3 finds the mark set and stops here; picking row 2 again
        // finds none and runs the handler. A menu that has never changed has no entry, which reads
        // as false.
        if (m_changed.value(menu)) {
            m_changed[menu] = false;
            return;
        }
        (m_window.*handler)();
    });
}

namespace {
constexpr int kPrinterMenuMargin = 20;
} // namespace

// Brings the menu in line with the controller's list: texts first, then the chosen row, then the
// width. Signals stay blocked throughout, so neither printerPop_Change nor the mark in `m_changed`
// is set off.
void Window1WizardView::mirrorPrinterRows()
{
    const PrinterMenu& rows = m_window.wizard().printerPop;
    QComboBox* menu = m_window.printerPop;
    const QSignalBlocker block(menu);
    QStringList shown;
    for (int i = 0; i < menu->count(); ++i)
        shown.append(menu->itemText(i));
    // The menu is rebuilt only when the texts differ; a mere change of the chosen row leaves its
    // items alone.
    if (shown != rows.texts()) {
        menu->clear();
        menu->addItems(rows.texts());
    }
    // Compared after the refill, because filling an empty menu makes its first row current even
    // when the controller has none chosen (-1).
    if (menu->currentIndex() != rows.selectedIndex())
        menu->setCurrentIndex(rows.selectedIndex());
    // Each printer's row reads whole: the menu grows about its designed
    // centre to its widest row, within its page.
    const QVariant designed = menu->property("cvDesignedGeometry");
    // Stored on the first pass only. Later passes find a menu that may already be widened, and
    // measuring from that would keep it from shrinking back.
    if (!designed.isValid())
        menu->setProperty("cvDesignedGeometry", menu->geometry());
    const QRect design = menu->property("cvDesignedGeometry").toRect();
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The margin is left free on both sides. For a design 200 wide on a page of 600, room is 560:
    // a hint of 300 gives 300, and one of 700 gives 560. On a page of 220 room is only 180, and
    // qMax lifts the upper bound to 200, as qBound needs it no lower than the lower bound.
    const int room = menu->parentWidget() ? menu->parentWidget()->width() - 2 * kPrinterMenuMargin : design.width();
    const int width = qBound(design.width(), menu->sizeHint().width(), qMax(design.width(), room));
    menu->setGeometry(design.center().x() - width / 2, design.y(), width, design.height());
}

// A new WizardControl needs its case here. Without one the result is null, which most callers
// treat as a control that is absent.
QWidget* Window1WizardView::widget(WizardControl control) const
{
    Window1& w = m_window;
    switch (control) {
    case C::connectionPop: return w.connectionPop;
    case C::printerPop: return w.printerPop;
    case C::collected: return w.collected;
    case C::nextBtn4: return w.nextBtn4;
    case C::PopupMenu5: return w.PopupMenu5;
    case C::EditField5: return w.EditField5;
    case C::EditField6: return w.EditField6;
    case C::StaticText20: return w.StaticText20;
    case C::CheckBox1: return w.CheckBox1;
    case C::valIPCanv: return w.valIPCanv;
    case C::printerModelPop: return w.printerModelPop;
    case C::EditField3: return w.EditField3;
    case C::EditField4: return w.EditField4;
    case C::nameFld2: return w.nameFld2;
    case C::labeltypepop: return w.labeltypepop;
    case C::ditherpop: return w.ditherpop;
    case C::courierPop: return w.courierPop;
    case C::courierPop1: return w.courierPop1;
    case C::printerPop1: return w.printerPop1;
    case C::checkingInstallLbl1: return w.checkingInstallLbl1;
    case C::printInstallSpin: return w.printInstallSpin;
    case C::didPrintBtn: return w.didPrintBtn;
    case C::didNotPrintBtn: return w.didNotPrintBtn;
    }
    return nullptr;
}

// Null for a control that is not a pop-up, such as EditField5, so callers test the result before
// use.
QComboBox* Window1WizardView::popup(WizardControl control) const
{
    return qobject_cast<QComboBox*>(widget(control));
}

int Window1WizardView::page() const
{
    return m_window.PagePanel3->value();
}

void Window1WizardView::showPage(int page)
{
    m_window.PagePanel3->setValue(page);
}

int Window1WizardView::printerPanelPage() const
{
    return m_window.PagePanel4->value();
}

void Window1WizardView::setPrinterPanelPage(int page)
{
    m_window.PagePanel4->setValue(page);
}

int Window1WizardView::panelTop() const
{
    // In the design's coordinates: an in-window menu bar above them is no
    // part of the heights the wizard asks for.
    return m_window.PagePanel3->mapTo(&m_window, QPoint(0, 0)).y() - windowBand(&m_window);
}

void Window1WizardView::animateHeight(int height)
{
    m_window.animateHeight(height);
}

// The kinds are tried in turn, and a control that is none of them gives an empty string.
QString Window1WizardView::text(WizardControl control) const
{
    QWidget* w = widget(control);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return field->text();
    if (auto* label = qobject_cast<Label*>(w))
        return label->text();
    if (auto* menu = qobject_cast<QComboBox*>(w))
        return menu->currentText();
    return {};
}

// Pop-ups are left untouched here, although text() reads them; their row is set through
// selectRow().
void Window1WizardView::setText(WizardControl control, const QString& text)
{
    QWidget* w = widget(control);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        field->setText(text);
    else if (auto* label = qobject_cast<Label*>(w))
        label->setText(text);
}

// isHidden() looks at the control's own state, so a control on a page that is not showing can
// still count as shown. isVisible() would be false there.
bool Window1WizardView::isShown(WizardControl control) const
{
    QWidget* w = widget(control);
    return w && !w->isHidden();
}

void Window1WizardView::setShown(WizardControl control, bool shown)
{
    if (QWidget* w = widget(control))
        w->setVisible(shown);
}

// Timers and queued calls can run inside this call, including the one that clears `m_changed`, so
// a handler should not rely on state it read before.
void Window1WizardView::paintNow()
{
    // Lays out and paints what is pending (the window's own update requests
    // included); user input waits for the handler.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Window1WizardView::setEnabled(WizardControl control, bool enabled)
{
    if (QWidget* w = widget(control))
        w->setEnabled(enabled);
}

bool Window1WizardView::isChecked(WizardControl control) const
{
    auto* box = qobject_cast<QCheckBox*>(widget(control));
    return box && box->isChecked();
}

// -1 stands both for a menu without a chosen row and for a control that is no menu.
int Window1WizardView::selectedRow(WizardControl control) const
{
    QComboBox* menu = popup(control);
    return menu ? menu->currentIndex() : -1;
}

QString Window1WizardView::selectedText(WizardControl control) const
{
    QComboBox* menu = popup(control);
    return menu ? menu->currentText() : QString();
}

void Window1WizardView::selectRow(WizardControl control, int row)
{
    if (QComboBox* menu = popup(control)) {
        const QSignalBlocker block(menu);
        menu->setCurrentIndex(row);
    }
}

void Window1WizardView::setRows(WizardControl control, const QStringList& rows)
{
    if (QComboBox* menu = popup(control)) {
        const QSignalBlocker block(menu);
        menu->clear();
        menu->addItems(rows);
        // Filling the emptied menu made its first row current, so the choice is removed only after
        // the rows are in.
        menu->setCurrentIndex(-1);
    }
}

void Window1WizardView::setSpinning(bool spinning)
{
    if (spinning)
        m_window.printInstallSpin->start();
    else
        m_window.printInstallSpin->stop();
}

std::optional<AddressCheckResult> Window1WizardView::runAddressCheck(const QString& address, const QString& protocol)
{
    return checkWithWaitWindow(&m_window, address, protocol);
}

void Window1WizardView::showAddressVerdict(bool warning, const QString& tip)
{
    m_window.valIPCanv->setBackdrop(warning ? Pictures::exclaim() : Pictures::tick());
    m_window.valIPCanv->setToolTip(tip);
}

// Mark and tip go together, so no help text outlives the mark it explained.
void Window1WizardView::clearAddressVerdict()
{
    m_window.valIPCanv->setBackdrop(QPixmap());
    m_window.valIPCanv->setToolTip(QString());
}

void Window1WizardView::showResolutionWindow()
{
    reswin::showWithin(&m_window);
}

void Window1WizardView::showLanguageWindow()
{
    langwin::showWithin(&m_window);
}

bool Window1WizardView::askYesNo(const QString& question)
{
    return answerwin::ask(question, &m_window);
}

void Window1WizardView::showLoader(bool shown)
{
    loadingWin::showOver(&m_window, m_window.loader.data(), shown);
}

void Window1WizardView::resetSizePage()
{
    LabelSizeListUi::wizard(m_window).startOver();
}

// This only asks the event loop to end; the calling handler still runs on to its return.
void Window1WizardView::quit()
{
    QCoreApplication::exit(0);
}

void Window1WizardView::showInstallTab()
{
    // Set before the cell changes, so that whatever the change sets off already finds it.
    m_window.dontReload = true;
    m_window.MainTabs->setSelectedCell(0);
}

// This value and `tries` are kept in the window, not copied here, so a change made elsewhere in
// the window is seen at the next read.
bool Window1WizardView::fromTest() const
{
    return m_window.fromTest;
}

void Window1WizardView::setFromTest(bool fromTest)
{
    m_window.fromTest = fromTest;
}

int Window1WizardView::tries() const
{
    return m_window.tries;
}

void Window1WizardView::setTries(int tries)
{
    m_window.tries = tries;
}

} // namespace cv
