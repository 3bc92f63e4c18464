#pragma once

#include "platform/Command.h"
#include "platform/PrivilegedShell.h"
#include "privileged/MainMod.h"

#include <QStringList>

namespace cv::test {

// A privileged shell that runs administrator lines directly, as the test
// user, and records them. While it lives it is installed and credentials are
// held, so no prompt is ever shown.
class DirectShell final : public PrivilegedShell {
public:
    DirectShell()
    {
        install(this);
        MainMod::credentials().userName = QStringLiteral("admin");
        MainMod::credentials().userPass = QStringLiteral("pw");
    }
    ~DirectShell() override
    {
        install(nullptr);
        MainMod::credentials().forget();
    }
    CommandResult check(const QString&, const QString&) override { return CommandRunner::runShellLine(QStringLiteral("true")); }
    CommandResult run(const QString& line, const QString&, const QString&) override
    {
        lines.append(line);
        return CommandRunner::runShellLine(line);
    }
    QStringList lines;
};

} // namespace cv::test
