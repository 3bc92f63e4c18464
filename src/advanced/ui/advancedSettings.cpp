/*
 * Lays out a fixed-width modal dialog in code and keeps its widgets in step with an
 * AdvancedSettingsModel. Construction creates the widgets, connects them, shows the model once,
 * then fills it from the printer record and stacks the rows. After that, most user changes make a
 * round trip: a widget signal calls change(), which updates the model, and refresh() writes the
 * whole model back into the widgets with their signals blocked. Save and Cancel share one finished
 * flag, so only the first of them takes effect, and run() reports whether it was Save.
 */
#include "advanced/ui/advancedSettings.h"

#include "advanced/ui/AdvancedControls.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/DesignFont.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"
#include "settings/UtilityMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace cv {

namespace {

// The window that current() hands out, which is how Window1::setadvanced() finds it. It owns
// nothing: the constructor sets it and the destructor clears it.
advancedSettings* g_current = nullptr;

constexpr int kSystemPx = 13;
// Space between the bottom buttons and the window's lower edge. In a window 600 high, a button 20
// high gets the top 600 - 13 - 20 = 567.
constexpr int kButtonBottomGap = 13;

using M = AdvancedSettingsModel;

QFont arialFont()
{
    QFont f = designFont(kSystemPx);
    // The families are tried in order, so the text falls back to the next name where a font is not
    // installed. The size still comes from designFont().
    f.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica"),
        QStringLiteral("DejaVu Sans") });
    return f;
}

// Creates a child widget at a fixed place in its parent's coordinates. The parent owns it, so
// nothing here is deleted by hand. The standard font is set last, and helpers that want another
// one replace it after the call.
template <typename T>
T* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    w->setFont(designFont(kSystemPx));
    return w;
}

// Description labels: black, right-aligned, one line.
Label* description(QWidget* parent, const char* name, const char* text, int left, int top)
{
    // All descriptions are 124 wide. Those starting at 20 therefore end at 144, which leaves 12
    // pixels before the controls at 156.
    auto* l = place<Label>(parent, name, left, top, 124, 20);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setText(QString::fromUtf8(text));
    return l;
}

// Value labels: bold grey, left-aligned.
Label* valueLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = place<Label>(parent, name, left, top, width, 20);
    l->setFont(designFont(kSystemPx, true));
    l->setStyleSheet(QStringLiteral("color: #626262;"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setText(text);
    return l;
}

// The range goes in before the value because QSlider clamps a value to its current range. Range
// and value are only starting points: refresh() replaces both with the model's.
QSlider* slider(QWidget* parent, const char* name, int left, int top, int maximum, int value)
{
    auto* s = place<QSlider>(parent, name, left, top, 289, 23);
    s->setOrientation(Qt::Horizontal);
    s->setRange(0, maximum);
    s->setValue(value);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTracking(true);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}

QComboBox* popup(QWidget* parent, const char* name, int left, int top, const QStringList& items = {})
{
    auto* c = place<QComboBox>(parent, name, left, top, 289, 20);
    c->addItems(items);
    return c;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width, bool ticked)
{
    auto* c = place<QCheckBox>(parent, name, left, top, width, 20);
    c->setText(QString::fromUtf8(caption));
    c->setChecked(ticked);
    return c;
}

QLineEdit* field(QWidget* parent, const char* name, const char* cue, int left, int top)
{
    auto* f = place<QLineEdit>(parent, name, left, top, 140, 22);
    f->setFont(arialFont());
    f->setPlaceholderText(QString::fromUtf8(cue));
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* b = place<QPushButton>(parent, name, left, top, 100, 20);
    b->setFont(arialFont());
    b->setText(QString::fromUtf8(caption));
    b->setAutoDefault(false);
    return b;
}

RectangleShape* rectangle(QWidget* parent, const char* name, QColor fill, int left, int top, int width, int height)
{
    auto* r = place<RectangleShape>(parent, name, left, top, width, height);
    r->fillColor = fill;
    r->borderColor = fill;
    return r;
}

// Sets the text only when it differs, since refresh() runs for each slider step and most captions
// stay the same.
void setCaption(Label* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// Shows a model slider without raising valueChanged; otherwise the handler would call change(),
// which calls refresh(), which comes back here. The range must precede the value: on a slider
// still at 0 to 100, setting 130 first would be cut to 100, and widening the range afterwards
// would not bring 130 back.
void showSlider(QSlider* s, const M::Slider& m)
{
    const QSignalBlocker quiet(s);
    s->setRange(m.minimum, m.maximum);
    s->setTickInterval(1);
    s->setValue(m.value);
}

// Selects an entry without telling the handlers, so that showing the model is not taken for a
// user's choice. An index of -1 leaves nothing selected.
void showSelection(QComboBox* c, int index)
{
    const QSignalBlocker quiet(c);
    c->setCurrentIndex(index);
}

// A help text in a message with the single button "Ok", over `owner`.
void showHelp(QWidget* owner, const QString& title, const QString& text)
{
    Question q;
    q.owner = owner;
    q.text = title;
    q.explanation = text;
    q.buttons = { QStringLiteral("Ok") };
    q.cancelButton = 0;
    q.icon = DialogIcon::Caution;
    q.boldText = true;
    // The answer is dropped, because with a single button there is nothing to decide.
    DialogService::instance().ask(q);
}

void showCheck(QCheckBox* c, bool checked)
{
    const QSignalBlocker quiet(c);
    c->setChecked(checked);
}

} // namespace

advancedSettings::advancedSettings(Window1* main, QWidget* parent)
    : QDialog(parent)
    , m_main(main)
    , m_model(UtilityMod::printerVars)
{
    // Must come before Event_Open(): with a main window, the fill goes through setadvanced(),
    // which reaches this window only through current().
    g_current = this;
    build();
    // Connected after build(), so the starting values set there do not run handlers and change the
    // model.
    connectHandlers();
    refresh(); // the pop-ups' open handlers have run in the model
    Event_Open();
}

advancedSettings::~advancedSettings()
{
    // The comparison matters when a second window was built later: destroying the older one must
    // not clear the newer one's entry.
    if (g_current == this)
        g_current = nullptr;
}

advancedSettings* advancedSettings::current()
{
    return g_current;
}

bool advancedSettings::run(Window1* main)
{
    // Cancel is assumed until saveBtn_Action() sets this to 0, so each way out other than Save
    // leaves 1.
    if (main)
        main->retval = 1;
    // The window lives on the stack although it has a parent. It is destroyed when run() returns
    // and then leaves the parent's child list, so the parent does not delete it a second time.
    advancedSettings window(main, main);
    window.exec();
    return window.saved();
}

// ---- Building ----------------------------------------------------------------------

void advancedSettings::build()
{
    setObjectName(QStringLiteral("advancedSettings"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    setWindowModality(Qt::ApplicationModal);
    // CustomizeWindowHint switches off the platform's default decorations, leaving just the title
    // and the close button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A provisional height; stackRows() sets the final one once the model is filled.
    setFixedSize(kWidth, M::kDesignHeight);

    // Parent of all the settings controls and the white background behind them. It starts at 0, 0,
    // so positions inside it equal positions in the window. Children are clipped to it, which is
    // why stackRows() resizes it along with the window.
    Rectangle2 = rectangle(this, "Rectangle2", Qt::white, 0, 0, 570, 609);
    QWidget* r2 = Rectangle2;
    saveBtn = pushButton(r2, "saveBtn", "Save", 450, 574);
    // Enter triggers Save. pushButton() turns autoDefault off, so Cancel does not take over the
    // default role when it gets the focus.
    saveBtn->setDefault(true);
    offLeftFld = field(r2, "offLeftFld", "Left mm", 305, 530);
    offTopFld = field(r2, "offTopFld", "Top mm", 156, 529);
    offDescLbl = description(r2, "offDescLbl", "Printer Offsets:", 20, 529);
    cancelBtn = pushButton(r2, "cancelBtn", "Cancel", 337, 574);
    oriDescLbl = description(r2, "oriDescLbl", "Label Orientation:", 20, 358);
    oriPop = popup(r2, "oriPop", 156, 358);
    ditherPop = popup(r2, "ditherPop", 156, 390);
    dithDescLbl = description(r2, "dithDescLbl", "Dithering Mode:", 20, 390);
    gapLbl = valueLabel(r2, "gapLbl", QStringLiteral("3 mm"), 457, 192, 104);
    peelRewSeg = place<SegmentedControl>(r2, "peelRewSeg", 209, 290, 245, 24);
    rewinderCheck = checkBox(r2, "rewinderCheck", "Rewinder", 114, 291, 86, true);
    peelCheck = checkBox(r2, "peelCheck", "Peeler", 44, 291, 61, true);
    cutterCheck = checkBox(r2, "cutterCheck", "Cutter Every:", 44, 256, 106, true);
    cutterLbl = place<Label>(r2, "cutterLbl", 470, 256, 83, 20);
    cutterLbl->setText(QStringLiteral("Labels"));
    cutterUpDown = place<UpDownArrows>(r2, "cutterUpDown", 449, 255, 13, 23);
    cutterCombo = place<QComboBox>(r2, "cutterCombo", 156, 256, 284, 20);
    cutterCombo->setEditable(true);
    // An editable combo box starts with a completer that would extend what the user types, for
    // example a 1 into a longer entry. It belongs to the line edit, so the box has to be made
    // editable first. NoInsert below keeps typed values out of the list when Enter is pressed.
    cutterCombo->setCompleter(nullptr);
    cutterCombo->setInsertPolicy(QComboBox::NoInsert);
    cutterCombo->addItems(M::cutterItems());
    barOffLbl = valueLabel(r2, "barOffLbl", QStringLiteral("2 mm"), 457, 224, 104);
    barOffSlider = slider(r2, "barOffSlider", 156, 226, 100, 50);
    gapSlider = slider(r2, "gapSlider", 156, 194, 100, 50);
    edgePop = popup(r2, "edgePop", 156, 160, M::edgeItems());
    barOffDescLbl = description(r2, "barOffDescLbl", "Bar Offset:", 20, 226);
    gapDescLbl = description(r2, "gapDescLbl", "Label Gap:", 20, 194);
    EdgeDescLbl = description(r2, "EdgeDescLbl", "Edge Sensing:", 20, 160);
    darknessLbl = valueLabel(r2, "darknessLbl", QStringLiteral("50"), 457, 92, 93);
    darkDescLbl = description(r2, "darkDescLbl", "Darkness:", 20, 92);
    darknessSlider = slider(r2, "darknessSlider", 156, 94, 100, 50);
    speedLbl = valueLabel(r2, "speedLbl", QStringLiteral("2\"/s"), 457, 128, 93);
    speedDescLbl = description(r2, "speedDescLbl", "Print Speed:", 20, 128);
    speedSlider = slider(r2, "speedSlider", 156, 128, 100, 50);
    revPop = popup(r2, "revPop", 156, 326);
    revDescLbl = description(r2, "revDescLbl", "Print Reverse:", 20, 326);
    darkThreshSlider = slider(r2, "darkThreshSlider", 156, 426, 255, 130);
    darkThreshDescLbl = description(r2, "darkThreshDescLbl", "Dark Threshold:", 21, 425);
    darkThreshCanv = place<Canvas>(r2, "darkThreshCanv", 492, 422, 25, 25);
    darkThreshLbl = valueLabel(r2, "darkThreshLbl", QStringLiteral("130"), 457, 424, 23);
    printerSetCheck = checkBox(r2, "printerSetCheck", "", 156, 496, 249, false);
    // Hidden along with its description until refresh() asks the model whether this row applies.
    printerSetCheck->setVisible(false);
    printerSetDescLbl = description(r2, "printerSetDescLbl", "Use Printer Settings:", 21, 495);
    printerSetDescLbl->setVisible(false);
    ThermalTransferLbl = description(r2, "ThermalTransferLbl", "Print Method:", 20, 60);
    ThermalTransfer = popup(
        r2, "ThermalTransfer", 156, 60, { QStringLiteral("Direct Thermal"), QStringLiteral("Thermal Transfer") });
    darkThreshBtn = place<HelpButton>(r2, "darkThreshBtn", 520, 421, 30, 30);
    barOffBtn = place<HelpButton>(r2, "barOffBtn", 520, 224, 30, 30);
    oOPDescLbl = description(r2, "oOPDescLbl", "Check Out Of Paper:", 20, 460);
    oOPCheck = checkBox(r2, "oOPCheck", "", 156, 461, 249, false);

    // Created after Rectangle2, so the title band lies above it. Its last two pixel rows, 47 and
    // 48, are the light and dark lines added below.
    Rectangle1 = rectangle(this, "Rectangle1", QColor(0x32, 0x7B, 0xBC), 0, 0, 570, 49);
    Label1 = place<Label>(Rectangle1, "Label1", 20, 13, 526, 30);
    Label1->setFont(designFont(18));
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("Advanced Printer Settings"));
    Rectangle4 = rectangle(Rectangle1, "Rectangle4", QColor(0x7D, 0xAF, 0xEC), 0, 47, 570, 1);
    Rectangle3 = rectangle(Rectangle1, "Rectangle3", QColor(0x22, 0x56, 0x84), 0, 48, 570, 1);

    // These two do not pass through pushButton(), and a QPushButton in a dialog is autoDefault
    // unless told otherwise. Left so, a focused help button would answer Enter instead of Save.
    for (QPushButton* b : { static_cast<QPushButton*>(darkThreshBtn), static_cast<QPushButton*>(barOffBtn) })
        b->setAutoDefault(false);

    // Keyboard order: the declared tab indexes of the settings controls.
    const QList<QWidget*> tabOrder { saveBtn, offLeftFld, offTopFld, cancelBtn, oriPop, ditherPop, rewinderCheck,
        peelCheck, cutterCheck, cutterCombo, barOffSlider, gapSlider, edgePop, darknessSlider, speedSlider, revPop,
        darkThreshSlider, printerSetCheck, ThermalTransfer, darkThreshBtn, barOffBtn, oOPCheck };
    // Each call only places one widget after another, so the pairs have to be linked in list order
    // to form a chain.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

// Settings that can affect other controls go through change(), which refreshes the whole window.
// The handlers near the end write straight to the model, since the widget already shows what the
// user entered. A control whose signal is also raised by code needs a blocker in refresh().
void advancedSettings::connectHandlers()
{
    connect(saveBtn, &QPushButton::clicked, this, &advancedSettings::saveBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &advancedSettings::cancelBtn_Action);
    connect(darkThreshBtn, &QPushButton::clicked, this, &advancedSettings::darkThreshBtn_Action);
    connect(barOffBtn, &QPushButton::clicked, this, &advancedSettings::barOffBtn_Action);

    connect(ThermalTransfer, &QComboBox::currentIndexChanged, this,
        [this](int i) { change([i](M& m) { m.setPrintMethod(i); }); });
    connect(edgePop, &QComboBox::currentIndexChanged, this, [this](int i) { change([i](M& m) { m.setEdge(i); }); });
    connect(revPop, &QComboBox::currentIndexChanged, this, [this](int i) { change([i](M& m) { m.setReverse(i); }); });
    connect(
        oriPop, &QComboBox::currentIndexChanged, this, [this](int i) { change([i](M& m) { m.setOrientation(i); }); });
    connect(ditherPop, &QComboBox::currentIndexChanged, this, [this](int i) { change([i](M& m) { m.setDither(i); }); });

    connect(darknessSlider, &QSlider::valueChanged, this, [this](int v) { change([v](M& m) { m.setDarkness(v); }); });
    connect(speedSlider, &QSlider::valueChanged, this, [this](int v) { change([v](M& m) { m.setSpeed(v); }); });
    connect(gapSlider, &QSlider::valueChanged, this, [this](int v) { change([v](M& m) { m.setGap(v); }); });
    connect(barOffSlider, &QSlider::valueChanged, this, [this](int v) { change([v](M& m) { m.setBarOffset(v); }); });
    connect(darkThreshSlider, &QSlider::valueChanged, this,
        [this](int v) { change([v](M& m) { m.setDarkThreshold(v); }); });
    connect(darkThreshCanv, &Canvas::Paint, this, [this](QPainter* g) {
        // The grey is read at paint time, so refresh() only has to request a repaint to show a new
        // threshold.
        const int grey = m_model.swatchGrey();
        g->fillRect(0, 0, darkThreshCanv->width(), darkThreshCanv->height(), QColor(grey, grey, grey));
    });

    connect(
        cutterCheck, &QCheckBox::toggled, this, [this](bool on) { change([on](M& m) { m.setCutterChecked(on); }); });
    connect(cutterCombo, &QComboBox::currentTextChanged, this,
        [this](const QString& t) { change([&t](M& m) { m.setCutterText(t); }); });
    connect(cutterUpDown, &UpDownArrows::Up, this, [this] { change([](M& m) { m.cutterUp(); }); });
    connect(cutterUpDown, &UpDownArrows::Down, this, [this] { change([](M& m) { m.cutterDown(); }); });
    connect(peelCheck, &QCheckBox::toggled, this, [this](bool on) { change([on](M& m) { m.setPeelerChecked(on); }); });
    connect(rewinderCheck, &QCheckBox::toggled, this,
        [this](bool on) { change([on](M& m) { m.setRewinderChecked(on); }); });
    connect(peelRewSeg, &SegmentedControl::Action, this, [this](int i) { change([i](M& m) { m.clickSegment(i); }); });

    connect(oOPCheck, &QCheckBox::toggled, this, [this](bool on) { m_model.setOutOfPaper(on); });
    connect(printerSetCheck, &QCheckBox::toggled, this, [this](bool on) { m_model.setUsePrinterSettings(on); });
    // textEdited, unlike textChanged, is raised only by the user's editing. That is why refresh()
    // can call setText() on the offset fields without a blocker.
    connect(offTopFld, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.setOffsetTop(t); });
    connect(offLeftFld, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.setOffsetLeft(t); });
}

// ---- Opening -----------------------------------------------------------------------

void advancedSettings::Event_Open()
{
    // Both branches end in fillFromRecord(); setadvanced() gets there through current(), which is
    // this window.
    if (m_main)
        m_main->setadvanced();
    else
        fillFromRecord();
    // Runs after the fill, so the layout follows the loaded record. It is called only here: later
    // refreshes can show or hide controls but do not move rows.
    stackRows();
}

void advancedSettings::fillFromRecord()
{
    m_model.fill();
    refresh();
}

// The list position is the model's row number, so its order must match the model's rows and the
// companions list in stackRows(). Row 4, for instance, is gapSlider. A number outside the list
// gives null.
QWidget* advancedSettings::leadControl(int row) const
{
    const QList<QWidget*> leads { ThermalTransfer, darknessSlider, speedSlider, edgePop, gapSlider, barOffSlider,
        cutterCombo, peelRewSeg, revPop, oriPop, ditherPop, darkThreshSlider, oOPCheck, printerSetCheck, offTopFld };
    return leads.value(row);
}

// Moves each row to the top the model computed, keeping horizontal positions. A companion's offset
// is added to the lead's top: if row 4 gets top 200, gapSlider moves to 200 and its two labels to
// 198.
void advancedSettings::stackRows()
{
    // Companions of each row, with their top relative to the lead control's.
    struct Companion {
        QWidget* widget;
        int offset;
    };
    // One entry per row, in the order of leadControl(). A new row needs an entry in both lists,
    // because at() below requires the index to exist.
    const QList<QList<Companion>> companions {
        { { ThermalTransferLbl, -2 } },
        { { darkDescLbl, -2 }, { darknessLbl, -2 } },
        { { speedDescLbl, -2 }, { speedLbl, -2 } },
        { { EdgeDescLbl, -2 } },
        { { gapDescLbl, -2 }, { gapLbl, -2 } },
        { { barOffDescLbl, -2 }, { barOffLbl, -2 }, { barOffBtn, -2 } },
        { { cutterLbl, -2 }, { cutterCheck, 0 }, { cutterUpDown, -1 } },
        { { rewinderCheck, 1 }, { peelCheck, 1 } },
        { { revDescLbl, -2 } },
        { { oriDescLbl, -2 } },
        { { dithDescLbl, -2 } },
        { { darkThreshDescLbl, -2 }, { darkThreshLbl, -2 }, { darkThreshCanv, -4 }, { darkThreshBtn, -6 } },
        { { oOPDescLbl, -2 } },
        { { printerSetDescLbl, -2 } },
        { { offLeftFld, 0 }, { offDescLbl, -2 } },
    };
    const M::Stacking s = m_model.stack();
    for (int row = 0; row < M::RowCount; ++row) {
        const int top = s.tops.at(row);
        // A negative top means the row has no place in the stack. Its widgets stay where they
        // were; hiding them is the work of refresh().
        if (top < 0)
            continue;
        QWidget* lead = leadControl(row);
        lead->move(lead->x(), top);
        for (const Companion& c : companions.at(row))
            c.widget->move(c.widget->x(), top + c.offset);
    }
    setFixedSize(kWidth, s.height);
    // The background is made two pixels taller than the window, and the title band is then raised
    // so that it stays on top of it.
    Rectangle2->setGeometry(0, 0, kWidth, s.height + 2);
    Rectangle1->raise();
    for (QPushButton* b : { saveBtn, cancelBtn })
        b->move(b->x(), s.height - kButtonBottomGap - b->height());
}

// ---- Showing the model -------------------------------------------------------------

void advancedSettings::refresh()
{
    // Rewrites the widgets from the model, whichever setting changed, because one change may alter
    // the ranges, captions or visibility of others. Signals that would lead back into change() are
    // blocked on the way, so a refresh cannot start another one.
    const M& m = m_model;

    ThermalTransfer->setVisible(m.printMethodVisible());
    ThermalTransferLbl->setVisible(m.printMethodVisible());
    showSelection(ThermalTransfer, m.printMethod());

    showSlider(darknessSlider, m.darkness());
    setCaption(darknessLbl, m.darknessCaption());
    showSlider(speedSlider, m.speed());
    setCaption(speedLbl, m.speedCaption());
    showSelection(edgePop, m.edge());
    setCaption(gapDescLbl, m.gapDescription());
    showSlider(gapSlider, m.gap());
    setCaption(gapLbl, m.gapCaption());
    showSlider(barOffSlider, m.barOffset());
    setCaption(barOffLbl, m.barOffsetCaption());

    showCheck(cutterCheck, m.cutterChecked());
    {
        // The box shows either a list entry or free text. With an index of 0 or more, that entry
        // is selected. With a negative index, a stale selection is dropped first, which also
        // empties the edit field, and the model's text is then put in. While the user types, the
        // field usually holds the model's text already, so nothing is written and the cursor stays
        // in place.
        const QSignalBlocker quiet(cutterCombo);
        if (m.cutterIndex() >= 0 && cutterCombo->currentIndex() != m.cutterIndex())
            cutterCombo->setCurrentIndex(m.cutterIndex());
        if (m.cutterIndex() < 0 && cutterCombo->currentIndex() >= 0 && cutterCombo->currentText() != m.cutterText())
            cutterCombo->setCurrentIndex(-1);
        if (cutterCombo->currentText() != m.cutterText())
            cutterCombo->setEditText(m.cutterText());
    }
    for (QWidget* w :
        { static_cast<QWidget*>(cutterCombo), static_cast<QWidget*>(cutterLbl), static_cast<QWidget*>(cutterUpDown) })
        w->setEnabled(m.cutterEnabled());

    showCheck(peelCheck, m.peelerChecked());
    showCheck(rewinderCheck, m.rewinderChecked());
    QList<SegmentedControl::Item> segments;
    for (const M::Segment& s : m.segments())
        segments.append({ s.title, s.width });
    // The selection is an index into the items just set and the width is the sum of theirs, so the
    // items go first.
    peelRewSeg->setItems(segments);
    peelRewSeg->setSelected(m.selectedSegment());
    peelRewSeg->sizeToFit();

    // The list is rebuilt only when its length changes. clear() drops the selection and addItems()
    // on an empty box selects the first entry, so signals are blocked and the model's choice is
    // shown afterwards.
    if (revPop->count() != m.reverseItems().size()) {
        const QSignalBlocker quiet(revPop);
        revPop->clear();
        revPop->addItems(m.reverseItems());
    }
    showSelection(revPop, m.reverse());

    // Filled on the first refresh only. Without the blocker, adding entries to the empty box would
    // select entry 0 and write it into the model as if the user had picked it.
    if (oriPop->count() == 0) {
        const QSignalBlocker quiet(oriPop);
        oriPop->addItems(M::orientationItems());
    }
    oriPop->setVisible(m.orientationVisible());
    oriDescLbl->setVisible(m.orientationVisible());
    showSelection(oriPop, m.orientation());

    if (ditherPop->count() == 0) {
        const QSignalBlocker quiet(ditherPop);
        ditherPop->addItems(M::ditherItems());
    }
    showSelection(ditherPop, m.dither());

    showSlider(darkThreshSlider, m.darkThreshold());
    setCaption(darkThreshLbl, m.darkThresholdCaption());
    darkThreshCanv->update();

    showCheck(oOPCheck, m.outOfPaper());
    printerSetCheck->setVisible(m.usePrinterSettingsVisible());
    printerSetDescLbl->setVisible(m.usePrinterSettingsVisible());
    showCheck(printerSetCheck, m.usePrinterSettings());

    for (QWidget* w :
        { static_cast<QWidget*>(offDescLbl), static_cast<QWidget*>(offTopFld), static_cast<QWidget*>(offLeftFld) })
        w->setVisible(m.offsetsVisible());
    // setText() moves the cursor to the end, so an unchanged field is left alone; otherwise a
    // refresh would disturb a user editing in the middle.
    if (offTopFld->text() != m.offsetTop())
        offTopFld->setText(m.offsetTop());
    if (offLeftFld->text() != m.offsetLeft())
        offLeftFld->setText(m.offsetLeft());
}

// ---- Buttons -----------------------------------------------------------------------

void advancedSettings::saveBtn_Action()
{
    if (m_finished)
        return;
    // Set before anything else, so that a second click or a close arriving during the save is
    // ignored and cannot turn it into a Cancel.
    m_finished = true;
    m_model.save();
    if (m_main)
        m_main->retval = 0;
    // run() returns this flag rather than the dialog's result code, so it has to be set before
    // accept() ends exec().
    m_saved = true;
    accept();
}

void advancedSettings::cancelBtn_Action()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_main && m_main->TabPanel1 && m_main->TabPanel1->value() == Window1::kMaintenanceTab)
        m_main->retval = 1;
    // The base version is named on purpose. Plain reject() would call the override below, which
    // comes back here, meets the finished flag and returns with the window still open.
    QDialog::reject();
}

void advancedSettings::reject()
{
    // Escape is Cancel.
    cancelBtn_Action();
}

void advancedSettings::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel.
    if (!m_finished)
        cancelBtn_Action();
    // After a Cancel the dialog is already hidden, so the base handler just accepts the event. If
    // it is still visible, QDialog calls reject(), which the finished flag turns into a no-op.
    QDialog::closeEvent(event);
}

void advancedSettings::darkThreshBtn_Action()
{
    showHelp(this, QStringLiteral("Dark Threshold"),
        QStringLiteral("This setting adjusts the point at which grey is turned to black when printing as Thermal "
                       "printers can only print black and white and not grey."));
}

void advancedSettings::barOffBtn_Action()
{
    showHelp(this, QStringLiteral("Bar Offset"),
        QStringLiteral("This setting moves the point where the printer stops after it senses a black mark, so that "
                       "the label lines up with the tear-off edge."));
}

} // namespace cv
