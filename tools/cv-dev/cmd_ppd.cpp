/*
 * Turns a settings file into a PPD file: loadSettingsFile fills the shared record and label sizes,
 * buildPpdText puts them into the template, and the text is written out as UTF-8. The first step
 * that fails ends the command through fail, so the output is written only from a build without
 * errors.
 */
#include "DevCommand.h"
#include "SettingsFile.h"

#include "ppd/PpdBuilder.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "settings/UtilityMod.h"


namespace {

int fail(const QString& message)
{
    cv::dev::err() << "cv-dev ppd: " << message << '\n';
    cv::dev::err().flush();
    return 1;
}

// Imports a settings file as the maintenance import does, then fills the
// bundle's PPD template with it as a maintenance regeneration would (so the
// Dymo edition's sizes are written as they are).
int runPpd(const QStringList& args)
{
    QString settingsPath;
    QString outPath;
    // Taking a value moves i past it, so it is not read as an option. An option that comes last
    // without a value fails the i + 1 test and ends in the usage text; of a repeated option the
    // last value counts.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--settings") && i + 1 < args.size())
            settingsPath = args.at(++i);
        else if (a == QLatin1String("--out") && i + 1 < args.size())
            outPath = args.at(++i);
        else {
            cv::dev::err() << "usage: cv-dev ppd --settings FILE.PPrf --out FILE.ppd\n";
            return 2;
        }
    }
    if (settingsPath.isEmpty() || outPath.isEmpty()) {
        cv::dev::err() << "usage: cv-dev ppd --settings FILE.PPrf --out FILE.ppd\n";
        return 2;
    }

    QString error;
    if (!cv::dev::loadSettingsFile(settingsPath, false, &error))
        return fail(error);

    namespace U = cv::UtilityMod;
    const QString templ = U::zpl();
    if (templ.isEmpty())
        return fail(QStringLiteral("the PPD template %1 is missing or empty").arg(cv::ppd::templatePath()));
    const cv::ppd::PpdBuild build
        = cv::ppd::buildPpdText(templ, U::printerVars, U::sizes, U::defaultSizeIndex, cv::ppd::currentContext());
    if (!build.ok())
        return fail(build.error);
    if (!cv::ppd::writeFileAtomically(outPath, build.text.toUtf8(), &error))
        return fail(error);
    return 0;
}

} // namespace

CV_DEV_COMMAND("ppd", "--settings FILE.PPrf --out FILE.ppd",
    "Generates the PPD of a settings file (as imported by the maintenance tab).", runPpd);
