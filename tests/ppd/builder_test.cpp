// Filling the PPD template: golden files, the step tables and the repairs
// that keep every generated PPD valid.
#include "PpdTestSupport.h"

#include "ppd/PpdBuilder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace cv;
using namespace cv::ppd;
using namespace cv::test::ppd;

namespace {

// UtilityMod keeps its record, sizes and model in program-wide state, and defaultRecord() rewrites
// that shared record as well. The fixture resets all of it before each test, so no result depends
// on which test ran earlier or on the order gtest picks.
class PpdBuilder : public ::testing::Test {
protected:
    // Takes the default make, Datamax, which is also the driverType that goldenContext() supplies.
    // A test for another make passes its own context and sets Make in its own record.
    void SetUp() override { resetGlobals(); }
};

// Splits at a bare CR, the line end resetGlobals() sets. Empty parts are kept: a blank line inside
// an option block shows up as "" in the expected lists, and a text that ends in CR gives a final
// empty element.
QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\r'));
}

// The lines of the PickOne option `key`, from *OpenUI to *CloseUI.
QStringList group(const QString& text, const QString& key)
{
    // An absent option gives an empty list, which is how the tables state that a block must not be
    // written. If the closing line were missing, the list would run on to the end of the PPD and
    // the comparison would fail.
    const QStringList all = lines(text);
    QStringList out;
    bool in = false;
    for (const QString& l : all) {
        // The slash after the key closes the name, so a key that is only the beginning of a longer
        // option name does not match that option.
        if (l.startsWith(QStringLiteral("*OpenUI *") + key + QLatin1Char('/')))
            in = true;
        // The line is added before the test for the end, so both the *OpenUI and the *CloseUI line
        // belong to the result.
        if (in)
            out << l;
        if (in && l == QStringLiteral("*CloseUI: *") + key)
            break;
    }
    return out;
}

// Builds from the template that ships, so the table tests check real output, while the golden
// tests use the fixture template. With def at -1 no size is marked and the first one becomes the
// default page.
PpdBuild build(const PrinterVars& v, const QList<LabelSize>& sizes = threeSizes(), int def = -1,
    const PpdContext& ctx = goldenContext())
{
    return buildPpdText(shippedTemplate(), v, sizes, def, ctx);
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed
// assertion here ends only this helper, not the test that called it, so the callers make it their
// last check or follow it with checks that stand alone.
void checkGolden(const QString& name, const QString& text)
{
    const QString path = dataDir() + name;
    // The file object lives inside this block so that its destructor flushes and closes it before
    // readAll() opens the same path below. After a rewrite the comparison reads the bytes just
    // written.
    if (qEnvironmentVariableIsSet("CV_UPDATE_GOLDEN")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    const QByteArray expected = readAll(path);
    // readAll() gives an empty array for a file it can't open, so emptiness is tested first.
    // Otherwise a missing file would be reported as a difference in content.
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << path.toStdString();
    EXPECT_EQ(text.toUtf8(), expected) << "differs from " << path.toStdString() << " (CV_UPDATE_GOLDEN=1 rewrites it)";
}

} // namespace

// ---- Golden files ---------------------------------------------------------

TEST_F(PpdBuilder, GoldenDefaults)
{
    // Both templates and golden files are read without text conversion and compared as UTF-8
    // bytes, so a changed line end counts as a difference.
    const PpdBuild b = buildPpdText(fixtureTemplate(), defaultRecord(), threeSizes(), -1, goldenContext());
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    checkGolden(QStringLiteral("golden_defaults.ppd"), b.text);
}

TEST_F(PpdBuilder, GoldenFullRecord)
{
    // Size 1 is marked here, yet the record also has extrac on, and PageSizeSections shows that
    // extraction takes the default page ahead of a marked size.
    const PpdBuild b = buildPpdText(fixtureTemplate(), fullRecord(), threeSizes(), 1, goldenContext());
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    checkGolden(QStringLiteral("golden_full.ppd"), b.text);
}

TEST_F(PpdBuilder, GoldenDymoInstallation)
{
    // Make, Language and the raster name in the context have to agree on Dymo. headwidth is set
    // too because the default record has no such key and some language codes read it.
    PrinterVars v = defaultRecord();
    v.setText(QStringLiteral("Make"), QStringLiteral("Dymo"));
    v.setText(QStringLiteral("Model"), QStringLiteral("LabelWriter 4XL"));
    v.setText(QStringLiteral("Language"), QStringLiteral("DY"));
    v.setText(QStringLiteral("headwidth"), QStringLiteral("4"));
    const QList<LabelSize> sizes = threeSizes();
    const PpdBuild b = buildPpdText(
        fixtureTemplate(), v, sizes, 0, goldenContext(QStringLiteral("Dymo"), QStringLiteral("rastertocorvantisDyP")));
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    checkGolden(QStringLiteral("golden_dymo.ppd"), b.text);
    // The PPD speaks of the reduced sizes; the caller's sizes are untouched until it is written.
    EXPECT_TRUE(b.text.contains(QLatin1String("*DefaultPageSize: w271h415\r")));
    // Every default that names a page must use the same keyword. The first size is 4 x 6 inches,
    // 288 x 432 points, and the Dymo build takes 17 points off each side, giving 271 x 415.
    EXPECT_TRUE(b.text.contains(QLatin1String("*DefaultPaperDimension: w271h415\r")));
    EXPECT_EQ(b.reducedIndexes, (QList<int> { 0, 1, 2 }));
    // The unreduced keyword proves that the build worked on its own copy. reducedIndexes is what
    // tells the caller which entries of its list differ from the PPD.
    EXPECT_EQ(sizes.at(0).InternalName(), QStringLiteral("w288h432"));
}

TEST_F(PpdBuilder, FixtureTokensAndLookAlikes)
{
    // The full record is used because its values can be told apart: overToTop is 11|22|, overTop
    // is 1200|3400| and the count is 2. A token filled from the wrong key would therefore be
    // visible in the text.
    const QString t = buildPpdText(fixtureTemplate(), fullRecord(), threeSizes(), 1, goldenContext()).text;
    // Lower-case placeholders are filled; look-alikes are written unchanged
    // and a longer token is never taken for a shorter one.
    EXPECT_TRUE(t.contains(QLatin1String("*% Look-alikes: 9.9.9 @!NOPE 11|22|X @!SIZES 2 *cupsFilter:")));
    // The X directly after 11|22| shows that a placeholder needs no separator behind it: the name
    // ends where the known token ends and the rest of the text stays.
    EXPECT_TRUE(t.contains(QLatin1String("*cvOverToTop: \"11|22|\"\r*cvOverToLeft: \"33|44|\"")));
    EXPECT_TRUE(t.contains(QLatin1String("*cvOverCount: \"2\"\r*cvOverTop: \"1200|3400|\"")));
    EXPECT_FALSE(t.contains(QLatin1String("\n")));
    const QString noTokens = QStringLiteral("*PPD-Adobe: \"4.3\"\r*% nothing to fill\r");
    // Text without placeholders must come back unchanged, so the build adds no lines of its own
    // and everything in a PPD has its place in the template.
    EXPECT_EQ(buildPpdText(noTokens, defaultRecord(), threeSizes(), -1, goldenContext()).text, noTokens);
}

// ---- Part: command language, model number, filter, resolutions -----------

TEST_F(PpdBuilder, CupsModelNumbers)
{
    // The number depends on the language code, for some codes on headwidth, and for DY on the
    // model name. LP with headwidth 4 gives 1704 but with 0 gives plain 17; DY gives 60020, plus 1
    // for a twin model and plus 5 when the name also has the 4. Case doesn't matter, as z and
    // "labelwriter twin" show.
    struct Row {
        const char* language;
        const char* headwidth;
        const char* model;
        const char* number;
        const char* languageAfter;
    } rows[] = {
        { "Z", "4", "x", "76", "Z" },
        { "z", "4", "x", "76", "z" },
        { "Z|abc", "4", "x", "76", "Z|abc" },
        { "E", "4", "x", "4", "E" },
        { "TPCL", "4", "x", "60", "TPCL" },
        { "D", "4", "x", "0", "D" },
        { "LP", "4", "x", "1704", "LP" },
        { "LP", "0", "x", "17", "LP" },
        { "ST", "4", "x", "18", "ST" },
        { "BR", "4", "x", "19", "BR" },
        { "BL", "4", "x", "20", "BL" },
        { "CAB", "4", "x", "21", "CAB" },
        { "DPC", "4", "x", "16", "DPC" },
        { "TSPL", "4", "x", "400", "TSPL" },
        { "IPL", "4", "x", "104", "IPL" },
        { "FIN|7", "4", "x", "204", "FIN" },
        { "FPL|12", "4", "x", "112", "FPL|12" },
        { "SPL", "2", "x", "3002", "SPL" },
        { "EZ", "4", "x", "44", "EZ" },
        { "THA", "4", "x", "45", "THA" },
        { "MP", "4", "x", "70000", "MP" },
        { "DY", "2", "LabelWriter 4 Twin", "60025", "DY" },
        { "DY", "2", "labelwriter twin", "60021", "DY" },
        { "DY", "2", "LabelWriter", "60020", "DY" },
        { "BP", "4", "x", "4", "BP" },
        { "PPLA", "4", "x", "4", "PPLA" },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        v.setText(QStringLiteral("Language"), QLatin1String(r.language));
        v.setText(QStringLiteral("headwidth"), QLatin1String(r.headwidth));
        v.setText(QStringLiteral("Model"), QLatin1String(r.model));
        // The call may change the record it is given. FIN|7 comes back as FIN, while Z|abc and
        // FPL|12 keep their suffix, so the language is checked again after the number.
        EXPECT_EQ(cupsModelNumber(v), QLatin1String(r.number)) << r.language << " " << r.model;
        EXPECT_EQ(v.text(QStringLiteral("Language")), QLatin1String(r.languageAfter)) << r.language;
    }
    // headwidth is needed only by the codes that use it.
    PrinterVars v = defaultRecord();
    v.setText(QStringLiteral("Language"), QStringLiteral("LP"));
    // The default record has no headwidth, and LP can't be numbered without it. The direct call
    // throws; a caller that wants an error text instead has to catch this.
    EXPECT_THROW(cupsModelNumber(v), KeyNotFoundError);
    // The same record, still without headwidth, works once the code is Z, so the key must be read
    // only in the branches that need it.
    v.setText(QStringLiteral("Language"), QStringLiteral("Z"));
    EXPECT_EQ(cupsModelNumber(v), QStringLiteral("76"));
}

// cupsModelNumber() shortens FIN|x to FIN in the record, so the order of the build steps shows in
// the text. The settings lines are made first and keep the suffix; cvLanguage is filled later and
// has lost it.
TEST_F(PpdBuilder, FinSetsTheRecordOnlyAfterTheSettingsLines)
{
    PrinterVars v = defaultRecord();
    v.setText(QStringLiteral("Language"), QStringLiteral("FIN|x"));
    v.setText(QStringLiteral("headwidth"), QStringLiteral("4"));
    const PpdBuild b = build(v);
    ASSERT_TRUE(b.ok());
    EXPECT_TRUE(b.text.contains(QLatin1String("Language=FIN|x;")));
    EXPECT_TRUE(b.text.contains(QLatin1String("*cvLanguage: \"FIN\"")));
    EXPECT_TRUE(b.text.contains(QLatin1String("*cupsModelNumber: 204\r")));
    // The shortened language is handed back in b.vars. A caller that goes on with its own record
    // instead would still hold FIN|x.
    EXPECT_EQ(b.vars.text(QStringLiteral("Language")), QStringLiteral("FIN"));
}

// The path is the driver folder, "/Filters/" and normally the raster name of the context. One make
// and model pair replaces that name with a fixed filter, and the lower-case spellings used here
// already match it.
TEST_F(PpdBuilder, FilterLocation)
{
    const PpdContext ctx = goldenContext(QStringLiteral("Corvantis"), QStringLiteral("rastertocorvantisP"));
    PrinterVars v = defaultRecord();
    v.setText(QStringLiteral("Make"), QStringLiteral("corvantis"));
    v.setText(QStringLiteral("Model"), QStringLiteral("kestrove 5"));
    EXPECT_EQ(filterLocation(v, ctx), QStringLiteral("/Library/Printers/Corvantis/Filters/rastertocorvantisZ"));
    // Only the make changes and the model stays, so this shows that the model alone is not enough
    // to select the fixed filter.
    v.setText(QStringLiteral("Make"), QStringLiteral("Zebra"));
    EXPECT_EQ(filterLocation(v, ctx), QStringLiteral("/Library/Printers/Corvantis/Filters/rastertocorvantisP"));
}

TEST_F(PpdBuilder, Resolutions)
{
    // One number stands for both directions, so 203 becomes [203 203]. Entries are separated by
    // commas, which leaves the blank free to separate two different numbers within one entry.
    EXPECT_EQ(makeDPIs(QStringLiteral("203,300")),
        QStringLiteral("*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"
                       "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\r"));
    EXPECT_EQ(makeDPIs(QStringLiteral("300 600")),
        QStringLiteral("*Resolution 300x600dpi/300 600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"\r"));
    // The "x" form gives the same numbers, and names the keyword the blank form would.
    EXPECT_EQ(makeDPIs(QStringLiteral("300x300,300 600,300x600")),
        QStringLiteral("*Resolution 300x300dpi/300x300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\r"
                       "*Resolution 300x600dpi/300 600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"\r"));

    // When DPIOpts is absent or empty the build fills it from DPI, and optsAfter shows 203 in the
    // returned record. A list that was given stays exactly as typed, even where its choices are
    // cleaned up for the PPD.
    struct Row {
        const char* dpi;
        const char* opts; // nullptr: key absent
        const char* defaultKeyword;
        QStringList choices;
        const char* optsAfter;
    } rows[] = {
        { "203", nullptr, "203dpi", { "203dpi" }, "203" },
        { "203", "", "203dpi", { "203dpi" }, "203" },
        { "600", "203,300,600", "600dpi", { "203dpi", "300dpi", "600dpi" }, "203,300,600" },
        // Repairs: the default joins the choices; blanks and repeats are dropped.
        { "300", "203", "300dpi", { "203dpi", "300dpi" }, "203" },
        { "203", "203, 300,,300 ", "203dpi", { "203dpi", "300dpi" }, "203, 300,,300 " },
        { " 300  600 ", "203", "300x600dpi", { "203dpi", "300x600dpi" }, "203" },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        v.setText(QStringLiteral("DPI"), QLatin1String(r.dpi));
        // A null pointer leaves the key out altogether, which is a different case from setting it
        // to an empty text.
        if (r.opts)
            v.setText(QStringLiteral("DPIOpts"), QLatin1String(r.opts));
        const PpdBuild b = build(v);
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        const QStringList g = group(b.text, QStringLiteral("Resolution"));
        // The default line has to name a keyword that is among the choices. For " 300  600 " with
        // the option 203, the default 300x600dpi is added after 203dpi.
        EXPECT_TRUE(g.contains(QStringLiteral("*DefaultResolution: ") + QLatin1String(r.defaultKeyword))) << r.dpi;
        QStringList choices;
        for (const QString& l : g) {
            // The blank in the prefix keeps *DefaultResolution and other keywords out. The prefix
            // is 12 characters long, so mid(12) starts at the choice keyword and section() cuts it
            // at the slash before the label.
            if (l.startsWith(QLatin1String("*Resolution ")))
                choices << l.mid(12).section(QLatin1Char('/'), 0, 0);
        }
        EXPECT_EQ(choices, r.choices) << r.dpi << " / " << (r.opts ? r.opts : "(none)");
        EXPECT_EQ(b.vars.text(QStringLiteral("DPIOpts")), QLatin1String(r.optsAfter));
    }
}

// ---- Part: page sizes -------------------------------------------------------

TEST_F(PpdBuilder, PageSizeSections)
{
    // The first argument picks the section: 1 page size, 2 page region, 3 imageable area, 4 paper
    // dimension. Each section must list the same keywords in the same order, with the extraction
    // page last.
    PrinterVars v = defaultRecord();
    const QList<LabelSize> one { LabelSize(QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm"), 4, 6, false) };
    EXPECT_EQ(makeSizes(1, one, -1, v),
        QStringLiteral("*DefaultPageSize: w288h432\r"
                       "*PageSize w288h432/Label 4 x 6 inches 101.6 x 152.4 mm:               "
                       "\"<</PageSize[288 432]/ImagingBBox null>>setpagedevice\"\r"
                       "*PageSize cvtExtrac/Extract From Page:               "
                       "\"<</PageSize[655 842]/ImagingBBox null>>setpagedevice\"\r"));
    EXPECT_EQ(makeSizes(3, one, -1, v),
        QStringLiteral(
            "*DefaultImageableArea: w288h432\r"
            "*ImageableArea w288h432/Label 4 x 6 inches 101.6 x 152.4 mm:               \"0.0 0.0 288 432\"\r"
            "*ImageableArea cvtExtrac/Extract From Page:               \"0.0 0.0 655 842\"\r"));
    // Numbers outside 1 to 4 give an empty text and no error.
    EXPECT_TRUE(makeSizes(0, one, -1, v).isEmpty());
    EXPECT_TRUE(makeSizes(5, one, -1, v).isEmpty());

    // The default: first size at -1, the marked one otherwise, the extraction page with extrac.
    EXPECT_TRUE(makeSizes(2, threeSizes(), -1, v).startsWith(QLatin1String("*DefaultPageRegion: w288h432\r")));
    EXPECT_TRUE(makeSizes(2, threeSizes(), 2, v).startsWith(QLatin1String("*DefaultPageRegion: w142h85\r")));
    // With no sizes and extraction off there is nothing the default could name, so the default
    // line is left out and only the extraction page is written.
    EXPECT_EQ(makeSizes(4, {}, -1, v),
        QStringLiteral("*PaperDimension cvtExtrac/Extract From Page:               \"655 842\"\r"));
    v.setFlag(QStringLiteral("extrac"), true);
    // With extrac on, all four sections need the same default, both with an empty list and with a
    // marked size. The first line is checked in the second case because that is where the default
    // stands.
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_TRUE(makeSizes(kind, {}, -1, v).contains(QLatin1String(": cvtExtrac\r"))) << kind;
        EXPECT_TRUE(makeSizes(kind, threeSizes(), 1, v)
                        .section(QLatin1Char('\r'), 0, 0)
                        .endsWith(QLatin1String(": cvtExtrac")));
    }

    // Page keys: texts, numbers, and the fixed page when one is missing.
    v.setInt(QStringLiteral("extracPageWidth"), 612);
    // The width was stored as a number and the height as text, and both forms must be read alike.
    v.setText(QStringLiteral("extracPageHeight"), QStringLiteral("792"));
    EXPECT_TRUE(
        makeSizes(4, one, -1, v).endsWith(QLatin1String("cvtExtrac/Extract From Page:               \"612 792\"\r")));
    // Width and height count only as a pair. With the height gone, the 612 that is still stored is
    // ignored too and the page returns to 655 x 842, not to a mix of both.
    v.remove(QStringLiteral("extracPageHeight"));
    EXPECT_TRUE(makeSizes(4, one, -1, v).endsWith(QLatin1String("\"655 842\"\r")));

    // Points: 1.1 x 3.5 inches is w79h252; 50 x 30 mm is w142h85.
    const QString s = makeSizes(1, { LabelSize(QStringLiteral("A"), 1.1, 3.5, false) }, -1, v);
    EXPECT_TRUE(s.contains(
        QLatin1String("*PageSize w79h252/A:               \"<</PageSize[79 252]/ImagingBBox null>>setpagedevice\"")));
}

TEST_F(PpdBuilder, RepeatedSizeKeywordsAreRefusedByName)
{
    // Keywords are made from the dimensions, not from the names. Both address labels become
    // w79h252, and two choices with one keyword could not be told apart, so the build refuses and
    // quotes both names for the user.
    const QList<LabelSize> sizes { LabelSize(QStringLiteral("30252 Address"), 1.10, 3.50, false),
        LabelSize(QStringLiteral("30320 Address"), 1.10, 3.50, false),
        LabelSize(QStringLiteral("Other"), 2, 1, false) };
    const PpdBuild b = build(defaultRecord(), sizes, 1);
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.error.contains(QLatin1String("\"30252 Address\" and \"30320 Address\""))) << b.error.toStdString();
    // Dropping the first entry removes the clash, and the marked index moves with the list: 30320
    // Address was 1 and is now 0.
    EXPECT_TRUE(build(defaultRecord(), sizes.mid(1), 0).ok());
}

// ---- Part: media option blocks ---------------------------------------------

TEST_F(PpdBuilder, MediaOptionBlocks)
{
    // Choices are written as lowest, default, highest, with equal values written once. A default
    // of 12 in a range of 0 to 10 therefore stands between 0 and 10. A default of -1 removes the
    // bar offset and black mark blocks, but for the orientation it means choice 0, and 180 means
    // choice 1.
    struct Row {
        QList<QPair<const char*, const char*>> settings;
        const char* option;
        QStringList expected; // the option's lines; empty: no such option
    } rows[] = {
        { { { "defHeat", "7" }, { "minHeat", "0" }, { "maxHeat", "15" } }, "cvTemp",
            { "*OpenUI *cvTemp/Darkness: PickOne", "*OrderDependency: 20 AnySetup *cvTemp", "*DefaultcvTemp: 7",
                "*cvTemp 0/0: \"\"", "*cvTemp 7: \"\"", "*cvTemp 15/15: \"\"", "*CloseUI: *cvTemp" } },
        { { { "defHeat", "0" }, { "minHeat", "0" }, { "maxHeat", "15" } }, "cvTemp",
            { "*OpenUI *cvTemp/Darkness: PickOne", "*OrderDependency: 20 AnySetup *cvTemp", "*DefaultcvTemp: 0",
                "*cvTemp 0/0: \"\"", "*cvTemp 15/15: \"\"", "*CloseUI: *cvTemp" } },
        { { { "defSpeed", "3" }, { "minSpeed", "1" }, { "maxSpeed", "5" } }, "cvSpeed",
            { "*OpenUI *cvSpeed/Print Speed: PickOne", "*OrderDependency: 20 AnySetup *cvSpeed", "*DefaultcvSpeed: 3",
                "*cvSpeed 1/1 Inch Sec: \"\"", "*cvSpeed 3/3 Inch Sec: \"\"", "*cvSpeed 5/5 Inch Sec: \"\"",
                "*CloseUI: *cvSpeed" } },
        // Above the highest value still adds its choice.
        { { { "defGap", "12" }, { "minGap", "0" }, { "maxGap", "10" } }, "cvGap",
            { "*OpenUI *cvGap/Label Gap: PickOne", "*OrderDependency: 20 AnySetup *cvGap", "*DefaultcvGap: 12",
                "*cvGap 0/0: \"\"", "*cvGap 12/12: \"\"", "*cvGap 10/10: \"\"", "*CloseUI: *cvGap" } },
        // Repair: lowest equal to highest gives one choice, not two of the same name.
        { { { "defGap", "3" }, { "minGap", "3" }, { "maxGap", "3" } }, "cvGap",
            { "*OpenUI *cvGap/Label Gap: PickOne", "*OrderDependency: 20 AnySetup *cvGap", "*DefaultcvGap: 3",
                "*cvGap 3/3: \"\"", "*CloseUI: *cvGap" } },
        { { { "orient", "-1" } }, "cvOrient",
            { "*OpenUI *cvOrient/Print Orientation: PickOne", "*OrderDependency: 20 AnySetup *cvOrient",
                "*DefaultcvOrient: 0", "*cvOrient 0/0: \"\"", "*cvOrient 1/180: \"\"", "*CloseUI: *cvOrient" } },
        { { { "orient", "180" } }, "cvOrient",
            { "*OpenUI *cvOrient/Print Orientation: PickOne", "*OrderDependency: 20 AnySetup *cvOrient",
                "*DefaultcvOrient: 1", "*cvOrient 0/0: \"\"", "*cvOrient 1/180: \"\"", "*CloseUI: *cvOrient" } },
        // Repair: an empty orientation takes the first choice.
        { { { "orient", "" } }, "cvOrient",
            { "*OpenUI *cvOrient/Print Orientation: PickOne", "*OrderDependency: 20 AnySetup *cvOrient",
                "*DefaultcvOrient: 0", "*cvOrient 0/0: \"\"", "*cvOrient 1/180: \"\"", "*CloseUI: *cvOrient" } },
        // The bar offset's default choice carries a PostScript comment naming the value.
        { { { "defBarOff", "3" }, { "minBarOff", "0" }, { "maxBarOff", "10" } }, "cvBarOffset",
            { "*OpenUI *cvBarOffset/Bar Offset: PickOne", "*OrderDependency: 20 AnySetup *cvBarOffset",
                "*DefaultcvBarOffset: 3", "*cvBarOffset 0/0: \"\"", "", "*cvBarOffset 3/3: \"%cvBarOffset=3\"",
                "*cvBarOffset 10/10: \"\"", "*CloseUI: *cvBarOffset" } },
        { { { "defBarOff", "-1" } }, "cvBarOffset", {} },
        // Repair: the default's empty bar offset becomes the lowest value.
        { { { "defBarOff", "" }, { "minBarOff", "0" }, { "maxBarOff", "0" } }, "cvBarOffset",
            { "*OpenUI *cvBarOffset/Bar Offset: PickOne", "*OrderDependency: 20 AnySetup *cvBarOffset",
                "*DefaultcvBarOffset: 0", "*cvBarOffset 0/0: \"\"", "", "*CloseUI: *cvBarOffset" } },
        { { { "defBlackMark", "5" }, { "minBlackMark", "2" }, { "maxBlackMark", "10" } }, "cvBlackMark",
            { "*OpenUI *cvBlackMark/Black Mark: PickOne", "*OrderDependency: 20 AnySetup *cvBlackMark",
                "*DefaultcvBlackMark: 5", "*cvBlackMark 2/2: \"\"", "", "*cvBlackMark 5/5: \"\"",
                "*cvBlackMark 10/10: \"\"", "*CloseUI: *cvBlackMark" } },
        { { { "defBlackMark", "-1" } }, "cvBlackMark", {} },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        for (const auto& [k, t] : r.settings)
            v.setText(QLatin1String(k), QLatin1String(t));
        const PpdBuild b = build(v);
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        // The whole block is compared, blank lines included, so order, labels and the default are
        // checked together. The message may call first() because every row in this table has at
        // least one setting.
        EXPECT_EQ(group(b.text, QLatin1String(r.option)), r.expected) << r.option << " " << r.settings.first().second;
    }
}

// These lines stand behind *CloseUI, outside what group() returns, so the whole text is searched.
// The two CRs in a row are the blank line between the block and its custom lines. In the CUPS form
// the last two numbers bound the length of the string.
TEST_F(PpdBuilder, CustomLinesFollowTheMarkGroups)
{
    PrinterVars v = defaultRecord();
    v.setText(QStringLiteral("defBarOff"), QStringLiteral("3"));
    v.setText(QStringLiteral("maxBarOff"), QStringLiteral("10"));
    const QString t = build(v).text;
    EXPECT_TRUE(t.contains(QLatin1String("*CloseUI: *cvBarOffset\r\r*CustomcvBarOffset True/Custom cvBarOffset: \"\"\r"
                                         "*ParamCustomcvBarOffset: 1 string 1 10\r")));
    EXPECT_TRUE(t.contains(QLatin1String("*CloseUI: *cvBlackMark\r\r*CustomcvBlackMark True/Custom cvBlackMark: \"\"\r"
                                         "*ParamCustomcvBlackMark: 1 string 1 10\r")));
}

// ---- Part: finishing and imaging option blocks -------------------------------

TEST_F(PpdBuilder, FinishingOptionBlocks)
{
    // A cutter of 0 removes its block even when defCutter is 5. A peeler or rewinder of 0 removes
    // just that choice, and the block goes when both are 0. A cutter default of 5 gets its own
    // choice, but 999 needs none because End of Job already has that keyword.
    struct Row {
        QList<QPair<const char*, const char*>> settings;
        const char* option;
        QStringList expected;
    } rows[] = {
        { {}, "cvCutEvery",
            { "*OpenUI *cvCutEvery/Left Margin Adjust: PickOne", "*OrderDependency: 20 AnySetup *cvCutEvery",
                "*DefaultcvCutEvery: 0", "*cvCutEvery 0/Off: \"\"", "*cvCutEvery 999/End of Job: \"\"",
                "*CloseUI: *cvCutEvery" } },
        { { { "defCutter", "5" } }, "cvCutEvery",
            { "*OpenUI *cvCutEvery/Left Margin Adjust: PickOne", "*OrderDependency: 20 AnySetup *cvCutEvery",
                "*DefaultcvCutEvery: 5", "*cvCutEvery 0/Off: \"\"", "*cvCutEvery 5/Default: \"\"",
                "*cvCutEvery 999/End of Job: \"\"", "*CloseUI: *cvCutEvery" } },
        { { { "defCutter", "999" } }, "cvCutEvery",
            { "*OpenUI *cvCutEvery/Left Margin Adjust: PickOne", "*OrderDependency: 20 AnySetup *cvCutEvery",
                "*DefaultcvCutEvery: 999", "*cvCutEvery 0/Off: \"\"", "*cvCutEvery 999/End of Job: \"\"",
                "*CloseUI: *cvCutEvery" } },
        { { { "cutter", "0" }, { "defCutter", "5" } }, "cvCutEvery", {} },
        { {}, "cvPeelRew",
            { "*OpenUI *cvPeelRew/Peeler Actions: PickOne", "*OrderDependency: 20 AnySetup *cvPeelRew",
                "*DefaultcvPeelRew: 0", "*cvPeelRew 0/Tear: \"\"", "*cvPeelRew 1/Peeler: \"\"",
                "*cvPeelRew 2/Rewinder: \"\"", "*CloseUI: *cvPeelRew" } },
        { { { "peeler", "0" }, { "defPeelRew", "2" } }, "cvPeelRew",
            { "*OpenUI *cvPeelRew/Peeler Actions: PickOne", "*OrderDependency: 20 AnySetup *cvPeelRew",
                "*DefaultcvPeelRew: 2", "*cvPeelRew 0/Tear: \"\"", "*cvPeelRew 2/Rewinder: \"\"",
                "*CloseUI: *cvPeelRew" } },
        { { { "rewinder", "0" } }, "cvPeelRew",
            { "*OpenUI *cvPeelRew/Peeler Actions: PickOne", "*OrderDependency: 20 AnySetup *cvPeelRew",
                "*DefaultcvPeelRew: 0", "*cvPeelRew 0/Tear: \"\"", "*cvPeelRew 1/Peeler: \"\"",
                "*CloseUI: *cvPeelRew" } },
        { { { "rewinder", "0" }, { "peeler", "0" } }, "cvPeelRew", {} },
        { {}, "cvRev",
            { "*OpenUI *cvRev/Printer Reverse: PickOne", "*OrderDependency: 20 AnySetup *cvRev", "*DefaultcvRev: 1",
                "*cvRev 0/No Reverse: \"\"", "*cvRev 1/Reverse at end of label: \"\"", "*CloseUI: *cvRev" } },
        { { { "Language", "ZPL" } }, "cvRev",
            { "*OpenUI *cvRev/Printer Reverse: PickOne", "*OrderDependency: 20 AnySetup *cvRev", "*DefaultcvRev: 1",
                "*cvRev 0/No Reverse: \"\"", "*cvRev 1/Reverse at end of label: \"\"", "*CloseUI: *cvRev" } },
        // Repair: a default that names no choice gets a choice of its own.
        { { { "defReverse", "7" } }, "cvRev",
            { "*OpenUI *cvRev/Printer Reverse: PickOne", "*OrderDependency: 20 AnySetup *cvRev", "*DefaultcvRev: 7",
                "*cvRev 0/No Reverse: \"\"", "*cvRev 1/Reverse at end of label: \"\"", "*cvRev 7/7: \"\"",
                "*CloseUI: *cvRev" } },
        { {}, "cvThresh",
            { "*OpenUI *cvThresh/Darkness Threshold: PickOne", "*OrderDependency: 20 AnySetup *cvThresh",
                "*DefaultcvThresh: 130", "*cvThresh 130/Darkness: \"\"", "*CloseUI: *cvThresh" } },
        { {}, "cvPrinterSpec", {} },
        { { { "cvPrinterSpec", "XP" } }, "cvPrinterSpec",
            { "*OpenUI *cvPrinterSpec/Printer Spec: PickOne", "*OrderDependency: 20 AnySetup *cvPrinterSpec",
                "*DefaultcvPrinterSpec: XP", "*cvPrinterSpec XP/Spec: \"\"", "*CloseUI: *cvPrinterSpec" } },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        for (const auto& [k, t] : r.settings)
            v.setText(QLatin1String(k), QLatin1String(t));
        const PpdBuild b = build(v);
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        // Rows without settings test the plain default record, so the list is checked for
        // emptiness before first() is called for the message.
        EXPECT_EQ(group(b.text, QLatin1String(r.option)), r.expected)
            << r.option << (r.settings.isEmpty() ? "" : r.settings.first().second);
    }

    // The language z has its own list of reverse choices, while ZPL in the table above gets the
    // two ordinary ones. So the code must match as a whole and not just by its first letter.
    PrinterVars z = defaultRecord();
    z.setText(QStringLiteral("Language"), QStringLiteral("z"));
    const QStringList rev = group(build(z).text, QStringLiteral("cvRev"));
    // Three opening lines, the choices 1 and 2, ten steps from 10 to 100, then 1000 and the
    // closing line make 17. The assertion stops the test on any other size, before at() could go
    // past the end.
    ASSERT_EQ(rev.size(), 17);
    EXPECT_EQ(rev.at(3), QStringLiteral("*cvRev 1/Default: \"\""));
    EXPECT_EQ(rev.at(4), QStringLiteral("*cvRev 2/0 percent after print: \"\""));
    EXPECT_EQ(rev.at(5), QStringLiteral("*cvRev 10/10 percent after print: \"\""));
    EXPECT_EQ(rev.at(14), QStringLiteral("*cvRev 100/100 percent after print: \"\""));
    EXPECT_EQ(rev.at(15), QStringLiteral("*cvRev 1000/Ignore Reverse: \"\""));
}

TEST_F(PpdBuilder, SingleValueTokens)
{
    // Defaults: extraction values, switches, pause and special options.
    const QString d = build(defaultRecord()).text;
    // The values are compared together with their quotes, so "0" can't match a longer number.
    // Dither is the exception: it is a PickOne default and is written without quotes.
    for (const char* line : { "*cvExtract: \"Off\"", "*cvRawOut: \"Off\"", "*cvSlowPage: \"0\"",
             "*cvPrintOffset: \"0,0\"", "*cvSpecialOptions: \"\"", "*cvRepeatAcross: \"1\"", "*cvOverCount: \"0\"",
             "*cvOverTop: \"\"", "*cvThermalType: \"0\"", "*DefaultcvDither: 0" })
        EXPECT_TRUE(d.contains(QLatin1String(line))) << line;
    EXPECT_FALSE(d.contains(QLatin1String("APRemoteQueueID")));
    EXPECT_EQ(d.count(QLatin1String("*cupsFilter:")), 1);

    // Flags are given as the text True, which must read the same as setFlag(). The special options
    // are collected as numbers with a bar after each, so both flags give 1|3| and the second alone
    // gives 3|. The count is read as a number, so 03 becomes 3, but an empty slowPage stays empty.
    struct Row {
        QList<QPair<const char*, const char*>> settings;
        const char* line;
    } rows[] = {
        { { { "slowPage", "" } }, "*cvSlowPage: \"\"" },
        { { { "slowPage", "300" } }, "*cvSlowPage: \"300\"" },
        { { { "over", "03" } }, "*cvOverCount: \"3\"" },
        { { { "amazSpecial", "True" }, { "usePrinterSettings", "True" } }, "*cvSpecialOptions: \"1|3|\"" },
        { { { "usePrinterSettings", "True" } }, "*cvSpecialOptions: \"3|\"" },
        { { { "Ribbon", "True" } }, "*cvThermalType: \"1\"" },
        { { { "extrac", "True" } }, "*cvExtract: \"On\"" },
        { { { "RawOut", "True" } }, "*cvRawOut: \"On\"" },
        { { { "isShared", "True" }, { "QueueName", "" } },
            "*cupsFilter: \"application/pdf 0 -\"\r*cupsFilter: \"image/* 0 -\"\r*APRemoteQueueID: \"\"\r" },
        { { { "isShared", "True" }, { "QueueName", "q1" } }, "*APRemoteQueueID: \"q1\"\r" },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        for (const auto& [k, t] : r.settings)
            v.setText(QLatin1String(k), QLatin1String(t));
        const PpdBuild b = build(v);
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        EXPECT_TRUE(b.text.contains(QLatin1String(r.line))) << r.line;
    }
}

// ---- Refusals ---------------------------------------------------------------

TEST_F(PpdBuilder, RefusesValuesThatBreakThePpd)
{
    // Each value would break the format in its own way. A quote ends a quoted value, a CR or LF
    // ends the line, and a semicolon ends an entry in the settings lines. A blank, slash or colon
    // can't be part of a choice keyword, and 240 characters leave too little room in a line of
    // 255.
    struct Row {
        const char* key;
        QString value;
        const char* named;
    } rows[] = {
        { "Location", QStringLiteral("Desk \"A\""), "\"Location\"" },
        { "Name", QStringLiteral("Two\rLines"), "\"Name\"" },
        { "Name", QStringLiteral("Two\nLines"), "\"Name\"" },
        { "Address", QStringLiteral("tab\there"), "\"Address\"" },
        { "Location", QStringLiteral("a;b"), "\"Location\"" },
        { "Location", QString(240, QLatin1Char('x')), "\"Location\"" },
        { "defHeat", QStringLiteral("7 8"), "\"defHeat\"" },
        { "cvPrinterSpec", QStringLiteral("a/b"), "\"cvPrinterSpec\"" },
        { "darkThreshold", QStringLiteral("1:2"), "\"darkThreshold\"" },
    };
    for (const Row& r : rows) {
        PrinterVars v = defaultRecord();
        v.setText(QLatin1String(r.key), r.value);
        const PpdBuild b = build(v);
        EXPECT_FALSE(b.ok()) << r.key;
        // A refused build returns no partial text, so a caller can't write half a PPD by accident,
        // and the error names the key so that the user can find the field.
        EXPECT_TRUE(b.text.isEmpty());
        EXPECT_TRUE(b.error.contains(QLatin1String(r.named))) << b.error.toStdString();
    }

    PrinterVars v = defaultRecord();
    // A missing key must end as an error in the result as well. The exception that a direct
    // cupsModelNumber() call lets through doesn't leave the build in this case.
    v.remove(QStringLiteral("darkThreshold"));
    EXPECT_TRUE(build(v).error.contains(QLatin1String("\"darkThreshold\"")));

    // Size names go into the PPD as labels, so they are held to the same rules as the settings,
    // and the message quotes the name since there is no key to report.
    const PpdBuild badName = build(defaultRecord(), { LabelSize(QStringLiteral("A \"quoted\" size"), 2, 1, false) });
    EXPECT_TRUE(badName.error.contains(QLatin1String("A \"quoted\" size")));

    // The name alone would fit, but its *PageSize line also carries the keyword, the padding and
    // the PostScript code, which need well over the 55 characters that are left.
    const PpdBuild longName = build(defaultRecord(), { LabelSize(QString(200, QLatin1Char('n')), 2, 1, false) });
    EXPECT_TRUE(longName.error.contains(QLatin1String("too long"))) << longName.error.toStdString();

    // An empty template is an error and not an empty PPD, so a template that could not be read is
    // noticed here.
    EXPECT_FALSE(buildPpdText(QString(), defaultRecord(), threeSizes(), -1, goldenContext()).ok());
}

TEST_F(PpdBuilder, NoLineOver255AndOnlyCrLineEnds)
{
    // The two records cover both ends: few options with short values, and every block switched on
    // with long lists.
    for (const PrinterVars& v : { defaultRecord(), fullRecord() }) {
        const PpdBuild b = build(v);
        ASSERT_TRUE(b.ok());
        EXPECT_FALSE(b.text.contains(QLatin1Char('\n')));
        // PPD readers may reject lines of more than 255 characters, and the settings lines grow
        // with the record, so every line is measured and the message shows how the long one
        // begins.
        for (const QString& l : lines(b.text))
            EXPECT_LE(l.size(), 255) << l.left(40).toStdString();
        // This holds for the shipped template, where every placeholder has a value. The fixture
        // template contains @!NOPE on purpose and would fail here.
        EXPECT_FALSE(b.text.contains(QLatin1String("@!"))) << "a placeholder is left";
    }
}

TEST_F(PpdBuilder, NormaliserLeavesValidTextAlone)
{
    const QString valid = build(fullRecord()).text;
    // Repairing a finished PPD again must change nothing. Otherwise the repairs would drop or add
    // choices in options that were already right. The error argument is optional and is left out
    // here.
    EXPECT_EQ(normaliseOptions(valid, QStringLiteral("\r")), valid);
    QString error;
    // The default is empty and so is the keyword of the only choice, so there is nothing to repair
    // the default with. The option is reported by name through the error argument.
    normaliseOptions(QStringLiteral("*OpenUI *cvX/X: PickOne\r*DefaultcvX: \r*cvX /: \"\"\r*CloseUI: *cvX\r"),
        QStringLiteral("\r"), &error);
    EXPECT_TRUE(error.contains(QLatin1String("\"cvX\"")));
}
