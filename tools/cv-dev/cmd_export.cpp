#include "DevCommand.h"

#include "maintenance/SettingsTransfer.h"
#include "settings/UtilityMod.h"

namespace {

// Writes the settings file that the Maintenance tab's Export writes for an
// installed queue, read back from the queue's PPD copy.
int runExport(const QStringList& args)
{
    if (args.size() != 3 || args.at(1) != QLatin1String("--out") || args.first().startsWith(QLatin1Char('-'))) {
        cv::dev::err() << "usage: cv-dev export QUEUE --out FILE.PPrf\n";
        return 2;
    }
    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::eol = QStringLiteral("\r");
    U::spe = QStringLiteral("\"");
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    const QString error = cv::maintenance::exportQueue(args.first(), args.at(2));
    if (!error.isEmpty()) {
        cv::dev::err() << "cv-dev export: " << error << '\n';
        cv::dev::err().flush();
        return 1;
    }
    return 0;
}

} // namespace

CV_DEV_COMMAND("export", "QUEUE --out FILE.PPrf",
    "Writes the settings file that the Maintenance tab's Export writes for an installed queue.", runExport);
