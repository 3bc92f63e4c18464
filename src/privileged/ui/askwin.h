#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QPropertyAnimation;

namespace cv {

// The administrator prompt: asks for an administrator's name and password,
// proves them with a command that changes nothing and keeps them for the
// run. It closes only when the system accepts them; closing it from the
// window manager acts as its hidden Quit button.
class askwin : public QDialog {
    Q_OBJECT
public:
    // The one prompt: created on first use, the same until it is closed.
    static askwin* instance();
    // Shows the prompt modally and returns when it has closed.
    static void showModal();

    // What Quit does after setting the quit flag (tests replace it).
    static std::function<void()>& quitAction();

    void Event_Open();
    void PushButton1_Action();
    // Key typed in EditField1[index]; true when the key was consumed.
    bool EditField1_KeyDown(int index, int key);
    void Animator1_AnimationFinished(bool stopped);
    void PushButton2_Action();
    // The short account name of `name` from the account database; throws
    // std::runtime_error when there is no such account.
    QString getShortName(const QString& name);

    QLabel* Canvas1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* StaticText1[5] = {};    // indices 0 and 4 are used
    QLineEdit* EditField1[2] = {};  // 1: user name, 0: password
    QPushButton* PushButton1 = nullptr;  // OK
    QPushButton* PushButton2 = nullptr;  // Quit (hidden)
    QPropertyAnimation* Animator1 = nullptr;
    int animatorTag = 0;            // the shake's step number

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 216;

public slots:
    void reject() override;  // Escape does not leave the prompt

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit askwin(QWidget* parent = nullptr);
    void moveBy(int dx);
    // Places the window so that it leaves a shown progress sheet whole.
    void keepClearOfProgress();
    // Space between this window's frame and the progress sheet's.
    static constexpr int kGap = 8;

    static QPointer<askwin> s_instance;
    bool m_opened = false;
    bool m_accepting = false;
    bool m_stopping = false;
    QPointer<QWidget> m_progress; // the progress sheet it keeps clear of
};

} // namespace cv
