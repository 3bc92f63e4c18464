#include "platform/ui/ElidingComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace cv {

namespace {

// The room the style gives the closed menu's text (CE_ComboBoxLabel draws
// in the edit field, a pixel in from either side).
int textRoom(const QComboBox* box, const QStyleOptionComboBox& option)
{
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
}

} // namespace

ElidingComboBox::ElidingComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRoom(this, option));
}

bool ElidingComboBox::event(QEvent* event)
{
    // The tip is the whole row, only while the menu shows it cut.
    if (event->type() == QEvent::ToolTip)
        setToolTip(shownText() == currentText() ? QString() : currentText());
    return QComboBox::event(event);
}

void ElidingComboBox::showPopup()
{
    // The list takes the width of its widest row (and of its scroll bar,
    // when it shows one), never less than the menu's own.
    QAbstractItemView* list = view();
    const int rows = list->sizeHintForColumn(0) + 2 * list->frameWidth()
        + (count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0);
    list->setMinimumWidth(qMax(rows, width()));
    QComboBox::showPopup();
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom(this, option));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace cv
