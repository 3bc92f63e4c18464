#pragma once

#include "queue/QueueInstall.h"

#include <QString>

#include <functional>

// Rebuilding an installed queue from the settings record (the adjust buttons
// and the pause, delay and chunk-size saves), the driver's debug marker and
// the checks of the Option group's fields.
namespace cv::maintenance {

// Makes the queue's PPD again from the record, checks that libcups accepts
// it, then creates the queue again under the same name, address and location
// (lpadmin, with the record's connection kind). The new PPD goes to the
// queue's pending file first and replaces the copy only once the scheduler
// has it, so the copy and the scheduler's PPD are of one generation at every
// step; a rebuild cut short is settled at the next read or start
// (UtilityMod::settleRebuild). When the PPD cannot be made, is refused, or the
// queue cannot be created, the copy stays as it was. Returns true when the
// queue was created and its copy written; on false the user has been told why.
bool rebuildQueue(bool printTest);

// What rebuildQueue does, for a queue of connection kind `kind`, also for the
// wizard's Install and cv-dev install (a new queue, or one replaced under the
// same name, which the scheduler matches as sameQueueName does: the
// queue and its copy keep the scheduler's name). The whole change holds the
// QueueLock. On false, `ppdError` holds why the PPD could not be made or put
// in place, for the caller to show, or stays empty when the user was told
// already: lpadmin failed, or the scheduler took the new PPD but the copy
// could not be written (the printer has changed; the new PPD waits in the
// pending file for the next settling, and no test label is printed). A
// queue whose copy is behind the scheduler's PPD that way is not rebuilt
// until the copy has caught up. On true, `done` (may be null) receives what
// lpadmin ran.
bool installQueue(int kind, bool printTest, QString* ppdError, UtilityMod::InstallPlan* done = nullptr);

// The steps of a rebuild, in order.
enum class RebuildStep {
    NewPpdWritten, // the pending file holds the new PPD
    SchedulerChanged, // lpadmin made the queue with it
    CopyReplaced, // it became the copy
};

namespace testing {
// Called after each step of a rebuild (a test stops the program there);
// an empty function removes it.
void onRebuildStep(std::function<void(RebuildStep)> hook);
} // namespace testing

// Empty when libcups opens `path` as a PPD; otherwise why it does not.
QString ppdProblem(const QString& path);

// ---- Debug marker --------------------------------------------------------------
// The marker file `On` in the support folder's Debug folder.
QString debugMarkerPath();
bool debugMarkerExists();
// Checked: creates an empty marker (an existing one is left as it is).
// Unchecked: deletes every item of the Debug folder that can be deleted as one
// entry. Nothing happens when the Debug folder is missing.
void setDebugMode(bool on);

// ---- Pause, delay and chunk size -----------------------------------------------
// Largest pause, delay or chunk size accepted.
inline constexpr int kMaxPacing = 1000000;
// Trims `typed`; empty when the result is empty or a whole number from 0 to
// kMaxPacing, otherwise the message that refuses it. `what` names the field.
QString pacingProblem(const QString& typed, const QString& what);

} // namespace cv::maintenance
