#include "SettingsFile.h"

#include "ppd/PpdReadBack.h"
#include "settings/UtilityMod.h"

#include <QFile>

namespace cv::dev {

bool loadSettingsFile(const QString& path, bool installing, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(in.readAll());
    if (text.trimmed().isEmpty()) {
        *error = QStringLiteral("%1 is empty").arg(path);
        return false;
    }
    if (!text.contains(QLatin1String("*QuasiSet"))) {
        *error = QStringLiteral("%1 holds no printer settings (no *QuasiSet line)").arg(path);
        return false;
    }
    namespace U = cv::UtilityMod;
    U::SetDriverType();
    U::eol = QStringLiteral("\r");
    U::spe = QStringLiteral("\"");
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), installing);
    if (cv::ppd::getprinteroptions(QString(), text, true) != 0) {
        *error = QStringLiteral("%1 could not be read").arg(path);
        return false;
    }
    return true;
}

} // namespace cv::dev
