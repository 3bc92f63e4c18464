#include "queue/PendingCopy.h"

#include "platform/SystemPaths.h"
#include "ppd/PpdReadBack.h"
#include "queue/CupsState.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace cv::UtilityMod {

namespace {

const QString kPendingEnd = QStringLiteral(".PPD.pending");

} // namespace

QString ppdCopyOf(const QString& queue)
{
    return SystemPaths::instance().ppdFolder() + queue + QStringLiteral(".PPD");
}

QString pendingCopyOf(const QString& queue)
{
    return SystemPaths::instance().ppdFolder() + QLatin1Char('.') + queue + kPendingEnd;
}

QByteArray comparableText(const QByteArray& ppd)
{
    QByteArray out = ppd;
    out.replace("\r\n", "\n");
    out.replace('\r', '\n');
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

Settled settleRebuild(const QString& queue)
{
    const QString pending = pendingCopyOf(queue);
    const QFileInfo info(pending);
    if (!info.exists() && !info.isSymLink())
        return Settled::Nothing;
    const CupsState::PpdRead scheduler = CupsState::schedulerPpd(queue);
    if (!scheduler.answered)
        return Settled::Unknown;
    QByteArray waiting;
    const bool pendingRead = ppd::readPpdFile(pending, &waiting).isEmpty();
    if (scheduler.found && scheduler.problem.isEmpty() && pendingRead
        && comparableText(scheduler.bytes) == comparableText(waiting)) {
        // The scheduler took the new PPD: it becomes the copy.
        const QByteArray from = QFile::encodeName(pending);
        const QByteArray to = QFile::encodeName(ppdCopyOf(queue));
        return std::rename(from.constData(), to.constData()) == 0 ? Settled::Finished : Settled::Unknown;
    }
    QByteArray copy;
    const bool copyRead = ppd::readPpdFile(ppdCopyOf(queue), &copy).isEmpty();
    const bool keptOld = scheduler.found && scheduler.problem.isEmpty() && copyRead
        && comparableText(scheduler.bytes) == comparableText(copy);
    if (!scheduler.found || keptOld || !pendingRead) {
        // The scheduler never took it (or the queue is gone): the copy stays.
        QFile::remove(pending);
        return Settled::Undone;
    }
    return Settled::Unknown;
}

void settleRebuilds()
{
    const QString folder = SystemPaths::instance().ppdFolder();
    const QStringList names = QDir(folder).entryList(
        { QStringLiteral(".*") + kPendingEnd }, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString queue = name.mid(1, name.size() - 1 - kPendingEnd.size());
        if (!queue.isEmpty())
            settleRebuild(queue);
    }
}

} // namespace cv::UtilityMod
