#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cv {

// The test-label size question: a 670 x 176 sheet with a blue header
// "Select Current Label Size" and a menu of the given rows ("<size> Test
// Label", and "My Extracted Label" first for an extracting printer), the
// first one chosen. Print stores the chosen row's index in `response`;
// Cancel, Escape and closing the sheet leave it empty, so nothing is printed.
// A window is made for each question.
class sizeWin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 176;

    explicit sizeWin(const QStringList& rows, QWidget* parent = nullptr);

    QString response;
    QWidget* Rectangle2 = nullptr;
    QWidget* Rectangle1 = nullptr;
    QLabel* Label2 = nullptr;
    QWidget* Rectangle4 = nullptr;
    QWidget* Rectangle3 = nullptr;
    QLabel* mainLbl = nullptr;
    QComboBox* sizesPop = nullptr;
    QPushButton* doneBtn = nullptr;
    QPushButton* cancelBtn = nullptr;

public slots:
    void doneBtn_Action();
    void cancelBtn_Action();
};

// The sample-document chooser of an extraction test: a 528 x 146 sheet whose
// Browse picks a PDF, JPEG or PNG file (stored at once in
// UtilityMod::extractionImage and shown in the read-only field) and whose
// Print closes it. A fresh sheet starts with an empty field.
class pdfSelect : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 528;
    static constexpr int kHeight = 146;

    explicit pdfSelect(QWidget* parent = nullptr);

    // The file dialog of Browse; tests replace it. Returns the chosen file or
    // an empty text.
    using Chooser = QString (*)(QWidget* parent, const QString& filter);
    static void setChooser(Chooser chooser);
    // The filter offered by Browse.
    static QString fileFilter();

    QLabel* decLbl = nullptr;
    QPushButton* printBtn = nullptr;
    QLineEdit* locFld = nullptr;
    QPushButton* browseBtn = nullptr;

public slots:
    void browseBtn_Action();
    void printBtn_Action();

protected:
    // The label keeps its distance to the right edge and Print to the bottom.
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace cv
