#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QWidget>

namespace cv::test {

// Answers the utility's questions from a list given in advance and records
// every message and question, with the window each box would belong to (as
// the widget service picks it; null: the main window). Installed while the
// object lives.
class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Next answers, by button text ("Yes", "Cancel") or by index.
    void answer(const QString& buttonText) { m_answers.enqueue(buttonText); }

    void message(const QString& text, const QString& explanation = {}, QWidget* owner = nullptr) override;
    int ask(const Question& question) override;

    QStringList messages;           // texts of messages, in order
    QStringList explanations; // their explanations, in the same order
    QList<QPointer<QWidget>> messageOwners; // the windows they belong to, in the same order
    QList<Question> questions; // every question asked, `owner` the window it belongs to
    int unanswered = 0;             // questions asked with no answer left (answered as closed)

private:
    QQueue<QString> m_answers;
};

} // namespace cv::test
