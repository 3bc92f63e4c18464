#pragma once

#include "advanced/AdvancedSettingsModel.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace cv {

class Canvas;
class HelpButton;
class Label;
class RectangleShape;
class SegmentedControl;
class UpDownArrows;
class Window1;

// The advanced printer settings window: the default media and print-quality
// settings of one installed queue, within its model's ranges. Every control
// sits at its designed place under its own name; the logic is the
// AdvancedSettingsModel over UtilityMod::printerVars, and the widgets only
// show the model and pass the user's changes to it. Building a window fills
// it (through Window1.setadvanced when there is a main window) and stacks its
// visible rows. Save writes the record; Cancel, Escape and the close box
// write nothing.
class advancedSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 570;

    // `main` (may be null) receives the result in its retval.
    explicit advancedSettings(Window1* main = nullptr, QWidget* parent = nullptr);
    ~advancedSettings() override;

    // The window being shown or built; null when there is none.
    static advancedSettings* current();

    // The maintenance tab's "Adjust Default Settings", after the queue's
    // settings were read back into UtilityMod::printerVars: sets retval to 1,
    // shows a new window modally and returns true when Save closed it (Save
    // sets retval to 0; Cancel, Escape and the close box leave it at 1).
    static bool run(Window1* main);

    AdvancedSettingsModel& model() { return m_model; }
    bool saved() const { return m_saved; }

    // Copies the record into the controls (Window1.setadvanced's work).
    void fillFromRecord();

    // ---- Controls, in creation order -----------------------------------------
    RectangleShape* Rectangle2 = nullptr;
    QPushButton* saveBtn = nullptr;
    QLineEdit* offLeftFld = nullptr;
    QLineEdit* offTopFld = nullptr;
    Label* offDescLbl = nullptr;
    QPushButton* cancelBtn = nullptr;
    Label* oriDescLbl = nullptr;
    QComboBox* oriPop = nullptr;
    QComboBox* ditherPop = nullptr;
    Label* dithDescLbl = nullptr;
    Label* gapLbl = nullptr;
    SegmentedControl* peelRewSeg = nullptr;
    QCheckBox* rewinderCheck = nullptr;
    QCheckBox* peelCheck = nullptr;
    QCheckBox* cutterCheck = nullptr;
    Label* cutterLbl = nullptr;
    UpDownArrows* cutterUpDown = nullptr;
    QComboBox* cutterCombo = nullptr;
    Label* barOffLbl = nullptr;
    QSlider* barOffSlider = nullptr;
    QSlider* gapSlider = nullptr;
    QComboBox* edgePop = nullptr;
    Label* barOffDescLbl = nullptr;
    Label* gapDescLbl = nullptr;
    Label* EdgeDescLbl = nullptr;
    Label* darknessLbl = nullptr;
    Label* darkDescLbl = nullptr;
    QSlider* darknessSlider = nullptr;
    Label* speedLbl = nullptr;
    Label* speedDescLbl = nullptr;
    QSlider* speedSlider = nullptr;
    QComboBox* revPop = nullptr;
    Label* revDescLbl = nullptr;
    QSlider* darkThreshSlider = nullptr;
    Label* darkThreshDescLbl = nullptr;
    Canvas* darkThreshCanv = nullptr;
    Label* darkThreshLbl = nullptr;
    QCheckBox* printerSetCheck = nullptr;
    Label* printerSetDescLbl = nullptr;
    Label* ThermalTransferLbl = nullptr;
    QComboBox* ThermalTransfer = nullptr;
    HelpButton* darkThreshBtn = nullptr;
    HelpButton* barOffBtn = nullptr;
    Label* oOPDescLbl = nullptr;
    QCheckBox* oOPCheck = nullptr;
    RectangleShape* Rectangle1 = nullptr;
    Label* Label1 = nullptr;
    RectangleShape* Rectangle4 = nullptr;
    RectangleShape* Rectangle3 = nullptr;

    // The lead control of a row (AdvancedSettingsModel::Row).
    QWidget* leadControl(int row) const;

public slots:
    void saveBtn_Action();
    void cancelBtn_Action();
    void darkThreshBtn_Action();
    void barOffBtn_Action();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void connectHandlers();
    void Event_Open();
    void stackRows();
    // Shows the model in the controls, without raising their handlers.
    void refresh();
    // Runs a user's change through the model and shows the result.
    template <typename F>
    void change(F&& f)
    {
        f(m_model);
        refresh();
    }

    QPointer<Window1> m_main;
    AdvancedSettingsModel m_model;
    bool m_saved = false;
    bool m_finished = false;
};

} // namespace cv
