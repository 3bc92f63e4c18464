/*
 * Prints each name and path that SystemPaths lists, separated by a tab, one pair per line; any
 * argument ends it with exit code 2.
 */
#include "DevCommand.h"

#include "platform/SystemPaths.h"

namespace {

int runPaths(const QStringList& args)
{
    if (!args.isEmpty()) {
        cv::dev::err() << "cv-dev paths: takes no arguments\n";
        return 2;
    }
    for (const auto& [name, path] : cv::SystemPaths::instance().all())
        cv::dev::out() << name << '\t' << path << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("paths", "", "Prints every path of the utility for the current root (CORVANTIS_ROOT).", runPaths);
