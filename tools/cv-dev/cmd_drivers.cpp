#include "AskPassword.h"
#include "DevCommand.h"

#include "platform/SystemPaths.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

namespace {

// The install steps report here instead of showing windows; a failure ends
// the command, not the program.
struct ListingUi final : cv::DriverMod::InstallUi {
    void quit() override { }
};

// Makes the driver's folders and installs its parts as the utility does at
// its start, with administrator rights through the privileged shell (the
// password is asked for unless it runs as root).
int runDrivers(const QStringList& args)
{
    if (!args.isEmpty()) {
        cv::dev::err() << "cv-dev drivers: takes no arguments\n";
        return 2;
    }
    auto& credentials = cv::MainMod::credentials();
    if (const QString refused = cv::dev::holdCredentials(); !refused.isEmpty()) {
        cv::dev::err() << "cv-dev drivers: " << refused << '\n';
        return 1;
    }
    cv::UtilityMod::SetDriverType();
    ListingUi ui;
    cv::DriverMod::setInstallUi(&ui);
    cv::DriverMod::fileErrors.clear();
    cv::DriverMod::makeFolders();
    QStringList errors = cv::DriverMod::fileErrors;
    cv::DriverMod::installDriverParts();
    errors += cv::DriverMod::fileErrors;
    cv::DriverMod::setInstallUi(nullptr);
    credentials.forget();
    for (const QString& e : std::as_const(errors))
        cv::dev::err() << "cv-dev drivers: " << e << '\n';
    if (!errors.isEmpty())
        return 1;
    cv::dev::out() << "driver parts in place under " << cv::SystemPaths::instance().root() << '\n';
    return 0;
}

} // namespace

CV_DEV_COMMAND("drivers", "",
    "Makes the driver's folders and installs its parts as the utility does at its start (asks for the "
    "administrator password).",
    runDrivers);
