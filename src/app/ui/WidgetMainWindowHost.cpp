/*
 * Drives a main window from outside, holding it in a QPointer and looking up the needed control by
 * object name on each call. A window that has been destroyed, or a control that is absent, turns a
 * call into a no-op. The busy sheet and the sharing client are made by calls of their own and,
 * when the window is a Window1, are also stored in its fields so that both sides use the same
 * instances.
 */
#include "app/ui/WidgetMainWindowHost.h"

#include "app/ui/loadingWin.h"
#include "discovery/PrinterMenu.h"
#include "discovery/Tetherly.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/FullDrag.h"
#include "platform/ui/WindowAnimator.h"

#include <QLabel>
#include <QStackedWidget>

namespace cv {

namespace {

// A control of the window by name; the main window builds the pages behind
// its first one when one of their controls is asked for.
template <class T>
T* child(QWidget* window, const char* name)
{
    // Lets showTabPanelPage and showWizardPage pass m_window without checking it. A control of
    // another type than T also comes back as null, since both lookups filter by type.
    if (!window)
        return nullptr;
    if (auto* main = qobject_cast<Window1*>(window))
        return qobject_cast<T*>(main->control(QString::fromLatin1(name)));
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

WidgetMainWindowHost::WidgetMainWindowHost(QWidget* window)
    : m_window(window)
{
    m_animator = new QtWindowAnimator(window);
}

WidgetMainWindowHost::~WidgetMainWindowHost() = default;

QObject* WidgetMainWindowHost::mainWindowObject()
{
    return m_window;
}

void WidgetMainWindowHost::makeMovableByBackground()
{
    if (!m_window)
        return;
    FullDrag::applyToWindow(m_window, { child<QWidget>(m_window, "MainTabs") });
}

void WidgetMainWindowHost::setHeightNow(int height)
{
    if (!m_window)
        return;
    // An animation still running could overwrite the height set on the next line, so it is stopped
    // first.
    m_animator->stop();
    setWindowHeight(m_window, height);
}

void WidgetMainWindowHost::animateHeight(int height)
{
    if (m_window)
        m_animator->animateHeight(m_window, height, 200);
}

void WidgetMainWindowHost::createLoader()
{
    if (!m_window)
        return;
    m_loader = new loadingWin(m_window);
    m_loader->hide();
    if (auto* main = qobject_cast<Window1*>(m_window.data()))
        main->loader = m_loader.data();
}

loadingWin* WidgetMainWindowHost::loader() const
{
    return m_loader;
}

void WidgetMainWindowHost::setHeaderTexts(const QString& title, const QString& makeLine)
{
    if (!m_window)
        return;
    if (auto* l = child<QLabel>(m_window, "titleTxt"))
        l->setText(title);
    if (auto* l = child<QLabel>(m_window, "makeLbl"))
        l->setText(makeLine);
}

void WidgetMainWindowHost::showTabPanelPage(int page)
{
    // QStackedWidget ignores an index outside its pages, so a wrong number leaves the current page
    // showing.
    if (auto* p = child<QStackedWidget>(m_window, "TabPanel1"))
        p->setCurrentIndex(page);
}

void WidgetMainWindowHost::showMainInterface()
{
    if (!m_window)
        return;
    if (auto* p = child<QStackedWidget>(m_window, "mainPanel"))
        p->setCurrentIndex(0);
    if (auto* wheel = child<ProgressWheel>(m_window, "loadCanv"))
        wheel->stop();
}

void WidgetMainWindowHost::showWizardPage(int page)
{
    if (auto* p = child<QStackedWidget>(m_window, "PagePanel3"))
        p->setCurrentIndex(page);
}

// The signature is looked up first because invokeMethod prints a warning when the method does not
// exist. The text must match the slot exactly, without parameters. The direct connection makes the
// slot finish before this call returns.
void WidgetMainWindowHost::loadPrintFromList()
{
    // Window1.loadPrintFromList belongs to the extraction presets; a window
    // that offers it as a slot gets it called.
    if (m_window && m_window->metaObject()->indexOfMethod("loadPrintFromList()") >= 0)
        QMetaObject::invokeMethod(m_window, "loadPrintFromList", Qt::DirectConnection);
}

void WidgetMainWindowHost::setDebugControlsVisible(bool visible)
{
    if (!m_window)
        return;
    for (const char* name : { "debugLbl", "debugChk" })
        if (auto* w = child<QWidget>(m_window, name))
            w->setVisible(visible);
}

bool WidgetMainWindowHost::bindSharingSocket()
{
    if (!m_window)
        return false;
    // Only the first call creates the client and registers it as the main one; later calls reuse
    // it.
    if (!m_tetherly) {
        m_tetherly = new TetherlyClient(TetherlySettings::fromEnvironment(), m_window);
        m_tetherly->setObjectName(QStringLiteral("TetPrinterSocket"));
        TetherlyClient::setMainClient(m_tetherly);
        if (auto* main = qobject_cast<Window1*>(m_window))
            main->TetPrinterSocket = m_tetherly;
    }
    // A bound client answers true without binding again. After a failed bind, calling this method
    // again retries on the same client.
    return m_tetherly->isBound() || m_tetherly->bind();
}

} // namespace cv
