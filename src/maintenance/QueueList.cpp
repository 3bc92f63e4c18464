#include "maintenance/QueueList.h"

#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/QueueInstall.h"

#include <QHash>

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
    // Queue names compare without regard to case, as the scheduler compares them.
    QHash<QString, QString> descriptions;
    for (const CupsState::Queue& q : *queues)
        descriptions.insert(q.name.toLower(), q.info);
    for (const UtilityMod::PpdCopy& copy : copies) {
        if (!isValidQueueName(copy.queue))
            continue;
        const auto it = descriptions.constFind(copy.queue.toLower());
        if (it == descriptions.cend())
            continue;
        const QString name = it->trimmed();
        if (name.isEmpty() || name == QLatin1String("Corvantis Thermal Setup"))
            continue;
        rows.append({ name, copy.queue });
    }
    return rows;
}

} // namespace cv::maintenance
