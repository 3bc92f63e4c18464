// fuzz-dict: quasiset
//
// An imported settings file (.PPrf): its QuasiSet lines and its size lines,
// read into the settings record, then written out again as an export would.
#include "FuzzSupport.h"

#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace U = cv::UtilityMod;
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    const QString text = cv::fuzz::text(data, size);
    if (cv::ppd::getprinteroptions(QString(), text, true) == 0) {
        cv::fuzz::require(!U::printerVars.flag(QStringLiteral("isInstalling")));
        cv::fuzz::require(!U::printerVars.hasKey(QStringLiteral("PPDLoc")));
        QString error;
        const QString out
            = cv::ppd::settingsFileText(U::printerVars, U::sizes, QStringLiteral("\r"), QStringLiteral("\""), &error);
        cv::fuzz::require(out.isEmpty() != error.isEmpty());
    }
    cv::fuzz::forgetRecord();
    return 0;
}
