/*
 * Wires a drawing canvas to two scroll bars, passing the canvas's signals up and set-up calls
 * down. The constructor creates the children, gives the canvas its starting values, connects it
 * and only then hands it the bars, which belong to this widget through Qt's parent link. Scrolling
 * reaches the canvas as a repaint request: a bar's change triggers update(), not a call that
 * carries the value.
 */
#include "extraction/canvas/ui/SelectControl.h"

#include "extraction/canvas/ui/SelectCanvas.h"

#include <QPalette>
#include <QScrollBar>

namespace cv {

SelectControl::SelectControl(QWidget* parent)
    : QWidget(parent)
    , editCanvas_(new SelectCanvas(this))
    , vertScroller_(new QScrollBar(Qt::Vertical, this))
    , horizScroller_(new QScrollBar(Qt::Horizontal, this))
    , rectangle1_(new QWidget(this))
{
    // Tab focus only: a click does not focus this widget, and focusInEvent hands focus that
    // arrives here to the canvas.
    setFocusPolicy(Qt::TabFocus);
    editCanvas_->setObjectName(QStringLiteral("editCanvas"));
    // The values the control gives its canvas (the page number 0 is refused).
    editCanvas_->setAcross(0);
    editCanvas_->setCrops(false);
    editCanvas_->setDown(0);
    editCanvas_->setHSpace(0);
    editCanvas_->setMoveStep(-1);
    editCanvas_->setPDFPage(0);
    editCanvas_->setVSpace(0);

    connect(editCanvas_, &SelectCanvas::Redrew, this, &SelectControl::RedrewCanvas);
    connect(editCanvas_, &SelectCanvas::MoveSelectionChanged, this, &SelectControl::MoveSelectionChanged);
    connect(editCanvas_, &SelectCanvas::MovedMoveSection, this, &SelectControl::MovedMoveSection);
    connect(editCanvas_, &SelectCanvas::ResizedMoveSection, this, &SelectControl::ResizedMoveSection);
    connect(editCanvas_, &SelectCanvas::RemovedMoveSection, this, &SelectControl::RemovedMoveSection);
    connect(editCanvas_, &SelectCanvas::FileDropped, this, &SelectControl::FileDropped);
    // The canvas reports an index, while this control's signal carries the section's two objects.
    // The index must lie in both lists, otherwise nothing is emitted.
    connect(editCanvas_, &SelectCanvas::AddedMoveSection, this, [this](int i) {
        if (i >= 0 && i < editCanvas_->MoveFromRects.size() && i < editCanvas_->MoveToPoints.size())
            emit AddedMoveSection(editCanvas_->MoveFromRects[i], editCanvas_->MoveToPoints[i]);
    });

    for (QScrollBar* bar : { vertScroller_, horizScroller_ }) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setTracking(true);
        bar->setEnabled(false);
        // qOverload<>() picks the update() without arguments, so the new value is dropped here.
        // update() only schedules a paint, and several changes can share one.
        connect(bar, &QScrollBar::valueChanged, editCanvas_, qOverload<>(&QWidget::update));
    }
    vertScroller_->setObjectName(QStringLiteral("vertScroller"));
    horizScroller_->setObjectName(QStringLiteral("horizScroller"));
    editCanvas_->verticalScrollbar = vertScroller_;
    editCanvas_->horizontalScrollbar = horizScroller_;

    rectangle1_->setObjectName(QStringLiteral("Rectangle1"));
    rectangle1_->setAutoFillBackground(true);
    QPalette pal = rectangle1_->palette();
    pal.setColor(QPalette::Window, QColor(0xC3, 0xC3, 0xC3));
    rectangle1_->setPalette(pal);

    resize(894, 527);
    // A hidden widget gets its resize event only when it is shown, so the children are placed once
    // by hand.
    layoutChildren();
}

void SelectControl::layoutChildren()
{
    const int w = width();
    const int h = height();
    // Edge locks of the 894 x 527 design: the bars stay 15 px thick along the
    // right and bottom, the bottom row (1 px) belongs to no child.
    editCanvas_->setGeometry(0, 0, w - 15, h - 16);
    // At 894 x 527 the canvas is 879 x 511, this bar starts at x = 879 and the other covers rows
    // 511 to 525, leaving row 526.
    vertScroller_->setGeometry(w - 15, 0, 15, h - 16);
    horizScroller_->setGeometry(0, h - 16, w - 15, 15);
    rectangle1_->setGeometry(w - 15, 0, 15, 1);
    // It shares the vertical bar's top pixel row and must lie above it.
    rectangle1_->raise();
}

void SelectControl::resizeEvent(QResizeEvent*)
{
    layoutChildren(); // the canvas re-centres its frame on its own resize
}

void SelectControl::focusInEvent(QFocusEvent*)
{
    editCanvas_->setFocus(Qt::TabFocusReason);
}

void SelectControl::setLabelSize(double width, double height, const QString& unit)
{
    editCanvas_->setLabelSize(width, height, unit);
}

void SelectControl::setPosition(double left, double top, bool inInches)
{
    editCanvas_->setPosition(left, top, inInches);
}

void SelectControl::setRotation(qint32 degrees)
{
    editCanvas_->setRotation(degrees);
}

void SelectControl::setScale(double percent)
{
    editCanvas_->setScale(percent);
}

} // namespace cv
