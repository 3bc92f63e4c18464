#include "DevCommand.h"

#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev readback: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// Reads a PPD back as the maintenance tab reads a queue's PPD copy and prints
// the settings file that an export of that queue would write.
int runReadback(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        cv::dev::err() << "usage: cv-dev readback FILE.ppd\n";
        return 2;
    }
    // Read by the rules every copy is read by: a whole PPD of this program.
    QString text;
    if (const QString problem = cv::ppd::readCopy(args.first(), &text); !problem.isEmpty())
        return fail(problem);
    if (text.isEmpty())
        return fail(QStringLiteral("%1 is empty").arg(args.first()));

    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::eol = QStringLiteral("\r");
    U::spe = QStringLiteral("\"");
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    if (cv::ppd::getprinteroptions(QString(), text, false) != 0)
        return fail(QStringLiteral("%1 could not be read").arg(args.first()));

    QString error;
    const QString settings = cv::ppd::settingsFileText(U::printerVars, U::sizes, U::eol, U::spe, &error);
    if (!error.isEmpty())
        return fail(error);
    cv::dev::out() << settings;
    cv::dev::out().flush();
    return 0;
}

} // namespace

CV_DEV_COMMAND("readback", "FILE.ppd", "Prints the settings file (.PPrf text) of a PPD.", runReadback);
