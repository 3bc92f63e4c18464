#pragma once

#include "sizes/ui/LabelSizeListUi.h"

#include <QDialog>

class QTreeWidget;

namespace cv {

class Label;
class Window1;

// The label-size editor of an installed queue: the label-size list group over
// copies of UtilityMod's size lists, with Done and Cancel. Done (with at least
// one row) writes the copies back and fills the wizard's list; Cancel and the
// close box leave UtilityMod's lists as they were and set Window1.retval to 1.
class editSizesWin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 694;
    static constexpr int kHeight = 177;

    // `main` receives the result in its retval and the rows in its sizesLst on
    // Done; may be null (then only the module lists change).
    explicit editSizesWin(Window1* main = nullptr, QWidget* parent = nullptr);
    ~editSizesWin() override;

    // The maintenance tab's editor: sets Window1.retval to 0, fills a new
    // editor from UtilityMod::sizes and defaultSizeIndex (after the queue has
    // been read back), rebuilds the standard sizes, shows it modally and
    // returns true when Done closed it (retval still 0), false on Cancel or
    // the close box (retval 1, UtilityMod's size lists as they were).
    static bool run(Window1* main);

    // Set-up steps without showing: fills the list and the menu from the
    // module lists (rebuilding the standard sizes), selects the menu's first row.
    void setUp();
    bool donePressed() const { return m_done; }
    LabelSizeListUi& sizeList() { return *m_ui; }

    // ---- Controls ------------------------------------------------------------
    Label* Label1 = nullptr;
    Label* sizeDesclbl = nullptr;
    QLineEdit* widTxt = nullptr;
    QLineEdit* heiTxt = nullptr;
    QComboBox* measPop = nullptr;
    QLineEdit* sizNameFld = nullptr;
    QComboBox* sizesPop = nullptr;
    QPushButton* sizeCancelBtn = nullptr;
    QPushButton* sizeAddBtn = nullptr;
    QPushButton* custsizebut = nullptr;
    Label* labelSizeListLbl = nullptr;
    QPushButton* remLblSizBtn = nullptr;
    QPushButton* defLblSizBtn = nullptr;
    QTreeWidget* sizesLst = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* doneBtn = nullptr;

public slots:
    void doneBtn_Action();
    void cancelBtn_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreModuleLists();

    QPointer<Window1> m_main;
    LabelSizeListUi* m_ui = nullptr;
    // Copies the editor works on.
    QList<LabelSize> m_sizes;
    QList<LabelSize> m_defaults;
    int m_defaultIndex = -1;
    // The module lists as they were when the editor was made.
    QList<LabelSize> m_savedSizes;
    QList<LabelSize> m_savedDefaults;
    int m_savedDefaultIndex = -1;
    bool m_done = false;
    bool m_finished = false;
};

} // namespace cv
