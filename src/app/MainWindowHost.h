#pragma once

#include <QString>

class QObject;

namespace cv {

// What the application shell drives on the main window: the start-up
// sequence (StartupSequence) and the tab switch `dotabs` call these and
// nothing else of the window. Window1 implements it; tests use a recording
// double. Every call runs on the main thread.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The window object recorded as UtilityMod::MainWindow.
    virtual QObject* mainWindowObject() = 0;
    // Makes the window movable by dragging its background; a drag starting on
    // the tab bar `MainTabs` does not move it (FullDrag::applyToWindow).
    virtual void makeMovableByBackground() = 0;
    // Sets the window's height at once (width kept).
    virtual void setHeightNow(int height) = 0;
    // Resizes the window to `height` over 0.2 s on a linear curve, without
    // waiting for the end (width kept).
    virtual void animateHeight(int height) = 0;
    // Creates the loading window (loadingWin), keeps it as `Window1.loader`
    // and hides it.
    virtual void createLoader() = 0;
    // Header labels: `titleTxt` and `makeLbl`.
    virtual void setHeaderTexts(const QString& title, const QString& makeLine) = 0;
    // Shows a page of the main tab panel `TabPanel1` (0 Install, 2 Maintenance).
    virtual void showTabPanelPage(int page) = 0;
    // Shows page 0 (the main interface) of `mainPanel` and stops the status
    // page's busy wheel `loadCanv`.
    virtual void showMainInterface() = 0;
    // Shows a page of the wizard's page panel `PagePanel3`.
    virtual void showWizardPage(int page) = 0;
    // Window1.loadPrintFromList: the extraction presets into `printFromLst`.
    virtual void loadPrintFromList() = 0;
    // Shows or hides `debugLbl` and `debugChk`.
    virtual void setDebugControlsVisible(bool visible) = 0;
    // Binds the printer-sharing socket `TetPrinterSocket` to its local UDP
    // port. False when it could not be bound (the socket reports the error).
    virtual bool bindSharingSocket() = 0;
};

} // namespace cv
