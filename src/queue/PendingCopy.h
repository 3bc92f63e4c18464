#pragma once

#include <QString>
#include <QStringList>

// A rebuilt queue's new PPD waits beside its copy, as "." + copy name +
// ".pending", until the scheduler has taken it; only then does it become the
// copy. A rebuild cut short (the program ended, the machine stopped) leaves
// the pending file, and the copy and the scheduler's PPD of one generation.
// settleRebuild, at the next start or read, finishes or undoes it.
//
// The PPD folder is writable by the printer-admin group, so what lies in it
// is outside input: a pending entry counts only when it is a regular file
// this program wrote (readOwnRegularFile: no link, no second name, this
// account's or root's). Anything else at that name is removed, never
// followed, and the user is told.
namespace cv::UtilityMod {

// The copy of `queue`, "<PPD folder>/<queue>.PPD", and its pending file.
QString ppdCopyOf(const QString& queue);
QString pendingCopyOf(const QString& queue);

// The copy to read for `queue`: ppdCopyOf, or when that is missing, a copy
// an earlier version named with its ASCII letters in another case
// ("caseq.ppd" for the queue CaseQ).
QString copyToRead(const QString& queue);

// Other copies of `queue` that differ from ppdCopyOf only in the case of
// ASCII letters (sameQueueName): "ärger.PPD" is never a copy of Ärger.
QStringList copiesInOtherCase(const QString& queue);

// What settleRebuild found.
enum class Settled {
    Nothing, // no pending file
    Finished, // the scheduler has the pending PPD: it became the copy
    Undone, // the scheduler has the copy (or no such queue): the pending file went
    Removed, // the pending entry was not a file this program wrote: it went
    Unknown, // the scheduler did not answer, or its PPD is neither: left as it is
    Unwritten, // the scheduler has the pending PPD, but the copy could not be
               // written (a full disk): both left as they are, to be tried again
};

// Compares the scheduler's PPD of `queue` with its pending file and its copy
// (line ends aside, which lpadmin may rewrite) and finishes or undoes the
// rebuild that was cut short. Temporary files a write cut short left
// (".<queue>.PPD.pending.XXXXXX") are removed first. The caller holds the
// QueueLock. On Unwritten, `problem` (may be null) receives
// copyBehindText() of the write's failure.
Settled settleRebuild(const QString& queue, QString* problem = nullptr);

// What the user is told when the scheduler prints with a newer PPD than the
// copy, which could not be written (`why`): the copy keeps the earlier
// settings, and when it is tried again.
QString copyBehindText(const QString& why);

// settleRebuild for every pending file of the PPD folder, under the
// QueueLock; pending files of queues that are gone are removed, when the
// scheduler answers.
void settleRebuilds();

// Reads the queue `queue` (named as the scheduler names it) back from its
// copy, as ppd::readBackCopy does, after settling a rebuild of it cut short,
// all under the QueueLock. 0 when read; otherwise the user has been told why.
// A copy the scheduler's newer PPD could not be written over is not read:
// its settings are not the ones the printer uses.
int readBackQueue(const QString& queue);

// The text the scheduler's PPD and a copy are compared by: the bytes with
// every line end (CR, LF, CR LF) made one LF and the last one dropped.
QByteArray comparableText(const QByteArray& ppd);

} // namespace cv::UtilityMod
