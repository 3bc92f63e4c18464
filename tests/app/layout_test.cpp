// Every window reads whole on a desktop with the menu bar inside the main
// window: each page of the main window and every other window is shown, and
// no visible control may lie partly under another one (that is not its
// ancestor), lie outside the part of its window that shows, or show a text
// that does not fit it at the window's font. The help window comes up beside
// the extraction window, and every title bar is on the screen.
//
// The program runs offscreen on three screens side by side: a desktop (1920
// x 1080, the primary screen, where windows come up) and laptop screens of
// 1280 x 800 and 1024 x 768. Or it runs on the X server it is given
// (QT_QPA_PLATFORM=xcb, .ci/with-window-manager), on the screen that server
// has, where a window manager places and frames the windows. Each test takes
// the screens it finds, from 1024 x 768 up; a test that needs a larger one
// says so and is skipped on a smaller one.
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

#include "../extraction/WindowFixtures.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "WindowGeometry.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

namespace {

// The three screens for this program, set before the application starts
// (the test entry point keeps a platform that is already chosen).
const bool kScreens = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CV_TEST_SUPPORT_DIR "/three-screens.json");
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
        (void)QTest::qWaitFor([list] { return list->isVisible(); }, 10000);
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
    (void)QTest::qWaitFor([&] { return !(actions = read()).isEmpty(); }, 10000);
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

using cv::test::settle;

// The main window on the desktop, with its menus, every page built.
struct MainWindowOnDesktop : ::testing::Test {
    cv::test::TempRoot root;
    cv::test::ScriptedDialogs dialogs;
    cv::InstantWindowAnimator animator;
    std::unique_ptr<cv::Window1> window;

    void SetUp() override
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        if (screen.width() < 1024 || screen.height() < 768)
            GTEST_SKIP() << "the windows are made for screens from 1024 x 768 up; this one is " << screen.width()
                         << " x " << screen.height();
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
        settle({ extraction, cv::instrWin::sharedIfOpen() });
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

QString screenText(const QScreen* screen)
{
    return QStringLiteral("%1 x %2 screen").arg(screen->size().width()).arg(screen->size().height());
}

// The frame lies wholly within the screen's available area.
QStringList offScreenFaults(QWidget* window, const QString& name)
{
    const QRect area = window->screen()->availableGeometry();
    if (area.contains(window->frameGeometry()))
        return {};
    return { QStringLiteral("%1: frame %2 is not wholly on the screen %3")
                 .arg(name, rectText(window->frameGeometry()), rectText(area)) };
}

// The controls of `window` that show (buttons, fields, menus, sliders, dials,
// check boxes) and that the help's frame covers.
QStringList coveredControls(const QWidget* help, const QWidget* window)
{
    QStringList out;
    const QRect h = help->frameGeometry();
    for (const cv::test::ShownControl& c : cv::test::controlsUnder(h, window))
        out << QStringLiteral("the help %1 covers %2 %3").arg(rectText(h), nameOf(c.control), rectText(c.shown));
    return out;
}

// Whether the area has room for a window of the least help width beside
// `fixed`, which stays where it is.
bool roomBeside(const QRect& fixed, const QRect& area, int least)
{
    const int right = area.left() + area.width() - (fixed.left() + fixed.width()) - cv::instrWin::kGap;
    const int left = fixed.left() - cv::instrWin::kGap - area.left();
    return std::max(left, right) >= least;
}

// The courier help window beside the extraction window, placed with the
// frames the window manager draws, and with the main window once the
// extraction window is gone; on every screen the program finds.
struct HelpWindowPlacement : MainWindowOnDesktop {
    // The screens from 1024 x 768 up.
    static QList<QScreen*> screens()
    {
        QList<QScreen*> out;
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->size().width() >= 1024 && screen->size().height() >= 768)
                out << screen;
        return out;
    }

    // The main window in the middle of the screen, as a window manager puts
    // a new window.
    void mainWindowOn(QScreen* screen)
    {
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QPoint at
            = area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2);
        window->move(at);
        QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().topLeft() == at && window->screen() == screen, 10000);
    }

    // The extraction window on the wizard road with picture steps (742
    // wide) or a courier's page (1024 wide) beside it, settled.
    cv::instrWin* openWithHelp(bool page)
    {
        window->courierPop1->setCurrentIndex(0);
        window->courierPop->setCurrentText(
            page ? QStringLiteral("UPS Website") : QStringLiteral("Other Website Or Application"));
        cv::ExtracWindow* extraction = cv::ExtracWindow::instance();
        show(extraction);
        cv::instrWin* help = cv::instrWin::sharedIfOpen();
        if (!help || !QTest::qWaitForWindowExposed(help))
            return nullptr;
        settle({ extraction, help });
        return help;
    }

    // The page of `pdf` on the canvas, one label on it.
    static void givePage(cv::ExtracWindow* extraction, const QString& pdf)
    {
        extraction->SelectControl1->editCanvas()->setImageLocation(pdf);
        ASSERT_TRUE(extraction->SelectControl1->editCanvas()->waitForLoad());
        ASSERT_TRUE(QTest::qWaitFor([&] { return extraction->repeatsPopup->isVisible(); }));
        extraction->repeatsNBtn->click();
    }

    // Save; the notice that follows is closed as soon as it shows.
    static void save(cv::ExtracWindow* extraction)
    {
        QTimer notice;
        QObject::connect(&notice, &QTimer::timeout, [] {
            if (auto* n = qobject_cast<cv::instrWin*>(QApplication::activeModalWidget()); n && n->closeBtn->isVisible())
                n->closeBtn->click();
        });
        notice.start(20);
        extraction->saveBtn->click();
    }

    // The least frame width of the help window.
    static int leastFrame(cv::instrWin* help)
    {
        return cv::instrWin::kLeastWidth + help->frameGeometry().width() - help->width();
    }

    // The help window beside the extraction window: both wholly on the
    // screen, apart where the screen has room for both, as wide as
    // designed where it has room for that, and reading whole.
    void expectApart(cv::ExtracWindow* extraction, cv::instrWin* help, const QString& where)
    {
        const QRect area = extraction->screen()->availableGeometry();
        const QRect e = extraction->frameGeometry(), h = help->frameGeometry();
        const QString pair
            = QStringLiteral("%1: help %2 beside the extraction window %3").arg(where, rectText(h), rectText(e));
        EXPECT_EQ(help->screen(), extraction->screen()) << pair.toStdString();
        EXPECT_TRUE(offScreenFaults(extraction, where).isEmpty()) << pair.toStdString();
        EXPECT_TRUE(offScreenFaults(help, where).isEmpty()) << pair.toStdString();
        if (area.width() >= e.width() + cv::instrWin::kGap + leastFrame(help)) {
            EXPECT_FALSE(e.intersects(h)) << pair.toStdString();
        }
        if (area.width() >= e.width() + cv::instrWin::kGap + help->designWidth() + h.width() - help->width()) {
            EXPECT_EQ(help->width(), help->designWidth()) << pair.toStdString();
        }
        expectWhole(help, QStringLiteral("instrWin, ") + where);
    }
};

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

// Where the screen has room for both side by side, the two never overlap;
// where it has not, the help window takes the room beside the extraction
// window, narrowed, its header wrapped, its picture in a view that scrolls
// and its step buttons in sight.
TEST_F(HelpWindowPlacement, BesideTheExtractionWindowOnEveryScreen)
{
    cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
    for (QScreen* screen : screens()) {
        for (const bool page : { false, true }) {
            const QString where
                = screenText(screen) + (page ? QStringLiteral(", courier page") : QStringLiteral(", picture steps"));
            SCOPED_TRACE(where.toStdString());
            mainWindowOn(screen);
            cv::instrWin* help = openWithHelp(page);
            ASSERT_NE(help, nullptr);
            cv::ExtracWindow* extraction = cv::ExtracWindow::current();
            expectApart(extraction, help, where);
            expectWhole(extraction, QStringLiteral("extraction window, ") + where);
            if (!page) {
                // The steps go on in the window as it is.
                help->nextBtn->click();
                QTRY_VERIFY_WITH_TIMEOUT(help->prevBtn->isEnabled(), 5000);
                EXPECT_EQ(help->pageOn, 1);
                expectWhole(help, QStringLiteral("instrWin on step 2, ") + where);
            }
            closeExtractionWindow(extraction);
            cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
        }
    }
}

// The user moves the extraction window: it stays where it is put, and the
// help window moves aside.
TEST_F(HelpWindowPlacement, AMovedExtractionWindowStaysWhereItIsPut)
{
    cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
    for (QScreen* screen : screens()) {
        SCOPED_TRACE(screenText(screen).toStdString());
        mainWindowOn(screen);
        cv::instrWin* help = openWithHelp(false);
        ASSERT_NE(help, nullptr);
        cv::ExtracWindow* extraction = cv::ExtracWindow::current();
        const QRect area = screen->availableGeometry();
        // To the right edge, then back towards the left, and in between.
        const int width = extraction->frameGeometry().width();
        const int top = extraction->frameGeometry().top();
        for (const int x :
            { area.left() + area.width() - width, area.left() + 60, area.left() + (area.width() - width) / 3 }) {
            const QPoint at(x, top);
            SCOPED_TRACE(rectText(QRect(at, extraction->frameGeometry().size())).toStdString());
            extraction->move(at);
            QTRY_VERIFY_WITH_TIMEOUT(extraction->frameGeometry().topLeft() == at, 10000);
            settle({ extraction, help });
            EXPECT_EQ(extraction->frameGeometry().topLeft(), at);
            const QRect e = extraction->frameGeometry(), h = help->frameGeometry();
            if (roomBeside(e, area, leastFrame(help))) {
                EXPECT_FALSE(e.intersects(h)) << "help " << rectText(h).toStdString();
            }
            EXPECT_TRUE(offScreenFaults(help, QStringLiteral("instrWin")).isEmpty()) << rectText(h).toStdString();
        }
        closeExtractionWindow(extraction);
        cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
    }
}

// After Save, Back, Cancel or the close box the help window is open or
// closed as each road has it; open, it covers nothing of the main window
// where the screen has room for both, and lies wholly on the screen.
TEST_F(HelpWindowPlacement, AfterTheExtractionWindowOnBothRoads)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(cv::test::writeSheetPdf(pdf, cv::test::labelSheet(612, 792, 1, 1)));
    enum class Way { Save, SaveNotNeeded, Back, CloseBox };
    struct Case {
        const char* what;
        bool maintenance;
        Way way;
        bool helpStays;
    } cases[] = {
        { "wizard, Save", false, Way::Save, true },
        { "wizard, Save of a page that needs no extraction", false, Way::SaveNotNeeded, false },
        { "wizard, Back", false, Way::Back, false },
        { "wizard, close box", false, Way::CloseBox, false },
        { "maintenance, Save", true, Way::Save, true },
        { "maintenance, Cancel", true, Way::Back, true },
        { "maintenance, close box", true, Way::CloseBox, true },
    };
    for (QScreen* screen : screens()) {
        for (const Case& c : cases) {
            const QString where = screenText(screen) + QStringLiteral(", ") + QString::fromLatin1(c.what);
            SCOPED_TRACE(where.toStdString());
            window->MainTabs->setSelectedCell(c.maintenance ? 1 : 0);
            window->PagePanel3->setValue(cv::WizardController::kCourier);
            mainWindowOn(screen);
            cv::UtilityMod::sizes
                = { c.way == Way::SaveNotNeeded ? cv::LabelSize(QStringLiteral("Large"), 9, 12, false)
                                                : cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
            QPointer<cv::instrWin> help = openWithHelp(false);
            ASSERT_FALSE(help.isNull());
            // The help is moved on a step: it stays on it when it stays open.
            help->nextBtn->click();
            QTRY_VERIFY_WITH_TIMEOUT(help->prevBtn->isEnabled(), 5000);
            cv::ExtracWindow* extraction = cv::ExtracWindow::current();
            switch (c.way) {
            case Way::Save:
            case Way::SaveNotNeeded:
                givePage(extraction, pdf);
                save(extraction);
                break;
            case Way::Back:
                extraction->cancelBtn->click();
                break;
            case Way::CloseBox:
                extraction->close();
                break;
            }
            QTRY_VERIFY_WITH_TIMEOUT(cv::ExtracWindow::current() == nullptr, 5000);
            if (!c.helpStays) {
                QTRY_VERIFY_WITH_TIMEOUT(help.isNull(), 5000);
                continue;
            }
            ASSERT_FALSE(help.isNull());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
            settle({ window.get(), help.data() });
            EXPECT_EQ(help->parentWidget(), window.get());
            EXPECT_EQ(help->pageOn, 1);
            const QRect area = window->screen()->availableGeometry();
            const QRect main = window->frameGeometry(), h = help->frameGeometry();
            if (roomBeside(main, area, leastFrame(help))) {
                EXPECT_FALSE(h.intersects(main))
                    << "help " << rectText(h).toStdString() << " over the main window " << rectText(main).toStdString();
            }
            const QStringList faults = offScreenFaults(help, where);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            expectWhole(help, QStringLiteral("instrWin after ") + where);
            delete help;
        }
    }
    cv::UtilityMod::clearSizes();
}

// The help window left open below the main window after Save stays clear of
// it when the main window grows (the Maintenance tab is taller).
TEST_F(HelpWindowPlacement, StaysClearOfTheMainWindowAsItGrows)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(cv::test::writeSheetPdf(pdf, cv::test::labelSheet(612, 792, 1, 1)));
    int tried = 0;
    for (QScreen* screen : screens()) {
        SCOPED_TRACE(screenText(screen).toStdString());
        // The main window at the top of the screen, in the middle.
        window->MainTabs->setSelectedCell(0);
        window->PagePanel3->setValue(cv::WizardController::kCourier);
        const QRect area = screen->availableGeometry();
        const QPoint top(area.left() + (area.width() - window->frameGeometry().width()) / 2, area.top());
        window->move(top);
        QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().topLeft() == top && window->screen() == screen, 10000);
        cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
        QPointer<cv::instrWin> help = openWithHelp(false);
        ASSERT_FALSE(help.isNull());
        cv::ExtracWindow* extraction = cv::ExtracWindow::current();
        givePage(extraction, pdf);
        save(extraction);
        QTRY_VERIFY_WITH_TIMEOUT(cv::ExtracWindow::current() == nullptr, 5000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        settle({ window.get(), help.data() });
        if (help->frameGeometry().top() <= window->frameGeometry().bottom()) {
            delete help; // beside it, not below it: a wider main window would not reach it
            continue;
        }
        ++tried;
        window->MainTabs->setSelectedCell(1);
        settle({ window.get(), help.data() });
        // Clear of it where the screen has room for that beside, below or
        // above it; else over none of its controls.
        const QRect main = window->frameGeometry(), h = help->frameGeometry();
        if (roomBeside(main, area, leastFrame(help))
            || area.height() - main.height() - cv::instrWin::kGap >= h.height()) {
            EXPECT_FALSE(h.intersects(main))
                << "help " << rectText(h).toStdString() << " over the main window " << rectText(main).toStdString();
        } else {
            const QStringList covered = coveredControls(help, window.get());
            EXPECT_TRUE(covered.isEmpty()) << covered.join('\n').toStdString();
        }
        EXPECT_TRUE(offScreenFaults(help, QStringLiteral("instrWin")).isEmpty());
        delete help;
    }
    cv::UtilityMod::clearSizes();
    if (tried == 0)
        GTEST_SKIP() << "needs a screen with room for the help window below the main window";
}

// CV_SCREENSHOT_DIR names a folder: on the laptop screens, the whole screen
// with the help window beside the extraction window, then after Save with
// the main window (run under .ci/with-window-manager for the window
// manager's frames).
TEST_F(HelpWindowPlacement, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(cv::test::writeSheetPdf(pdf, cv::test::labelSheet(612, 792, 1, 1)));
    const QDir out(qEnvironmentVariable("CV_SCREENSHOT_DIR"));
    // The title bars read as the program's own.
    const QString appName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvantis Thermal Printer Utility"));
    const auto restore = qScopeGuard([&] { QGuiApplication::setApplicationDisplayName(appName); });
    int shot = 0;
    for (QScreen* screen : screens()) {
        const QSize size = screen->size();
        if (size != QSize(1024, 768) && size != QSize(1280, 800))
            continue;
        const QString name = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        const auto grab = [&](const QString& file) {
            QTest::qWait(100);
            const QRect r = screen->geometry();
            ASSERT_TRUE(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(out.filePath(file + name)));
        };
        window->PagePanel3->setValue(cv::WizardController::kCourier);
        mainWindowOn(screen);
        cv::UtilityMod::sizes = { cv::LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };
        cv::instrWin* help = openWithHelp(false);
        ASSERT_NE(help, nullptr);
        cv::ExtracWindow* extraction = cv::ExtracWindow::current();
        givePage(extraction, pdf);
        grab(QStringLiteral("help-beside-extraction"));
        save(extraction);
        QTRY_VERIFY_WITH_TIMEOUT(cv::ExtracWindow::current() == nullptr, 5000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        settle({ window.get(), help });
        grab(QStringLiteral("help-after-save"));
        delete help;
        ++shot;
    }
    if (shot == 0)
        GTEST_SKIP() << "no screen of 1024 x 768 or 1280 x 800";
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
    const QRect area = extraction->screen()->availableGeometry();
    const QRect frame = extraction->frameGeometry();
    const QPoint at(
        area.left() + area.width() - cv::instrWin::kGap - cv::instrWin::kWidth - frame.width(), frame.top());
    if (at.x() < area.left()) {
        const QString screen = screenText(extraction->screen());
        closeExtractionWindow(extraction);
        GTEST_SKIP() << "needs a screen with room for the extraction and help windows side by side; this is a "
                     << screen.toStdString();
    }
    extraction->move(at);
    QTRY_VERIFY_WITH_TIMEOUT(extraction->frameGeometry().topLeft() == at, 10000);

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
            QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry().top() < w.geometry().top(), 10000);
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
