/*
 * Puts the shared settings record back to its defaults, then reads a settings file and hands its
 * bytes to the maintenance import, turning the first problem text into a false return.
 */
#include "SettingsFile.h"

#include "maintenance/SettingsTransfer.h"
#include "settings/UtilityMod.h"

namespace cv::dev {

bool loadSettingsFile(const QString& path, bool installing, QString* error)
{
    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::eol = QStringLiteral("\r");
    U::spe = QStringLiteral("\"");
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), installing);
    QByteArray bytes;
    QString problem = cv::maintenance::readSettingsFile(path, &bytes);
    // An empty problem text means success so far; a file holding nothing but white space counts as
    // empty.
    if (problem.isEmpty() && bytes.trimmed().isEmpty())
        problem = QStringLiteral("%1 is empty").arg(path);
    // The maintenance import's own checks: the file is taken whole or not at all.
    if (problem.isEmpty())
        problem = cv::maintenance::importSettings(bytes);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return true;
}

} // namespace cv::dev
