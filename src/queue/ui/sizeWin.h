#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace cv {

// The test-label size question: a menu of "<size> Test Label" rows, the first
// one chosen. Print stores the chosen row's index in `response`; Cancel (and
// closing the window) leaves it empty. A window is made for each question.
class sizeWin : public QDialog {
    Q_OBJECT
public:
    explicit sizeWin(const QStringList& rows, QWidget* parent = nullptr);

    QString response;
    QComboBox* sizeMenu = nullptr;
    QPushButton* printBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
};

// The sample-page chooser of an extraction test: lets the user pick a PDF,
// JPEG or PNG file, which becomes UtilityMod::extractionImage.
class pdfSelect {
public:
    // Returns the chosen file, or an empty text when none was chosen.
    static QString choose(QWidget* parent);
};

} // namespace cv
