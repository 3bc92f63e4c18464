#include "app/ui/AppShell.h"

#include "app/AppState.h"
#include "app/MainWindowHost.h"
#include "app/Pictures.h"
#include "app/StartupSequence.h"
#include "app/ui/MenuBar1.h"
#include "app/ui/WidgetMainWindowHost.h"
#include "app/UnhandledException.h"
#include "app/Web.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"
#include "platform/ui/FocusRing.h"
#include "privileged/MainMod.h"
#include "privileged/ui/askwin.h"
#include "privileged/ui/collectWindow.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QMainWindow>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>

#include <memory>

#include <fontconfig/fontconfig.h>

namespace cv {

namespace {

// The arrow's pictures, read the first time the arrow is drawn or measured:
// a menu bar shows its overflow button only when its menus do not fit.
class ArrowIconEngine final : public QIconEngine {
public:
    explicit ArrowIconEngine(bool rtl)
        : m_rtl(rtl)
    {
    }
    QIconEngine* clone() const override { return new ArrowIconEngine(m_rtl); }
    QString key() const override { return QStringLiteral("corvantis-arrow"); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }

private:
    const QIcon& loaded()
    {
        if (m_loaded)
            return m_icon;
        m_loaded = true;
        const QString stem = m_rtl
            ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-%1.png")
            : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png");
        for (int size : { 8, 16, 32 }) {
            QImageReader reader(stem.arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage picture = reader.read();
            if (!picture.isNull())
                m_icon.addPixmap(QPixmap::fromImage(picture));
        }
        return m_icon;
    }

    bool m_rtl;
    bool m_loaded = false;
    QIcon m_icon;
};

} // namespace

QIcon AppStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    QIcon& icon = rtl ? m_arrowRtl : m_arrow;
    if (icon.isNull())
        icon = QIcon(new ArrowIconEngine(rtl));
    return icon;
}

namespace {

// The focus is shown after it was moved from the keyboard, as the base style
// has it; a text field shows it whenever it has it.
bool ringed(const QStyleOption* option, bool keyboardOnly = true)
{
    return (option->state & QStyle::State_HasFocus)
        && (!keyboardOnly || (option->state & QStyle::State_KeyboardFocusChange));
}

} // namespace

void AppStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Where the base style frames the focus (check boxes, radio buttons)
    // the ring takes the place of its faint frame; a list is ringed whole,
    // not its current row.
    if (element == PE_FrameFocusRect) {
        if ((option->state & State_KeyboardFocusChange) && !qobject_cast<const QAbstractItemView*>(widget))
            FocusRing::draw(painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const auto* field = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && field && field->lineWidth > 0 && ringed(option, false))
        FocusRing::draw(painter, option->rect);
}

void AppStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const bool list = element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget);
    if ((element == CE_PushButton || list) && ringed(option))
        FocusRing::draw(painter, option->rect);
}

void AppStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_Slider || control == CC_Dial) && ringed(option))
        FocusRing::draw(painter, option->rect);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // A list's frame is as wide as the ring drawn in it.
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractItemView*>(widget))
        return FocusRing::kWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

namespace {

int& afterFontSetUp(int& argc)
{
    AppShell::preferOpenTypeFaces();
    return argc;
}

} // namespace

CvApplication::CvApplication(int& argc, char** argv)
    : QApplication(afterFontSetUp(argc), argv)
{
    setStyle(new AppStyle);
    connect(this, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            App().Activate();
        else
            App().Deactivate();
    });
}

bool CvApplication::notifyNoexcept(QObject* receiver, QEvent* event) noexcept
{
    // An exception escaping an event handler cannot pass this frame: it ends
    // in std::terminate, where the application-wide handler reports it.
    return QApplication::notify(receiver, event);
}

bool CvApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyNoexcept(receiver, event);
}

bool CvApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        App().OpenDocument(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

namespace AppShell {

namespace {

void showAdminPrompt()
{
    if (!MainMod::credentials().quiter)
        askwin::showModal();
}

// Fires once, from the event loop, after the watched window's first paint,
// or when the time limit ends first (a window that is never drawn).
class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> then, int timeoutMs)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(timeoutMs, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, [this] { fire(); });
        }
        return false;
    }

private:
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        parent()->removeEventFilter(this);
        std::function<void()> then = std::move(m_then);
        deleteLater();
        if (then)
            then();
    }
    std::function<void()> m_then;
    bool m_fired = false;
};

} // namespace

void preferOpenTypeFaces()
{
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") || !qEnvironmentVariableIsEmpty("FONTCONFIG_PATH"))
        return;
    static const char kRule[] = "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont><pattern>"
                                "<patelt name=\"fontformat\"><string>Type 1</string></patelt>"
                                "</pattern></rejectfont></selectfont></fontconfig>";
    FcConfig* config = FcInitLoadConfig();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRule), FcFalse)
        && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config); // takes its own reference
    FcConfigDestroy(config);
}

void runAfterFirstPaint(QWidget* window, std::function<void()> then, int timeoutMs)
{
    if (!window)
        return;
    new FirstPaintWatcher(window, std::move(then), timeoutMs);
}

std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

namespace {

// Hands `address` to the system; without a program for it the user is told
// so and shown the address, which can be copied from the message.
void openOrShow(const QUrl& address, const QString& noProgram, const QString& shownAs)
{
    if (!urlOpener()(address))
        DialogService::instance().message(noProgram, shownAs);
}

} // namespace

bool HelpSetup()
{
    const QUrl page = Web::helpPage();
    openOrShow(page, QStringLiteral("No web browser could be opened."),
        QStringLiteral("The setup guides are at %1").arg(page.toString()));
    return true;
}

bool HelpEmailTech()
{
    const QUrl mail = Web::supportMail();
    openOrShow(mail, QStringLiteral("No e-mail program could be opened."),
        QStringLiteral("Customer support is at %1").arg(mail.path()));
    return true;
}

void Open()
{
    UnhandledException::install();
    App().Event_Open();
    App().redrawFrontWindow = [] {
        if (QWidget* w = QApplication::activeWindow())
            w->update();
    };
    Window1::pictureLookup = [](const QString& name) { return Pictures::picture(name); };
    installPrivilegedWidgets();
    StartupServices::setPromptFunction(&showAdminPrompt);
    MenuBar1::instance();
}

void installMenus(QWidget* window)
{
    if (!window)
        return;
    MenuBar1* bar = MenuBar1::instance();
    bar->setHandler(QStringLiteral("HelpSetup"), &HelpSetup);
    bar->setHandler(QStringLiteral("HelpEmailTech"), &HelpEmailTech);
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->setMenuBar(bar);
    else
        bar->showIn(window);
    // Where the window system shows no global menu bar the window still takes
    // the menu's shortcuts.
    window->addActions(bar->allItems());
}

void openMainWindow(QWidget* window, std::function<void(bool)> onFinished)
{
    if (!window)
        return;
    installMenus(window);

    std::shared_ptr<MainWindowHost> host;
    if (auto* own = dynamic_cast<MainWindowHost*>(window))
        host = std::shared_ptr<MainWindowHost>(own, [](MainWindowHost*) {});
    else
        host = std::make_shared<WidgetMainWindowHost>(window);

    // The window is drawn before the sequence starts: the driver checks run on
    // this thread, and the user sees the window and its sheet meanwhile.
    QPointer<QWidget> guard(window);
    runAfterFirstPaint(window, [guard, host, onFinished] {
        if (!guard)
            return;
        const bool done = runStartupSequence(*host);
        // The adapter lives as long as the window.
        auto* keeper = new QObject(guard);
        QObject::connect(keeper, &QObject::destroyed, [host] {});
        if (onFinished)
            onFinished(done);
    });
    window->show();
}

void openDocuments(const QStringList& arguments)
{
    for (const QString& a : arguments)
        if (QFileInfo(a).isFile())
            App().OpenDocument(a);
}

} // namespace AppShell
} // namespace cv
