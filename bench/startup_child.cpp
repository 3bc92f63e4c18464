// The utility's side of the start-up benchmark: the application shell with
// the main window, as the utility starts, with the privileged layer running
// lines directly unless CORVANTIS_SUDO names a sudo to go through. Prints
// "ready <resident KiB>" at the window's first paint and "done <KiB>" when the
// start-up sequence has finished. A program of its own, so it loads what the
// utility loads and nothing of the benchmark library.
#include "app/ui/AppShell.h"
#include "FirstPaintReport.h"
#include "mainwindow/ui/Window1.h"
#include "platform/Command.h"
#include "platform/LaunchAgent.h"
#include "platform/PrivilegedShell.h"
#include "platform/ui/WidgetDialogs.h"
#include "platform/UserAccounts.h"
#include "privileged/MainMod.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The fake sudo's password (bench_startup writes the same).
const QString kFakePassword = QStringLiteral("bench-pw");

struct DirectShell final : cv::PrivilegedShell {
    cv::CommandResult check(const QString&, const QString&) override
    {
        cv::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    }
    cv::CommandResult run(const QString& line, const QString&, const QString&) override
    {
        return cv::CommandRunner::runShellLine(line);
    }
};

struct NullAgent final : cv::LaunchAgent {
    void stop(const QString&) override { }
    void unload(const QString&) override { }
    void load(const QString&) override { }
    void start(const QString&) override { }
};

} // namespace

int main(int argc, char** argv)
{
    cv::CvApplication app(argc, argv);
    cv::WidgetDialogs dialogs;
    cv::DialogService::install(&dialogs);
    DirectShell shell;
    NullAgent agent;
    const bool viaSudo = qEnvironmentVariableIsSet("CORVANTIS_SUDO");
    if (!viaSudo)
        cv::PrivilegedShell::install(&shell);
    cv::LaunchAgent::install(&agent);
    cv::MainMod::credentials().userName = cv::UserAccounts::loginName();
    cv::MainMod::credentials().userPass = viaSudo ? kFakePassword : QStringLiteral("unused");

    cv::AppShell::Open();
    cv::Window1 window;
    dialogs.setParentWindow(&window);
    cv::AppShell::openMainWindow(&window, [](bool done) {
        std::printf(done ? "done %ld\n" : "stopped %ld\n", cv::bench::residentKb());
        std::fflush(stdout);
        QCoreApplication::exit(done ? 0 : 1);
    });
    // Installed last, so it sees the first paint before the start-up
    // sequence's own watcher and reports before the sequence runs.
    cv::bench::FirstPaintReport paint;
    window.installEventFilter(&paint);
    return app.exec();
}
