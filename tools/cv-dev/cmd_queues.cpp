#include "DevCommand.h"

#include "maintenance/QueueList.h"
#include "platform/PrintSystem.h"

namespace {

// The installed-queue list as the Maintenance tab shows it: one line per row,
// display name and CUPS queue name separated by a tab.
int runQueues(const QStringList& args)
{
    if (!args.isEmpty()) {
        cv::dev::err() << "cv-dev queues: takes no arguments\n";
        return 2;
    }
    const auto rows = cv::maintenance::installedQueues();
    if (!rows) {
        cv::dev::err() << "cv-dev queues: " << cv::PrintSystem::silenceText() << '\n';
        return 1;
    }
    if (rows->isEmpty())
        cv::dev::out() << cv::maintenance::kNoPrinters << '\n';
    for (const auto& row : *rows)
        cv::dev::out() << row.displayName << '\t' << row.queue << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("queues", "",
    "Lists the installed queues as the Maintenance tab does (display name, tab, CUPS name), "
    "for the current root (CORVANTIS_ROOT) and scheduler (CUPS_SERVER).",
    runQueues);
