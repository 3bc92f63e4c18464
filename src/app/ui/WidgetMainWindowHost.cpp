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

WidgetMainWindowHost::WidgetMainWindowHost(QWidget* window)
    : m_window(window)
{
    m_animator = new QtWindowAnimator(window);
}

WidgetMainWindowHost::~WidgetMainWindowHost() = default;

QObject* WidgetMainWindowHost::mainWindowObject() { return m_window; }

void WidgetMainWindowHost::makeMovableByBackground()
{
    if (!m_window)
        return;
    FullDrag::applyToWindow(m_window, {m_window->findChild<QWidget*>(QStringLiteral("MainTabs"))});
}

void WidgetMainWindowHost::setHeightNow(int height)
{
    if (!m_window)
        return;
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

loadingWin* WidgetMainWindowHost::loader() const { return m_loader; }

void WidgetMainWindowHost::setHeaderTexts(const QString& title, const QString& makeLine)
{
    if (!m_window)
        return;
    if (auto* l = m_window->findChild<QLabel*>(QStringLiteral("titleTxt")))
        l->setText(title);
    if (auto* l = m_window->findChild<QLabel*>(QStringLiteral("makeLbl")))
        l->setText(makeLine);
}

void WidgetMainWindowHost::showTabPanelPage(int page)
{
    if (auto* p = m_window ? m_window->findChild<QStackedWidget*>(QStringLiteral("TabPanel1")) : nullptr)
        p->setCurrentIndex(page);
}

void WidgetMainWindowHost::showMainInterface()
{
    if (!m_window)
        return;
    if (auto* p = m_window->findChild<QStackedWidget*>(QStringLiteral("mainPanel")))
        p->setCurrentIndex(0);
    if (auto* wheel = m_window->findChild<ProgressWheel*>(QStringLiteral("loadCanv")))
        wheel->stop();
}

void WidgetMainWindowHost::showWizardPage(int page)
{
    if (auto* p = m_window ? m_window->findChild<QStackedWidget*>(QStringLiteral("PagePanel3")) : nullptr)
        p->setCurrentIndex(page);
}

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
    for (const char* name : {"debugLbl", "debugChk"})
        if (auto* w = m_window->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(visible);
}

bool WidgetMainWindowHost::bindSharingSocket()
{
    if (!m_window)
        return false;
    if (!m_tetherly) {
        m_tetherly = new TetherlyClient(TetherlySettings::fromEnvironment(), m_window);
        TetherlyClient::setMainClient(m_tetherly);
    }
    return m_tetherly->isBound() || m_tetherly->bind();
}

} // namespace cv
