/*
 * Checks how an edition name selects the application's driver type and the raster filter name.
 * Both values are process-wide, so applyFresh first sets them to known values and then applies one
 * edition, which keeps the tests independent of what ran before them. The same path is then
 * checked for the edition the build itself is made for and for the list of editions a build can
 * name.
 */
#include "app/AppState.h"
#include "BuildConfig.h"
#include "Editions.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

namespace UtilityMod = cv::UtilityMod;

namespace {

// The edition is the input; make and raster are what driverType and rasterName must hold after the
// call.
struct Row {
    QString edition;
    QString make;
    QString raster;
};

// Runs SetDriverTypeFor from a fresh application state.
void applyFresh(const QString& edition)
{
    // The fallback keeps the current driver type, so it has to be set each time. Without this,
    // "NoSuchMake" would still see "Kestrove 5" from the row before it instead of "Zebra".
    cv::App().driverType = QStringLiteral("Zebra");
    // This start value equals no expected raster name, so a call that leaves rasterName alone
    // fails in every row.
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
    // CV_POSTAGE_MAKE has to be a string literal, because QStringLiteral accepts nothing else.
    EXPECT_EQ(UtilityMod::postageMake(), QStringLiteral(CV_POSTAGE_MAKE));
    EXPECT_FALSE(UtilityMod::postageMake().isEmpty());
}

TEST(BuildEdition, TheBuildsOwnEdition)
{
    const QString edition = UtilityMod::buildEdition();
    EXPECT_FALSE(edition.isEmpty());
    // Decides which expectations apply below: a listed edition must select itself, and one not
    // listed must end in the fallback.
    const bool known = cv::test::buildEditions().contains(edition, Qt::CaseInsensitive);
    applyFresh(edition);
    const QString make = cv::App().driverType;
    const QString raster = UtilityMod::rasterName;

    // Undo the make that applyFresh set, so that SetDriverType has to arrive at it by itself.
    cv::App().driverType = QStringLiteral("Zebra");
    UtilityMod::SetDriverType();
    UtilityMod::SetDriverType();
    EXPECT_EQ(cv::App().driverType, make);
    EXPECT_EQ(UtilityMod::rasterName, raster);
    if (known) {
        EXPECT_EQ(make.compare(edition, Qt::CaseInsensitive), 0);
    } else {
        EXPECT_EQ(make, "Zebra");
        EXPECT_EQ(raster, "rastertocorvantisP");
    }
}

// The editions a build can name and the program's table are the same list,
// so every edition a build can be made for runs in every build's tests.
TEST(BuildEdition, TheBuildsListAndTheProgramsTableAgree)
{
    const QStringList built = cv::test::buildEditions();
    EXPECT_EQ(built.size(), 16);
    // List equality includes the order, so a new edition goes at the same position in both lists.
    EXPECT_EQ(built, UtilityMod::editionMakes());
    EXPECT_TRUE(built.contains(UtilityMod::postageMake()));
    for (const QString& edition : built) {
        applyFresh(edition);
        EXPECT_EQ(cv::App().driverType, edition) << "not the fallback: " << edition.toStdString();
    }
}

TEST(AppState, StartValues)
{
    // A local object is used because other tests write to the shared one.
    cv::AppState fresh;
    EXPECT_EQ(fresh.driverType, "Zebra");
    EXPECT_EQ(fresh.isComma, 0);
    EXPECT_EQ(fresh.ShortVersion, QStringLiteral(CV_VERSION));
    EXPECT_EQ(&cv::App(), &cv::App());
}
