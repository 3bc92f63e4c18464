#include "AskPassword.h"
#include "ConsoleDialogs.h"
#include "DevCommand.h"
#include "SettingsFile.h"

#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "platform/PrintSystem.h"
#include "ppd/QueueName.h"
#include "privileged/MainMod.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "queue/QueueLock.h"
#include "settings/UtilityMod.h"

#include <QThread>

#include <csignal>

namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev import: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// What the Maintenance tab's Import does, without its windows: the file is
// checked and read as the import reads it, the connection stays the queue's
// own (where the tab's connection chooser would ask), and the queue is made
// again from the imported settings, as the tab's adjust buttons do. Whether
// the queue is one of another computer (isShared) belongs to the connection
// too: an import never turns a queue of this computer into a remote one, nor
// back. Unless it runs as root, the administrator password is read from the
// first line of standard input.
int runImport(const QStringList& args)
{
    if (args.size() != 2 || args.first().startsWith(QLatin1Char('-'))) {
        cv::dev::err() << "usage: cv-dev import FILE.PPrf QUEUE\n";
        return 2;
    }
    const QString path = args.at(0);
    cv::dev::ConsoleDialogs dialogs("import");
    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);

    // From the first question to the scheduler to the rebuilt queue, one
    // time bound: the first call that gets no answer ends the import.
    const cv::PrintSystem::Action action;
    // The queue's connection, from its PPD copy, named as the scheduler
    // names the queue.
    const QString queue = U::schedulerName(args.at(1));
    if (cv::PrintSystem::Action::silent())
        return fail(cv::PrintSystem::silenceText() + QStringLiteral(" Nothing was changed."));
    {
        // When the lock is refused, that is all that happened.
        const U::QueueLock lock;
        if (!lock.held())
            return fail(lock.problem());
        if (U::readBackQueue(queue) != 0)
            return fail(QStringLiteral("the queue %1 has no settings to keep its connection from").arg(queue));
    }
    static const char* const connectionKeys[]
        = { "Connection", "Backend", "Address", "QueueName", "DefaultQueue", "Name", "isShared" };
    cv::PrinterVars connection;
    for (const char* key : connectionKeys)
        connection.set(QLatin1String(key), U::printerVars.value(QLatin1String(key)));

    QString problem;
    if (!cv::dev::loadSettingsFile(path, false, &problem))
        return fail(QString::fromLatin1(cv::maintenance::kCannotImport) + QLatin1Char(' ') + problem);
    for (int i = 0; i < connection.size(); ++i)
        U::printerVars.set(connection.keyAt(i), connection.value(connection.keyAt(i)));

    const QString rebuilt = U::installQueueName(U::recordConnectionKind());
    if (!cv::sameQueueName(rebuilt, queue))
        return fail(QStringLiteral("these settings would make the queue %1, not %2").arg(rebuilt, queue));
    if (const QString refused = cv::dev::holdCredentials(); !refused.isEmpty())
        return fail(refused);
    // For the tests of a rebuild cut short, or run beside another: right
    // after the step named (written, scheduler or copy) the process is killed,
    // as a crash would end it (CV_DEV_KILL_REBUILD_AFTER), or it pauses for a
    // fifth of a second, as a loaded machine may (CV_DEV_PAUSE_REBUILD_AFTER).
    const QByteArray stopAfter = qgetenv("CV_DEV_KILL_REBUILD_AFTER");
    const QByteArray pauseAfter = qgetenv("CV_DEV_PAUSE_REBUILD_AFTER");
    if (!stopAfter.isEmpty() || !pauseAfter.isEmpty()) {
        cv::maintenance::testing::onRebuildStep([stopAfter, pauseAfter](cv::maintenance::RebuildStep step) {
            using S = cv::maintenance::RebuildStep;
            const char* name = step == S::NewPpdWritten ? "written"
                : step == S::SchedulerChanged           ? "scheduler"
                                                        : "copy";
            if (stopAfter == name)
                ::raise(SIGKILL);
            if (pauseAfter == name)
                QThread::msleep(200);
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
