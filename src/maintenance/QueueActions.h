#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cv::maintenance {

// What a queue change gave: done, or the text to show.
struct ActionResult {
    bool ok = false;
    QString error; // empty when ok
};

// Deletes `queue`: removes its saved options, stops it taking and printing
// jobs, deletes it (each with administrator rights, each checked), then asks
// the scheduler whether it is gone; all within one time bound of the print
// system. When the deletion fails after the queue was stopped, the queue
// takes and prints jobs again. `error` tells what was done and what failed,
// and how the queue is left: when the print system stopped answering before
// the queue could be started again, that it may be paused and not accepting
// jobs, and how to change that. The queue's PPD copy is not touched.
ActionResult deleteQueue(const QString& queue);

// Job changes of the queue viewer, with administrator rights; each checks the
// command's exit status and the refusal of the credentials.
ActionResult cancelJob(const QString& queue, const QString& job);
ActionResult cancelAllJobs(const QString& queue);
// Pauses (cupsdisable) or resumes (cupsenable) the queue.
ActionResult setQueuePaused(const QString& queue, bool paused);

// What the queue viewer shows of a queue, read from the scheduler.
struct ViewerState {
    bool found = false; // the scheduler answered and knows the queue
    QString statusText; // "The printer is ready to print", "queue not found", ...
    int gpaused = 0; // 1: not ready (paused, off line); 0: ready
    QStringList headings; // the five column headings
    QList<QStringList> rows; // one row per job: rank, owner, job number, file, total
};
ViewerState readViewerState(const QString& queue);

} // namespace cv::maintenance
