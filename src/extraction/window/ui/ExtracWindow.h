#pragma once

#include "wizard/ExtractionHost.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QDial;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTimer;

namespace cv {

class AreasPallette;
class PreviewControl;
class SelectControl;
class Window1;

// The extraction settings window: the selection canvas above two tool bars
// and the Back/Save box, the preview strip of repeated labels, the move
// popover and the repeats panel. There is at most one; every use goes
// through instance(). Its close box is Cancel on every road.
class ExtracWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 894;
    static constexpr int kHeight = 600;
    static constexpr int kGrowth = 50;

    // The open window, or a new one after its open sequence.
    static ExtracWindow* instance();
    // The open window; null when none exists.
    static ExtracWindow* current();

    ~ExtracWindow() override;

    // Where the window was opened from decides where Save and Back lead.
    // The courier help window (a later part of the wizard) plugs in here.
    struct HelpHooks {
        std::function<void(int width)> showBeside; // the open sequence shows it
        std::function<void()> close; // Back or the close box on the wizard road, Save not needed
        std::function<void()> showSavedNotice; // Save's last instruction screen (modal)
    };
    static HelpHooks& help();

    // ---- properties ---------------------------------------------------------
    int pre = 1;
    bool setting = false;
    bool showingAdv = false;
    bool resizingPreview = false;
    bool multipleLabels() const { return mmultipleLabels; }
    void setMultipleLabels(bool on);

    // ---- controls -------------------------------------------------------------
    SelectControl* SelectControl1 = nullptr;
    PreviewControl* PreviewControl1 = nullptr;
    QFrame* gapCanv = nullptr;
    QLineEdit* HorizGapFld = nullptr;
    QLineEdit* VertGapFld = nullptr;
    QLabel* HorizGapLbl = nullptr;
    QLabel* VertGapLbl = nullptr;
    AreasPallette* AreasPallette1 = nullptr;
    QFrame* bgRect = nullptr;
    QComboBox* sizesPop = nullptr;
    QDial* rotSLider = nullptr; // four notches: 0, 90, 180 and 270 degrees
    QSlider* scaleSlider = nullptr;
    QLineEdit* scaleFld = nullptr;
    QComboBox* pdfPagePopup = nullptr;
    QLabel* lblSizeLbl = nullptr;
    QLabel* widLbl = nullptr;
    QLabel* heiLbl = nullptr;
    QLabel* rotLbl = nullptr;
    QLabel* scaleLbl = nullptr;
    QLabel* pdfPageLbl = nullptr;
    QCheckBox* barcodeChk = nullptr;
    QLineEdit* labelWidFld = nullptr;
    QLineEdit* labelHeiFld = nullptr;
    QRadioButton* inmm0 = nullptr; // "mm"
    QRadioButton* inmm1 = nullptr; // "in"
    QRadioButton* inmm(int index) const { return index == 0 ? inmm0 : inmm1; }
    QLineEdit* tMargFld = nullptr;
    QLineEdit* lMargFld = nullptr;
    QLabel* remMargLbl = nullptr;
    QLabel* topLbl = nullptr;
    QLabel* leftLbl = nullptr;
    QLabel* topLbl1 = nullptr;
    QLabel* leftLbl1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* saveBtn1 = nullptr;
    QLineEdit* TextField1 = nullptr; // preset name
    QLineEdit* TextField2 = nullptr; // preset site
    QFrame* repeatBox = nullptr;
    QCheckBox* cropCheck = nullptr;
    QLabel* cropLbl = nullptr;
    QPushButton* repeatBtn = nullptr;
    QPushButton* moveBtn = nullptr;
    QFrame* saveCanBox = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* saveBtn = nullptr;
    QFrame* movePopover = nullptr; // child frame anchored to moveBtn
    QCheckBox* moveCheck = nullptr;
    QLabel* moveLbl = nullptr;
    QPushButton* editSectBtn = nullptr;
    QPushButton* movePopCloseBtn = nullptr;
    QWidget* repeatsBack = nullptr;
    QWidget* repeatsPopup = nullptr;
    QStackedWidget* repeatsPopPage = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* acrLbl = nullptr;
    QLabel* dwnLbl = nullptr;
    QLineEdit* accrFld = nullptr;
    QLineEdit* downFld = nullptr;
    QPushButton* repeatsPopDoneBtn = nullptr;
    QPushButton* repeatsYBtn = nullptr;
    QPushButton* repeatsNBtn = nullptr;

    // ---- handlers ---------------------------------------------------------------
    void saveBtn_Action();
    void saveBtn1_Action();
    void cancelBtn_Action();
    void scaleFld_apply();
    void scaleSlider_ValueChanged();
    void sizesPop_Change();
    void rotSLider_ValueChanged();
    void pdfPagePopup_Change();
    void barcodeChk_Action();
    void labelSizeFields_TextChange();
    void inmm_Action(int index);
    void Timer1_Action();
    void margins_TextChange(QLineEdit* changed);
    void cropCheck_Action();
    void moveBtn_Action();
    void repeatBtn_Action();
    void moveCheck_Action();
    void editSectBtn_Action();
    void movePopCloseBtn_Action();
    void AreasPallette1_AddArea();
    void AreasPallette1_AreasDone();
    void AreasPallette1_RemoveArea(int index);
    void AreasPallette1_SelectionChanged(int index);
    void SelectControl1_FileDropped(const QString& extension);
    void repeatsYBtn_Action();
    void repeatsNBtn_Action();
    // Escape while the repeats question is up.
    void repeatsEscape();
    void repeatsPopDoneBtn_Action();
    void countField_Commit(QLineEdit* field);
    void gapField_Commit(QLineEdit* field);
    // Window mouse events of the canvas/preview split (window coordinates).
    bool splitMouseDown(int y);
    void splitMouseDrag(int y);
    void splitMouseUp();

    bool palletteShown() const;

    // The open sequence ran without an error (false: empty size list).
    bool opened() const { return m_opened; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Return and Escape press no button: Escape only closes the move
    // popover or the repeats question.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The preview strip is disabled: its presses, drags and wheel turns come
    // here, in window coordinates.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An open panel (the repeats question over the dimmed window, the move
    // popover over the tool bars) keeps Tab among its own controls.
    bool focusNextPrevChild(bool next) override;

private:
    explicit ExtracWindow(QWidget* parent = nullptr);
    void createControls();
    void Open();
    void finish(int retval);
    bool maintenanceRoad() const;

    void showWizardPage(int page);
    // Applies the counts, shows them in the fields and closes the repeats
    // question; repeats are on exactly when the counts are more than one label.
    void closeRepeats(qint32 across, qint32 down);
    struct Anchored {
        QPointer<QWidget> widget;
        QRect design;
        bool left, top, right, bottom;
    };
    void anchor(QWidget* w, const QRect& design, const char* locks);
    void applyAnchors();

    QList<Anchored> m_anchored;
    bool mmultipleLabels = false;
    bool m_opened = false;
    bool m_closing = false;
};

// The window as the wizard's ExtractionHost: opens it application-modally and
// returns when it has closed. Installed by the main window.
class ExtracWindowHost : public ExtractionHost {
public:
    void showExtractionWindow() override;
    static ExtracWindowHost& instance();
};

// The maintenance tab's road: shows the window modally within `main` with
// the canvas adjusting and Back captioned "Cancel". Returns the window's
// retval (0 saved, 1 cancelled or closed).
int showExtractionForMaintenance(QWidget* main);

} // namespace cv
