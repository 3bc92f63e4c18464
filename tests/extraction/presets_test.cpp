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
    EXPECT_EQ(v.pageWidth.value_or(""), "612");
    EXPECT_EQ(v.pageHeight.value_or(""), "792");
    EXPECT_EQ(v.left, "1000");
    EXPECT_EQ(v.top, "2000");
    // Rounded to the nearest hundredth: 6 in is 15240, not 15239.
    EXPECT_EQ(v.width, "10160");
    EXPECT_EQ(v.height, "15240");

    PresetInput in = letterInput();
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
    for (const char* bad : { "a\"b", "a;b", "a\rb", "a\nb", "tab\there" })
        EXPECT_FALSE(presetTextProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(PresetAuthoring, InsertGoesIntoTheUsersCopyWithBoundValues)
{
    QTemporaryDir home;
    test::ScopedEnv data("XDG_DATA_HOME", home.path().toUtf8());
    UtilityMod::resetCaches();
    const QString copy = SystemPaths::instance().userCatalogue();
    ASSERT_FALSE(QFileInfo::exists(copy));
    const QString bundle = UtilityMod::reasourcesLoc() + "printersDB";
    const QDateTime bundleTime = QFileInfo(bundle).lastModified();

    PresetInput in = letterInput();
    in.name = "Bob's label'); DROP TABLE extractions; --";
    in.name.remove(';');
    in.site = "UPS Website";
    const PresetValues v = presetValues(in);
    EXPECT_EQ(insertPreset(in, v), "");
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(QFileInfo(bundle).lastModified(), bundleTime);

    // The reader now opens the copy, and the row is there as typed.
    ASSERT_TRUE(UtilityMod::connectDb());
    EXPECT_EQ(UtilityMod::db().databaseName().contains(home.path()), true);
    {
        QSqlQuery q(UtilityMod::db());
        ASSERT_TRUE(q.exec("SELECT forSite, name, rotation, scale, labelWidth, labelHeight, top, \"left\" FROM "
                           "extractions WHERE forSite = 'UPS Website' ORDER BY rowid DESC"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), in.name);
        EXPECT_EQ(q.value(4).toString(), "10160");
        EXPECT_EQ(q.value(5).toString(), "15240");
        EXPECT_EQ(q.value(6).toString(), "2000");
        EXPECT_EQ(q.value(7).toString(), "1000");
    }
    // A refused name inserts nothing.
    in.name = "bad;name";
    EXPECT_FALSE(insertPreset(in, v).isEmpty());
    UtilityMod::resetCaches();
}
