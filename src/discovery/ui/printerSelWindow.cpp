/*
 * Runs a four-pane wizard that takes a connection kind, a printer or network address, and a
 * printer name, then hands the installation to the main window. The button handlers check their
 * pane, store the choices in the shared UtilityMod::printerVars and call slideTo, which moves
 * m_pane on and animates the two panes; the animation's end hides the old pane and enables buttons
 * again. ConnectionChooser supplies the rules and texts, while this code carries values between it
 * and the controls. m_printerRows holds the printers with their records and printerPop shows just
 * the texts, so both must stay on the same index.
 */
#include "discovery/ui/printerSelWindow.h"

#include "app/Pictures.h"
#include "discovery/Discovery.h"
#include "discovery/ui/waitWin.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"
#include "platform/ModifierSource.h"
#include "platform/PlatformTexts.h"
#include "platform/ui/ControlAnimator.h"
#include "platform/ui/Sheet.h"
#include "settings/UtilityMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace cv {

using Pane = ConnectionChooser::Pane;

namespace {

// Becomes null by itself when the dialog is deleted. Deletion comes some time after closing, so
// m_closed has to be tested as well to tell a closed window from a usable one.
QPointer<printerSelWindow> g_open;

QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

// The platform's interface font at a size in pixels.
QFont systemFont(int pixelSize = 13)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

// The families are tried in order, so later ones stand in where the first is not installed. The
// size is in pixels, like the fixed geometry of the controls.
QFont familyFont(const QStringList& families, int pixelSize)
{
    QFont f = QApplication::font();
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    return f;
}

QFont arial()
{
    return familyFont(
        { QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") }, 13);
}

QFont helvetica(int pixelSize)
{
    return familyFont({ QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arial") },
        pixelSize);
}

QFont helveticaNeue(int pixelSize)
{
    return familyFont({ QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("Liberation Sans"), QStringLiteral("Arial") },
        pixelSize);
}

// The object name is more than a label: control() and button() find widgets by it, and the button
// names that ConnectionChooser returns are resolved that way. Changing a name here cuts that link
// without a compile error. Returning T* lets a call wrap the construction and keep the widget's
// own type.
template <typename T>
T* named(T* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A transparent container that paints nothing and takes no focus.
QWidget* paneWidget(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = named(new QWidget(parent), name, geometry);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// Callers pass the horizontal alignment only, since the top alignment is added here. The
// background is filled by default, so a label on a coloured band has to turn that off, as Label2
// does.
Label* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text, const QFont& font,
    Qt::Alignment align, bool multiLine = false)
{
    auto* l = named(new Label(parent), name, geometry);
    l->setText(text);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignTop);
    l->setWordWrap(multiLine);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAutoFillBackground(true);
    return l;
}

QPushButton* pushButton(
    QWidget* parent, const char* name, const QRect& geometry, const QString& caption, const QFont& font)
{
    auto* b = named(new QPushButton(caption, parent), name, geometry);
    b->setFont(font);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return would then press one
    // of them. With this off, only a button made the default explicitly answers Return.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* textField(QWidget* parent, const char* name, const QRect& geometry, const QString& text, const QFont& font)
{
    auto* t = named(new QLineEdit(text, parent), name, geometry);
    t->setFont(font);
    return t;
}

QComboBox* popup(QWidget* parent, const char* name, const QRect& geometry, const QFont& font)
{
    auto* c = named(new QComboBox(parent), name, geometry);
    c->setFont(font);
    return c;
}

// The border takes the fill colour, so a shape one pixel high still shows as a solid line.
RectangleShape* filled(QWidget* parent, const char* name, const QRect& geometry, const QColor& fill)
{
    auto* r = named(new RectangleShape(parent), name, geometry);
    r->fillColor = fill;
    r->borderColor = fill;
    return r;
}

} // namespace

// ---- The implicit instance ---------------------------------------------------------

printerSelWindow& printerSelWindow::instance()
{
    // A window that has closed but is not yet deleted counts as gone, and a new one with fresh
    // controls replaces it. The reference returned is good only until that window closes and is
    // deleted.
    if (!g_open || g_open->m_closed)
        g_open = new printerSelWindow(Window1::current());
    return *g_open;
}

// Unlike instance(), this does not create a window; it gives null when none is open.
printerSelWindow* printerSelWindow::openWindow()
{
    return g_open && !g_open->m_closed ? g_open.data() : nullptr;
}

void printerSelWindow::ShowModalWithin(QWidget* parent)
{
    execAsSheet(this, parent);
}

printerSelWindow::printerSelWindow(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing also deletes the object, so code that holds on to this window across a close needs a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("printerSelWindow"));
    // A window of its own on Linux: framed and titled; its close box answers
    // as Escape does.
    setWindowTitle(QStringLiteral("Printer Connection"));
    setFixedSize(kWidth, kHeight);
    m_ownAnimator = new QtControlAnimator(this);
    m_animator = m_ownAnimator;
    connect(m_ownAnimator, &ControlAnimator::AnimationFinished, this, &printerSelWindow::Animator_AnimationFinished);
    build();
}

// The own animator is connected once, in the constructor, and stays connected; only a replacement
// is connected and disconnected here. Without that distinction, going back to the own animator
// would connect it twice and run the finish handler twice per slide. Passing null returns to the
// own animator. A replacement is not deleted here, so it stays the caller's.
void printerSelWindow::setAnimator(ControlAnimator* animator)
{
    if (m_animator != m_ownAnimator)
        disconnect(m_animator, nullptr, this, nullptr);
    m_animator = animator ? animator : m_ownAnimator;
    if (m_animator != m_ownAnimator)
        connect(m_animator, &ControlAnimator::AnimationFinished, this, &printerSelWindow::Animator_AnimationFinished);
}

QWidget* printerSelWindow::control(const QString& name) const
{
    return findChild<QWidget*>(name);
}

// Gives null both for an unknown name and for a widget that is not a push button, so callers test
// the result.
QPushButton* printerSelWindow::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void printerSelWindow::build()
{
    const QString next = QStringLiteral("Next");
    const QString back = QStringLiteral("Back");
    const QString proceed = QStringLiteral("Click next to proceed");
    const auto centred = Qt::AlignHCenter;
    const auto left = Qt::AlignLeft;

    // The header band covers y 0 to 48, Rectangle3 is the line at 49 and Rectangle2 the line at
    // 50, which is why the panes start at y 51.
    Rectangle2 = filled(this, "Rectangle2", QRect(0, 50, 600, 1), QColor(0x22, 0x56, 0x84));
    Rectangle3 = filled(this, "Rectangle3", QRect(0, 49, 600, 1), QColor(0x7D, 0xAF, 0xEC));

    // Pane 1: the connection kind.
    Rectangle1 = paneWidget(this, "Rectangle1", QRect(0, 51, 600, 198));
    Label1 = label(Rectangle1, "Label1", QRect(67, 20, 467, 31),
        QStringLiteral("What type of connection is your printer using?"), systemFont(12), centred);
    nextlbl = label(Rectangle1, "nextlbl", QRect(205, 131, 191, 25), proceed, systemFont(12), centred);
    nextBtn = pushButton(Rectangle1, "nextBtn", QRect(250, 168, 100, 20), next, arial());
    connectionPop = popup(Rectangle1, "connectionPop", QRect(172, 63, 256, 20), systemFont(12));
    cancelBtn = pushButton(Rectangle1, "cancelBtn", QRect(12, 168, 100, 20), QStringLiteral("Cancel"), arial());

    // Pane 2: the printer, or the network address.
    Rectangle4 = paneWidget(this, "Rectangle4", QRect(600, 51, 600, 198));
    nextBtn1 = pushButton(Rectangle4, "nextBtn1", QRect(306, 168, 100, 20), next, arial());
    nextLbl1 = label(Rectangle4, "nextLbl1", QRect(204, 131, 192, 25), proceed, systemFont(12), centred);
    PagePanel1 = named(new PagePanel(Rectangle4), "PagePanel1", QRect(29, 13, 541, 119));
    // Page 0 holds the printer list and page 1 the network form. nextBtn_Action picks the page
    // before it slides this pane in.
    PagePanel1->setPageCount(2);
    PagePanel1->setValue(0);
    QWidget* list = PagePanel1->page(0);
    QWidget* form = PagePanel1->page(1);
    // Stays hidden; nextBtn_Action still writes the chosen connection row into it.
    Label6 = label(form, "Label6", QRect(230, 13, 173, 15), QStringLiteral("TCP-IP LPR"), systemFont(12), left);
    Label6->setVisible(false);
    printerPop = popup(list, "printerPop", QRect(142, 51, 256, 20), systemFont(12));
    Label3 = label(list, "Label3", QRect(37, 8, 467, 31),
        QStringLiteral("Please select your printer from the list below"), systemFont(12), centred);
    collected = label(list, "collected", QRect(20, 46, 501, 31), QStringLiteral("Collecting printers please wait..."),
        systemFont(), centred);
    collected->setVisible(false);
    Label7 = label(
        form, "Label7", QRect(20, 11, 200, 19), QStringLiteral("Choose Network Connection Type"), systemFont(12), left);
    Label5 = label(form, "Label5", QRect(20, 44, 208, 19), QStringLiteral("Type an address for the printer."),
        systemFont(12), left);
    TextField2 = textField(form, "TextField2", QRect(231, 43, 256, 20), QString(), systemFont(12));
    PopupMenu1 = popup(form, "PopupMenu1", QRect(232, 11, 256, 20), systemFont());
    valIPCanv = named(new Canvas(form), "valIPCanv", QRect(495, 40, 25, 25));
    Label4 = label(form, "Label4", QRect(20, 79, 200, 17), QStringLiteral("Type a queue name."), systemFont(12), left);
    TextField1 = textField(form, "TextField1", QRect(232, 76, 142, 20), QStringLiteral("Printer_0"), systemFont(12));
    CheckBox1 = named(new QCheckBox(QStringLiteral("Use Default"), form), "CheckBox1", QRect(386, 76, 102, 20));
    CheckBox1->setFont(systemFont(12));
    CheckBox1->setChecked(true);
    cancelBtn1 = pushButton(Rectangle4, "cancelBtn1", QRect(194, 168, 100, 20), back, arial());

    // Header band, over the panes' row.
    Rectangle5 = filled(this, "Rectangle5", QRect(0, 0, 600, 49), QColor(0x32, 0x7B, 0xBC));
    Label2 = label(Rectangle5, "Label2", QRect(20, 14, 560, 25),
        QStringLiteral("Select Printer To Install With Imported Settings"), helvetica(18), left, true);
    Label2->setAutoFillBackground(false);
    Label2->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));

    // Pane 4: install.
    Rectangle6 = paneWidget(this, "Rectangle6", QRect(600, 471, 600, 198));
    // Created before the button it frames, because later siblings are stacked on top and the shape
    // would otherwise cover the button.
    RoundRectangle1 = named(new RoundRectangle(Rectangle6), "RoundRectangle1", QRect(223, 79, 154, 41));
    RoundRectangle1->borderColor = QColor(0x00, 0x84, 0x00);
    RoundRectangle1->fillColor = Qt::white;
    RoundRectangle1->borderWidth = 3;
    RoundRectangle1->ovalWidth = 16;
    RoundRectangle1->ovalHeight = 16;
    addPrinterBtn = pushButton(
        Rectangle6, "addPrinterBtn", QRect(234, 89, 134, 20), QStringLiteral("Install Printer"), systemFont(12));
    Label8 = label(Rectangle6, "Label8", QRect(11, 33, 569, 18),
        QStringLiteral("Click \"Install Printer\" to finish the printer installation."), systemFont(12), centred, true);
    cancelBtn2 = pushButton(Rectangle6, "cancelBtn2", QRect(250, 170, 100, 20), back, arial());

    // Pane 3: the printer's name.
    Rectangle7 = paneWidget(this, "Rectangle7", QRect(600, 261, 600, 198));
    Label9 = label(Rectangle7, "Label9", QRect(20, 33, 560, 18),
        QStringLiteral("Please type a name for your printer below, or use the default one shown."), systemFont(12),
        centred, true);
    cancelBtn3 = pushButton(Rectangle7, "cancelBtn3", QRect(194, 169, 100, 20), back, arial());
    nextBtn2 = pushButton(Rectangle7, "nextBtn2", QRect(306, 169, 100, 20), next, arial());
    TextField3
        = textField(Rectangle7, "TextField3", QRect(172, 87, 256, 24), QStringLiteral("My Printer"), helveticaNeue(12));
    nextlbl2 = label(Rectangle7, "nextlbl2", QRect(204, 132, 191, 25), proceed, systemFont(12), centred);

    // Only the pane in view is shown; the others wait outside the window.
    Rectangle4->setVisible(false);
    Rectangle7->setVisible(false);
    Rectangle6->setVisible(false);

    // Keyboard focus order within each pane.
    setTabOrder(nextBtn, connectionPop);
    setTabOrder(connectionPop, cancelBtn);
    setTabOrder(nextBtn1, printerPop);
    setTabOrder(printerPop, TextField2);
    setTabOrder(TextField2, PopupMenu1);
    setTabOrder(PopupMenu1, TextField1);
    setTabOrder(TextField1, CheckBox1);
    setTabOrder(CheckBox1, cancelBtn1);
    setTabOrder(cancelBtn3, nextBtn2);
    setTabOrder(nextBtn2, TextField3);
    setTabOrder(addPrinterBtn, cancelBtn2);

    // Event wiring.
    connect(nextBtn, &QPushButton::clicked, this, &printerSelWindow::nextBtn_Action);
    connect(connectionPop, &QComboBox::currentIndexChanged, this, &printerSelWindow::connectionPop_Change);
    connect(cancelBtn, &QPushButton::clicked, this, &printerSelWindow::cancelBtn_Action);
    connect(nextBtn1, &QPushButton::clicked, this, &printerSelWindow::nextBtn1_Action);
    // Carries the user's choice over to m_printerRows. The row must be selected there first,
    // because printerPop_Change reads its text from m_printerRows and not from the popup. If both
    // are already on the same index there is nothing to do.
    connect(printerPop, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == m_printerRows.selectedIndex())
            return;
        m_printerRows.select(index);
        printerPop_Change();
    });
    connect(TextField2, &QLineEdit::textChanged, this, &printerSelWindow::TextField2_TextChange);
    // The filter sees key presses before the field does, which is how Return in the address field
    // starts a check.
    TextField2->installEventFilter(this);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &printerSelWindow::PopupMenu1_Change);
    connect(cancelBtn1, &QPushButton::clicked, this, &printerSelWindow::cancelBtn1_Action);
    connect(addPrinterBtn, &QPushButton::clicked, this, &printerSelWindow::addPrinterBtn_Action);
    connect(cancelBtn2, &QPushButton::clicked, this, &printerSelWindow::cancelBtn2_Action);
    connect(cancelBtn3, &QPushButton::clicked, this, &printerSelWindow::cancelBtn3_Action);
    connect(nextBtn2, &QPushButton::clicked, this, &printerSelWindow::nextBtn2_Action);

    // The controls open: the popups get their rows.
    connectionPop_Open();
    PopupMenu1_Open();
    setDefaultButtonForPane();
}

QWidget* printerSelWindow::pane(Pane p) const
{
    switch (p) {
    case ConnectionChooser::ConnectionPane:
        return Rectangle1;
    case ConnectionChooser::PrinterPane:
        return Rectangle4;
    case ConnectionChooser::NamePane:
        return Rectangle7;
    case ConnectionChooser::InstallPane:
        return Rectangle6;
    }
    // Reached only for a value outside the enumerators above.
    return nullptr;
}

// ---- Slides ---------------------------------------------------------------------------

bool printerSelWindow::sliding() const
{
    // The button handlers return early while this is true, so that a second slide cannot begin
    // before the first has settled its panes and buttons.
    return m_animator && m_animator->isRunning();
}

// Starts the move from the current pane to the given one. When ConnectionChooser has no slide for
// that pair, nothing changes. m_pane names the new pane from the start of the animation, not from
// its end, so code that must wait for the pane to arrive has to ask sliding() too.
void printerSelWindow::slideTo(Pane to)
{
    const auto slide = ConnectionChooser::slide(m_pane, to);
    if (!slide)
        return;
    for (const QString& name : slide->disabled) {
        if (QPushButton* b = button(name))
            b->setEnabled(false);
    }
    // Kept with the animation so that Animator_AnimationFinished can look up which buttons to
    // enable for this particular slide.
    m_animator->Tag = slide->tag;

    QWidget* incoming = pane(to);
    QWidget* outgoing = pane(m_pane);
    const int top = Rectangle1->y();
    const int width = kWidth;
    // Going forward, the new pane starts at x = kWidth and moves to 0, while the old one, 600
    // wide, moves to -600. Going back, the signs are reversed: the new pane comes in from -kWidth
    // and the old one leaves towards 600.
    if (to == ConnectionChooser::ConnectionPane)
        incoming->move(slide->forward() ? width : -width, incoming->y());
    else
        incoming->move(slide->forward() ? width : -width, top);
    // Shown only after it has been placed outside the window; the other way round it could appear
    // for a moment at its former position.
    incoming->setVisible(true);

    m_animator->Move(incoming, 0, top);
    m_animator->Move(outgoing, slide->forward() ? -outgoing->width() : outgoing->width(), top);
    m_outgoing = outgoing;
    // Must come before setDefaultButtonForPane, which reads m_pane, and after the outgoing pane
    // has been looked up through it.
    m_pane = to;
    setDefaultButtonForPane();
    m_animator->StartAnimation(ConnectionChooser::kSlideMs);
}

// When stopped is true none of the finishing work is done: the buttons stay as slideTo left them
// and m_outgoing is kept.
void printerSelWindow::Animator_AnimationFinished(bool stopped)
{
    if (stopped)
        return;
    for (const QString& name : ConnectionChooser::enabledWhenFinished(m_animator->Tag.toInt())) {
        if (QPushButton* b = button(name))
            b->setEnabled(true);
    }
    // The comparison keeps the pane now in view from being hidden if it is also the one remembered
    // as outgoing.
    if (m_outgoing && m_outgoing != pane(m_pane))
        m_outgoing->setVisible(false);
    m_outgoing = nullptr;
}

void printerSelWindow::setDefaultButtonForPane()
{
    // "Install Printer" answers Return only while its pane is in view.
    addPrinterBtn->setDefault(m_pane == ConnectionChooser::InstallPane);
}

void printerSelWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the dialog on Escape, so the key is accepted here and not
    // passed on, even when the button is missing or disabled.
    if (event->key() == Qt::Key_Escape) {
        // Escape is the Cancel or Back button of the pane in view; the sheet
        // is never closed past its buttons.
        QPushButton* b = button(ConnectionChooser::escapeButton(m_pane));
        // Clicking the button runs the same handler as the mouse does, with its sliding() test
        // included.
        if (b && b->isEnabled())
            b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void printerSelWindow::closeEvent(QCloseEvent* event)
{
    // The base class goes first because it can refuse the close. m_closed is set only for an
    // accepted one, and from then on instance() builds a new window.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        m_closed = true;
}

bool printerSelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TextField2 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The result decides whether the field still gets the key. TextField2_KeyDown returns
        // false, so typing and Return reach the field as usual.
        return TextField2_KeyDown(key->key());
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Pane 1: connection kind -------------------------------------------------------------

void printerSelWindow::connectionPop_Open()
{
    // The first rows added to an empty popup make row 0 current, which sends the change signal;
    // setting the index to 0 afterwards is then no further change.
    connectionPop->addItems(ConnectionChooser::connectionRows());
    connectionPop->setCurrentIndex(0);
}

void printerSelWindow::connectionPop_Change()
{
    // Mirrors the choice into the main window's wizard network form, which
    // lies hidden behind the chooser.
    Window1* w = Window1::current();
    if (!w)
        return;
    const QString row = connectionPop->currentText();
    w->PagePanel4->setValue(0);
    w->EditField5->clear();
    if (row == latin(chooser::kNetworkRow)) {
        w->StaticText18->setText(latin(chooser::kRaw));
        w->EditField6->setText(QStringLiteral("9100"));
        w->StaticText20->setText(QStringLiteral("Type a queue name."));
        if (ConnectionChooser::kPrintServerSwitch)
            w->PopupMenu5->setCurrentIndex(0);
        // PopupMenu1_Change does its work only while this panel is on page 1, so the network row
        // has to set it. For the other rows it stays on the 0 set above.
        w->PagePanel4->setValue(1);
    } else if (row == latin(chooser::kBonjourRow)) {
        w->StaticText18->setText(latin(chooser::kBonjour));
    } else {
        w->StaticText18->setText(latin(chooser::kUsb));
    }
}

void printerSelWindow::showPrinterRows()
{
    // Clearing and refilling the popup moves its index, first to -1 and then to 0. Unblocked,
    // those signals would reach the handler set up in build and overwrite the selection in
    // m_printerRows before it is restored below. Callers therefore run printerPop_Change
    // themselves.
    const QSignalBlocker block(printerPop);
    printerPop->clear();
    printerPop->addItems(m_printerRows.texts());
    printerPop->setCurrentIndex(m_printerRows.selectedIndex());
}

// Looks for printers of the chosen kind and moves on only if there is something to choose. For USB
// and Bonjour an empty list gives a message and the first pane stays; a network printer needs no
// search and goes straight to the form.
void printerSelWindow::nextBtn_Action()
{
    if (sliding())
        return;
    auto& vars = UtilityMod::printerVars;
    const QString row = connectionPop->currentText();
    const QString connection = ConnectionChooser::connectionFor(row);
    // Stored before the rows are handled, because printerPop_Change reads the connection back from
    // the record.
    vars.setText(QStringLiteral("Connection"), connection);
    Label6->setText(row);

    if (connection == latin(chooser::kUsb)) {
        // The old rows go before the search, so a search that finds nothing leaves zero rows and
        // ends in the message below, not in a list from an earlier visit.
        m_printerRows.removeAllRows();
        showPrinterRows();
        const bool found = UtilityMod::GetAvailableUSBPrinters();
        if (found) {
            const bool apple = ModifierSource::instance().controlDown();
            ConnectionChooser::listUsbPrinters(UtilityMod::AvailablePrinters, apple, m_printerRows);
            showPrinterRows();
            // Refilling the popup sent no signal, so the suggested name for the selected row is
            // set by this direct call.
            if (m_printerRows.selectedIndex() >= 0)
                printerPop_Change();
        }
        PagePanel1->setValue(0);
        if (m_printerRows.rowCount() == 0) {
            DialogService::instance().message(platformText(latin(chooser::kNoUsbPrinters)));
            return;
        }
        slideTo(ConnectionChooser::PrinterPane);
        return;
    }

    if (connection == latin(chooser::kBonjour)) {
        m_printerRows.removeAllRows();
        lists.getbackendsbonjour(&m_printerRows);
        // The main window keeps the device URIs of the listing in its hidden list.
        if (Window1* w = Window1::current()) {
            // Copied before keepRoutedRows runs, so the hidden list gets the URIs of the listing
            // as it was read. Each new item adds itself to the tree, which then owns it.
            for (const PrinterMenu::Row& r : m_printerRows.rows()) {
                if (r.record)
                    new QTreeWidgetItem(w->ListBox2, QStringList { r.record->BonjourBackend });
            }
        }
        ConnectionChooser::keepRoutedRows(m_printerRows, connection);
        showPrinterRows();
        if (m_printerRows.selectedIndex() >= 0)
            printerPop_Change();
        PagePanel1->setValue(0);
        // Counted after keepRoutedRows, so the rows left by that call decide, and the result of
        // getbackendsbonjour is not needed.
        if (m_printerRows.rowCount() == 0) {
            DialogService::instance().message(latin(chooser::kNoBonjourPrinters));
            return;
        }
        slideTo(ConnectionChooser::PrinterPane);
        return;
    }

    // A network printer: the form starts over on the first protocol.
    PagePanel1->setValue(1);
    TextField1->setText(QStringLiteral("9100"));
    Label4->setText(QStringLiteral("Type a queue name."));
    {
        // Setting the index signals only if it changes: from row 2 it would, from row 0 it would
        // not. Blocking the signal and calling the handler directly makes it run exactly once in
        // both cases.
        const QSignalBlocker block(PopupMenu1);
        PopupMenu1->setCurrentIndex(0);
    }
    // Replaces the Connection stored above with that of the first protocol, and the text of
    // TextField1 with the queue text that goes with it.
    PopupMenu1_Change();
    slideTo(ConnectionChooser::PrinterPane);
}

void printerSelWindow::cancelBtn_Action()
{
    if (sliding())
        return;
    close();
}

// ---- Pane 2: printer or network address ------------------------------------------------

void printerSelWindow::PopupMenu1_Open()
{
    // Leaves the popup without a current row and without running its handler, so no protocol is
    // written to the record before the network form is opened.
    const QSignalBlocker block(PopupMenu1);
    PopupMenu1->addItems(ConnectionChooser::protocolRows());
    PopupMenu1->setCurrentIndex(-1);
}

// Applies the chosen protocol to the record and the form. While the main window's panel is not on
// page 1 the call is ignored, so a USB or Bonjour connection in the record is not overwritten.
// Without a main window it goes ahead.
void printerSelWindow::PopupMenu1_Change()
{
    Window1* w = Window1::current();
    if (w && w->PagePanel4->value() != 1)
        return;
    const auto choice = ConnectionChooser::protocolChoice(PopupMenu1->currentText());
    UtilityMod::printerVars.setText(QStringLiteral("Connection"), choice.connection);
    TextField1->setText(choice.queueField);
    // The label, the field and the check box form one row and are shown or hidden together.
    Label4->setVisible(choice.queueRowShown);
    TextField1->setVisible(choice.queueRowShown);
    CheckBox1->setVisible(choice.queueRowShown);
}

// Derives the suggested printer name from the selected row, replacing what was in the name field.
// Keys not yet in the record count as no UPS and an empty connection.
void printerSelWindow::printerPop_Change()
{
    auto& vars = UtilityMod::printerVars;
    const bool ups = vars.hasKey(QStringLiteral("UPS")) && vars.flag(QStringLiteral("UPS"));
    const QString connection
        = vars.hasKey(QStringLiteral("Connection")) ? vars.text(QStringLiteral("Connection")) : QString();
    const auto choice = ConnectionChooser::printerChosen(m_printerRows.text(), ups, connection);
    TextField3->setText(choice.name);
    // When the choice has no queue name, the one already in the record stays.
    if (choice.queueName)
        vars.setText(QStringLiteral("QueueName"), *choice.queueName);
}

void printerSelWindow::TextField2_TextChange()
{
}

bool printerSelWindow::TextField2_KeyDown(int key)
{
    if (key == Qt::Key_Return)
        checkprinterip();
    return false;
}

// Used both by Return in the address field and by Next. Null means that no verdict was reached,
// either because a check is already under way or because checkWithWaitWindow gave no result;
// callers must not treat it as a good address.
std::optional<AddressCheckResult> printerSelWindow::runAddressCheck()
{
    if (addressCheckRunning())
        return std::nullopt;
    nextBtn1->setEnabled(false);
    const auto result = checkWithWaitWindow(this, TextField2->text(), PopupMenu1->currentText(), checkTimeoutMs);
    // Without a result the mark and tip of the last check stay as they were.
    if (result) {
        valIPCanv->setBackdrop(result->warning ? Pictures::exclaim() : Pictures::tick());
        valIPCanv->setToolTip(result->tip);
    }
    // Reached with or without a result, so Next does not stay disabled after a check that gave
    // none.
    nextBtn1->setEnabled(true);
    return result;
}

// The text is empty when there was no result; otherwise it is the same tip that the mark beside
// the field shows.
QString printerSelWindow::checkprinterip()
{
    const auto result = runAddressCheck();
    return result ? result->tip : QString();
}

QString printerSelWindow::checkconnection(const QString& address, const QString& port)
{
    // The cv:: prefix is needed because this member hides the free function of the same name.
    return cv::checkconnection(address, port, checkTimeoutMs);
}

// The stored connection decides the route. A network form is first checked for its contents, then
// its address is tried, and only then is the form written to the record. A listed printer is taken
// directly. A failure on either route leaves this pane in view.
void printerSelWindow::nextBtn1_Action()
{
    if (sliding())
        return;
    auto& vars = UtilityMod::printerVars;
    const QString connection
        = vars.hasKey(QStringLiteral("Connection")) ? vars.text(QStringLiteral("Connection")) : QString();
    auto& dialogs = DialogService::instance();

    if (ConnectionChooser::isNetwork(connection)) {
        const ConnectionChooser::NetworkForm form { TextField2->text(), TextField1->text(), CheckBox1->isChecked() };
        // An empty string means the form was accepted; anything else is the message to show.
        const QString refusal = ConnectionChooser::acceptNetworkForm(form, vars);
        if (!refusal.isEmpty()) {
            dialogs.message(refusal);
            return;
        }
        const auto result = runAddressCheck();
        // No verdict means no message and no move; the user can press Next again.
        if (!result)
            return;
        // The answer to this question is not used: an address with a warning does not lead on to
        // the name pane.
        if (result->warning) {
            Question q;
            q.text = latin(chooser::kNotResponding);
            q.explanation = result->tip;
            q.icon = DialogIcon::Caution;
            dialogs.ask(q);
            return;
        }
        ConnectionChooser::writeNetworkForm(form, vars);
        slideTo(ConnectionChooser::NamePane);
        return;
    }

    const int index = m_printerRows.selectedIndex();
    // The order of the tests matters: the row is fetched only for an index that is not negative,
    // and takePrinter receives the record only once a printer with a visible name is selected.
    if (index < 0 || m_printerRows.text().trimmed().isEmpty()
        || !ConnectionChooser::takePrinter(m_printerRows.row(index), connection, vars)) {
        dialogs.message(latin(chooser::kNeedPrinter));
        return;
    }
    slideTo(ConnectionChooser::NamePane);
}

void printerSelWindow::cancelBtn1_Action()
{
    if (sliding())
        return;
    slideTo(ConnectionChooser::ConnectionPane);
}

// ---- Pane 3: the printer's name ------------------------------------------------------------

void printerSelWindow::nextBtn2_Action()
{
    if (sliding())
        return;
    auto& dialogs = DialogService::instance();
    const QString name = TextField3->text();
    // Only an accepted name gets past this switch. It is stored as typed, without trimming.
    switch (ConnectionChooser::checkName(name)) {
    case ConnectionChooser::NameVerdict::Blank:
        dialogs.message(latin(chooser::kNeedName));
        return;
    case ConnectionChooser::NameVerdict::InvalidCharacters: {
        Question q;
        q.title = latin(chooser::kInvalidCharacters);
        q.text = latin(chooser::kInvalidCharacters);
        q.explanation = latin(chooser::kInvalidCharactersExplanation);
        dialogs.ask(q);
        // The cleaned name is only a proposal: the user sees it in the field and has to press Next
        // again, which checks it once more.
        TextField3->setText(ConnectionChooser::cleanName(name));
        return;
    }
    case ConnectionChooser::NameVerdict::Accepted:
        break;
    }
    UtilityMod::printerVars.setText(QStringLiteral("Name"), name);
    slideTo(ConnectionChooser::InstallPane);
}

void printerSelWindow::cancelBtn3_Action()
{
    if (sliding())
        return;
    slideTo(ConnectionChooser::PrinterPane);
}

// ---- Pane 4: install -------------------------------------------------------------------------

void printerSelWindow::addPrinterBtn_Action()
{
    // The install pane is entered from nextBtn2_Action, after the name has been stored, so testing
    // the pane keeps an early click from starting an installation without it.
    if (sliding() || m_pane != ConnectionChooser::InstallPane)
        return;
    // The click below runs the main window's handler before it returns, and this dialog may be
    // deleted in the meantime. The pointer is null in that case, and close() is then skipped.
    QPointer<printerSelWindow> self(this);
    hide();
    if (Window1* w = Window1::current()) {
        w->PagePanel3->setValue(15);
        w->printInstallSpin->setVisible(true);
        w->printInstallSpin->start();
        // Set before the cell is selected, so the selection keeps the wizard
        // page and the record as they are.
        w->dontReload = true;
        w->MainTabs->setSelectedCell(0);
        w->addPrinterBtn->click();
    }
    if (self)
        close();
}

void printerSelWindow::cancelBtn2_Action()
{
    if (sliding())
        return;
    // The stored name stays in the record until Next on the name pane replaces it.
    slideTo(ConnectionChooser::NamePane);
}

} // namespace cv
