#pragma once

#include "settings/LabelSize.h"
#include "settings/PrinterVars.h"

#include <QList>
#include <QString>
#include <QStringView>

// Filling the PPD template: a pure function from the template text, the
// settings record, the label sizes and the edition to the PPD text. Writing
// the file is PpdWriter's.
namespace cv::ppd {

// What the PPD depends on besides the record and the sizes.
struct PpdContext {
    QString shortVersion; // "@!VERSION"
    QString driverFolder; // "@!SUPPORTLOC": the driver folder from SystemPaths, without its trailing slash
    QString appLocation; // "@!APPLOC"
    QString driverType; // the edition's make (App().driverType)
    QString rasterName; // the edition's raster filter (UtilityMod::rasterName)
    QString eol = QStringLiteral("\r");
    QString spe = QStringLiteral("\"");
    // "@!PRNAME": the name of the file the PPD is written to; empty: the copy
    // name of the record's `Name` (ppdFileNameFor).
    QString fileName;
};

// The context of the running program: version, driver folder under the
// installation root, edition, UtilityMod::eol/spe (CR and '"' when not set yet).
PpdContext currentContext();

// Remembers which label-size objects the Dymo edition has already made 6 mm
// smaller, so that a size is reduced once however often the PPD is made.
class ReducedSizes {
public:
    bool contains(const LabelSize& size) const;
    void add(const LabelSize& size);
    void clear() { m_sizes.clear(); }

private:
    QList<LabelSize> m_sizes;
};
// The program's one ledger, used by UtilityMod::MakePPD.
ReducedSizes& reducedSizes();

// The outcome of filling the template. Nothing the caller holds is changed:
// the changes the PPD asks for are returned, to be applied once the file is
// written.
struct PpdBuild {
    QString text;
    QString error; // empty on success
    PrinterVars vars; // the record with DPIOpts and Language as the PPD set them
    QList<LabelSize> sizes; // the sizes as written (reduced ones are new objects)
    QList<int> reducedIndexes; // positions in the input list that the Dymo edition reduced
    bool ok() const { return error.isEmpty(); }
};

// Fills `templateText`. `reduced` (may be null) tells which sizes were
// reduced before. Fails (error set, text empty) on an empty template, a
// missing setting, a value that would break the PPD's syntax, an option
// without any valid choice, or a line longer than 255 characters.
PpdBuild buildPpdText(const QString& templateText, const PrinterVars& vars, const QList<LabelSize>& sizes,
    int defaultSizeIndex, const PpdContext& context, const ReducedSizes* reduced = nullptr);

// ---- Single steps, for tests and tools -----------------------------------

// One token of the template ("@!MAKE", "@!!THOLD") and the text that stands for it.
struct TemplateValue {
    QString token;
    QString value;
};
// Fills `templ` in one pass: at each "@!", the longest token of `values`
// found there (ASCII letter case ignored; of two equal tokens the first) is
// replaced by its value. A value is copied as it is and never read for tokens
// again; text that matches no token stays as it is.
QString fillTemplate(const QString& templ, const QList<TemplateValue>& values);

// "@!CUPSMODEL": the CUPS model number of the record's command language.
// May set Language ("FIN"). Throws KeyNotFoundError for a missing setting.
QString cupsModelNumber(PrinterVars& vars);
// "@!FILTERLOC": the raster filter's path.
QString filterLocation(const PrinterVars& vars, const PpdContext& context);
// The *Resolution choice lines of a comma-separated list.
QString makeDPIs(
    const QString& list, const QString& eol = QStringLiteral("\r"), const QString& spe = QStringLiteral("\""));
// One page-size section (kinds 1 to 4: PageSize, PageRegion, ImageableArea,
// PaperDimension) of `sizes`; another kind gives the empty text.
QString makeSizes(int kind, const QList<LabelSize>& sizes, int defaultSizeIndex, const PrinterVars& vars,
    const QString& eol = QStringLiteral("\r"), const QString& spe = QStringLiteral("\""));
// Makes every PickOne option of a PPD text valid: drops choices without a
// keyword and repeated choices, gives an empty default the first choice and
// adds a choice for a default that names none. Text that is valid already is
// returned unchanged. `error` names an option left without any choice.
QString normaliseOptions(const QString& text, const QString& eol, QString* error = nullptr);

} // namespace cv::ppd
