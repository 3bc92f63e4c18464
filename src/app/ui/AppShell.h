#pragma once

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStringList>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

namespace cv {

class MainWindowHost;

// The platform's style, except for the arrow every menu bar makes for its
// overflow button and the focus. The base style reads those pictures by
// asking every image plug-in whether it knows the file, which loads them all
// before the first window is drawn; here the same pictures are read as the
// PNGs they are, and only when the arrow is first drawn. The focus the base
// style draws on buttons and menus is hard to see: the control with the
// keyboard focus is ringed plainly instead. CvApplication installs it.
class AppStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    mutable QIcon m_arrow;
    mutable QIcon m_arrowRtl;
};

// The application object's platform side: exceptions that escape an event
// handler end in the application-wide handler, documents opened from the
// file manager reach App().OpenDocument, and activation sets App().isActive.
class CvApplication : public QApplication {
    Q_OBJECT
public:
    CvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    bool notifyNoexcept(QObject* receiver, QEvent* event) noexcept;
};

namespace AppShell {

// Leaves Type 1 font files out of the font set, as GTK applications already
// do: FreeType opens one two to three times slower than the OpenType file of
// the same face, which the font packages that stand in for Helvetica ship
// beside it, and the main window's first paint opens two such faces. For
// CvApplication, before Qt builds its font database; nothing when the user
// names a fontconfig set-up of their own (FONTCONFIG_FILE, FONTCONFIG_PATH),
// and any failure keeps the system's set-up.
void preferOpenTypeFaces();

// The application's open handler with the widget layer's set-up: the run's
// values (App().Event_Open), the exception handler, the picture lookup of
// the main window, the menu bar and the privileged subsystem's windows.
// Call once, after the QApplication and the dialog service exist.
void Open();

// The menu bar on the main window, with the Help items' handlers.
void installMenus(QWidget* window);

// Runs `then` once from the event loop right after `window` has been drawn
// for the first time, or after `timeoutMs` if it is not drawn by then.
void runAfterFirstPaint(QWidget* window, std::function<void()> then, int timeoutMs = 1000);

// Opens the main window: menu bar and Help handlers, shows it, then runs the
// start-up sequence from the event loop once the window has been drawn. `window` drives the sequence through
// MainWindowHost when it implements it; otherwise a generic adapter reaches
// its controls by object name. `onFinished` (may be empty) runs after the
// sequence with its outcome (false: stopped at a quit request).
void openMainWindow(QWidget* window, std::function<void(bool)> onFinished = {});

// Hands every existing file of `arguments` (program name excluded) to
// App().OpenDocument.
void openDocuments(const QStringList& arguments);

// What the Help items do with their address (tests replace it): false when
// no program could be started for it.
std::function<bool(const QUrl&)>& urlOpener();
// Window1's Help handlers.
bool HelpSetup();
bool HelpEmailTech();

} // namespace AppShell
} // namespace cv
