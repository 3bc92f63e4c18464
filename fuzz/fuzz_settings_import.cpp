// fuzz-dict: quasiset
//
// The import checks of a settings file (.PPrf): a file is either refused
// whole with the record untouched, or taken with only known keys, never
// PPDLoc or isInstalling, at least one size and every size within limits,
// and the taken record can be exported again.
#include "FuzzSupport.h"

#include "maintenance/SettingsTransfer.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

namespace {

void importOnce(const uint8_t* data, size_t size)
{
    namespace U = cv::UtilityMod;
    U::SetPrintSetDefaults();
    U::printerVars.setText(QStringLiteral("Name"), QStringLiteral("Before"));
    U::printerVars.setText(QStringLiteral("PPDLoc"), QStringLiteral("/before.PPD"));
    U::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    U::clearSizes();
    const QString before = U::MakeQuasiSets();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString error = cv::maintenance::importSettings(bytes);
    if (!error.isEmpty()) {
        cv::fuzz::require(U::MakeQuasiSets() == before);
        cv::fuzz::require(U::sizes.isEmpty());
        return;
    }
    cv::fuzz::require(!U::printerVars.flag(QStringLiteral("isInstalling")));
    cv::fuzz::require(!U::printerVars.hasKey(QStringLiteral("PPDLoc")));
    cv::fuzz::require(!U::sizes.isEmpty() && U::sizes.size() <= cv::maintenance::kMaxImportSizes);
    for (const cv::LabelSize& s : U::sizes)
        cv::fuzz::require(s.WidthInches() > 0 && s.HeightInches() > 0);
    QString exportError;
    cv::maintenance::exportText(&exportError);
    cv::fuzz::require(exportError.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    importOnce(data, size);
    cv::fuzz::forgetRecord();
    return 0;
}
