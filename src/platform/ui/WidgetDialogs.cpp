#include "platform/ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace cv {

namespace {

// What a title bar takes beside its title: the window menu, minimise and close.
constexpr int kTitleBarButtonsRoom = 96;

} // namespace

void WidgetDialogs::message(const QString& text, const QString& explanation)
{
    Question q;
    q.text = text;
    q.explanation = explanation;
    q.cancelButton = 0;
    ask(q);
}

int WidgetDialogs::ask(const Question& question)
{
    QMessageBox box(m_parent);
    // Message boxes are windows of their own and would take the platform's
    // font: they take the one of the window they speak for.
    if (QWidget* over = m_parent ? m_parent->window() : QApplication::activeWindow())
        box.setFont(over->font());
    // An untitled box is titled by the application, as the window system would.
    const QString title = question.title.isEmpty() ? QGuiApplication::applicationDisplayName() : question.title;
    box.setWindowTitle(title);
    // Stored texts use CR as their line break.
    QString text = question.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    if (question.icon == DialogIcon::Caution)
        box.setIcon(QMessageBox::Warning);
    if (question.boldText) {
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
    }
    QString info = question.explanation;
    info.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setInformativeText(info);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < question.buttons.size(); ++i) {
        auto* b = box.addButton(question.buttons.at(i), QMessageBox::ActionRole);
        buttons.append(b);
        if (i == question.defaultButton)
            box.setDefaultButton(b);
    }
    if (question.cancelButton >= 0 && question.cancelButton < buttons.size())
        box.setEscapeButton(buttons.at(question.cancelButton));
    // The title bar shows the whole title: the box is at least as wide as the
    // title in a bold face of the box's font, with room for the title bar's
    // buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarButtonsRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
            grid->columnCount());
    }
    box.exec();
    const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? question.cancelButton : chosen;
}

} // namespace cv
