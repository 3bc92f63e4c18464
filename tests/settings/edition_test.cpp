#include "app/AppState.h"
#include "BuildConfig.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

namespace UtilityMod = cv::UtilityMod;

namespace {

struct Row {
    QString edition;
    QString make;
    QString raster;
};

// Runs SetDriverTypeFor from a fresh application state.
void applyFresh(const QString& edition)
{
    cv::App().driverType = QStringLiteral("Zebra");
    UtilityMod::rasterName = QStringLiteral("rastertocorvantis");
    UtilityMod::SetDriverTypeFor(edition);
}

} // namespace

TEST(BuildEdition, EveryRowOfTheTableTwice)
{
    const QList<Row> rows {
        { "Zebra", "Zebra", "rastertocorvantisZP" },
        { "TSC", "TSC", "rastertocorvantisTsP" },
        { "Citizen", "Citizen", "rastertocorvantisCP" },
        { "Datamax", "Datamax", "rastertocorvantisDP" },
        { "TEC", "TEC", "rastertocorvantisTeP" },
        { "Corvantis", "Corvantis", "rastertocorvantisP" },
        { "Intermec", "Intermec", "rastertocorvantisIP" },
        { "Brady", "Brady", "rastertocorvantisBP" },
        { "Argox", "Argox", "rastertocorvantisArP" },
        { "Dymo", "Dymo", "rastertocorvantisDyP" },
        { "Monarch", "Monarch", "rastertocorvantisMoP" },
        { "SATO", "SATO", "rastertocorvantisSAP" },
        { "Godex", "Godex", "rastertocorvantisCIP" },
        { UtilityMod::postageMake(), UtilityMod::postageMake(), "rastertocorvantisStP" },
        { "CAB", "CAB", "rastertocorvantisCaP" },
        { "Kestrove 5", "Kestrove 5", "rastertocorvantisZP" },
        // fallback: the make is left as it was
        { "NoSuchMake", "Zebra", "rastertocorvantisP" },
        { "", "Zebra", "rastertocorvantisP" },
    };
    for (const Row& row : rows) {
        applyFresh(row.edition);
        EXPECT_EQ(cv::App().driverType, row.make) << row.edition.toStdString();
        EXPECT_EQ(UtilityMod::rasterName, row.raster) << row.edition.toStdString();
        // Start-up runs it twice: nothing accumulates.
        UtilityMod::SetDriverTypeFor(row.edition);
        EXPECT_EQ(cv::App().driverType, row.make) << row.edition.toStdString();
        EXPECT_EQ(UtilityMod::rasterName, row.raster) << row.edition.toStdString();
    }
}

TEST(BuildEdition, PostageMakeIsANeutralBuildSetting)
{
    EXPECT_EQ(UtilityMod::postageMake(), QStringLiteral(CV_POSTAGE_MAKE));
    EXPECT_FALSE(UtilityMod::postageMake().isEmpty());
}

TEST(BuildEdition, TheBuildsOwnEdition)
{
    UtilityMod::SetDriverType();
    UtilityMod::SetDriverType();
    const QString edition = QStringLiteral(CV_EDITION);
    if (edition == QLatin1String("Datamax")) {
        EXPECT_EQ(cv::App().driverType, "Datamax");
        EXPECT_EQ(UtilityMod::rasterName, "rastertocorvantisDP");
    } else if (edition == QLatin1String("Dymo")) {
        EXPECT_EQ(cv::App().driverType, "Dymo");
        EXPECT_EQ(UtilityMod::rasterName, "rastertocorvantisDyP");
    } else {
        EXPECT_TRUE(UtilityMod::rasterName.startsWith("rastertocorvantis"));
        EXPECT_TRUE(UtilityMod::rasterName.endsWith("P"));
    }
}

TEST(AppState, StartValues)
{
    cv::AppState fresh;
    EXPECT_EQ(fresh.driverType, "Zebra");
    EXPECT_EQ(fresh.isComma, 0);
    EXPECT_EQ(fresh.ShortVersion, QStringLiteral(CV_VERSION));
    EXPECT_EQ(&cv::App(), &cv::App());
}
