#pragma once

#include "DevCommand.h"

#include "platform/DialogService.h"

namespace cv::dev {

// While it lives, the program's messages go to standard error after
// "cv-dev <command>: ", and every question is answered as if its window was
// closed ("no").
class ConsoleDialogs final : public cv::DialogService {
public:
    explicit ConsoleDialogs(const char* command)
        : m_prefix(QStringLiteral("cv-dev %1: ").arg(QLatin1String(command)))
    {
        install(this);
    }
    ~ConsoleDialogs() override { install(nullptr); }
    void message(const QString& text, const QString& explanation, QWidget* = nullptr) override
    {
        err() << m_prefix << text;
        if (!explanation.isEmpty())
            err() << ": " << explanation;
        err() << '\n';
        err().flush();
    }
    int ask(const cv::Question& question) override
    {
        message(question.text, question.explanation);
        return question.cancelButton;
    }

private:
    QString m_prefix;
};

} // namespace cv::dev
