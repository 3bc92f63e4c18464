#include "platform/ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace cv {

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
    box.setWindowTitle(question.title);
    // Stored texts use CR as their line break.
    QString text = question.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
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
    box.exec();
    const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? question.cancelButton : chosen;
}

} // namespace cv
