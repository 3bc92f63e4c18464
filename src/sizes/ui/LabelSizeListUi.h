#pragma once

#include "sizes/LabelSizeList.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QTreeWidget;

namespace cv {

class Label;
class Window1;

// The controls of one label-size list group, under their names in both hosts
// (wizard page 9 and editSizesWin).
struct LabelSizeControls {
    QComboBox* sizesPop = nullptr;
    QComboBox* measPop = nullptr;
    QLineEdit* widTxt = nullptr;
    QLineEdit* heiTxt = nullptr;
    QLineEdit* sizNameFld = nullptr;
    QTreeWidget* sizesLst = nullptr;
    QPushButton* sizeAddBtn = nullptr;
    QPushButton* sizeCancelBtn = nullptr;
    QPushButton* custsizebut = nullptr;
    QPushButton* remLblSizBtn = nullptr;
    QPushButton* defLblSizBtn = nullptr;
    Label* sizeDesclbl = nullptr;
};

// The label-size list group over its controls: the handlers of both hosts
// (each host connects its controls' events to the methods named after them)
// and the showing of the model's rows and menu. Messages go through the
// dialog service.
class LabelSizeListUi : public QObject {
    Q_OBJECT
public:
    LabelSizeListUi(const LabelSizeControls& controls, const LabelSizeList& model, QObject* parent);

    // The group of the main window's page 9, over UtilityMod's lists; created
    // on first use and owned by the window.
    static LabelSizeListUi& wizard(Window1& window);

    LabelSizeList& model() { return m_model; }
    const LabelSizeControls& controls() const { return m_c; }

    // Wizard start: empties UtilityMod::sizes (default index -1) and the list,
    // rebuilds the standard sizes and refills the menu, selecting row 0.
    void startOver();
    // Rebuilds the menu from the model's standard sizes and selects row 0
    // (change handling runs).
    void fillMenu();
    // Shows the model's rows in the list box.
    void showRows();
    // The selected row, or -1.
    int selectedRow() const;
    bool otherSizeMode() const;

    // ---- Handlers --------------------------------------------------------------
    void sizesPop_Open(); // wizard: rebuilds the standard sizes, then fillMenu()
    void sizesPop_Change();
    void custsizebut_Action();
    void sizeAddBtn_Action();
    void sizeCancelBtn_Action();
    void measPop_Open();
    void measPop_Change();
    void remLblSizBtn_Action();
    bool sizesLst_KeyDown(QKeyEvent* key);
    void defLblSizBtn_Action();
    // Row stripes and the default column's separator; the list then draws
    // the selection and the text, so this reports the cell as not handled.
    static bool sizesLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column);

    // Selects a menu row; the menu's change handling runs even when the row
    // was selected already. The host must connect currentIndexChanged to the
    // change handler.
    void selectSizesPopRow(int row);
    void selectMeasPopRow(int row);

private:
    void enterOtherMode();
    void enterStandardMode();
    std::optional<LabelSize> selectedStandardSize() const;
    void rebuildMenuKeepingSelection(const std::optional<LabelSize>& selected);
    void removeSelected();

    LabelSizeControls m_c;
    LabelSizeList m_model;
};

} // namespace cv
