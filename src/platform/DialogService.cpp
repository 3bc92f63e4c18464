/*
 * Hands out the installed dialog service, or a fallback that only logs, and builds the Yes/No
 * question on top of ask().
 */
#include "platform/DialogService.h"

#include <QDebug>

namespace cv {

namespace {

class LoggingDialogs final : public DialogService {
public:
    void message(const QString& text, const QString& explanation, QWidget*) override
    {
        qWarning().noquote() << "message:" << text << explanation;
    }
    int ask(const Question& question) override
    {
        qWarning().noquote() << "question (unanswered):" << question.text;
        return question.cancelButton;
    }
};

DialogService* g_installed = nullptr;

} // namespace

bool DialogService::confirm(const QString& text, const QString& explanation, QWidget* owner)
{
    Question q;
    q.text = text;
    q.explanation = explanation;
    q.owner = owner;
    q.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    q.defaultButton = 0;
    // Matches the index of "No", so closing the window makes ask() return 1 and confirm() false;
    // the logging fallback declines in the same way.
    q.cancelButton = 1;
    return ask(q) == 0;
}

DialogService& DialogService::instance()
{
    static LoggingDialogs fallback;
    return g_installed ? *g_installed : fallback;
}

void DialogService::install(DialogService* service)
{
    g_installed = service;
}

} // namespace cv
