#include "AskPassword.h"
#include "DevCommand.h"
#include "SettingsFile.h"

#include "ppd/PpdWriter.h"
#include "privileged/MainMod.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev install: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// Generates the PPD of a settings file and creates its queue as the wizard's
// Install does, without a test label. Unless it runs as root, the
// administrator password is asked for and read from standard input (without
// echo on a terminal); without one nothing is installed.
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
    auto& credentials = cv::MainMod::credentials();
    if (const QString refused = cv::dev::holdCredentials(); !refused.isEmpty())
        return fail(refused);

    const cv::ppd::PpdWriteResult written = U::MakePPD();
    if (!written.ok)
        return fail(written.error);
    const int kind = U::connectionKind(U::printerVars.hasKey(QStringLiteral("Connection"))
                                           ? U::printerVars.text(QStringLiteral("Connection"))
                                           : QString());
    const U::InstallPlan plan = U::planInstall(kind);
    if (!plan.error.isEmpty())
        return fail(plan.error);
    const cv::CommandResult result = cv::MainMod::doPrintSystemCommand(plan.commandLine);
    credentials.forget();
    if (!result.ok())
        return fail(result.output.trimmed());
    cv::dev::out() << "queue " << plan.queue << " created: " << plan.deviceUri << "\nPPD copy " << written.path
                   << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("install", "--settings FILE.PPrf",
    "Generates the PPD of a settings file and creates its queue (no test label).", runInstall);
