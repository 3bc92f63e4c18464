/*
 * Switches the global edition state for a scope and copies out what an edition yields. editionData
 * reads its values while its ScopedEdition is alive, and allEditionData repeats that for each
 * entry of the build's list.
 */
#include "Editions.h"

#include "app/AppState.h"
#include "settings/UtilityMod.h"

namespace cv::test {

// Empty parts are kept, so "A||B" gives three entries, the middle one empty.
QStringList buildEditions()
{
    // The build's list, joined with "|" (CMake lists use ";").
    return QString::fromUtf8(CV_BUILD_EDITIONS).split(QLatin1Char('|'));
}

ScopedEdition::ScopedEdition(const QString& edition)
    : m_driverType(App().driverType)
    , m_rasterName(UtilityMod::rasterName)
{
    // The old values are already saved by the initializers when this switch runs.
    UtilityMod::SetDriverTypeFor(edition);
}

ScopedEdition::~ScopedEdition()
{
    App().driverType = m_driverType;
    UtilityMod::rasterName = m_rasterName;
}

QStringList sizeNames(const QList<LabelSize>& sizes)
{
    QStringList out;
    for (const LabelSize& s : sizes)
        out << s.Name();
    return out;
}

EditionData editionData(const QString& edition, bool withModels)
{
    const ScopedEdition running(edition);
    EditionData d;
    d.edition = edition;
    d.make = App().driverType;
    d.rasterName = UtilityMod::rasterName;
    d.postage = d.make == UtilityMod::postageMake();
    d.standardSizes = UtilityMod::standardSizesFor(d.make);
    if (withModels) {
        // ScopedEdition puts back only driver type and raster name, so the model list is restored
        // by hand.
        const QList<PrinterModel> before = UtilityMod::printerModels;
        UtilityMod::GetPrinterModels();
        d.models = UtilityMod::printerModels;
        UtilityMod::printerModels = before;
    }
    return d;
}

QList<EditionData> allEditionData(bool withModels)
{
    QList<EditionData> all;
    for (const QString& edition : buildEditions())
        all << editionData(edition, withModels);
    return all;
}

} // namespace cv::test
