// Preset authoring: the row's values and the insert into the user's own
// copy of the catalogue, which the catalogue reader then prefers.
#include "extraction/window/PresetAuthoring.h"
#include "platform/SystemPaths.h"
#include "settings/UtilityMod.h"

#include "TempRoot.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::extraction;

namespace {

// A Letter page in points (72 to the inch) with a 4 x 6 in label, 10 mm from the left and 20 mm
// from the top. Tests change the returned copy, so one case can't leak into the next.
PresetInput letterInput()
{
    PresetInput in;
    in.hasPage = true;
    in.pageWidth = 612;
    in.pageHeight = 792;
    in.labelWidthInches = 4;
    in.labelHeightInches = 6;
    in.left = 10;
    in.top = 20;
    in.marginsInMM = true;
    in.scale = 100;
    return in;
}

} // namespace

TEST(PresetAuthoring, Values)
{
    PresetValues v = presetValues(letterInput());
    // value_or turns a missing page size into a plain mismatch; an empty optional is a legal
    // result, as the A4 case below shows.
    EXPECT_EQ(v.pageWidth.value_or(""), "612");
    EXPECT_EQ(v.pageHeight.value_or(""), "792");
    EXPECT_EQ(v.left, "1000");
    EXPECT_EQ(v.top, "2000");
    // Rounded to the nearest hundredth: 6 in is 15240, not 15239.
    EXPECT_EQ(v.width, "10160");
    EXPECT_EQ(v.height, "15240");

    PresetInput in = letterInput();
    // A quarter turn swaps the label's width and height, while the scale keeps its fraction in the
    // text.
    in.rotation = 270;
    in.scale = 97.5;
    v = presetValues(in);
    EXPECT_EQ(v.width, "15240");
    EXPECT_EQ(v.height, "10160");
    EXPECT_EQ(v.scale, "97.5");
    EXPECT_EQ(v.rotation, "270");

    // Inches: 0.5 in is 1270.
    in = letterInput();
    in.marginsInMM = false;
    in.left = 0.5;
    in.top = 0;
    v = presetValues(in);
    EXPECT_EQ(v.left, "1270");

    // A page no larger than the label is centred on an A4 sheet.
    in = letterInput();
    // 288 x 432 points is exactly 4 x 6 in, so equal size already counts as no larger. A4 is 210 x
    // 297 mm, which gives (21000 - 10160) / 2 = 5420 and (29700 - 15240) / 2 = 7230. The margins
    // are zeroed so that these offsets come from the centring alone.
    in.pageWidth = 288;
    in.pageHeight = 432;
    in.left = in.top = 0;
    v = presetValues(in);
    EXPECT_FALSE(v.pageWidth.has_value());
    EXPECT_EQ(v.left, "5420");
    EXPECT_EQ(v.top, "7230");
}

TEST(PresetAuthoring, NamesThatWouldBreakThePpdAreRefused)
{
    EXPECT_TRUE(presetTextProblem("UPS 4x6 (thermal)").isEmpty());
    // Besides the quote and the semicolon, control characters are refused: carriage return, line
    // feed and tab. Parentheses and spaces pass, as the line above checks.
    for (const char* bad : { "a\"b", "a;b", "a\rb", "a\nb", "tab\there" })
        EXPECT_FALSE(presetTextProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(PresetAuthoring, FillsTheRecordAndInsertsTheRowReadBackIntoTheUsersCopy)
{
    QTemporaryDir home;
    test::ScopedEnv data("XDG_DATA_HOME", home.path().toUtf8());
    UtilityMod::resetCaches();
    const QString copy = SystemPaths::instance().userCatalogue();
    ASSERT_FALSE(QFileInfo::exists(copy));
    const QString bundle = UtilityMod::reasourcesLoc() + "printersDB";
    // Taken before the store, so that the comparison after it shows the bundled catalogue was not
    // written to.
    const QDateTime bundleTime = QFileInfo(bundle).lastModified();

    UtilityMod::SetPrintSetDefaults();
    // A working copy: the global record keeps its defaults and serves below as the reference for
    // keys that must not change.
    PrinterVars vars = UtilityMod::printerVars;
    PresetInput in = letterInput();
    in.name = "Bob's label'); DROP TABLE extractions; --";
    // A semicolon would have the name refused before any SQL ran. The quote and bracket stay, and
    // they are what could break a badly built INSERT.
    in.name.remove(';');
    in.site = "UPS Website";
    in.rotation = 90;
    EXPECT_EQ(storePreset(in, vars), "");
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(QFileInfo(bundle).lastModified(), bundleTime);

    // The eight keys, rounded to the nearest hundredth.
    const struct {
        const char* key;
        const char* value;
    } keys[] = { { "extracPageWidth", "612" }, { "extracPageHeight", "792" }, { "extracLeft", "1000" },
        { "extracTop", "2000" }, { "extracScale", "100" }, { "extracRot", "90" }, { "extracWidth", "15240" },
        { "extracHeight", "10160" } };
    for (const auto& k : keys)
        EXPECT_EQ(vars.text(k.key), k.value) << k.key;

    // The reader now opens the copy, and the row is the record's, as typed.
    ASSERT_TRUE(UtilityMod::connectDb());
    EXPECT_EQ(UtilityMod::db().databaseName().contains(home.path()), true);
    {
        QSqlQuery q(UtilityMod::db());
        // The row just inserted must be the single match, so this test relies on the catalogue
        // having no preset of its own under exactly this site name.
        ASSERT_TRUE(q.exec("SELECT forSite, name, rotation, scale, labelWidth, labelHeight, top, \"left\", special, "
                           "image, description FROM extractions WHERE forSite = 'UPS Website' ORDER BY rowid DESC"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), in.name);
        // Same order as columns 2 to 7 of the SELECT; the loop pairs them by position, so the two
        // lists must change together.
        const char* fromRecord[]
            = { "extracRot", "extracScale", "extracWidth", "extracHeight", "extracTop", "extracLeft" };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(q.value(2 + i).toString(), vars.text(fromRecord[i])) << fromRecord[i];
        // Columns 8 to 10 are special, image and description, which must read back as empty text.
        for (int i = 8; i < 11; ++i)
            EXPECT_EQ(q.value(i).toString(), "");
        EXPECT_FALSE(q.next());
    }

    // A page no larger than the label leaves the page keys as they were.
    vars = UtilityMod::printerVars;
    // The page is now exactly the label's size, so storePreset still succeeds and adds a second
    // row but leaves the page size alone.
    in.pageWidth = 288;
    in.pageHeight = 432;
    EXPECT_EQ(storePreset(in, vars), "");
    EXPECT_EQ(vars.text("extracPageWidth"), UtilityMod::printerVars.text("extracPageWidth"));

    // A refused name writes and inserts nothing.
    vars = UtilityMod::printerVars;
    in.name = "bad;name";
    EXPECT_FALSE(storePreset(in, vars).isEmpty());
    EXPECT_EQ(vars.text("extracLeft"), UtilityMod::printerVars.text("extracLeft"));
    {
        QSqlQuery q(UtilityMod::db());
        ASSERT_TRUE(q.exec("SELECT count(*) FROM extractions WHERE forSite = 'UPS Website'"));
        ASSERT_TRUE(q.next());
        // Two rows for the two stores that succeeded; the refused name added none.
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    UtilityMod::resetCaches();
}
