#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QPushButton;

namespace cv {

class Label;
class RectangleShape;

// The common frame of the command-language and resolution windows: a white
// 670 x 250 page under a blue header band, an explanation, a pop-up menu and
// an "OK" button. They close through OK only (Escape and the close box do
// nothing).
class ChoiceWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 250;

    RectangleShape* Rectangle2 = nullptr;
    RectangleShape* Rectangle1 = nullptr;
    Label* Label2 = nullptr;
    RectangleShape* Rectangle4 = nullptr;
    RectangleShape* Rectangle3 = nullptr;
    Label* StaticText1 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QPushButton* PushButton1 = nullptr;

public slots:
    void reject() override {}

protected:
    ChoiceWindow(const QString& title, const QString& explanation, int textHeight, int menuTop, int okLeft);
    void closeEvent(QCloseEvent* event) override;
    // Closes the window for good (OK).
    void finish();

private:
    bool m_closing = false;
};

// The command-language window: "Direct Protocol / Fingerprint", "IPL" or
// "ESIM" into `Language`.
class langwin : public ChoiceWindow {
    Q_OBJECT
public:
    // The open window, or a new one.
    static langwin* instance();
    // Shows the window as a sheet over `parent`; returns when it has closed.
    static void showWithin(QWidget* parent);

    void Open();
    void PopupMenu1_Change();
    void PushButton1_Action();

private:
    langwin();
    static QPointer<langwin> s_open;
};

// The resolution window: the resolutions of `DPIOpts` into `DPI` and `DPIOpts`.
class reswin : public ChoiceWindow {
    Q_OBJECT
public:
    static reswin* instance();
    static void showWithin(QWidget* parent);

    void Open();
    void PopupMenu1_Change();
    void PushButton1_Action();

private:
    reswin();
    static QPointer<reswin> s_open;
};

} // namespace cv
