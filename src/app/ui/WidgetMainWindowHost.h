#pragma once

#include "app/MainWindowHost.h"

#include <QPointer>
#include <QWidget>

namespace cv {

class TetherlyClient;
class WindowAnimator;
class loadingWin;

// MainWindowHost for a main window that does not implement it itself: it
// reaches the designed controls by their object names (MainTabs, titleTxt,
// makeLbl, mainPanel, loadCanv, TabPanel1, PagePanel3, debugLbl, debugChk).
class WidgetMainWindowHost final : public MainWindowHost {
public:
    explicit WidgetMainWindowHost(QWidget* window);
    ~WidgetMainWindowHost() override;

    QObject* mainWindowObject() override;
    void makeMovableByBackground() override;
    void setHeightNow(int height) override;
    void animateHeight(int height) override;
    void createLoader() override;
    void setHeaderTexts(const QString& title, const QString& makeLine) override;
    void showTabPanelPage(int page) override;
    void showMainInterface() override;
    void showWizardPage(int page) override;
    void loadPrintFromList() override;
    void setDebugControlsVisible(bool visible) override;
    bool bindSharingSocket() override;

    loadingWin* loader() const;

private:
    QPointer<QWidget> m_window;
    QPointer<loadingWin> m_loader;
    WindowAnimator* m_animator = nullptr;
    TetherlyClient* m_tetherly = nullptr;
};

} // namespace cv
