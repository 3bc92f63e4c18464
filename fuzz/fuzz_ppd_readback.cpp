// fuzz-dict: ppd quasiset
// fuzz-seeds: tests/ppd/data
//
// A queue's PPD copy read back into the settings record and the label sizes
// (what the maintenance tab does with every installed queue's copy), and the
// check that a copy is whole: a copy it takes always reads back.
#include "FuzzSupport.h"

#include "ppd/PpdReadBack.h"
#include "settings/UtilityMod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace U = cv::UtilityMod;
    U::SetPrintSetDefaults();
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    const QString text = cv::fuzz::text(data, size);
    const bool whole = !text.isEmpty() && cv::ppd::copyProblem(text, QStringLiteral("copy")).isEmpty();
    const int read = cv::ppd::getprinteroptions(QString(), text, false);
    cv::fuzz::require(!whole || read == 0);
    if (read == 0) {
        cv::fuzz::require(!U::printerVars.flag(QStringLiteral("isInstalling")));
        cv::fuzz::require(U::defaultSizeIndex >= -1 && U::defaultSizeIndex < U::sizes.size());
    }
    cv::fuzz::forgetRecord();
    return 0;
}
