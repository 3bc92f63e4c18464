#include "AskPassword.h"
#include "DevCommand.h"
#include "SettingsFile.h"

#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "platform/DialogService.h"
#include "ppd/PpdReadBack.h"
#include "ppd/QueueName.h"
#include "privileged/MainMod.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <csignal>

namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev import: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// The rebuild's messages go to standard error; every question is answered "no".
class ConsoleDialogs final : public cv::DialogService {
public:
    ConsoleDialogs() { install(this); }
    ~ConsoleDialogs() override { install(nullptr); }
    void message(const QString& text, const QString& explanation) override
    {
        cv::dev::err() << "cv-dev import: " << text;
        if (!explanation.isEmpty())
            cv::dev::err() << ": " << explanation;
        cv::dev::err() << '\n';
        cv::dev::err().flush();
    }
    int ask(const cv::Question& question) override
    {
        message(question.text, question.explanation);
        return question.cancelButton;
    }
};

// What the Maintenance tab's Import does, without its windows: the file is
// checked and read as the import reads it, the connection stays the queue's
// own (where the tab's connection chooser would ask), and the queue is made
// again from the imported settings, as the tab's adjust buttons do. Unless
// it runs as root, the administrator password is read from the first line of
// standard input.
int runImport(const QStringList& args)
{
    if (args.size() != 2 || args.first().startsWith(QLatin1Char('-'))) {
        cv::dev::err() << "usage: cv-dev import FILE.PPrf QUEUE\n";
        return 2;
    }
    const QString path = args.at(0);
    const QString queue = args.at(1);
    ConsoleDialogs dialogs;
    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);

    // The queue's connection, from its PPD copy.
    if (cv::ppd::getprinteroptions(queue, QString(), false) != 0)
        return fail(QStringLiteral("the queue %1 has no settings to keep its connection from").arg(queue));
    static const char* const connectionKeys[]
        = { "Connection", "Backend", "Address", "QueueName", "DefaultQueue", "Name" };
    cv::PrinterVars connection;
    for (const char* key : connectionKeys)
        connection.set(QLatin1String(key), U::printerVars.value(QLatin1String(key)));

    QString problem;
    if (!cv::dev::loadSettingsFile(path, false, &problem))
        return fail(QString::fromLatin1(cv::maintenance::kCannotImport) + QLatin1Char(' ') + problem);
    for (int i = 0; i < connection.size(); ++i)
        U::printerVars.set(connection.keyAt(i), connection.value(connection.keyAt(i)));

    const QString rebuilt = U::installQueueName(U::recordConnectionKind());
    if (rebuilt != cv::queueNameFor(queue))
        return fail(QStringLiteral("these settings would make the queue %1, not %2").arg(rebuilt, queue));
    if (const QString refused = cv::dev::holdCredentials(); !refused.isEmpty())
        return fail(refused);
    // For the tests of a rebuild cut short: the process is killed right after
    // the step named (written, scheduler or copy), as a crash would end it.
    const QByteArray stopAfter = qgetenv("CV_DEV_KILL_REBUILD_AFTER");
    if (!stopAfter.isEmpty()) {
        cv::maintenance::testing::onRebuildStep([stopAfter](cv::maintenance::RebuildStep step) {
            using S = cv::maintenance::RebuildStep;
            const char* name = step == S::NewPpdWritten ? "written"
                : step == S::SchedulerChanged           ? "scheduler"
                                                        : "copy";
            if (stopAfter == name)
                ::raise(SIGKILL);
        });
    }
    const bool ok = cv::maintenance::rebuildQueue(false);
    cv::MainMod::credentials().forget();
    if (!ok)
        return 1;
    cv::dev::out() << "queue " << rebuilt << " made again from " << path << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("import", "FILE.PPrf QUEUE",
    "Imports a settings file into an installed queue as the Maintenance tab's Import does (same checks), "
    "keeping the queue's connection, and makes the queue again.",
    runImport);
