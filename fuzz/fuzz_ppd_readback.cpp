// fuzz-dict: ppd quasiset
// fuzz-seeds: tests/ppd/data
//
// A queue's PPD copy read back into the settings record and the label sizes
// (what the maintenance tab does with every installed queue's copy).
#include "FuzzSupport.h"

#include "ppd/PpdReadBack.h"
#include "settings/UtilityMod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace U = cv::UtilityMod;
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    const QString text = cv::fuzz::text(data, size);
    if (cv::ppd::getprinteroptions(QString(), text, false) == 0) {
        cv::fuzz::require(!U::printerVars.flag(QStringLiteral("isInstalling")));
        cv::fuzz::require(U::defaultSizeIndex >= -1 && U::defaultSizeIndex < U::sizes.size());
    }
    cv::fuzz::forgetRecord();
    return 0;
}
