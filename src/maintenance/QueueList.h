#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace cv::maintenance {

// The row the no-printers list holds.
inline constexpr const char* kNoPrinters = "No Printers Found Using Corvantis Thermal Driver";

// One row of the installed-queue list.
struct QueueRow {
    QString displayName; // the queue's description, trimmed: the row's text
    QString queue; // the CUPS queue name as the scheduler names it (its copy's base name), the row's tag
    bool operator==(const QueueRow&) const = default;
};

// The queues the driver installed: every PPD copy in the driver's PPD folder
// (by file name) whose base name is a valid queue name and whose queue the
// scheduler knows (sameQueueName) with a description other than "" and
// "Corvantis Thermal Setup"; one row per queue, tagged with the scheduler's
// name for it. The scheduler is asked once for all queues. nullopt when it
// does not answer (the list is then shown empty).
std::optional<QList<QueueRow>> installedQueues();

} // namespace cv::maintenance
