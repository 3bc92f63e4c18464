#include "maintenance/QueueRebuild.h"

#include "platform/DialogService.h"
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
        // A rebuild cut short before is finished or undone first.
        UtilityMod::settleRebuild(queue);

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
        if (const QString problem = ppdProblem(made.path); !problem.isEmpty())
            return giveUp(problem);
        // createQueue tells the user what went wrong when it fails. Should
        // the scheduler have taken the PPD all the same, it becomes the copy.
        if (!UtilityMod::createQueue(kind, &plan)) {
            if (UtilityMod::settleRebuild(queue) == UtilityMod::Settled::Unknown)
                removeEntry(pending);
            UtilityMod::printerVars.setText(ppdLocKey, copy);
            return false;
        }
        reached(RebuildStep::SchedulerChanged);
        // The copy is written anew from what was made, never by moving the
        // pending entry, which another account may have replaced meanwhile.
        QString why;
        if (!ppd::writeFileAtomically(copy, made.bytes, &why))
            return fail(why); // the scheduler has the new PPD; the next settling makes it the copy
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
