// Every window reads whole on a desktop with the menu bar inside the main
// window: each page of the main window and every other window is shown, and
// no visible control may lie partly under another one (that is not its
// ancestor), lie outside the part of its window that shows, or show a text
// that does not fit it at the window's font. The help window comes up beside
// the extraction window, and every title bar is on the screen.
//
// The program runs on an offscreen screen of desktop size (1920 x 1080), or
// on the X server it is given (QT_QPA_PLATFORM=xcb, .ci/with-window-manager),
// where a window manager places and frames the windows.
#include "advanced/ui/advancedSettings.h"
#include "app/ui/answerwin.h"
#include "app/ui/AppShell.h"
#include "app/ui/loadingWin.h"
#include "discovery/ui/printerSelWindow.h"
#include "discovery/ui/waitWin.h"
#include "extraction/presets/ui/instrWin.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "maintenance/QueueActions.h"
#include "maintenance/ui/returneddata.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "platform/ui/ControlAnimator.h"
#include "platform/ui/WindowAnimator.h"
#include "privileged/ui/askwin.h"
#include "privileged/ui/collectWindow.h"
#include "queue/ui/sizeWin.h"
#include "settings/LabelSize.h"
#include "settings/UtilityMod.h"
#include "sizes/ui/editSizesWin.h"
#include "sizes/ui/LabelSizeListUi.h"
#include "wizard/ui/ChoiceWindow.h"
#include "wizard/WizardController.h"

#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

namespace {

// A screen of desktop size for this program, set before the application
// starts (the test entry point keeps a platform that is already chosen).
const bool kDesktopScreen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CV_TEST_SUPPORT_DIR "/desktop-screen.json");
    // The faces the program draws with: its font set-up is made before the
    // application starts, as the program's own makes it.
    cv::AppShell::preferOpenTypeFaces();
    return true;
}();

// What the design draws on purpose: the window (its name's start), the two
// controls that overlap (either order; "*": any other control) or a control
// and "(outside)" for one kept outside the window's visible area, and why.
struct Allowed {
    const char* window;
    const char* first;
    const char* second;
    const char* reason;
};
const Allowed kAllowed[] = {
    { "main window", "ListBox1", "(outside)", "parked beyond the window's right edge by the design, never shown" },
    { "main window", "ListBox2", "(outside)", "parked beyond the window's right edge by the design, never shown" },
    { "main window", "PopupMenu3", "(outside)", "parked beyond the window's right edge by the design, never shown" },
    { "instrWin", "view1", "*", "the next step's picture waits at the right edge, then slides in over the shown one" },
    { "instrWin", "HTMLView", "(outside)", "the help page waits beyond the right edge while the pictures show" },
};

bool allowed(const QString& window, const QString& a, const QString& b)
{
    for (const Allowed& x : kAllowed)
        if (window.startsWith(QLatin1String(x.window))
            && ((a == QLatin1String(x.first) && (b == QLatin1String(x.second) || x.second == QByteArray("*")))
                || (b == QLatin1String(x.first) && (a == QLatin1String(x.second) || x.second == QByteArray("*")))))
            return true;
    return false;
}

// Controls whose children are their own parts (a list's viewport, a menu's
// button): checked as one piece. The others are containers: panels, pages and
// shapes that hold controls.
bool isWholeControl(const QWidget* w)
{
    if (qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QGroupBox*>(w))
        return false;
    const QByteArray kind = w->metaObject()->className();
    if (kind == "QWidget" || kind == "QFrame" || kind == "cv::PagePanel" || kind == "cv::RectangleShape"
        || kind == "cv::RoundRectangle")
        return false;
    // A canvas that holds controls is the page they are drawn on.
    if (kind == "cv::Canvas" && w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        return false;
    return true;
}

// A container that paints over what lies under it.
bool paintsBackground(const QWidget* w)
{
    const QByteArray kind = w->metaObject()->className();
    return w->autoFillBackground() || kind == "cv::RectangleShape" || kind == "cv::RoundRectangle"
        || kind == "cv::Canvas";
}

QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    // Unnamed: the kind, the text it shows and its parents' names.
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(30).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (w->parentWidget() && !w->parentWidget()->isWindow())
        name = nameOf(w->parentWidget()) + QLatin1Char('/') + name;
    return name;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect inWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The controls that show: visible, not empty, the parts of whole controls
// left out.
QList<QWidget*> shownControls(QWidget* window)
{
    QList<QWidget*> out;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
                continue;
            out << w;
            if (!isWholeControl(w))
                walk(w);
        }
    };
    walk(window);
    return out;
}

// One line of a label as it is drawn: its text and the rectangle its ink
// covers, in the label's coordinates.
struct Line {
    QString text;
    QRect ink;
};

bool isPlainTextLabel(const QLabel* label)
{
    return label && !label->text().isEmpty() && label->pixmap().isNull() && label->textFormat() != Qt::RichText
        && !Qt::mightBeRichText(label->text());
}

QRect textBox(const QLabel* label)
{
    return label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
}

// The label's lines as QLabel draws them (QPainter::drawText): broken at
// line ends, and at its width when it wraps; each further line after the
// font's leading (negative for some faces), on a whole pixel, as high as the font's face on this platform
// makes it; placed as its alignment places them.
QList<Line> linesOf(const QLabel* label)
{
    const QRect box = textBox(label);
    const QFontMetrics metrics(label->font(), label); // at the label's screen's resolution
    const QString text = QString(label->text())
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                             .replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font(), label);
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(label->font(), label).leading(); // may be below 0
    qreal height = -leading; // the first line starts at the top
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->wordWrap() ? box.width() : 1e6);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const Qt::Alignment align = label->alignment();
    int top = box.top();
    if (align & Qt::AlignVCenter)
        top += (box.height() - qCeil(height)) / 2;
    else if (align & Qt::AlignBottom)
        top = box.bottom() + 1 - qCeil(height);
    QList<Line> lines;
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        const qreal advance = line.naturalTextWidth();
        int x = box.left();
        if (align & Qt::AlignRight)
            x = box.right() + 1 - qCeil(advance);
        else if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - qCeil(advance)) / 2;
        if (!part.isEmpty())
            lines.append(
                { part, metrics.tightBoundingRect(part).translated(x, top + qRound(line.y() + line.ascent())) });
    }
    return lines;
}

// The height the label's text needs at the label's width, by the label's
// own reckoning (its wrapped text in its font, on this platform).
int neededHeight(const QLabel* label)
{
    return label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
}

// Where a control shows something, in window coordinates: a plain label's
// lines of text; any other control's whole box.
QList<QRect> drawnRects(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    if (!isPlainTextLabel(label) || label->autoFillBackground())
        return { inWindow(w) };
    QList<QRect> rects;
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    for (const Line& line : linesOf(label))
        rects << line.ink.translated(at);
    return rects;
}

// The text a widget's style draws (drawItemText) and the room it draws it in.
class DrawnText : public QProxyStyle {
public:
    DrawnText()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
    }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole role) const override
    {
        drawn << text;
        needed << painter->fontMetrics().horizontalAdvance(text);
        rooms << rect.width();
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    mutable QStringList drawn;
    mutable QList<int> needed, rooms;
};

// Each row of a drop-down menu reads whole: closed, the menu draws the row in
// its room, or the row cut at a whole character with "…" and the whole row as
// its tool tip; open, the list is as wide as its widest row.
QStringList menuFaults(const QString& where, QComboBox* menu)
{
    QStringList faults;
    DrawnText style;
    menu->setStyle(&style);
    const int chosen = menu->currentIndex();
    for (int row = 0; row < menu->count(); ++row) {
        const QString text = menu->itemText(row);
        if (text.isEmpty())
            continue;
        {
            const QSignalBlocker quiet(menu);
            menu->setCurrentIndex(row);
        }
        style.drawn.clear();
        style.needed.clear();
        style.rooms.clear();
        menu->grab();
        if (style.drawn.size() != 1) {
            faults << QStringLiteral("%1: the row \"%2\" is drawn as %3").arg(where, text, style.drawn.join(", "));
            continue;
        }
        const QString drawn = style.drawn.first();
        if (style.needed.first() > style.rooms.first())
            faults << QStringLiteral("%1: the row \"%2\" is drawn cut: \"%3\" needs %4 px, the menu shows %5")
                          .arg(where, text, drawn)
                          .arg(style.needed.first())
                          .arg(style.rooms.first());
        if (drawn == text)
            continue;
        if (!drawn.endsWith(QChar(0x2026)) || !text.startsWith(drawn.chopped(1)))
            faults << QStringLiteral("%1: the row \"%2\" is drawn as \"%3\"").arg(where, text, drawn);
        QHelpEvent hover(QEvent::ToolTip, menu->rect().center(), menu->mapToGlobal(menu->rect().center()));
        QApplication::sendEvent(menu, &hover);
        if (menu->toolTip() != text)
            faults << QStringLiteral("%1: the row \"%2\", drawn cut, has the tool tip \"%3\"")
                          .arg(where, text, menu->toolTip());
        QToolTip::hideText();
    }
    {
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(chosen);
    }
    menu->setStyle(nullptr);
    if (menu->count() > 0) {
        menu->showPopup();
        QAbstractItemView* list = menu->view();
        QTest::qWaitFor([list] { return list->isVisible(); }, 2000);
        const int widest = list->sizeHintForColumn(0);
        if (list->viewport()->width() < widest)
            faults << QStringLiteral("%1: the open list is %2 px wide, its widest row needs %3")
                          .arg(where)
                          .arg(list->viewport()->width())
                          .arg(widest);
        menu->hidePopup();
    }
    return faults;
}

QStringList textFaults(const QString& window, QWidget* w)
{
    QStringList faults;
    const QString where = QStringLiteral("%1: %2 %3").arg(window, nameOf(w), rectText(inWindow(w)));
    if (auto* label = qobject_cast<QLabel*>(w); isPlainTextLabel(label)) {
        // A pixel of a glyph's edge may touch the border.
        const QRect box = textBox(label);
        if (const int needed = neededHeight(label); needed > label->height())
            faults << QStringLiteral("%1: the text needs %2 px of height, the label has %3")
                          .arg(where)
                          .arg(needed)
                          .arg(label->height());
        for (const Line& line : linesOf(label))
            if (!box.adjusted(-1, -1, 1, 1).contains(line.ink))
                faults << QStringLiteral("%1: the line \"%2\" is drawn in %3, beyond the text's room %4")
                              .arg(where, line.text, rectText(line.ink), rectText(box));
    } else if (auto* menu = qobject_cast<QComboBox*>(w); menu && !menu->isEditable()) {
        faults << menuFaults(where, menu);
    }
    return faults;
}

// Whether `a` is drawn above `b` (later among the children of the parent
// they share).
bool isAbove(const QWidget* a, const QWidget* b)
{
    for (const QWidget* ca = a; ca->parentWidget(); ca = ca->parentWidget()) {
        const QWidget* common = ca->parentWidget();
        if (!common->isAncestorOf(b))
            continue;
        const QWidget* cb = b;
        while (cb->parentWidget() != common)
            cb = cb->parentWidget();
        return common->children().indexOf(const_cast<QWidget*>(ca))
            > common->children().indexOf(const_cast<QWidget*>(cb));
    }
    return false;
}

// Everything wrong with the window's layout as it shows now.
QStringList layoutFaults(QWidget* window, const QString& name)
{
    QStringList faults;
    const QList<QWidget*> controls = shownControls(window);
    const QRect whole = window->rect();
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* a = controls.at(i);
        const QRect ra = inWindow(a);
        // The part that shows: within the window and within every parent.
        QRect shown = whole;
        for (QWidget* p = a->parentWidget(); p && p != window; p = p->parentWidget())
            shown &= inWindow(p);
        if (isWholeControl(a) && !shown.contains(ra) && !allowed(name, nameOf(a), QStringLiteral("(outside)")))
            faults << QStringLiteral("%1: %2 %3 lies outside the visible area %4")
                          .arg(name, nameOf(a), rectText(ra), rectText(shown));
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            QWidget* under = isAbove(a, b) ? b : a;
            QWidget* over = under == a ? b : a;
            // Controls may lie on a background; nothing may lie over a control.
            if (!isWholeControl(under) || !(isWholeControl(over) || paintsBackground(over)))
                continue;
            QRect both;
            for (const QRect& x : drawnRects(under))
                for (const QRect& y : drawnRects(over))
                    both |= x & y;
            if (both.isEmpty() || allowed(name, nameOf(a), nameOf(b)))
                continue;
            faults << QStringLiteral("%1: %2 %3 lies under %4 %5 in %6")
                          .arg(name, nameOf(under), rectText(inWindow(under)), nameOf(over), rectText(inWindow(over)),
                              rectText(both));
        }
        faults << textFaults(name, a);
    }
    return faults;
}

// The window's frame lies on its screen with the whole title bar.
QStringList placementFaults(QWidget* window, const QString& name)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame.topLeft()) && area.contains(frame.topRight()))
        return {};
    return {
        QStringLiteral("%1: frame %2 has its title bar off the screen %3").arg(name, rectText(frame), rectText(area))
    };
}

// The actions the window manager allows on the window (_NET_WM_ALLOWED_ACTIONS),
// once it manages the window; empty where there is none.
QString allowedActions(QWidget* window)
{
    const auto read = [window] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
        xprop.waitForFinished(5000);
        const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        return out.contains(QLatin1Char('=')) ? out : QString();
    };
    QString actions;
    QTest::qWaitFor([&] { return !(actions = read()).isEmpty(); }, 3000);
    return actions;
}

// A window of fixed size offers no maximise: not in its flags, and not among
// the actions the window manager allows (its button and its menu entry).
QStringList sizeFaults(QWidget* window, const QString& name)
{
    if (window->minimumSize() != window->maximumSize())
        return {};
    QStringList faults;
    if (window->windowFlags() & Qt::WindowMaximizeButtonHint)
        faults << QStringLiteral("%1: of fixed size, its flags ask for a maximise button").arg(name);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QString actions = allowedActions(window);
        if (actions.isEmpty())
            faults << QStringLiteral("%1: the window manager lists no allowed actions").arg(name);
        else if (actions.contains(QLatin1String("MAXIMIZE")))
            faults << QStringLiteral("%1: of fixed size, the window manager allows %2").arg(name, actions.trimmed());
    }
    return faults;
}

void expectWhole(QWidget* window, const QString& name)
{
    ASSERT_TRUE(window->isVisible()) << name.toStdString();
    QStringList faults = layoutFaults(window, name);
    if (window->isWindow())
        faults << placementFaults(window, name) << sizeFaults(window, name);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

void show(QWidget* window)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

// The main window on the desktop, with its menus, every page built.
struct MainWindowOnDesktop : ::testing::Test {
    cv::test::TempRoot root;
    cv::test::ScriptedDialogs dialogs;
    cv::InstantWindowAnimator animator;
    std::unique_ptr<cv::Window1> window;

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
        cv::UtilityMod::SetPrintSetDefaults();
        window = std::make_unique<cv::Window1>();
        window->setAnimator(&animator);
        cv::AppShell::installMenus(window.get());
        // Entering the printer page lists one printer with a long name, whatever
        // the face the platform gives the menu.
        cv::WizardDiscovery oneFound;
        oneFound.usb = [] {
            cv::UtilityMod::AvailablePrinters.clear();
            auto p = std::make_shared<cv::UtilityMod::AvailablePrinter>();
            p->Name = "Zebra GK420d Direct Thermal Desktop";
            p->CorvantisBackend = "cusb://Zebra/GK420d?serial=1";
            p->BonjourBackend = "dnssd://Zebra%20GK420d._ipp._tcp.local/";
            cv::UtilityMod::AvailablePrinters.insert("1", p);
            return true;
        };
        oneFound.bonjour = oneFound.usb;
        oneFound.tetherly = [] {};
        window->wizard().setDiscovery(oneFound);
        show(window.get());
        window->buildHiddenPages();
    }

    // The extraction window as the wizard's "Other Website Or Application"
    // row opens it, for a printer with `sizes`.
    cv::ExtracWindow* openExtractionWindow(const QList<cv::LabelSize>& sizes)
    {
        window->courierPop1->setCurrentIndex(0);
        window->courierPop->setCurrentText(QStringLiteral("Other Website Or Application"));
        cv::UtilityMod::sizes = sizes;
        cv::ExtracWindow* extraction = cv::ExtracWindow::instance();
        show(extraction);
        return extraction;
    }

    // Closes it, and its help window; the printer's sizes are forgotten.
    void closeExtractionWindow(cv::ExtracWindow* extraction)
    {
        extraction->close();
        QTRY_VERIFY_WITH_TIMEOUT(cv::ExtracWindow::current() == nullptr, 5000);
        delete cv::instrWin::sharedIfOpen();
        cv::UtilityMod::clearSizes();
    }
};

// Each window, page by page: controls apart, texts whole, title bars on the screen.
struct EveryWindowReadsWhole : MainWindowOnDesktop { };
// The courier help window beside the extraction window, placed with the
// frames the window manager draws.
struct HelpWindowPlacement : MainWindowOnDesktop { };

// The main window's title bar and tab bar, on the screen.
QList<QRect> mainWindowBars(QWidget* main, QWidget* tabs)
{
    const QRect frame = main->frameGeometry(), client = main->geometry();
    QList<QRect> bars { QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size()) };
    if (client.top() > frame.top())
        bars << QRect(frame.left(), frame.top(), frame.width(), client.top() - frame.top());
    return bars;
}

} // namespace

TEST_F(EveryWindowReadsWhole, MainWindowEveryPageOfBothTabs)
{
    ASSERT_GT(cv::windowBand(window.get()), 0);
    expectWhole(window.get(), QStringLiteral("main window, first page"));
    // The size page's menu holds the stock sizes, as starting the wizard
    // fills it.
    cv::LabelSizeListUi::wizard(*window).startOver();
    ASSERT_GT(window->sizesPop->count(), 1);
    for (int panel4 : { 0, 1 }) {
        for (int page = 0; page < window->PagePanel3->count(); ++page) {
            window->PagePanel4->setValue(panel4);
            window->PagePanel3->setValue(page);
            expectWhole(window.get(),
                QStringLiteral("main window, wizard page %1%2")
                    .arg(page)
                    .arg(page == 4 ? QStringLiteral(" printer panel %1").arg(panel4) : QString()));
        }
    }
    cv::HeldModifiers keys;
    cv::ScopedModifierSource held(&keys);
    window->MainTabs->setSelectedCell(1);
    expectWhole(window.get(), QStringLiteral("main window, Maintenance tab"));
    keys.held = Qt::AltModifier;
    window->MainTabs->setSelectedCell(1);
    expectWhole(window.get(), QStringLiteral("main window, Maintenance tab with the option group"));
    keys.held = Qt::NoModifier;
    window->mainPanel->setValue(1);
    expectWhole(window.get(), QStringLiteral("main window, status page"));
}

TEST_F(HelpWindowPlacement, BesideTheExtractionWindowWhereverItGoesThenClearOfTheMainWindow)
{
    cv::ExtracWindow* extraction = openExtractionWindow({ cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) });
    cv::instrWin* help = cv::instrWin::sharedIfOpen();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // The window manager places the extraction window after it is shown; the
    // help window follows it there.
    const auto apart = [&] {
        const QRect e = extraction->frameGeometry(), h = help->frameGeometry();
        return !e.intersects(h) && help->screen() == extraction->screen();
    };
    const auto where = [&] {
        return ("help " + rectText(help->frameGeometry()) + " beside the extraction window "
            + rectText(extraction->frameGeometry()))
            .toStdString();
    };
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(apart(), 3000);
    EXPECT_TRUE(apart()) << where();
    expectWhole(extraction, QStringLiteral("extraction window"));
    expectWhole(help, QStringLiteral("instrWin"));

    // Moved, the extraction window takes the help window along.
    extraction->move(40, 60);
    QTRY_VERIFY_WITH_TIMEOUT(extraction->frameGeometry().topLeft() == QPoint(40, 60), 3000);
    QTest::qWait(200);
    EXPECT_TRUE(apart()) << where();
    EXPECT_EQ(help->frameGeometry().left(), extraction->frameGeometry().right() + 1 + cv::instrWin::kGap) << where();
    expectWhole(help, QStringLiteral("instrWin after the extraction window moved"));

    // Saved: the extraction window goes, the help window stays with the main
    // window, in a place of its own that covers none of the main window's
    // bars, its title bar on the screen wherever it had been moved.
    help->move(-300, -200);
    QTest::qWait(200);
    extraction->hide();
    ASSERT_EQ(cv::instrWin::sharedIfOpen(), help);
    EXPECT_EQ(help->parentWidget(), window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::qWait(300);
    for (const QRect& bar : mainWindowBars(window.get(), window->MainTabs))
        EXPECT_FALSE(help->frameGeometry().intersects(bar))
            << "help " << rectText(help->frameGeometry()).toStdString() << " over the main window's bar "
            << rectText(bar).toStdString();
    expectWhole(help, QStringLiteral("instrWin after Save"));
    closeExtractionWindow(extraction);
}

// A new help window is placed before the window manager has framed it; once
// the frame is drawn it is placed again, so a frame wider than the window
// never pushes its title bar past the screen's edge.
TEST_F(HelpWindowPlacement, PlacedAgainOnceFramed)
{
    cv::ExtracWindow* extraction = openExtractionWindow({ cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) });
    ASSERT_NE(cv::instrWin::sharedIfOpen(), nullptr);
    QTest::qWait(300);
    delete cv::instrWin::sharedIfOpen();

    // The extraction window where the right of the screen holds the help
    // window exactly, but not its frame.
    const QRect frame = extraction->frameGeometry();
    const QPoint at(1920 - cv::instrWin::kGap - cv::instrWin::kWidth - frame.width(), frame.top());
    extraction->move(at);
    QTRY_VERIFY_WITH_TIMEOUT(extraction->frameGeometry().topLeft() == at, 3000);

    cv::instrWin* help = cv::instrWin::shared();
    help->showBeside(extraction);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::qWait(300);
    expectWhole(help, QStringLiteral("instrWin framed after it was placed"));
    EXPECT_FALSE(extraction->frameGeometry().intersects(help->frameGeometry()))
        << rectText(help->frameGeometry()).toStdString() << " over "
        << rectText(extraction->frameGeometry()).toStdString();
    closeExtractionWindow(extraction);
}

TEST_F(EveryWindowReadsWhole, ExtractionWindowWithTheStockSizes)
{
    // The printer's sizes: the stock ones, names as long as "Label 4 x 6
    // inches 101.6 x 152.4 mm".
    cv::UtilityMod::SetDefaultLabelSizes();
    cv::ExtracWindow* extraction = openExtractionWindow(cv::UtilityMod::defaultSizes);
    ASSERT_EQ(extraction->sizesPop->count(), cv::UtilityMod::sizes.size());
    expectWhole(extraction, QStringLiteral("extraction window"));
    closeExtractionWindow(extraction);
}

TEST_F(EveryWindowReadsWhole, EveryOtherWindow)
{
    {
        cv::advancedSettings w(window.get());
        show(&w);
        expectWhole(&w, QStringLiteral("advanced settings"));
    }
    {
        cv::UtilityMod::SetDefaultLabelSizes();
        cv::editSizesWin w(window.get());
        // Its size menu holds the stock sizes, as the editor opens.
        w.setUp();
        ASSERT_GT(w.sizesPop->count(), 1);
        show(&w);
        expectWhole(&w, QStringLiteral("size editor"));
    }
    {
        cv::InstantControlAnimator slides;
        auto& w = cv::printerSelWindow::instance();
        w.setAnimator(&slides);
        show(&w);
        expectWhole(&w, QStringLiteral("connection chooser"));
        // A window of its own: titled, and framed wherever a window manager
        // draws frames.
        EXPECT_FALSE(w.windowTitle().isEmpty());
        EXPECT_NE(w.windowTitle(), QStringLiteral("Untitled"));
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry().top() < w.geometry().top(), 3000);
        w.connectionPop->setCurrentIndex(1);
        w.nextBtn->click();
        expectWhole(&w, QStringLiteral("connection chooser, network pane"));
        w.cancelBtn1->click();
        delete &w;
    }
    for (cv::ChoiceWindow* w : { static_cast<cv::ChoiceWindow*>(cv::reswin::instance()),
             static_cast<cv::ChoiceWindow*>(cv::langwin::instance()) }) {
        show(w);
        expectWhole(w, QString::fromLatin1(w->metaObject()->className()));
        delete w;
    }
    {
        // The printer's sizes: the stock ones and one named at length.
        cv::UtilityMod::SetDefaultLabelSizes();
        QStringList rows { QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm Test Label") };
        for (const cv::LabelSize& size : cv::UtilityMod::defaultSizes)
            rows << size.Name();
        cv::sizeWin w(rows, window.get());
        show(&w);
        expectWhole(&w, QStringLiteral("label size question"));
    }
    {
        cv::pdfSelect w(window.get());
        show(&w);
        expectWhole(&w, QStringLiteral("sample page chooser"));
    }
    {
        cv::maintenance::ViewerState state;
        state.found = true;
        state.statusText = QStringLiteral("The printer is ready to print");
        state.headings = QStringList { "Rank", "Owner", "Job", "File(s)", "Total Size" };
        state.rows = { { "1st", "maria", "12", "invoice-1042.pdf", "1024 bytes" },
            { "2nd", "maria", "13", "shipping label.pdf", "2048 bytes" } };
        auto* w = cv::returneddata::instance();
        w->fill(QStringLiteral("Nottingham"), QStringLiteral("Nottingham Labels"), state);
        show(w);
        expectWhole(w, QStringLiteral("queue viewer"));
        delete w;
    }
    {
        cv::askwin* w = cv::askwin::instance();
        show(w);
        expectWhole(w, QStringLiteral("administrator prompt"));
        delete w;
    }
    {
        auto* w = new cv::waitWin(window.get());
        w->mainLbl->setText(QStringLiteral("Checking connection to printer\r\rPlease Wait"));
        show(w);
        expectWhole(w, QStringLiteral("wait window"));
        w->close();
    }
    {
        cv::collectWindow* w = cv::collectWindow::instance(window.get());
        w->setText(QStringLiteral("Checking Installation\r\rPlease Wait"));
        w->showSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        expectWhole(w, QStringLiteral("progress sheet"));
        delete w;
    }
    {
        // The administrator prompt comes up while the installation is checked:
        // the progress sheet stays readable beside it.
        cv::collectWindow* sheet = cv::collectWindow::instance(window.get());
        sheet->setText(QStringLiteral("Checking Installation\r\rPlease Wait"));
        sheet->showSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QTest::qWait(200);
        cv::askwin* prompt = cv::askwin::instance();
        show(prompt);
        QTest::qWait(200);
        EXPECT_FALSE(prompt->frameGeometry().intersects(sheet->frameGeometry()))
            << "prompt " << rectText(prompt->frameGeometry()).toStdString() << " over the progress sheet "
            << rectText(sheet->frameGeometry()).toStdString();
        expectWhole(prompt, QStringLiteral("administrator prompt over the progress sheet"));
        delete prompt;
        delete sheet;
    }
    {
        cv::loadingWin w(window.get());
        w.ShowWithin(window.get());
        expectWhole(&w, QStringLiteral("loading sheet"));
    }
}
