/*
 * Names the copy and the pending file of a queue, and settles a rebuild cut short by comparing the
 * scheduler's PPD with both. settleRebuilds, for the whole folder, and readBackQueue, for one
 * queue, take the QueueLock and then call settleRebuild, which takes no lock itself. While the
 * outcome is unknown or the copy cannot be written, the pending file stays, so a later call can
 * compare again. Reading back comes after settling, so it sees a copy that settling has just
 * written.
 */
#include "queue/PendingCopy.h"

#include "platform/DialogService.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/QueueLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace cv::UtilityMod {

namespace {

const QString kPendingEnd = QStringLiteral(".PPD.pending");

QStringList folderEntries()
{
    // Hidden brings in the pending files, whose names start with a dot; System adds broken links
    // and pipes. Sorting by name gives copyToRead a steady first match.
    return QDir(SystemPaths::instance().ppdFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The temporary files of writes into the pending file of `queue` (the
// writer's ".<name>.XXXXXX").
bool isPendingTemporary(const QString& entry, const QString& queue)
{
    const QString head = QLatin1Char('.') + queue + kPendingEnd + QLatin1Char('.');
    // For the queue Q, ".Q.PPD.pending.a1B2c3" matches, but the pending file ".Q.PPD.pending" does
    // not.
    return entry.size() == head.size() + 6 && entry.startsWith(head);
}

void tellRemoved(const QString& why)
{
    DialogService::instance().message(
        QStringLiteral("An entry of the PPD folder that this program did not write was removed."), why);
}

} // namespace

QString ppdCopyOf(const QString& queue)
{
    return SystemPaths::instance().ppdFolder() + queue + QStringLiteral(".PPD");
}

QString pendingCopyOf(const QString& queue)
{
    return SystemPaths::instance().ppdFolder() + QLatin1Char('.') + queue + kPendingEnd;
}

QStringList copiesInOtherCase(const QString& queue)
{
    const QString exact = queue + QStringLiteral(".PPD");
    QStringList out;
    for (const QString& entry : folderEntries()) {
        if (entry != exact && sameQueueName(entry, exact))
            out << SystemPaths::instance().ppdFolder() + entry;
    }
    return out;
}

QString copyToRead(const QString& queue)
{
    const QString exact = ppdCopyOf(queue);
    // exists() follows a link and is false for a broken one, so isSymLink() is needed to let such
    // an entry still count as the exact copy.
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return exact;
    const QStringList others = copiesInOtherCase(queue);
    return others.isEmpty() ? exact : others.first();
}

QByteArray comparableText(const QByteArray& ppd)
{
    QByteArray out = ppd;
    // CR LF has to go first: replacing lone CRs before it would turn "a\r\nb" into "a\n\nb", and
    // equal PPDs would differ.
    out.replace("\r\n", "\n");
    out.replace('\r', '\n');
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QString copyBehindText(const QString& why)
{
    QString text = why.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
        + QStringLiteral(" The saved copy keeps the earlier settings for now. The new settings wait beside it in "
                         "the PPD folder and replace it the next time the utility starts or reads this printer, "
                         "once the copy can be written.");
}

Settled settleRebuild(const QString& queue, QString* problem)
{
    // What a write cut short left is never anyone's copy.
    for (const QString& entry : folderEntries()) {
        if (isPendingTemporary(entry, queue))
            removeEntry(SystemPaths::instance().ppdFolder() + entry);
    }

    const QString pending = pendingCopyOf(queue);
    const QFileInfo info(pending);
    // A broken link counts as present here, so it is refused and removed below rather than
    // reported as Nothing.
    if (!info.exists() && !info.isSymLink())
        return Settled::Nothing;
    QByteArray waiting;
    if (const QString refused = readOwnRegularFile(pending, ppd::kMaxPpdBytes, &waiting); !refused.isEmpty()) {
        removeEntry(pending);
        tellRemoved(refused);
        return Settled::Removed;
    }
    const CupsState::PpdRead scheduler = CupsState::schedulerPpd(queue);
    if (!scheduler.answered)
        return Settled::Unknown;
    const bool schedulerRead = scheduler.found && scheduler.problem.isEmpty();
    if (schedulerRead && comparableText(scheduler.bytes) == comparableText(waiting)) {
        // The scheduler took the new PPD: it becomes the copy, written anew
        // from what was read, so that whatever stands at the pending name by
        // now is never moved over the copy.
        QString why;
        // The copy is written before the pending file is removed. If the program ends between the
        // two, the next call finds the same match and simply writes the copy again.
        if (!ppd::writeFileAtomically(ppdCopyOf(queue), waiting, &why)) {
            if (problem)
                *problem = copyBehindText(why);
            return Settled::Unwritten;
        }
        removeEntry(pending);
        return Settled::Finished;
    }
    QByteArray copy;
    const bool copyRead = ppd::readPpdFile(ppdCopyOf(queue), &copy).isEmpty();
    // Both texts must have been read; otherwise two failed reads would compare as equal empty
    // texts and the pending file would be lost.
    const bool keptOld = schedulerRead && copyRead && comparableText(scheduler.bytes) == comparableText(copy);
    if (!scheduler.found || keptOld) {
        // The scheduler never took it (or the queue is gone): the copy stays.
        removeEntry(pending);
        return Settled::Undone;
    }
    return Settled::Unknown;
}

void settleRebuilds()
{
    const QueueLock lock;
    if (!lock.held())
        return; // another program is at work on the folder; the next start settles
    // The optional tail also catches temporary files, so a queue that left only
    // ".Q.PPD.pending.a1B2c3" is still settled; both forms capture Q, which is listed once.
    static const QRegularExpression pendingName(QStringLiteral("^\\.(.+)\\.PPD\\.pending(\\.[^.]{6})?$"));
    QStringList queues;
    for (const QString& entry : folderEntries()) {
        const auto m = pendingName.match(entry);
        if (m.hasMatch() && !queues.contains(m.captured(1)))
            queues << m.captured(1);
    }
    for (const QString& queue : std::as_const(queues))
        settleRebuild(queue);
}

int readBackQueue(const QString& queue)
{
    const QueueLock lock;
    if (!lock.held()) {
        DialogService::instance().message(QStringLiteral("The printer's settings cannot be read now."), lock.problem());
        return 1;
    }
    QString behind;
    // Only Unwritten stops the read; after any other result, Unknown included, the copy is read as
    // it stands.
    if (settleRebuild(queue, &behind) == Settled::Unwritten) {
        DialogService::instance().message(
            QStringLiteral("The printer prints with newer settings than its saved copy, which could not be "
                           "brought up to date."),
            behind);
        return 1;
    }
    return ppd::readBackCopy(copyToRead(queue));
}

} // namespace cv::UtilityMod
