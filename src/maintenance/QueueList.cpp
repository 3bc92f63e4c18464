#include "maintenance/QueueList.h"

#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/QueueInstall.h"

#include <QHash>
#include <QSet>

namespace cv::maintenance {

std::optional<QList<QueueRow>> installedQueues()
{
    QList<QueueRow> rows;
    const QList<UtilityMod::PpdCopy> copies = UtilityMod::ppdCopies();
    if (copies.isEmpty())
        return rows;
    const auto queues = CupsState::queues();
    if (!queues)
        return std::nullopt;
    // Queue names match as the scheduler matches them (queueNameKey): one
    // queue is one row, named as the scheduler names it, however
    // many copies an earlier version left in other letter case.
    QHash<QString, const CupsState::Queue*> byName;
    for (const CupsState::Queue& q : *queues)
        byName.insert(queueNameKey(q.name), &q);
    QSet<QString> listed;
    for (const UtilityMod::PpdCopy& copy : copies) {
        if (!isValidQueueName(copy.queue))
            continue;
        const QString key = queueNameKey(copy.queue);
        const auto it = byName.constFind(key);
        if (it == byName.cend() || listed.contains(key))
            continue;
        const QString name = (*it)->info.trimmed();
        if (name.isEmpty() || name == QLatin1String("Corvantis Thermal Setup"))
            continue;
        listed.insert(key);
        rows.append({ name, (*it)->name });
    }
    return rows;
}

} // namespace cv::maintenance
