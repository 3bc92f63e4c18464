// Cost of making a queue's PPD text and of reading a PPD back into the
// settings record, for a full record with ten label sizes.
#include "app/AppState.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The template is looked up from this source file's own folder, so the source tree must still be
// there when the benchmark runs. A file that cannot be opened gives an empty string, with no error
// raised here.
QString templateText()
{
    QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../resources/bundle/zpl.ppd"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

cv::PrinterVars fullRecord()
{
    using namespace cv;
    // Puts the shared record back to its defaults before it is copied, so values left by an
    // earlier read-back do not leak into this one. Every call therefore changes UtilityMod's state
    // as well as returning a record.
    UtilityMod::SetPrintSetDefaults();
    PrinterVars v = UtilityMod::printerVars;
    const QList<QPair<const char*, const char*>> texts {
        { "Name", "Front Desk 2" },
        { "Make", "Zebra" },
        { "Model", "ZT410" },
        { "Language", "Z" },
        { "DPIOpts", "203,300,600" },
        { "defHeat", "12" },
        { "maxHeat", "30" },
        { "defSpeed", "3" },
        { "defGap", "4" },
        { "orient", "180" },
        { "defBarOff", "3" },
        { "maxBarOff", "10" },
        { "defBlackMark", "5" },
        { "minBlackMark", "2" },
        { "maxBlackMark", "10" },
        { "defCutter", "5" },
        { "defPeelRew", "2" },
        { "cvPrinterSpec", "XP" },
        { "overTop", "1200|3400|" },
        { "overToTop", "11|22|" },
        { "headwidth", "4" },
    };
    for (const auto& [k, t] : texts)
        v.setText(QString::fromLatin1(k), QString::fromLatin1(t));
    for (const char* k : { "Ribbon", "isShared", "amazSpecial" })
        v.setFlag(QString::fromLatin1(k), true);
    // Agrees with the two lists set above: "1200|3400|" and "11|22|" each hold two entries, each
    // closed by a bar. Change the three together.
    v.setInt(QStringLiteral("over"), 2);
    return v;
}

// Takes every row of the general table, so the count of ten comes from that table. The callers
// pass 3 as the default size's index, which needs at least four rows.
QList<cv::LabelSize> tenSizes()
{
    QList<cv::LabelSize> out;
    for (const auto& row : cv::UtilityMod::generalSizeRows())
        out.append(cv::LabelSize(QString::fromUtf8(row.name), row.widthInches, row.heightInches, false));
    return out;
}

cv::ppd::PpdContext context()
{
    cv::ppd::PpdContext c;
    c.shortVersion = QStringLiteral("1.0");
    c.driverFolder = QStringLiteral("/Library/Printers/Corvantis");
    c.appLocation = QStringLiteral("/Library/Printers/Corvantis/Utility/bundle");
    c.driverType = QStringLiteral("Zebra");
    c.rasterName = QStringLiteral("rastertocorvantisZP");
    return c;
}

} // namespace

static void BM_MakePpdText(benchmark::State& state)
{
    // The inputs are made once per call, outside the loop, so reading the template file is not
    // timed.
    const QString templ = templateText();
    const cv::PrinterVars vars = fullRecord();
    const QList<cv::LabelSize> sizes = tenSizes();
    const cv::ppd::PpdContext ctx = context();
    for (auto _ : state) {
        cv::ppd::PpdBuild b = cv::ppd::buildPpdText(templ, vars, sizes, 3, ctx);
        if (!b.ok())
            state.SkipWithError("the PPD could not be made");
        benchmark::DoNotOptimize(b.text);
    }
}
BENCHMARK(BM_MakePpdText)->Unit(benchmark::kMicrosecond);

static void BM_ReadBackPpd(benchmark::State& state)
{
    const QString ppd = cv::ppd::buildPpdText(templateText(), fullRecord(), tenSizes(), 3, context()).text;
    for (auto _ : state) {
        const int r = cv::ppd::getprinteroptions(QString(), ppd, false);
        benchmark::DoNotOptimize(r);
    }
    // The read-back leaves its result in UtilityMod's shared state, so the check looks there,
    // after timing has ended. Reads that added to the list instead of replacing it would show 20
    // sizes after two iterations and fail here.
    if (cv::UtilityMod::sizes.size() != 10 || cv::UtilityMod::defaultSizeIndex != 3)
        state.SkipWithError("the read-back lost sizes");
}
BENCHMARK(BM_ReadBackPpd)->Unit(benchmark::kMicrosecond);

// A settings text whose QuasiSet markers all stand on one line (no line
// ends), of 1 MB: the read stays one pass over the text.
static void BM_ReadBackMarkersOnOneLine(benchmark::State& state)
{
    // The marker is 9 characters long: 1048576 / 9 gives 116508 copies, or 1048572 characters.
    const QString text = QStringLiteral("*QuasiSet").repeated(1024 * 1024 / 9);
    for (auto _ : state) {
        const cv::ppd::SettingsText parsed = cv::ppd::parseSettingsText(text, true);
        benchmark::DoNotOptimize(parsed.settings.size());
    }
}
BENCHMARK(BM_ReadBackMarkersOnOneLine)->Unit(benchmark::kMillisecond);

// A settings file of the full record and ten sizes read back and written out
// again, as an import and an export do: each read starts from the defaults.
static void BM_SettingsFileReadAndWrite(benchmark::State& state)
{
    QString error;
    const QString text
        = cv::ppd::settingsFileText(fullRecord(), tenSizes(), QStringLiteral("\r"), QStringLiteral("\""), &error);
    // An error set before the loop makes the library run no iterations, so no return is needed.
    if (!error.isEmpty())
        state.SkipWithError("the settings file could not be made");
    for (auto _ : state) {
        if (cv::ppd::getprinteroptions(QString(), text, true) != 0)
            state.SkipWithError("the settings file was refused");
        // Writes from the shared state the read has just filled. The next iteration reads the
        // original text again, not this output, so every pass has the same input.
        const QString out = cv::ppd::settingsFileText(
            cv::UtilityMod::printerVars, cv::UtilityMod::sizes, QStringLiteral("\r"), QStringLiteral("\""), &error);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_SettingsFileReadAndWrite)->Unit(benchmark::kMicrosecond);
