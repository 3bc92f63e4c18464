#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace cv {

// A push button that draws itself: a rounded rectangle with a gradient or
// flat background, a border, a one-line caption and optional triangle and
// picture; normal, hover and pressed looks, a dimmed look when disabled, a
// grey and a blue (default button) palette and a tab mode. Every paint draws
// at twice the size and scales the result down. Takes no keyboard focus.
class ButtonBox : public QWidget {
    Q_OBJECT
public:
    explicit ButtonBox(QWidget* parent = nullptr);

    bool appearsDisabled = false;
    QColor borderColour{125, 125, 125};
    int borderWidth = 1;
    QPixmap buttonImage;
    QString Caption;
    int cornerHeight = 5;
    int cornerWidth = 5;
    QColor downEndColour{120, 120, 120};
    QPointer<QWidget> dropWindow;
    QColor endColour{238, 238, 238};
    QColor fillColour{254, 255, 254};
    bool hasBackColour = true;
    bool hasGradient = true;
    bool hasImage = false;
    QColor highlightColour{225, 224, 227};
    bool isDefault = false;
    bool isTab = false;
    int mIndex = -1;
    QColor mouseDownColour{150, 150, 159};
    bool mouseIsDown = false;
    bool mouseOver = false;
    QColor overEndColour{171, 171, 171};
    bool Popup = false;
    bool popupMenu = false;
    int selected = 0;
    bool showsMouseDown = true;
    bool showsMouseOver = true;
    QString text;
    int textAlign = 1;
    QColor textColour{0, 0, 0};
    QColor textDownColor{255, 255, 255};
    QString textFont = QStringLiteral("Arial");
    bool textInset = true;
    int textPlacement = 1;
    QColor textRolloverColour{0, 0, 0};
    double textSize = 12.0;
    double transparency = 0.0;
    bool UseDefaultColors = true;
    bool UseDefaultFont = true;

    // Index of the control within its set of buttons (tab mode); -1 none.
    int controlIndex = -1;
    // Whether the application is active (hover looks only show then).
    std::function<bool()> applicationActive;

    // Raises MouseUp, then Action; changes nothing else.
    void push();
    // Raises Open (the container calls it once the control is set up).
    void open();

    // Draws the button at twice its size (steps 1 to 14).
    QImage renderDouble();

    enum class State { Normal, Hover, Pressed };
    State state() const;

signals:
    void Action();
    void MouseDown();
    void MouseEnter();
    void MouseExit();
    void MouseUp();
    void Open();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();
    bool m_pressTaken = false;
};

} // namespace cv
