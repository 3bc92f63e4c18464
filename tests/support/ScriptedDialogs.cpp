/*
 * Stands in for the dialog service in tests: messages and questions are recorded instead of shown,
 * and each question takes the next answer queued beforehand.
 */
#include "ScriptedDialogs.h"

#include "platform/ui/WidgetDialogs.h"

namespace cv::test {

ScriptedDialogs::ScriptedDialogs()
{
    DialogService::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    DialogService::install(nullptr);
}

void ScriptedDialogs::message(const QString& text, const QString& explanation, QWidget* owner)
{
    messages.append(text);
    explanations.append(explanation);
    messageOwners.append(WidgetDialogs::ownerFor(owner, nullptr));
}

int ScriptedDialogs::ask(const Question& question)
{
    questions.append(question);
    questions.last().owner = WidgetDialogs::ownerFor(question.owner, nullptr);
    if (m_answers.isEmpty()) {
        ++unanswered;
        return question.cancelButton;
    }
    // A number wins over a button text: "1" returns 1 at once, while "Cancel" is looked up among
    // the buttons, and a text that matches none gives cancelButton.
    const QString a = m_answers.dequeue();
    bool isNumber = false;
    const int index = a.toInt(&isNumber);
    if (isNumber)
        return index;
    const int byText = static_cast<int>(question.buttons.indexOf(a));
    return byText >= 0 ? byText : question.cancelButton;
}

} // namespace cv::test
