/*
 * Runs the label extraction dialog: it builds the controls in code and passes what the user sets
 * (label size, scale, rotation, page, crop, repeats, moved sections) to the canvas inside
 * SelectControl1, from which saving reads most of it back. ExtracWindow::instance() makes the
 * window and calls Open(), which fills the size list and sets m_opened last; the two entry points
 * at the end test opened() before they call exec(). Save, Back and the close box end in finish(),
 * which puts the result into Window1::retval, where the maintenance road picks it up. Layout
 * starts from a design rectangle for each anchored control, while the repeats preview, the section
 * palette and the dragged border change it at run time, so resizeEvent() has to bring both
 * together.
 */
#include "extraction/window/ui/ExtracWindow.h"

#include "app/AppState.h"
#include "extraction/canvas/ui/AreasPallette.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "extraction/presets/HelpContent.h"
#include "extraction/window/ExtracTexts.h"
#include "extraction/window/ExtractionSave.h"
#include "extraction/window/PresetAuthoring.h"
#include "extraction/window/RepeatFields.h"
#include "extraction/window/SplitDrag.h"
#include "extraction/window/ui/PreviewControl.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"
#include "platform/ModifierSource.h"
#include "platform/ui/ElidingComboBox.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDial>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QWheelEvent>

namespace cv {

namespace {

// A QPointer, so it turns null by itself once the dialog is deleted; nothing here has to reset it.
QPointer<ExtracWindow> g_window;

// Plain reading: the number at the start of the text, "." as the decimal
// point; 0 when the text does not start with one.
double plainNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    bool dot = false;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && (t.at(end).isDigit() || (!dot && t.at(end) == QLatin1Char('.')))) {
        if (t.at(end) == QLatin1Char('.'))
            dot = true;
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

// Reads the text by the default locale's rules. Unlike plainNumber() it wants the whole text to be
// a number: an empty field or trailing letters give 0, which callers cannot tell from a typed 0.
double localeNumber(const QString& text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

// "-####.00": two decimals, no integer digits below 1, the locale's separator.
QString unitPattern(double v)
{
    // Works on the absolute value, so that the leading zero can be cut without looking past a
    // sign: 0.5 gives ".50", -0.25 gives "-.25". Group separators go too, so 1234.5 has no mark
    // between its thousands.
    QString text = QLocale().toString(std::abs(v), 'f', 2);
    text.remove(QLocale().groupSeparator());
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    // The sign comes back last, and not for a value that rounds to zero: -0.001 gives ".00" rather
    // than "-.00".
    return (v < 0 && text != QLatin1String(".00") && text != QLatin1String(",00") ? QStringLiteral("-") : QString())
        + text;
}

// Makes a child control owned by `parent`. The object name is more than a label: filledRect() uses
// it as the selector of its style sheet.
template <typename T>
T* made(QWidget* parent, const char* name)
{
    T* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = made<QLabel>(parent, name);
    l->setText(text);
    return l;
}

// The platform's user-interface font, at `pixelSize` when given.
QFont systemFont(int pixelSize = 0)
{
    QFont f = QApplication::font();
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    return f;
}

// A push button that is neither a default nor an auto-default button, so
// Return presses none of them. With a size: the system font at that size.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int pointSize = 0)
{
    QPushButton* b = made<QPushButton>(parent, name);
    b->setText(text);
    b->setAutoDefault(false);
    b->setDefault(false);
    // The size goes to systemFont(), which applies it in pixels; 0 leaves the button with the font
    // it inherits.
    if (pointSize > 0)
        b->setFont(systemFont(pointSize));
    return b;
}

// A flat coloured frame. The selector names this one object because a QLabel is a QFrame too: a
// plain "QFrame" rule would also give the labels inside movePopover the fill and the border. A
// null `border` means none.
QFrame* filledRect(QWidget* parent, const char* name, const char* fill, const char* border)
{
    QFrame* r = made<QFrame>(parent, name);
    r->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: %3; }")
            .arg(QString::fromLatin1(name), QString::fromLatin1(fill),
                border ? QStringLiteral("1px solid %1").arg(QString::fromLatin1(border)) : QStringLiteral("none")));
    return r;
}

// The dimming layer of the repeats panel: black at 50 %, takes every press.
class RepeatsBack : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128)); }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // Accepting the move keeps it from going on to ExtracWindow::mouseMoveEvent(), which sets the
    // cursor for the border under the dimmed layer.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        setCursor(Qt::ArrowCursor);
        e->accept();
    }
};

// The panel with the repeats question. It paints its own rounded body and leaves the corners
// outside the path alone, so the dimmed window shows through there.
class RepeatsPopup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 2.5, 2.5);
        p.fillPath(path, QColor(0xE7, 0xE7, 0xE7));
    }
};

} // namespace

// ---- the one window ------------------------------------------------------------------

ExtracWindow::HelpHooks& ExtracWindow::help()
{
    // One set of hooks for the whole program, not one for each window. The code here only calls
    // them, and tests each one first, since it may be unset.
    static HelpHooks hooks;
    return hooks;
}

// Null when no window exists. A window that is already closing is still returned until it is
// deleted; instance() is the one that passes over it.
ExtracWindow* ExtracWindow::current()
{
    return g_window.data();
}

// Returns the open window, or makes a new one when there is none or the old one is on its way out.
// g_window is set before Open(), so current() already answers while Open() shows a message or the
// help. Callers must check opened() on the result, because Open() can give up early.
ExtracWindow* ExtracWindow::instance()
{
    if (g_window && !g_window->m_closing)
        return g_window;
    auto* w = new ExtracWindow(Window1::current());
    g_window = w;
    w->Open();
    return w;
}

ExtracWindow::ExtracWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    // Closing also deletes the window, so a pointer to it must not be used after close() or after
    // exec() has returned.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ExtracWindow"));
    setWindowTitle(QString());
    resize(kWidth, kHeight);
    // The design size is the least size as well, so the differences that applyAnchors() works out
    // are not negative and no control shrinks below its design rectangle.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    setPalette(pal);
    createControls();
}

ExtracWindow::~ExtracWindow()
{
    // The controls outlive this body: they go with the dialog underneath, and
    // a field that still holds the focus then reports editingFinished as it
    // loses it. By then nothing of this window is left to answer, so no
    // control, and no event of the application, reaches it from here on.
    qApp->removeEventFilter(this);
    // findChildren() also reaches nested controls, such as the fields inside repeatsPopup.
    // Connections made with a lambda are cut as well, because they name this window as their
    // context. Connections between two controls stay.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // finish() has done this and the next step already on the usual ways out; they are repeated
    // for a window that is deleted without passing through it.
    if (Window1* main = Window1::current())
        main->extracWinOpen = false;
    // The sink holds a lambda that captured this window, so it must not outlive it.
    App().extractionCanvasSink = nullptr;
}

// Places a control and remembers its design rectangle with the edges it keeps to, given as
// letters: L, T, R and B. With both opposite letters the control stretches, with only R or B it
// moves along, and otherwise it stays where it is.
void ExtracWindow::anchor(QWidget* w, const QRect& design, const char* locks)
{
    const QByteArray l(locks);
    w->setGeometry(design);
    m_anchored.append({ w, design, l.contains('L'), l.contains('T'), l.contains('R'), l.contains('B') });
}

// Works from the design rectangles each time, not from the current ones, so repeated resizing adds
// up no error. In a window 50 taller than the design, bgRect ("LRB") moves from 526 to 576, while
// SelectControl1 ("LTRB") grows from 527 to 577. This undoes what the split, the preview or the
// palette did to the layout; resizeEvent() puts that back afterwards.
void ExtracWindow::applyAnchors()
{
    const int dw = width() - kWidth;
    const int dh = height() - kHeight;
    for (const Anchored& a : std::as_const(m_anchored)) {
        if (!a.widget)
            continue;
        QRect g = a.design;
        if (a.right && a.left)
            g.setWidth(g.width() + dw);
        else if (a.right)
            g.moveLeft(g.left() + dw);
        if (a.bottom && a.top)
            g.setHeight(g.height() + dh);
        else if (a.bottom)
            g.moveTop(g.top() + dh);
        a.widget->setGeometry(g);
    }
}

void ExtracWindow::createControls()
{
    // Text is Arial at the system's size unless a control says otherwise.
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    setFont(arial);
    // First tool bar. Its controls keep their place within the bar, which
    // keeps to the bottom edge: they are anchored left and bottom.
    bgRect = filledRect(this, "bgRect", "#E7E7E7", "#939393");
    // Siblings made later lie above earlier ones, so the bar has to come before the controls that
    // stand on it. Its top edge is also the lower limit of the split drag and the measure by which
    // resizeEvent() tells how far the bottom has moved.
    anchor(bgRect, { -1, 526, 777, 38 }, "LRB");
    scaleFld = made<QLineEdit>(this, "scaleFld");
    scaleFld->setText(QStringLiteral("100"));
    scaleFld->setPlaceholderText(QStringLiteral("100"));
    scaleFld->setAlignment(Qt::AlignRight);
    anchor(scaleFld, { 560, 534, 32, 22 }, "LB");
    rotLbl = label(this, "rotLbl", ExtracTexts::rotation());
    anchor(rotLbl, { 274, 534, 56, 20 }, "LB");
    scaleSlider = made<QSlider>(this, "scaleSlider");
    scaleSlider->setOrientation(Qt::Horizontal);
    scaleSlider->setRange(50, 100);
    scaleSlider->setValue(100);
    scaleSlider->setSingleStep(1);
    scaleSlider->setPageStep(20);
    scaleSlider->setTracking(true);
    anchor(scaleSlider, { 411, 537, 140, 23 }, "LB");
    scaleLbl = label(this, "scaleLbl", ExtracTexts::scale());
    anchor(scaleLbl, { 374, 534, 36, 20 }, "LB");
    lblSizeLbl = label(this, "lblSizeLbl", ExtracTexts::labelSize());
    anchor(lblSizeLbl, { 9, 534, 65, 20 }, "LB");
    sizesPop = made<ElidingComboBox>(this, "sizesPop");
    sizesPop->setFont(QFont(QStringLiteral("Helvetica Neue")));
    anchor(sizesPop, { 74, 535, 188, 20 }, "LB");
    // The rotation dial: four notches, 0, 90, 180 and 270 degrees, turning
    // all the way round; a click anywhere on it picks the nearest notch.
    // Turning wraps from the last notch to the first, so 4 stands for 0.
    rotSLider = made<QDial>(this, "rotSLider");
    rotSLider->setRange(0, 4);
    rotSLider->setSingleStep(1);
    rotSLider->setPageStep(1);
    rotSLider->setWrapping(true);
    rotSLider->setNotchesVisible(true);
    rotSLider->setNotchTarget(1);
    anchor(rotSLider, { 330, 530, 28, 30 }, "LB");
    pdfPageLbl = label(this, "pdfPageLbl", ExtracTexts::PDFPage());
    anchor(pdfPageLbl, { 612, 534, 63, 20 }, "LB");
    pdfPagePopup = made<ElidingComboBox>(this, "pdfPagePopup");
    pdfPagePopup->addItem(QStringLiteral("1"));
    pdfPagePopup->setFont(systemFont());
    anchor(pdfPagePopup, { 675, 534, 83, 20 }, "LB");
    for (const auto& [name, x, y] :
        { std::tuple { "seperator1", 268, 527 }, { "seperator2", 370, 526 }, { "seperator3", 599, 526 } })
        anchor(filledRect(this, name, "#939393", nullptr), { x, y, 1, 38 }, "LB");

    // Parked controls, left of the visible content.
    barcodeChk = made<QCheckBox>(this, "barcodeChk");
    barcodeChk->setText(QStringLiteral("Label has a Barcode on it"));
    barcodeChk->setEnabled(false);
    barcodeChk->hide();
    anchor(barcodeChk, { -191, 67, 184, 20 }, "LT");
    auto parkedField = [this](const char* name, const QRect& r, const char* text, const char* placeholder) {
        QLineEdit* f = made<QLineEdit>(this, name);
        f->setText(QString::fromLatin1(text));
        f->setPlaceholderText(QString::fromLatin1(placeholder));
        f->setAlignment(Qt::AlignRight);
        f->hide();
        anchor(f, r, "LT");
        return f;
    };
    auto parkedLabel = [this](const char* name, const QRect& r, const char* text, const char* locks = "LT") {
        QLabel* l = label(this, name, QString::fromLatin1(text));
        l->hide();
        anchor(l, r, locks);
        return l;
    };
    // Right-aligned captions at 12 pt.
    auto parkedCaption = [&](const char* name, const QRect& r, const char* text, const char* locks = "LT") {
        QLabel* l = parkedLabel(name, r, text, locks);
        QFont f = l->font();
        f.setPixelSize(12);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    heiLbl = parkedCaption("heiLbl", { -154, 35, 45, 20 }, "Height:");
    labelHeiFld = parkedField("labelHeiFld", { -108, 35, 87, 22 }, "6", "6");
    labelWidFld = parkedField("labelWidFld", { -108, 5, 87, 22 }, "4", "4");
    widLbl = parkedCaption("widLbl", { -154, 5, 45, 20 }, "Width:");
    inmm1 = made<QRadioButton>(this, "inmm1");
    inmm1->setText(QStringLiteral("in"));
    inmm1->setChecked(true);
    inmm1->hide();
    anchor(inmm1, { -191, 32, 43, 20 }, "LT");
    inmm0 = made<QRadioButton>(this, "inmm0");
    inmm0->setText(QStringLiteral("mm"));
    inmm0->hide();
    anchor(inmm0, { -191, 5, 43, 20 }, "LT");
    parkedLabel("measLbl", { -191, -15, 93, 20 }, "Measurements in");
    saveBtn1 = button(this, "saveBtn1", QStringLiteral("Save"));
    saveBtn1->hide();
    anchor(saveBtn1, { -108, 274, 80, 20 }, "LT");
    TextField2 = parkedField("TextField2", { -167, 212, 146, 22 }, "", "");
    TextField1 = parkedField("TextField1", { -167, 240, 146, 22 }, "", "");
    // Parked fields are right-aligned for numbers; these two hold text, the site and the name that
    // saveBtn1_Action() stores with a preset.
    for (QLineEdit* f : { TextField2, TextField1 }) {
        f->setAlignment(Qt::AlignLeft);
        f->setFont(systemFont());
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Once a second Timer1_Action() looks whether the Option key is down. The timer does not run
    // until Open() starts it.
    Timer1->setInterval(1000);
    leftLbl1 = parkedLabel("leftLbl1", { -41, 169, 14, 16 }, "in", "LB");
    topLbl1 = parkedLabel("topLbl1", { -41, 140, 14, 16 }, "in", "LB");
    for (QLabel* l : { leftLbl1, topLbl1 }) {
        QFont f = l->font();
        f.setPixelSize(12);
        l->setFont(f);
    }
    remMargLbl = parkedLabel("remMargLbl", { -191, 110, 161, 20 }, "Remove Margins From Image");
    leftLbl = parkedCaption("leftLbl", { -190, 169, 45, 20 }, "Left:");
    topLbl = parkedCaption("topLbl", { -190, 138, 45, 20 }, "Top:");
    tMargFld = parkedField("tMargFld", { -142, 139, 97, 22 }, "", "0");
    lMargFld = parkedField("lMargFld", { -142, 169, 97, 22 }, "", "0");

    // Second tool bar.
    repeatBox = filledRect(this, "repeatBox", "#E7E7E7", "#939393");
    anchor(repeatBox, { -1, 563, 777, 38 }, "LRB");
    cropCheck = made<QCheckBox>(this, "cropCheck");
    cropCheck->setToolTip(ExtracTexts::CropHelpTag());
    cropCheck->setFont(systemFont());
    anchor(cropCheck, { 40, 573, 22, 20 }, "LB");
    cropLbl = label(this, "cropLbl", ExtracTexts::CropText());
    cropLbl->setToolTip(ExtracTexts::CropHelpTag());
    cropLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    anchor(cropLbl, { 2, 571, 37, 20 }, "LB");
    anchor(filledRect(this, "seperator4", "#939393", nullptr), { 68, 563, 1, 38 }, "LB");
    anchor(filledRect(this, "seperator5", "#939393", nullptr), { 223, 563, 1, 38 }, "LB");
    moveBtn = button(this, "moveBtn", ExtracTexts::move());
    moveBtn->setToolTip(ExtracTexts::moveHelpTag());
    anchor(moveBtn, { 233, 572, 97, 20 }, "LB");
    repeatBtn = button(this, "repeatBtn", ExtracTexts::repeatsButtonText());
    repeatBtn->setToolTip(ExtracTexts::repeatsButtonHelpTag());
    anchor(repeatBtn, { 80, 572, 131, 20 }, "LB");
    anchor(filledRect(this, "seperator6", "#939393", nullptr), { 340, 563, 1, 38 }, "LB");

    // Back and Save.
    saveCanBox = filledRect(this, "saveCanBox", "#E7E7E7", "#939393");
    anchor(saveCanBox, { 774, 526, 121, 75 }, "RB");
    cancelBtn = button(this, "cancelBtn", AppState::backText());
    anchor(cancelBtn, { 795, 535, 80, 20 }, "RB");
    saveBtn = button(this, "saveBtn", AppState::saveText());
    anchor(saveBtn, { 795, 571, 80, 20 }, "RB");

    // The canvas, the preview strip and the palette.
    PreviewControl1 = new PreviewControl(this);
    PreviewControl1->setObjectName(QStringLiteral("PreviewControl1"));
    // A disabled widget does not handle mouse events, so presses, moves and the wheel over the
    // strip go on to the window, whose handlers do the split drag, the border cursor and the
    // scrolling.
    PreviewControl1->setEnabled(false);
    PreviewControl1->hide();
    // Without tracking the window would get moves only while a button is held, and the cursor
    // could not change over the border.
    setMouseTracking(true);
    anchor(PreviewControl1, { 98, 613, 796, 126 }, "LRB");
    SelectControl1 = new SelectControl(this);
    SelectControl1->setObjectName(QStringLiteral("SelectControl1"));
    anchor(SelectControl1, { 0, 0, 894, 527 }, "LTRB");

    // The move popover: a child frame shown next to its button.
    movePopover = filledRect(this, "movePopover", "#F4F4F4", "#B0B0B0");
    // Not anchored: moveBtn_Action() works out its place each time it opens. It is a plain child
    // and no popup window of the system, which is why eventFilter() has to close it on a press
    // elsewhere.
    movePopover->resize(167, 101);
    movePopover->hide();
    moveLbl = label(movePopover, "moveLbl", QStringLiteral("Move Sections:"));
    moveLbl->setGeometry(10, 6, 95, 20);
    moveLbl->setFont(arial); // a styled frame does not pass the window's font on
    moveCheck = made<QCheckBox>(movePopover, "moveCheck");
    moveCheck->setFont(systemFont());
    moveCheck->setGeometry(97, 8, 22, 20);
    editSectBtn = button(movePopover, "editSectBtn", QStringLiteral("Edit Sections"), 11);
    editSectBtn->setGeometry(20, 38, 127, 18);
    // Follows moveCheck, which starts unticked; moveCheck_Action() keeps the two in step.
    editSectBtn->setEnabled(false);
    movePopCloseBtn = button(movePopover, "movePopCloseBtn", AppState::closeText(), 11);
    movePopCloseBtn->setGeometry(56, 68, 55, 18);

    AreasPallette1 = new AreasPallette(this);
    AreasPallette1->setObjectName(QStringLiteral("AreasPallette1"));
    AreasPallette1->hide();
    anchor(AreasPallette1, { 907, 0, 211, 527 }, "TRB");

    gapCanv = made<QFrame>(this, "gapCanv");
    gapCanv->hide();
    anchor(gapCanv, { 0, 613, 99, 126 }, "LB");
    const QFont small = systemFont(11);
    HorizGapLbl = label(gapCanv, "HorizGapLbl", QStringLiteral("Horizontal Gap"));
    HorizGapLbl->setGeometry(7, 13, 85, 18);
    VertGapLbl = label(gapCanv, "VertGapLbl", QStringLiteral("Vertical Gap"));
    VertGapLbl->setGeometry(7, 67, 85, 20);
    for (QLabel* l : { HorizGapLbl, VertGapLbl }) {
        l->setFont(small);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    VertGapFld = made<QLineEdit>(gapCanv, "VertGapFld");
    VertGapFld->setGeometry(7, 88, 85, 22);
    HorizGapFld = made<QLineEdit>(gapCanv, "HorizGapFld");
    HorizGapFld->setGeometry(7, 35, 85, 22);
    for (QLineEdit* f : { HorizGapFld, VertGapFld }) {
        f->setPlaceholderText(QStringLiteral("0"));
        f->setFont(systemFont());
    }

    // The repeats panel over a dimmed window.
    repeatsBack = new RepeatsBack(this);
    repeatsBack->setObjectName(QStringLiteral("repeatsBack"));
    repeatsBack->setMouseTracking(true);
    repeatsBack->hide();
    repeatsPopup = new RepeatsPopup(this);
    repeatsPopup->setObjectName(QStringLiteral("repeatsPopup"));
    // Only a resting place above the window; repeatBtn_Action() centres the panel before showing
    // it.
    repeatsPopup->setGeometry(0, -249, 192, 179);
    repeatsPopup->hide();
    repeatsPopPage = made<QStackedWidget>(repeatsPopup, "repeatsPopPage");
    repeatsPopPage->setGeometry(0, 0, 192, 179);
    // Page 0 asks whether there are several labels, page 1 asks for the counts. repeatsEscape()
    // relies on these numbers.
    QWidget* page0 = new QWidget(repeatsPopPage);
    QWidget* page1 = new QWidget(repeatsPopPage);
    repeatsPopPage->addWidget(page0);
    repeatsPopPage->addWidget(page1);
    Label1 = label(page0, "Label1", QStringLiteral("Does your PDF have more than 1 label on it?"));
    Label1->setGeometry(10, 9, 172, 56);
    Label2 = label(page1, "Label2", QStringLiteral("How many labels are there on each page of your PDF"));
    Label2->setGeometry(10, 8, 172, 43);
    for (QLabel* l : { Label1, Label2 }) {
        l->setFont(systemFont());
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    acrLbl = label(page1, "acrLbl", ExtracTexts::acrossText());
    acrLbl->setGeometry(42, 63, 51, 20);
    dwnLbl = label(page1, "dwnLbl", ExtracTexts::downText());
    dwnLbl->setGeometry(42, 97, 51, 20);
    accrFld = made<QLineEdit>(page1, "accrFld");
    accrFld->setGeometry(98, 63, 51, 22);
    accrFld->setText(QStringLiteral("2"));
    accrFld->setPlaceholderText(QStringLiteral("2"));
    downFld = made<QLineEdit>(page1, "downFld");
    downFld->setGeometry(98, 97, 51, 22);
    downFld->setText(QStringLiteral("1"));
    downFld->setPlaceholderText(QStringLiteral("1"));
    for (QLabel* l : { acrLbl, dwnLbl })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits only: ten places across, eight down (parsing holds them at 20).
    for (auto [f, places] : { std::pair { accrFld, 10 }, { downFld, 8 } }) {
        f->setAlignment(Qt::AlignRight);
        f->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(places)), f));
    }
    repeatsPopDoneBtn = button(page1, "repeatsPopDoneBtn", AppState::doneText(), 11);
    repeatsPopDoneBtn->setGeometry(69, 141, 55, 20);
    repeatsYBtn = button(page0, "repeatsYBtn", QStringLiteral("Yes"), 11);
    repeatsYBtn->setGeometry(104, 91, 68, 20);
    repeatsNBtn = button(page0, "repeatsNBtn", QStringLiteral("No"), 11);
    repeatsNBtn->setGeometry(20, 91, 68, 20);

    // Events.
    connect(saveBtn, &QPushButton::clicked, this, &ExtracWindow::saveBtn_Action);
    // The connections come after the starting values have been set, so that building the controls
    // runs none of the handlers. A starting value added below this point would reach the canvas at
    // once.
    connect(saveBtn1, &QPushButton::clicked, this, &ExtracWindow::saveBtn1_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &ExtracWindow::cancelBtn_Action);
    connect(scaleSlider, &QSlider::valueChanged, this, &ExtracWindow::scaleSlider_ValueChanged);
    connect(sizesPop, &QComboBox::currentIndexChanged, this, &ExtracWindow::sizesPop_Change);
    connect(rotSLider, &QDial::valueChanged, this, &ExtracWindow::rotSLider_ValueChanged);
    connect(pdfPagePopup, &QComboBox::currentIndexChanged, this, &ExtracWindow::pdfPagePopup_Change);
    connect(barcodeChk, &QCheckBox::toggled, this, &ExtracWindow::barcodeChk_Action);
    connect(labelWidFld, &QLineEdit::textChanged, this, &ExtracWindow::labelSizeFields_TextChange);
    connect(labelHeiFld, &QLineEdit::textChanged, this, &ExtracWindow::labelSizeFields_TextChange);
    // clicked, not toggled: setChecked() in Open() must not convert the fields, only a press by
    // the user may.
    connect(inmm0, &QRadioButton::clicked, this, [this] { inmm_Action(0); });
    connect(inmm1, &QRadioButton::clicked, this, [this] { inmm_Action(1); });
    connect(Timer1, &QTimer::timeout, this, &ExtracWindow::Timer1_Action);
    connect(tMargFld, &QLineEdit::textChanged, this, [this] { margins_TextChange(tMargFld); });
    connect(lMargFld, &QLineEdit::textChanged, this, [this] { margins_TextChange(lMargFld); });
    connect(cropCheck, &QCheckBox::clicked, this, &ExtracWindow::cropCheck_Action);
    connect(moveBtn, &QPushButton::clicked, this, &ExtracWindow::moveBtn_Action);
    connect(repeatBtn, &QPushButton::clicked, this, &ExtracWindow::repeatBtn_Action);
    connect(moveCheck, &QCheckBox::clicked, this, &ExtracWindow::moveCheck_Action);
    connect(editSectBtn, &QPushButton::clicked, this, &ExtracWindow::editSectBtn_Action);
    connect(movePopCloseBtn, &QPushButton::clicked, this, &ExtracWindow::movePopCloseBtn_Action);
    connect(repeatsYBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsYBtn_Action);
    connect(repeatsNBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsNBtn_Action);
    connect(repeatsPopDoneBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsPopDoneBtn_Action);
    // editingFinished comes on Return and when the field loses the focus, so a count takes effect
    // without the Done button.
    connect(accrFld, &QLineEdit::editingFinished, this, [this] { countField_Commit(accrFld); });
    connect(downFld, &QLineEdit::editingFinished, this, [this] { countField_Commit(downFld); });
    connect(HorizGapFld, &QLineEdit::editingFinished, this, [this] { gapField_Commit(HorizGapFld); });
    connect(VertGapFld, &QLineEdit::editingFinished, this, [this] { gapField_Commit(VertGapFld); });
    connect(HorizGapFld, &QLineEdit::textEdited, PreviewControl1, qOverload<>(&QWidget::update));
    connect(VertGapFld, &QLineEdit::textEdited, PreviewControl1, qOverload<>(&QWidget::update));
    connect(scaleFld, &QLineEdit::editingFinished, this, &ExtracWindow::scaleFld_apply);

    connect(
        SelectControl1, &SelectControl::RedrewCanvas, PreviewControl1->previewCanvas, qOverload<>(&QWidget::update));
    connect(SelectControl1, &SelectControl::FileDropped, this, &ExtracWindow::SelectControl1_FileDropped);
    connect(SelectControl1, &SelectControl::MoveSelectionChanged, AreasPallette1, &AreasPallette::ChangeSelection);
    connect(SelectControl1, &SelectControl::AddedMoveSection, AreasPallette1, &AreasPallette::AddedArea);
    connect(SelectControl1, &SelectControl::MovedMoveSection, this, [this](int index) {
        SelectCanvas* c = SelectControl1->editCanvas();
        // The section's source and target come from two separate lists, so the index is checked
        // against both before either is read.
        if (index >= 0 && index < c->MoveFromRects.size() && index < c->MoveToPoints.size())
            AreasPallette1->AreasMoved(c->MoveFromRects.at(index), c->MoveToPoints.at(index), index);
    });
    connect(SelectControl1, &SelectControl::RemovedMoveSection, AreasPallette1, &AreasPallette::RemovedArea);
    connect(AreasPallette1, &AreasPallette::AddArea, this, &ExtracWindow::AreasPallette1_AddArea);
    connect(AreasPallette1, &AreasPallette::AreasDone, this, &ExtracWindow::AreasPallette1_AreasDone);
    connect(AreasPallette1, &AreasPallette::RemoveArea, this, &ExtracWindow::AreasPallette1_RemoveArea);
    connect(AreasPallette1, &AreasPallette::SelectionChanged, this, &ExtracWindow::AreasPallette1_SelectionChanged);
    PreviewControl1->previewCanvas->setSelectionCanvas(SelectControl1->editCanvas());
    // The canvas is given the page list itself; a choice made in the list comes back to it through
    // pdfPagePopup_Change().
    SelectControl1->editCanvas()->pdfPagesPopup = pdfPagePopup;
    // Return presses no button, the palette's included.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // One filter sees every field's Return and every press in the window.
    qApp->installEventFilter(this);
}

// ---- open, close and the roads ---------------------------------------------------------

void ExtracWindow::Open()
{
    // Called by instance() right after construction. m_opened is set on the last line, so the
    // early return below leaves it false and the callers close the window instead of running it.
    Window1* main = Window1::current();
    if (main)
        main->extracWinOpen = true;
    // While the window is open, a file handed to this sink becomes the canvas's page. finish() and
    // the destructor clear it.
    App().extractionCanvasSink = [this](const QString& file) { SelectControl1->editCanvas()->setImageLocation(file); };

    // One more row of 50 points when the screen has room for it.
    QScreen* screen = QGuiApplication::screenAt(pos());
    // The position may lie on no screen; then the window's own screen is taken, and the primary
    // one as the last resort.
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen && height() + kGrowth < screen->geometry().height())
        resize(width(), height() + kGrowth);

    // The help window's width and its content come from one rule.
    const int helpWidth = main
        ? extraction::chooseHelp(main->courierPop1->currentText(), main->courierPop->currentText()).width
        : extraction::chooseHelp(QString(), QString()).width;
    // Everything after this return may count on at least one size: sizes.first() below would be
    // invalid on an empty list.
    if (UtilityMod::sizes.isEmpty()) {
        // Nothing to frame: say so before any help window comes up.
        DialogService::instance().message(
            QStringLiteral("Add at least one label size to the printer before setting up label extraction."));
        return;
    }
    if (help().showBeside)
        help().showBeside(helpWidth);

    // Ctrl held while the window opens brings up the fields and the button for storing a preset,
    // which saveBtn1_Action() handles.
    if (ModifierSource::instance().controlDown()) {
        TextField2->show();
        TextField1->show();
        saveBtn1->show();
    }
    {
        // Clearing, filling and selecting would each run sizesPop_Change() and set the canvas's
        // label size again; with the signals blocked it is set once, below. The rows must keep the
        // order of UtilityMod::sizes, because the handler uses the row as an index into that list.
        const QSignalBlocker block(sizesPop);
        sizesPop->clear();
        for (const LabelSize& size : std::as_const(UtilityMod::sizes))
            sizesPop->addItem(size.Name());
        sizesPop->setCurrentIndex(0);
    }
    inmm0->setChecked(false);
    inmm1->setChecked(true);
    const LabelSize first = UtilityMod::sizes.first();
    SelectControl1->setLabelSize(first.WidthInches(), first.HeightInches(), QStringLiteral("in"));
    // The page of the last successful save is loaded again, provided the file still exists.
    if (!UtilityMod::extractionImage.isEmpty() && QFileInfo(UtilityMod::extractionImage).isFile())
        SelectControl1->editCanvas()->setImageLocation(UtilityMod::extractionImage);
    AreasPallette1->selCanvas = SelectControl1->editCanvas();
    Timer1->start();
    m_opened = true;
}

bool ExtracWindow::palletteShown() const
{
    return AreasPallette1->isVisible();
}

// The road is not stored but read from the tab the main window shows at this moment. Without a
// main window the answer is the wizard road.
bool ExtracWindow::maintenanceRoad() const
{
    Window1* main = Window1::current();
    return main && main->TabPanel1->value() == Window1::kMaintenanceTab;
}

void ExtracWindow::showWizardPage(int page)
{
    if (Window1* main = Window1::current())
        main->PagePanel3->setValue(page);
}

// The common end of the window: 0 stands for saved, 1 for cancelled. The value goes to Window1
// because the dialog itself is gone once exec() returns. A wizard page has to be chosen before
// this call, as saveBtn_Action() and cancelBtn_Action() do.
void ExtracWindow::finish(int retval)
{
    if (Window1* main = Window1::current())
        main->retval = retval;
    // Must be set before done() and close(): the close event would otherwise count as Cancel, run
    // cancelBtn_Action() and overwrite a retval of 0 with 1. scaleFld_apply() tests it too, to
    // ignore a field that loses its focus on the way out.
    m_closing = true;
    Timer1->stop();
    if (Window1* main = Window1::current())
        main->extracWinOpen = false;
    App().extractionCanvasSink = nullptr;
    done(retval == 0 ? QDialog::Accepted : QDialog::Rejected);
    close();
}

void ExtracWindow::cancelBtn_Action()
{
    if (!maintenanceRoad()) {
        if (help().close)
            help().close();
        showWizardPage(WizardController::kApplication);
    }
    finish(1);
}

void ExtracWindow::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel, on either road: the record stays as it was,
    // the wizard goes back to the application page and closes the courier
    // help, the maintenance road is told "cancelled" and keeps its help.
    if (!m_closing)
        cancelBtn_Action();
    // A close that comes from finish() arrives here directly, with m_closing already set.
    event->accept();
}

// Sent through close() instead of QDialog's own reject(), so that closeEvent() runs and the wizard
// page, the help and retval are dealt with as for Back.
void ExtracWindow::reject()
{
    close();
}

void ExtracWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would turn Escape into reject(), that is Cancel, and throw the
    // placement away. The close box and Back stay the ways out; Escape only
    // closes what lies over the window: the move popover, as a click beside
    // it does, and the repeats question.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepted and ended here even when nothing lies over the window, so that QDialog never
        // sees the key.
        event->accept();
        if (movePopover->isVisible())
            movePopCloseBtn_Action();
        else if (repeatsPopup->isVisible())
            repeatsEscape();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExtracWindow::saveBtn_Action()
{
    SelectCanvas* c = SelectControl1->editCanvas();
    extraction::SaveState s = extraction::saveStateOf(*c);
    // Crop, repeats and move are taken from this window's controls and replace whatever
    // saveStateOf() read from the canvas.
    s.crop = cropCheck->isChecked();
    s.repeats = multipleLabels();
    s.move = moveCheck->isChecked();
    const extraction::SaveOutcome outcome = extraction::saveExtraction(s, UtilityMod::printerVars);
    switch (outcome) {
    // A refused save returns with the window still open and nothing reset, so the user can correct
    // the placement and save again.
    case extraction::SaveOutcome::NoPage:
    case extraction::SaveOutcome::BadScale:
    case extraction::SaveOutcome::BadFrame:
        DialogService::instance().message(extraction::saveMessage(outcome), {}, this);
        return;
    case extraction::SaveOutcome::NotRequired:
        // Remembered only when the save goes through; the next Open() loads this picture. After
        // NotRequired the wizard goes on to kInstall, while Saved leads to kNameAgain.
        UtilityMod::extractionImage = c->pictureLoc;
        DialogService::instance().message(extraction::saveMessage(outcome), {}, this);
        if (!maintenanceRoad())
            showWizardPage(WizardController::kInstall);
        if (help().close)
            help().close();
        finish(0);
        return;
    case extraction::SaveOutcome::Saved:
        UtilityMod::extractionImage = c->pictureLoc;
        if (!maintenanceRoad())
            showWizardPage(WizardController::kNameAgain);
        // Shown on both roads, before finish() ends the dialog. Here, unlike in the case above,
        // the help is not closed.
        if (help().showSavedNotice)
            help().showSavedNotice();
        finish(0);
        return;
    }
}

// Stores the current placement as a preset under the name in TextField1 and the site in
// TextField2. The window stays open whatever the result.
void ExtracWindow::saveBtn1_Action()
{
    SelectCanvas* c = SelectControl1->editCanvas();
    if (!c->hasPage() || c->image.isNull()) {
        DialogService::instance().message(extraction::saveMessage(extraction::SaveOutcome::NoPage), {}, this);
        return;
    }
    extraction::PresetInput in;
    in.hasPage = true;
    in.pageWidth = c->image2.width();
    in.pageHeight = c->image2.height();
    in.labelWidthInches = c->labelWidIn;
    in.labelHeightInches = c->labelHeiIn;
    // Read in the user's locale; an empty margin field counts as 0. Whether the numbers are
    // millimetres or inches is decided by the radio button alone.
    in.left = localeNumber(lMargFld->text());
    in.top = localeNumber(tMargFld->text());
    in.marginsInMM = inmm0->isChecked();
    in.scale = c->myScale;
    in.rotation = c->rotation;
    in.name = TextField1->text();
    in.site = TextField2->text();
    // An empty string means success; otherwise it is the text to show.
    const QString error = extraction::storePreset(in, UtilityMod::printerVars);
    DialogService::instance().message(error.isEmpty() ? QStringLiteral("The preset was stored.") : error, {}, this);
}

// ---- first tool bar and the parked controls --------------------------------------------

void ExtracWindow::scaleFld_apply()
{
    // The field loses its focus as the window goes: nothing left to scale.
    if (m_closing)
        return;
    // An emptied field goes back to the slider's value, and the canvas keeps its scale.
    if (scaleFld->text().trimmed().isEmpty()) {
        scaleFld->setText(QString::number(scaleSlider->value()));
        return;
    }
    // Text without a leading number reads as 0 and so takes the same path as a scale that is too
    // low.
    double typed = plainNumber(scaleFld->text());
    if (typed < extraction::kMinScale) {
        // Return brings this method in twice, through eventFilter() and then through
        // editingFinished. The field is rewritten each time, so the second run reads the kept
        // number and not the one that was typed.
        scaleFld->setText(QStringLiteral("50"));
        DialogService::instance().message(
            QStringLiteral("To maintain the labels readability you cannot scale it below 50%"), {}, this);
        typed = extraction::kMinScale;
    } else if (typed > extraction::kMaxScale) {
        typed = extraction::kMaxScale;
    }
    // The slider holds whole numbers, so 72.6 becomes 73.
    const int whole = int(std::lround(typed));
    if (whole != scaleSlider->value())
        scaleSlider->setValue(whole); // rewrites the field and sets the canvas
    // Needed when the slider does not move: with the slider at 73, a typed 72.6 emits no
    // valueChanged, and the field would keep the fraction.
    scaleFld->setText(QString::number(whole));
    SelectControl1->setScale(whole);
}

void ExtracWindow::scaleSlider_ValueChanged()
{
    scaleFld->setText(QString::number(scaleSlider->value()));
    SelectControl1->setScale(scaleSlider->value());
}

void ExtracWindow::sizesPop_Change()
{
    const int row = sizesPop->currentIndex();
    // The index is -1 while nothing is selected, so the row is checked at both ends before it is
    // used.
    if (row < 0 || row >= UtilityMod::sizes.size())
        return;
    const LabelSize size = UtilityMod::sizes.at(row);
    SelectControl1->setLabelSize(size.WidthInches(), size.HeightInches(), QStringLiteral("in"));
}

void ExtracWindow::rotSLider_ValueChanged()
{
    // Notch 4 is the same place as 0 on the wrapping dial and is turned into it here, so the
    // canvas is given 0, 90, 180 or 270 and not 360.
    if (rotSLider->value() == rotSLider->maximum()) {
        rotSLider->setValue(0); // runs this again with 0
        return;
    }
    SelectControl1->setRotation(rotSLider->value() * 90);
}

void ExtracWindow::pdfPagePopup_Change()
{
    // Rows count from 0, pages from 1.
    SelectControl1->editCanvas()->setPDFPage(pdfPagePopup->currentIndex() + 1);
}

void ExtracWindow::barcodeChk_Action()
{
    if (barcodeChk->isChecked()) {
        scaleFld->setEnabled(false);
        scaleSlider->setEnabled(false);
        // Disabling stops only the user. A change made here still runs scaleSlider_ValueChanged(),
        // so the field and the canvas follow to 100. Unticking gives the controls back but leaves
        // the scale at 100.
        scaleSlider->setValue(100);
        DialogService::instance().message(
            QStringLiteral(
                "The label must be printed at 100% scale to ensure that the barcode will be scanable when printed."),
            {}, this);
    } else {
        scaleFld->setEnabled(true);
        scaleSlider->setEnabled(true);
    }
}

void ExtracWindow::labelSizeFields_TextChange()
{
    QString w = labelWidFld->text();
    QString h = labelHeiFld->text();
    // With either field empty the label counts as 4 by 6 inches, whichever unit is selected.
    if (w.isEmpty() || h.isEmpty()) {
        SelectControl1->setLabelSize(4, 6, QStringLiteral("in"));
        return;
    }
    if (App().isComma == 1) {
        w.replace(QLatin1Char(','), QLatin1Char('.'));
        h.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool okW = false, okH = false;
    double width = w.toDouble(&okW);
    double height = h.toDouble(&okH);
    // The locale's reading is the second try. It serves a decimal comma when isComma is not 1;
    // text that neither reading accepts gives 0.
    if (!okW)
        width = localeNumber(w);
    if (!okH)
        height = localeNumber(h);
    SelectControl1->setLabelSize(width, height, inmm0->isChecked() ? QStringLiteral("mm") : QStringLiteral("in"));
}

void ExtracWindow::inmm_Action(int index)
{
    // `pre` is the unit the fields are in now. A click on the button that is already chosen must
    // not convert a second time.
    if (index == pre)
        return;
    // While this is set, margins_TextChange() ignores the rewritten margins, so a change of unit
    // does not move the label. The two size fields still report to labelSizeFields_TextChange().
    setting = true;
    double values[4] = { localeNumber(labelWidFld->text()), localeNumber(labelHeiFld->text()),
        localeNumber(tMargFld->text()), localeNumber(lMargFld->text()) };
    // To millimetres 4 becomes 101.60, and back again 4.00. The fields keep two decimals, so
    // smaller values can drift: 10 mm becomes .39 in, which returns as 9.91 mm. An empty margin
    // comes out as ".00".
    for (double& v : values)
        v = index == 0 ? v * 25.4 : v / 25.4;
    labelWidFld->setText(unitPattern(values[0]));
    labelHeiFld->setText(unitPattern(values[1]));
    tMargFld->setText(unitPattern(values[2]));
    lMargFld->setText(unitPattern(values[3]));
    setting = false;
    pre = index;
}

void ExtracWindow::Timer1_Action()
{
    // The key is polled, not received as an event: a short press between two ticks goes unnoticed,
    // and a key held down switches the margin fields on and off with each tick.
    if (!ModifierSource::instance().optionDown())
        return;
    showingAdv = !showingAdv;
    for (QWidget* w :
        std::initializer_list<QWidget*> { remMargLbl, tMargFld, lMargFld, topLbl, leftLbl, topLbl1, leftLbl1 })
        w->setVisible(showingAdv);
}

void ExtracWindow::margins_TextChange(QLineEdit* changed)
{
    // Emptying a field leaves the label where it is. Otherwise both margins are sent, whichever
    // changed, with an empty other one read as 0.
    if (changed->text().isEmpty() || setting)
        return;
    SelectControl1->setPosition(localeNumber(lMargFld->text()), localeNumber(tMargFld->text()), !inmm0->isChecked());
}

// ---- second tool bar ------------------------------------------------------------------------

void ExtracWindow::cropCheck_Action()
{
    SelectControl1->editCanvas()->setCrops(cropCheck->isChecked());
    SelectControl1->editCanvas()->update();
}

void ExtracWindow::moveBtn_Action()
{
    if (movePopover->isVisible()) {
        movePopover->hide();
        return;
    }
    // Above the button, centred on it: the bar lies at the window's foot.
    const QRect b = moveBtn->geometry();
    // With the button at its design place, 233 by 572, the popover of 167 by 101 goes to 198, 467:
    // half its width left of the middle, and 4 above the top edge.
    movePopover->move(b.center().x() - movePopover->width() / 2, b.top() - movePopover->height() - 4);
    movePopover->show();
    movePopover->raise();
}

void ExtracWindow::repeatBtn_Action()
{
    // The dimming layer is raised first and the panel after it, or the layer would cover the panel
    // and take its presses. The page is not changed, so after a "Yes" the panel opens again on the
    // counts.
    repeatsBack->setGeometry(0, 0, width(), height());
    repeatsBack->show();
    repeatsBack->raise();
    repeatsPopup->move((width() - repeatsPopup->width()) / 2, (height() - repeatsPopup->height()) / 2);
    repeatsPopup->show();
    repeatsPopup->raise();
}

// ---- moved sections ---------------------------------------------------------------------------

void ExtracWindow::moveCheck_Action()
{
    const bool on = moveCheck->isChecked();
    // While sections are being moved, the repeats panel cannot be opened with its button. Repeats
    // that are already on stay on.
    repeatBtn->setEnabled(!on);
    editSectBtn->setEnabled(on);
}

void ExtracWindow::editSectBtn_Action()
{
    // The palette takes its width from the canvas, so doing this twice would narrow the canvas
    // twice. At the design sizes the canvas goes from 894 to 683 and the palette, 211 wide, starts
    // at 683.
    if (!AreasPallette1->isVisible()) {
        AreasPallette1->show();
        QRect canvas = SelectControl1->geometry();
        canvas.setWidth(canvas.width() - AreasPallette1->width());
        SelectControl1->setGeometry(canvas);
        AreasPallette1->move(canvas.left() + canvas.width(), canvas.top());
        AreasPallette1->resize(AreasPallette1->width(), canvas.height());
        AreasPallette1->LoadAreas(
            SelectControl1->editCanvas()->MoveFromRects, SelectControl1->editCanvas()->MoveToPoints);
        // The steps used here are 0 while the palette is open, 1 after the palette asks for a new
        // section, and -1 when it is done.
        SelectControl1->editCanvas()->setMoveStep(0);
        SelectControl1->editCanvas()->update();
    }
    movePopCloseBtn_Action();
}

void ExtracWindow::movePopCloseBtn_Action()
{
    if (movePopover->isVisible())
        movePopover->hide();
}

void ExtracWindow::AreasPallette1_AddArea()
{
    SelectControl1->editCanvas()->setMoveStep(1);
    SelectControl1->editCanvas()->update();
}

void ExtracWindow::AreasPallette1_AreasDone()
{
    if (palletteShown()) {
        SelectControl1->editCanvas()->setMoveStep(-1);
        QRect canvas = SelectControl1->geometry();
        // The canvas takes the window's full width again instead of adding the palette's, so a
        // resize in between does not matter.
        canvas.setWidth(width());
        SelectControl1->setGeometry(canvas);
        AreasPallette1->move(width(), AreasPallette1->y());
        AreasPallette1->hide();
    }
    SelectControl1->editCanvas()->update();
}

void ExtracWindow::AreasPallette1_RemoveArea(int index)
{
    SelectCanvas* c = SelectControl1->editCanvas();
    // An index that names no section (the list's -1) changes nothing.
    if (!c->removeMoveSection(index))
        return;
    // After the removal the old index may name the next section or none at all, so the highlight
    // is dropped. Going back to step 0 also ends an addition that had been started.
    c->hoverMoveObject = -1;
    c->setMoveStep(0);
    c->update();
}

void ExtracWindow::AreasPallette1_SelectionChanged(int index)
{
    SelectControl1->editCanvas()->hoverMoveObject = index;
    SelectControl1->editCanvas()->update();
}

void ExtracWindow::SelectControl1_FileDropped(const QString& extension)
{
    // Compared without regard to case, so "PDF" counts too. Other file types do not bring up the
    // repeats question.
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        repeatBtn_Action();
}

// ---- repeated labels -----------------------------------------------------------------------------

void ExtracWindow::setMultipleLabels(bool on)
{
    // The heights below are changed by adding and subtracting, so a second call with the same
    // value would take the strip's height off the canvas twice.
    if (on == mmultipleLabels)
        return;
    mmultipleLabels = on;
    QRect canvas = SelectControl1->geometry();
    if (on) {
        PreviewControl1->show();
        gapCanv->show();
        // The strip's room comes out of the canvas: at the design sizes 527 less 126 leaves 401,
        // and the strip starts at that row.
        canvas.setHeight(canvas.height() - PreviewControl1->height());
        SelectControl1->setGeometry(canvas);
        const int top = canvas.top() + canvas.height();
        PreviewControl1->move(PreviewControl1->x(), top);
        gapCanv->move(gapCanv->x(), top);
    } else {
        PreviewControl1->hide();
        gapCanv->hide();
        // Gives back the height the strip has now, which a drag may have changed since it was
        // shown. The strip and the gap fields are then left just below the window's bottom edge.
        canvas.setHeight(canvas.height() + PreviewControl1->height());
        SelectControl1->setGeometry(canvas);
        PreviewControl1->move(PreviewControl1->x(), height());
        gapCanv->move(gapCanv->x(), height());
    }
}

void ExtracWindow::repeatsYBtn_Action()
{
    // The preview appears as soon as "Yes" is pressed, behind the panel. closeRepeats() takes it
    // away again if the counts turn out to need none.
    setMultipleLabels(true);
    repeatsPopPage->setCurrentIndex(1);
}

void ExtracWindow::repeatsNBtn_Action()
{
    repeatsPopup->hide();
    repeatsBack->hide();
    // "No" after an earlier "Yes": a single label, repeats off.
    if (multipleLabels())
        setMultipleLabels(false);
}

void ExtracWindow::repeatsEscape()
{
    // The question is answered "No". On the counts page what was typed is
    // dropped and the counts in use stay, as if they had been typed again.
    if (repeatsPopPage->currentIndex() == 0) {
        repeatsNBtn_Action();
        return;
    }
    const SelectCanvas* c = SelectControl1->editCanvas();
    closeRepeats(c->across(), c->down());
}

void ExtracWindow::repeatsPopDoneBtn_Action()
{
    closeRepeats(extraction::parseRepeatCount(accrFld->text()), extraction::parseRepeatCount(downFld->text()));
}

// Ends the counts page for both Done and Escape, with the counts to keep.
void ExtracWindow::closeRepeats(qint32 across, qint32 down)
{
    SelectCanvas* c = SelectControl1->editCanvas();
    // The fields are rewritten before the panel is hidden. A field that loses its focus by the
    // hiding may still report editingFinished, and countField_Commit() would then read whatever
    // text it holds; after Escape that must not be what was typed.
    accrFld->setText(QString::number(across));
    downFld->setText(QString::number(down));
    c->setAcross(across);
    c->setDown(down);
    // Both parts are pushed aside by their own width and then hidden; repeatBtn_Action() places
    // them afresh.
    repeatsBack->move(repeatsBack->x() - repeatsBack->width(), repeatsBack->y());
    repeatsPopup->move(repeatsPopup->x() - repeatsPopup->width(), repeatsPopup->y());
    repeatsBack->hide();
    repeatsPopup->hide();
    // The counts decide here, not the earlier "Yes": when repeatsWanted() says no, the preview
    // goes and the canvas gets its height back.
    setMultipleLabels(extraction::repeatsWanted(across, down));
    PreviewControl1->previewCanvas->update();
}

// Applies one count at once, so the preview behind the panel follows. It neither corrects the
// field's text nor shows or hides the preview; both are left to closeRepeats().
void ExtracWindow::countField_Commit(QLineEdit* field)
{
    const qint32 count = extraction::parseRepeatCount(field->text());
    if (field == accrFld)
        SelectControl1->editCanvas()->setAcross(count);
    else
        SelectControl1->editCanvas()->setDown(count);
    PreviewControl1->previewCanvas->update();
}

// Called when editing ends and on Return. The text is turned into whole pixels for the canvas, and
// the preview is redrawn with the new gap.
void ExtracWindow::gapField_Commit(QLineEdit* field)
{
    const qint32 px = extraction::parseGapPixels(field->text());
    if (field == HorizGapFld)
        SelectControl1->editCanvas()->setHSpace(px);
    else
        SelectControl1->editCanvas()->setVSpace(px);
    PreviewControl1->previewCanvas->update();
}

// ---- the split between canvas and preview ---------------------------------------------------

bool ExtracWindow::splitMouseDown(int y)
{
    // Only the row counts, not the column, so the band also runs across gapCanv beside the
    // preview. The result tells mousePressEvent() whether the press was used.
    if (extraction::inGrabBand(PreviewControl1->y(), y))
        resizingPreview = true;
    return resizingPreview;
}

void ExtracWindow::splitMouseDrag(int y)
{
    if (!resizingPreview)
        return;
    // The geometry is read anew from the controls for each move, so every step starts from the
    // result of the last one, limits included.
    extraction::SplitGeometry g { SelectControl1->y(), SelectControl1->height(), PreviewControl1->y(),
        PreviewControl1->height() };
    g = extraction::dragSplit(g, bgRect->y(), y);
    SelectControl1->resize(SelectControl1->width(), g.canvasHeight);
    PreviewControl1->setGeometry(PreviewControl1->x(), g.previewTop, PreviewControl1->width(), g.previewHeight);
}

void ExtracWindow::splitMouseUp()
{
    resizingPreview = false;
}

// ---- window events ---------------------------------------------------------------------------------

void ExtracWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The canvas, the preview and the palette are laid out by the window's
    // own handlers as well; keep what they did relative to the bottom edge.
    const QRect canvas = SelectControl1->geometry();
    // Both rectangles and the bar's old place must be taken before applyAnchors(), which sets the
    // controls back to their design layout.
    const QRect preview = PreviewControl1->geometry();
    const int oldBar = bgRect->y();
    applyAnchors();
    const int shift = bgRect->y() - oldBar;
    // With repeats on, the saved heights win over the anchors, so a dragged border survives. If
    // the window grows by 50, the canvas gets 50 taller and the preview moves down 50 at the same
    // height. The widths follow the window.
    if (mmultipleLabels) {
        SelectControl1->setGeometry(canvas.left(), canvas.top(),
            width() - (palletteShown() ? AreasPallette1->width() : 0), canvas.height() + shift);
        PreviewControl1->setGeometry(preview.left(), preview.top() + shift, width() - preview.left(), preview.height());
        gapCanv->move(gapCanv->x(), preview.top() + shift);
    } else if (palletteShown()) {
        SelectControl1->resize(width() - AreasPallette1->width(), SelectControl1->height());
    }
    // The list shown beside the canvas keeps to the window's right edge, as
    // tall as the canvas, however the canvas was laid out.
    if (palletteShown()) {
        const int listWidth = AreasPallette1->width();
        AreasPallette1->setGeometry(
            width() - listWidth, SelectControl1->y(), listWidth, SelectControl1->height());
    }
    if (repeatsBack->isVisible())
        repeatsBack->setGeometry(0, 0, width(), height());
}

void ExtracWindow::mousePressEvent(QMouseEvent* event)
{
    // A press that a control has accepted does not arrive here; what does and lies outside the
    // grab band goes on to QDialog.
    if (!splitMouseDown(event->position().toPoint().y()))
        QDialog::mousePressEvent(event);
}

void ExtracWindow::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    // During a drag nothing else is looked at, so the pointer may leave the strip without ending
    // it; releasing the button does.
    if (resizingPreview) {
        splitMouseDrag(y);
        return;
    }
    // contains() already rules out rows above the strip, so only the upper bound is tested. The
    // cursor is set on the strip because that is the widget under the pointer.
    const int intoStrip = y - PreviewControl1->y();
    const bool onBorder = PreviewControl1->isVisible()
        && PreviewControl1->geometry().contains(event->position().toPoint()) && intoStrip <= 2;
    PreviewControl1->setCursor(onBorder ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QDialog::mouseMoveEvent(event);
}

void ExtracWindow::mouseReleaseEvent(QMouseEvent* event)
{
    splitMouseUp();
    QDialog::mouseReleaseEvent(event);
}

void ExtracWindow::wheelEvent(QWheelEvent* event)
{
    // The strip is disabled and passes the wheel up to the window, which hands the turn to the
    // preview's canvas. Elsewhere the event takes its normal way.
    if (PreviewControl1->isVisible() && PreviewControl1->geometry().contains(event->position().toPoint())) {
        PreviewControl1->previewCanvas->wheelScroll(event->angleDelta());
        event->accept();
        return;
    }
    QDialog::wheelEvent(event);
}

// Installed on the application, so it also sees the events of other windows; the comparisons with
// this window's own controls keep those out. It acts beside the normal handling: this code
// swallows nothing, and a field still gets its Return.
bool ExtracWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (watched == accrFld || watched == downFld)
                countField_Commit(static_cast<QLineEdit*>(watched));
            else if (watched == HorizGapFld || watched == VertGapFld)
                gapField_Commit(static_cast<QLineEdit*>(watched));
            else if (watched == scaleFld)
                scaleFld_apply();
        }
    } else if (event->type() == QEvent::MouseButtonPress && movePopover && movePopover->isVisible()) {
        // Semi-transient: working elsewhere in this window closes the popover.
        auto* w = qobject_cast<QWidget*>(watched);
        // moveBtn is left out because its press would hide the popover and the click that follows
        // would then find it hidden and show it again. For a watched object that is no widget the
        // cast gives null, and the press is ignored.
        if (w && w->window() == this && w != movePopover && !movePopover->isAncestorOf(w) && w != moveBtn)
            movePopover->hide();
    }
    return QDialog::eventFilter(watched, event);
}

bool ExtracWindow::focusNextPrevChild(bool next)
{
    // The controls under an open panel lie dimmed or covered, where the
    // focus would not show: Tab goes round the panel's own controls, as in
    // a window of its own, until Escape or its buttons close it.
    QWidget* panel = repeatsPopup->isVisible() ? repeatsPopup : movePopover->isVisible() ? movePopover : nullptr;
    if (!panel)
        return QDialog::focusNextPrevChild(next);
    QList<QWidget*> stops;
    // The focus chain is a ring, so starting at the panel and going on until it comes round again
    // visits each widget once. The visibility test also leaves out the controls on the page of
    // repeatsPopPage that is not showing.
    for (QWidget* w = panel->nextInFocusChain(); w != panel; w = w->nextInFocusChain()) {
        if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy())
            stops << w;
    }
    if (stops.isEmpty())
        return QDialog::focusNextPrevChild(next);
    const auto count = stops.size();
    const auto at = stops.indexOf(QApplication::focusWidget());
    // With three stops, Tab from the last gives (2 + 1) % 3 = 0, and Shift+Tab from the first
    // gives (0 + 2) % 3 = 2. If the focus lies outside the panel, Tab enters at the first stop and
    // Shift+Tab at the last.
    const auto to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// ---- the roads that open it -------------------------------------------------------------------------

ExtracWindowHost& ExtracWindowHost::instance()
{
    static ExtracWindowHost host;
    return host;
}

void ExtracWindowHost::showExtractionWindow()
{
    ExtracWindow* w = ExtracWindow::instance();
    // Open() gave up for want of a label size. close() counts as Cancel, so the wizard goes back
    // to its application page, and the window is deleted.
    if (!w->opened()) {
        w->close();
        return;
    }
    w->setWindowModality(Qt::ApplicationModal);
    w->exec();
}

// Opens the window for the maintenance road and returns 0 when the extraction was saved, or 1 when
// it was cancelled or could not be opened.
int showExtractionForMaintenance(QWidget* main)
{
    Window1* window = Window1::current();
    // Set to cancelled beforehand, so that the value read at the end does not come from an earlier
    // run.
    if (window)
        window->retval = 1;
    ExtracWindow* w = ExtracWindow::instance();
    if (!w->opened()) {
        w->close();
        return 1;
    }
    w->SelectControl1->editCanvas()->adjusting = true;
    w->cancelBtn->setText(AppState::cancelText());
    // Has to come before exec(), which makes a dialog without a modality block the whole
    // application; this way only the windows it belongs to are blocked.
    if (main)
        w->setWindowModality(Qt::WindowModal);
    w->exec();
    // exec() has deleted the dialog by now because of WA_DeleteOnClose, so `w` is no longer valid
    // and the result is read from Window1. Without a main window there is no place for a result,
    // and the answer is 1.
    return window ? window->retval : 1;
}

} // namespace cv
