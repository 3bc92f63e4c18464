#include "AskPassword.h"
#include "ConsoleDialogs.h"
#include "DevCommand.h"
#include "SettingsFile.h"

#include "maintenance/QueueRebuild.h"
#include "privileged/MainMod.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev install: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// Generates the PPD of a settings file and creates its queue (or replaces the
// queue of that name) as the wizard's Install does, without a test label.
// Unless it runs as root, the administrator password is asked for and read
// from standard input (without echo on a terminal); without one nothing is
// installed.
int runInstall(const QStringList& args)
{
    QString settingsPath;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--settings") && i + 1 < args.size())
            settingsPath = args.at(++i);
        else
            settingsPath.clear(), i = int(args.size());
    }
    if (settingsPath.isEmpty()) {
        cv::dev::err() << "usage: cv-dev install --settings FILE.PPrf\n";
        return 2;
    }
    QString error;
    if (!cv::dev::loadSettingsFile(settingsPath, true, &error))
        return fail(error);

    namespace U = cv::UtilityMod;
    if (const QString refused = cv::dev::holdCredentials(); !refused.isEmpty())
        return fail(refused);
    // The wizard's own road: the new PPD waits beside the copy until the
    // scheduler has taken it, so a failing lpadmin leaves both as they were.
    cv::dev::ConsoleDialogs dialogs("install");
    QString why;
    U::InstallPlan plan;
    const bool made = cv::maintenance::installQueue(U::recordConnectionKind(), false, &why, &plan);
    cv::MainMod::credentials().forget();
    if (!made)
        return why.isEmpty() ? 1 : fail(why);
    cv::dev::out() << "queue " << plan.queue << " created: " << plan.deviceUri << "\nPPD copy "
                   << U::ppdCopyOf(plan.queue) << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("install", "--settings FILE.PPrf",
    "Generates the PPD of a settings file and creates its queue (no test label).", runInstall);
