/*
 * Draws a button from its public fields and turns mouse input into signals. The mouse handlers set
 * mouseOver and mouseIsDown and ask for a repaint; state() maps the two flags to a look,
 * renderDouble draws that look at twice the size, and paintEvent scales it down. Drawing also
 * writes to the fields: the default palette, the default font and the Caption fallback are stored
 * in them on the way. The fields are plain data, so code that changes one must call update() to
 * show it.
 */
#include "mainwindow/ui/ButtonBox.h"

#include "mainwindow/ui/Gradient.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace cv {

ButtonBox::ButtonBox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Leaves the area outside the rounded corners see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    applicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

void ButtonBox::push()
{
    // The order is the reverse of mouseReleaseEvent, which raises Action first. No enabled check
    // is made here.
    emit MouseUp();
    emit Action();
}

void ButtonBox::open()
{
    emit Open();
}

ButtonBox::State ButtonBox::state() const
{
    // A held button counts as pressed only while mouseOver is set too; without it the look is
    // normal.
    if (mouseOver && !mouseIsDown)
        return State::Hover;
    if (mouseOver && mouseIsDown)
        return State::Pressed;
    return State::Normal;
}

void ButtonBox::applyPalette()
{
    // Runs at each drawing while UseDefaultColors is set, so colours given by an owner last only
    // if that flag is cleared first. The pressed gradient is the normal one upside down, and the
    // hover look is flat because both its colours are equal.
    if (!isDefault) {
        textColour = textDownColor = textRolloverColour = QColor(66, 62, 62);
        fillColour = QColor(254, 254, 254);
        endColour = QColor(242, 244, 242);
        mouseDownColour = QColor(242, 244, 242);
        downEndColour = QColor(254, 254, 254);
        highlightColour = QColor(254, 254, 254);
        overEndColour = QColor(254, 254, 254);
        borderColour = QColor(153, 153, 153);
    } else {
        textColour = textDownColor = textRolloverColour = QColor(255, 255, 255);
        fillColour = QColor(45, 148, 250);
        endColour = QColor(36, 124, 249);
        mouseDownColour = QColor(36, 124, 249);
        downEndColour = QColor(45, 148, 250);
        highlightColour = QColor(45, 148, 250);
        overEndColour = QColor(45, 148, 250);
        borderColour = QColor(19, 117, 227);
    }
    hasBackColour = true;
    hasGradient = true;
    textInset = false;
}

QImage ButtonBox::renderDouble()
{
    const int W = 2 * width();
    const int H = 2 * height();
    // A zero-sized image would be null and could not be painted on, hence at least one pixel each
    // way.
    QImage picture(qMax(W, 1), qMax(H, 1), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);

    if (UseDefaultColors)
        applyPalette();
    if (UseDefaultFont) {
        textFont = QStringLiteral("System");
        textSize = 12.0;
    }
    // The caption is copied into text, so a later change of Caption has no effect until text is
    // empty or "Untitled" again.
    if ((text.isEmpty() || text.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0)
        && !Caption.trimmed().isEmpty())
        text = Caption.trimmed();

    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // Disabling adds 50 points of transparency: 0 gives opacity 0.5, while 70 gives 120, which the
    // bound below turns into fully transparent instead of a negative opacity.
    const double t = (isEnabled() && !appearsDisabled) ? transparency : transparency + 50;
    g.setOpacity(qBound(0.0, 1.0 - t / 100.0, 1.0));

    QFont font = textFont.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ? QApplication::font()
                                                                                       : QFont(textFont);
    // Sizes from here on are in doubled pixels: textSize 12 becomes 24 and shows as 12 after
    // scaling. The minimum of 1 is needed because Qt takes no pixel size of 0 or less.
    font.setPixelSize(qMax(1, int(2 * textSize)));
    g.setFont(font);
    const QFontMetrics metrics(font);

    const int b = 2 * borderWidth;
    const int cw = 2 * cornerWidth;
    const int ch = 2 * cornerHeight;
    const int tw = metrics.horizontalAdvance(text);
    const int a = metrics.ascent();

    // drawText wants the baseline, so the ascent less one is added to the top of the text. Centred
    // with H 40 and an ascent of 20, the top is 10 and the baseline 29; the descent is left out of
    // the centring.
    int y = 0;
    switch (textPlacement) {
    case 0: y = b + 2 + (a - 1); break;
    case 1: y = (H - a) / 2 + (a - 1); break;
    case 2: y = (H - a - 2 - b) + (a - 1); break;
    default: y = 0;
    }
    int x = 0;
    switch (textAlign) {
    case 0: x = b + 2; break;
    case 1: x = (W - tw) / 2; break;
    case 2: x = W - tw - 2 - b; break;
    default: x = 0;
    }

    const State s = state();
    QColor top = fillColour;
    QColor bottom = endColour;
    bool background = false;
    if (s == State::Hover) {
        // Without the hover look the normal colours stay, and hasBackColour decides whether they
        // are drawn; the hover and pressed looks fill the background even when it is false.
        if (showsMouseOver && applicationActive() && isEnabled()) {
            top = highlightColour;
            bottom = overEndColour;
            background = true;
        } else {
            background = hasBackColour;
        }
    } else if (s == State::Pressed) {
        if (showsMouseDown && isEnabled()) {
            top = mouseDownColour;
            bottom = downEndColour;
            background = true;
        } else {
            background = hasBackColour;
        }
    } else {
        background = hasBackColour;
    }
    if (background) {
        if (hasGradient) {
            // Four zeros make drawGradient cover the whole picture.
            drawGradient(g, top, bottom, cw, 0, 0, 0, 0);
        } else {
            g.setPen(Qt::NoPen);
            g.setBrush(top);
            // The corner fields are diameters: cornerWidth 5 doubles to 10 and gives a radius of 5
            // here, 2.5 on screen. The gradient and the outline halve it the same way, so their
            // corners meet.
            g.drawRoundedRect(QRectF(0, 0, W, H), cw / 2.0, ch / 2.0);
        }
    }

    if (b > 0) {
        // The outline lies inside the picture.
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(borderColour, b));
        g.drawRoundedRect(QRectF(b / 2.0, b / 2.0, W - b, H - b), cw / 2.0, ch / 2.0);
        // The selected tab covers its bottom border with the colour at the foot of its background,
        // so it looks open towards what lies below.
        if (isTab && controlIndex == selected) {
            QColor line;
            if (hasGradient)
                line = s == State::Hover ? overEndColour : s == State::Pressed ? downEndColour : endColour;
            else
                line = s == State::Hover ? highlightColour : s == State::Pressed ? mouseDownColour : fillColour;
            g.setPen(QPen(line, b));
            g.drawLine(QPointF(1, H - 1), QPointF(W - 2, H - 1));
        }
    }

    // Draws a copy of the text first, one doubled pixel (half a pixel on screen) above or below,
    // so the real text lies over it.
    if (textInset) {
        if (s == State::Pressed) {
            g.setPen(Qt::black);
            g.drawText(x, y - 1, text);
        } else {
            g.setPen(Qt::white);
            g.drawText(x, y + 1, text);
        }
    }
    g.setPen(s == State::Hover ? textRolloverColour : s == State::Pressed ? textDownColor : textColour);
    g.drawText(x, y, text);

    if (popupMenu || Popup) {
        const QColor c = s == State::Hover ? QColor(Qt::black) : s == State::Pressed ? QColor(Qt::white) : textColour;
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawPolygon(QPolygon({QPoint(W - 8, H - 6), QPoint(W - 2, H - 6), QPoint(W - 5, H - 2)}));
    }

    // Centred in doubled pixels and not enlarged: a 32-pixel-wide picture with a pixel ratio of 1
    // shows 16 wide.
    if (hasImage && !buttonImage.isNull())
        g.drawPixmap(W / 2 - buttonImage.width() / 2, H / 2 - buttonImage.height() / 2, buttonImage);
    return picture;
}

void ButtonBox::paintEvent(QPaintEvent*)
{
    const QImage picture = renderDouble();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, width(), height()), picture);
}

void ButtonBox::enterEvent(QEnterEvent* event)
{
    mouseOver = true;
    update();
    emit MouseEnter();
    QWidget::enterEvent(event);
}

void ButtonBox::leaveEvent(QEvent* event)
{
    mouseOver = false;
    update();
    emit MouseExit();
    QWidget::leaveEvent(event);
}

void ButtonBox::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled()) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    mouseIsDown = true;
    update();
    emit MouseDown();
    // Whatever the container answers, the press is taken (one raise).
    m_pressTaken = true;
    event->accept();
}

void ButtonBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts only on a release that follows a press taken here, and clears the mark so that one
    // press gives at most one Action.
    if (!m_pressTaken)
        return;
    m_pressTaken = false;
    if (!isEnabled())
        return;
    // Clearing this too returns the button to its normal look until the pointer enters again.
    mouseOver = false;
    mouseIsDown = false;
    update();
    emit Action();
    emit MouseUp();
    event->accept();
}

void ButtonBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    mouseOver = false;
    mouseIsDown = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void ButtonBox::changeEvent(QEvent* event)
{
    // The hover look depends on whether the application is active, so a change of activation needs
    // a repaint.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace cv
