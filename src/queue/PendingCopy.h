#pragma once

#include <QString>

// A rebuilt queue's new PPD waits beside its copy, as "." + copy name +
// ".pending", until the scheduler has taken it; only then does it replace the
// copy. A rebuild cut short (the program ended, the machine stopped) leaves
// the pending file, and the copy and the scheduler's PPD of one generation.
// settleRebuild, at the next start or read, finishes or undoes it.
namespace cv::UtilityMod {

// The copy of `queue`, "<PPD folder>/<queue>.PPD", and its pending file.
QString ppdCopyOf(const QString& queue);
QString pendingCopyOf(const QString& queue);

// What settleRebuild found.
enum class Settled {
    Nothing, // no pending file
    Finished, // the scheduler has the pending PPD: it became the copy
    Undone, // the scheduler has the copy (or no such queue): the pending file went
    Unknown, // the scheduler did not answer, or its PPD is neither: left as it is
};

// Compares the scheduler's PPD of `queue` with its pending file and its copy
// (line ends aside, which lpadmin may rewrite) and finishes or undoes the
// rebuild that was cut short.
Settled settleRebuild(const QString& queue);

// settleRebuild for every pending file of the PPD folder; pending files of
// queues that are gone are removed, when the scheduler answers.
void settleRebuilds();

// The text the scheduler's PPD and a copy are compared by: the bytes with
// every line end (CR, LF, CR LF) made one LF and the last one dropped.
QByteArray comparableText(const QByteArray& ppd);

} // namespace cv::UtilityMod
