#include "maintenance/QueueRebuild.h"

#include "platform/DialogService.h"
#include "platform/PrintSystem.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "queue/QueueLock.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <functional>

// libcups opens a PPD as the scheduler will.
#include "platform/CupsLibrary.h"

namespace cv::maintenance {

namespace {

void tell(const QString& text, const QString& explanation = {})
{
    DialogService::instance().message(text, explanation);
}

std::function<void(RebuildStep)>& stepHook()
{
    static std::function<void(RebuildStep)> hook;
    return hook;
}

void reached(RebuildStep step)
{
    if (stepHook())
        stepHook()(step);
}

} // namespace

QString ppdProblem(const QString& path)
{
    if (!cupsLibrary())
        return QStringLiteral("libcups could not be loaded.");
    const QByteArray file = QFile::encodeName(path);
    ppd_file_t* ppd = cups().ppdOpenFile(file.constData());
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = cups().ppdLastError(&line);
        return QStringLiteral("%1 (line %2)").arg(QString::fromUtf8(cups().ppdErrorString(status))).arg(line);
    }
    cups().ppdClose(ppd);
    return {};
}

bool installQueue(int kind, bool printTest, QString* ppdError, UtilityMod::InstallPlan* done)
{
    // From the first question to the scheduler to the test label, one time
    // bound; the first call that gets no answer ends the install.
    const PrintSystem::Action action;
    auto silent = [] {
        PrintSystem::tellNoAnswer(QStringLiteral("Nothing was changed."));
        return false;
    };
    auto fail = [&](const QString& why) {
        if (ppdError)
            *ppdError = why;
        return false;
    };
    QString queue = UtilityMod::installQueueName(kind);
    if (const QString problem = queueNameProblem(queue); !problem.isEmpty())
        return fail(problem);
    UtilityMod::InstallPlan plan;
    {
        // One change of the queues at a time, from the settling to the copy.
        const UtilityMod::QueueLock lock;
        if (!lock.held())
            return fail(lock.problem());
        // A queue the scheduler has already, under a name that differs only in
        // the case of ASCII letters, keeps its name and its one copy.
        queue = UtilityMod::schedulerName(queue);
        // A rebuild cut short before is finished or undone first. A newer
        // PPD the scheduler has but the copy could not take yet stays where
        // it waits: nothing is built over it.
        QString behind;
        const UtilityMod::Settled settled = UtilityMod::settleRebuild(queue, &behind);
        if (PrintSystem::Action::silent())
            return silent();
        if (settled == UtilityMod::Settled::Unwritten)
            return fail(QStringLiteral("The printer prints with newer settings than its saved copy, which could "
                                       "not be brought up to date. Nothing was changed. ")
                + behind);

        // The copy changes only after the scheduler took the new PPD, so that
        // at every point the copy and the scheduler's PPD are of one
        // generation; in between, the new PPD waits in the pending file.
        const QString copy = UtilityMod::ppdCopyOf(queue);
        const QString pending = UtilityMod::pendingCopyOf(queue);
        const QString ppdLocKey = QStringLiteral("PPDLoc");
        auto giveUp = [&](const QString& why) {
            removeEntry(pending);
            UtilityMod::printerVars.setText(ppdLocKey, copy);
            return fail(why);
        };
        const ppd::PpdWriteResult made = UtilityMod::MakeQueuePPD(queue, pending);
        if (!made.ok)
            return giveUp(made.error);
        reached(RebuildStep::NewPpdWritten);
        // libcups and lpadmin read a private file of what was made, never the
        // pending entry by its name: another account may have swapped that
        // for a link to a file elsewhere meanwhile.
        QTemporaryFile handed(QDir::tempPath() + QStringLiteral("/cv-queue-XXXXXX.ppd"));
        if (!handed.open())
            return giveUp(QStringLiteral("Cannot create a temporary file: %1").arg(handed.errorString()));
        if (const QString why = writeWhole(handed, made.bytes); !why.isEmpty())
            return giveUp(QStringLiteral("Cannot write %1: %2").arg(handed.fileName(), why));
        if (const QString problem = ppdProblem(handed.fileName()); !problem.isEmpty())
            return giveUp(problem);
        UtilityMod::printerVars.setText(ppdLocKey, handed.fileName());
        // createQueue tells the user what went wrong when it fails. Should
        // the scheduler have taken the PPD all the same, it becomes the copy.
        if (!UtilityMod::createQueue(kind, &plan)) {
            if (UtilityMod::settleRebuild(queue) == UtilityMod::Settled::Unknown)
                removeEntry(pending);
            UtilityMod::printerVars.setText(ppdLocKey, copy);
            return false;
        }
        reached(RebuildStep::SchedulerChanged);
        UtilityMod::printerVars.setText(ppdLocKey, copy); // the private file goes
        // The copy is written anew from what was made, never by moving the
        // pending entry, which another account may have replaced meanwhile.
        // Should that fail (a full disk), the printer has changed all the
        // same: the user is told so, and the pending file stays for the next
        // settling to make it the copy. No test label follows.
        QString why;
        if (!ppd::writeFileAtomically(copy, made.bytes, &why)) {
            DialogService::instance().message(
                QStringLiteral("The printer now prints with the new settings, but its saved copy of them could not "
                               "be written."),
                UtilityMod::copyBehindText(why));
            UtilityMod::printerVars.setText(ppdLocKey, copy);
            return false;
        }
        removeEntry(pending);
        for (const QString& other : UtilityMod::copiesInOtherCase(queue))
            removeEntry(other); // one queue, one copy
        UtilityMod::printerVars.setText(ppdLocKey, copy);
        reached(RebuildStep::CopyReplaced);
    }
    if (done)
        *done = plan;
    UtilityMod::finishInstall(plan.queue, printTest);
    return true;
}

bool rebuildQueue(bool printTest)
{
    QString why;
    if (installQueue(UtilityMod::recordConnectionKind(), printTest, &why))
        return true;
    if (!why.isEmpty())
        tell(QStringLiteral("The printer settings could not be saved."), why);
    return false;
}

namespace testing {
void onRebuildStep(std::function<void(RebuildStep)> hook)
{
    stepHook() = std::move(hook);
}
} // namespace testing

// ---- Debug marker --------------------------------------------------------------

QString debugMarkerPath()
{
    return QDir(SystemPaths::instance().debugFolder()).filePath(QStringLiteral("On"));
}

bool debugMarkerExists()
{
    return QFileInfo(SystemPaths::instance().debugFolder()).isDir() && QFileInfo::exists(debugMarkerPath());
}

void setDebugMode(bool on)
{
    const QString folder = SystemPaths::instance().debugFolder();
    if (!QFileInfo(folder).isDir())
        return;
    if (on) {
        if (!QFileInfo(debugMarkerPath()).exists()) {
            QFile marker(debugMarkerPath());
            if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                marker.close();
        }
        return;
    }
    QDir dir(folder);
    const QStringList items = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const QString item = dir.filePath(*it);
        const QFileInfo info(item);
        // One entry each: a link goes, never what it points to; a folder that
        // is not empty stays.
        if (info.isDir() && !info.isSymLink())
            dir.rmdir(*it);
        else
            QFile::remove(item);
    }
}

// ---- Pause, delay and chunk size -----------------------------------------------

QString pacingProblem(const QString& typed, const QString& what)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (digits.match(t).hasMatch() && t.toInt() <= kMaxPacing)
        return {};
    return QStringLiteral("%1 must be a whole number from 0 to %2.").arg(what).arg(kMaxPacing);
}

} // namespace cv::maintenance
