#pragma once

#include <QDialog>
#include <QPointer>

class QEventLoop;
class QLabel;
class QProgressBar;
class QListWidget;
class QPushButton;

namespace cv {

// The progress sheet "Collecting": a text and a spinning wheel, shown on the
// main window while the driver installation checks its files.
class collectWindow : public QDialog {
    Q_OBJECT
public:
    // The one sheet: created on first use (as a sheet of `parent`), the same
    // until it is closed.
    static collectWindow* instance(QWidget* parent = nullptr);
    static bool exists();

    // Shows the sheet at the top centre of its parent.
    void showSheet();
    // Sets the wheel spinning.
    void spin();
    // Sets the text; a CR shows as a line break.
    void setText(const QString& text);
    QString text() const;
    // Runs the event loop (without user input) until the sheet has been
    // drawn once more, at most `timeoutMs`. False when it was not drawn.
    bool waitUntilPainted(int timeoutMs = 500);
    // How often the sheet has been drawn.
    int paintCount() const { return m_paints; }

    QLabel* StaticText1 = nullptr;
    QProgressBar* loader = nullptr;

    static constexpr int kWidth = 438;
    static constexpr int kHeight = 132;

protected:
    bool event(QEvent* e) override;

private:
    explicit collectWindow(QWidget* parent);
    int m_paints = 0;
    QEventLoop* m_wait = nullptr;
    static QPointer<collectWindow> s_instance;
    QString m_text;
};

// The list of driver-installation failures; closing it ends the program.
class errors : public QDialog {
    Q_OBJECT
public:
    explicit errors(const QStringList& entries, QWidget* parent = nullptr);
    void PushButton1_Action();

    QLabel* Label1 = nullptr;
    QListWidget* Listbox1 = nullptr;
    QPushButton* PushButton1 = nullptr;
};

// Installs the widget side of the privileged subsystem: the administrator
// prompt for missing credentials, and the progress sheet and errors window
// of the driver installation. Call once at start-up, after the main window
// exists.
void installPrivilegedWidgets();

} // namespace cv
