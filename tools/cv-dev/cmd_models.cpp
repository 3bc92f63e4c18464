/*
 * Prints the model names of this edition, one per line, from the shared printerModels list. The
 * order counts: the driver type is set first, then the database is opened, and only then are the
 * models fetched.
 */
#include "DevCommand.h"

#include "app/AppState.h"
#include "settings/UtilityMod.h"

namespace {

int runModels(const QStringList& args)
{
    if (!args.isEmpty()) {
        cv::dev::err() << "cv-dev models: takes no arguments\n";
        return 2;
    }
    cv::UtilityMod::SetDriverType();
    if (!cv::UtilityMod::connectDb()) {
        cv::dev::err() << "cv-dev models: cannot open " << cv::UtilityMod::reasourcesLoc() << "printersDB\n";
        return 1;
    }
    cv::UtilityMod::GetPrinterModels();
    for (const cv::PrinterModel& m : cv::UtilityMod::printerModels)
        cv::dev::out() << m.Model << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("models", "", "Lists the printer models of this build's edition (generic entries included).", runModels);
