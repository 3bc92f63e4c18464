#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QWidget;

namespace cv {

// The shared yes/no question, shown as a sheet on the main window. The caller
// puts its question into App().retstr (empty: the delete question), shows the
// window with ShowModalWithin and reads "yes" or "no" back from App().retstr.
// Only "yes" is consent: closing the window or pressing Escape answers "no".
class answerwin : public QDialog {
    Q_OBJECT
public:
    // The open question window, or a new one (which takes the question).
    static answerwin* instance();
    // Sets the question, asks it modally within `parent` and tells whether
    // the answer was "yes".
    static bool ask(const QString& question, QWidget* parent);

    // Shows the window as a sheet of `parent` and returns when it has closed.
    void ShowModalWithin(QWidget* parent);

    void Rectangle2_Open();
    void PushButton1_Action();  // Yes
    void PushButton2_Action();  // No

    // The question label (member 3 of the control set StaticText1).
    QLabel* StaticText1(int index) const;

    QWidget* Rectangle2 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QWidget* Rectangle1 = nullptr;
    QLabel* Label2 = nullptr;

    static constexpr int kWidth = 402;
    static constexpr int kHeight = 118;
    static QString defaultQuestion();

public slots:
    void reject() override;  // Escape: "no"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    answerwin();
    void answer(const char* text);

    static QPointer<answerwin> s_open;
    QLabel* m_question = nullptr;
    bool m_answered = false;
};

} // namespace cv
