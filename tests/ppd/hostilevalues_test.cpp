// Values that hold the stored formats' own markers: each is either refused
// with a message by the writer and the import, or comes back unchanged from
// the queue's copy and from a settings file. Files written before keep
// reading as they did.
#include "HostileRecords.h"
#include "PpdTestSupport.h"
#include "TempRoot.h"

#include "maintenance/SettingsTransfer.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdRules.h"
#include "ppd/QuasiSet.h"

#include <gtest/gtest.h>

#include <random>

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;

namespace UM = cv::UtilityMod;

namespace {

class HostileValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBundleResources();
        resetGlobals();
        UM::eol = QStringLiteral("\r");
        UM::spe = QStringLiteral("\"");
        ASSERT_FALSE(UM::zpl().isEmpty());
    }
    void TearDown() override { cv::ppd::resetTemplate(); }

    static HostileRecord record(const QList<QPair<const char*, QString>>& texts, const QList<LabelSize>& sizes)
    {
        HostileRecord r;
        r.vars = settings::defaultRecord();
        r.vars.setFlag(QStringLiteral("isInstalling"), false);
        r.vars.setText(QStringLiteral("Make"), App().driverType);
        r.vars.setText(QStringLiteral("Name"), QStringLiteral("Bay Printer"));
        r.vars.setText(QStringLiteral("defHeat"), QStringLiteral("10"));
        r.vars.setText(QStringLiteral("maxHeat"), QStringLiteral("30"));
        for (const auto& [key, text] : texts)
            r.vars.setText(QLatin1String(key), text);
        r.sizes = sizes;
        return r;
    }

    TempRoot m_root;
};

const QList<LabelSize> kFourBySix { LabelSize(QStringLiteral("4 x 6"), 4, 6, false) };

} // namespace

// A value holding a marker of the settings lines, a size line or the page
// sizes: refused by the writer and the import with a message that names the
// setting or the size, or kept as it is on both roads.
TEST_F(HostileValues, MarkersInValuesAndSizeNames)
{
    struct Row {
        const char* what;
        HostileRecord record;
        const char* refusal; // part of both refusals; nullptr: both roads keep the record
    };
    const QList<Row> rows {
        { "settings marker in a location",
            record({ { "Location", QStringLiteral("Bay *QuasiSet7 left") } }, kFourBySix), "\"Location\"" },
        { "marker in lower case", record({ { "Model", QStringLiteral("x *quasiset0: y") } }, kFourBySix), "\"Model\"" },
        { "settings marker in a size name",
            record({}, { LabelSize(QStringLiteral("Roll *QuasiSet1: x"), 4, 6, false) }), "\"Roll *QuasiSet1: x\"" },
        { "semicolon", record({ { "Location", QStringLiteral("Bay;defHeat=7") } }, kFourBySix), "\"Location\"" },
        { "size-line separator in a size name", record({}, { LabelSize(QStringLiteral("a!-!2!-!3"), 4, 6, false) }),
            "\"a!-!2!-!3\"" },
        { "blank size name", record({}, { LabelSize(QStringLiteral("  "), 4, 6, false) }), "no name" },
        { "text longer than the import takes",
            record({ { "Location", QString(settings::kMaxText + 1, QLatin1Char('x')) } }, kFourBySix), "\"Location\"" },
        { "extraction keyword in a size name",
            record({},
                { LabelSize(QStringLiteral("cvtExtrac roll 4 x 6"), 4, 6, false),
                    LabelSize(QStringLiteral("3 x 2"), 3, 2, false) }),
            nullptr },
        { "page-size words in a size name",
            record({},
                { LabelSize(QStringLiteral("x <</PageSize[1 2]/ImagingBBox w72h36"), 4, 6, false),
                    LabelSize(QStringLiteral("*PageSize w72h36/DefaultPageSize"), 1, 0.5, false) }),
            nullptr },
        { "markers a value may hold",
            record({ { "Location",
                         QStringLiteral("a=b !-! *% QuasiSet7 cvtExtrac *DefaultPageSize: w1h1 *CloseUI: *PageSize") },
                       { "Address", QStringLiteral("Ω 漢字 😀 é") } },
                kFourBySix),
            nullptr },
        { "longest text and size name",
            record({ { "Location", QString(settings::kMaxText, QLatin1Char('y')) } },
                { LabelSize(
                    QString(cv::ppd::kMaxSizeNameBytes / 2 - 1, QChar(0xe9)) + QStringLiteral("xx"), 4, 6, false) }),
            nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RoadResult writer = writerRoad(UM::zpl(), row.record);
        const RoadResult import = importRoad(row.record.vars, row.record.sizes);
        EXPECT_EQ(writer.fault.toStdString(), "");
        EXPECT_EQ(import.fault.toStdString(), "");
        EXPECT_EQ(writer.refused, row.refusal != nullptr) << writer.message.toStdString();
        EXPECT_EQ(import.refused, row.refusal != nullptr) << import.message.toStdString();
        if (row.refusal) {
            EXPECT_TRUE(writer.message.contains(QLatin1String(row.refusal))) << writer.message.toStdString();
            EXPECT_TRUE(import.message.contains(QLatin1String(row.refusal))) << import.message.toStdString();
        }
    }
}

// Sizes of the same width and height in whole points would be one page size
// of the PPD: the writer and the import refuse them, naming the first two,
// instead of leaving sizes out.
TEST_F(HostileValues, SizesOfTheSamePointsAreRefusedByName)
{
    QList<LabelSize> many;
    for (int i = 0; i < 150; ++i) // 12 widths, each many times
        many << LabelSize(QStringLiteral("Size %1").arg(i), 1 + (i % 12), 2, false);
    const HostileRecord r = record({}, many);
    const cv::ppd::PpdBuild b = cv::ppd::buildPpdText(UM::zpl(), r.vars, r.sizes, 0, cv::ppd::currentContext());
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.error.contains(QLatin1String("\"Size 0\" and \"Size 12\""))) << b.error.toStdString();
    EXPECT_TRUE(b.error.contains(QLatin1String("137 more"))) << b.error.toStdString();

    // 4 x 6 inches and 101.6 x 152.4 mm: the same points, other names and units.
    const QList<LabelSize> twins { LabelSize(QStringLiteral("4 x 6"), 4, 6, false),
        LabelSize(QStringLiteral("3 x 2"), 3, 2, false), LabelSize(QStringLiteral("Metric"), 101.6, 152.4, true) };
    const RoadResult import = importRoad(r.vars, twins);
    EXPECT_EQ(import.fault.toStdString(), "");
    EXPECT_TRUE(import.refused);
    EXPECT_TRUE(import.message.contains(QLatin1String("\"4 x 6\" and \"Metric\""))) << import.message.toStdString();
}

// Records drawn from the markers, non-ASCII text and the longest lengths,
// over many seeds: on the wizard's road and on the import's, each is refused
// with a message or comes back equal on every key and exports the same.
TEST_F(HostileValues, RandomRecordsAreRefusedOrKept)
{
    int taken[2] = { 0, 0 };
    int refused[2] = { 0, 0 };
    for (unsigned seed = 1; seed <= 600; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const HostileRecord r = hostileRecord(pick);
        const RoadResult roads[2] = { writerRoad(UM::zpl(), r), importRoad(r.vars, r.sizes) };
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(roads[i].fault.toStdString(), "") << (i == 0 ? "writer" : "import") << ", seed " << seed;
            ++(roads[i].refused ? refused : taken)[i];
        }
    }
    // Both ways are taken often enough to mean something.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(taken[i], 60) << i;
        EXPECT_GT(refused[i], 60) << i;
    }
}

// Files written before: a settings file and the PPD copies of the earlier
// writer read back as they did, sizes, default and settings; a value edited
// by hand to hold the settings lines' marker is refused.
TEST_F(HostileValues, FilesWrittenBeforeStillRead)
{
    UM::SetDriverTypeFor(QStringLiteral("Datamax"));
    const QByteArray file = readAll(dataDir() + QStringLiteral("earlier_export.PPrf"));
    ASSERT_FALSE(file.isEmpty());
    UM::SetPrintSetDefaults();
    UM::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    const QString refused = cv::maintenance::importSettings(file);
    ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
    EXPECT_EQ(UM::printerVars.text(QStringLiteral("Location")), QStringLiteral("Bay = left *% cvtExtrac !-! é"));
    EXPECT_EQ(UM::printerVars.text(QStringLiteral("defHeat")), QStringLiteral("10"));
    ASSERT_EQ(UM::sizes.size(), 2);
    EXPECT_EQ(UM::sizes.at(0).Name(), QStringLiteral("Label 4 x 6 inches"));
    EXPECT_EQ(UM::sizes.at(1).Name(), QStringLiteral("Label 40 x 20 mm"));
    EXPECT_EQ(cv::maintenance::exportText().toUtf8(), file);

    // The same file edited by hand so that a value holds the settings lines'
    // marker: refused, naming the setting, and nothing changes.
    for (const char* location : { "Bay *QuasiSet7 left", "*quasiset7" }) {
        const QString before = UM::MakeQuasiSets();
        const QString error = cv::maintenance::importSettings(QByteArray(file).replace(
            "Location=Bay = left *% cvtExtrac !-! \xc3\xa9;", QByteArray("Location=") + location + ";"));
        EXPECT_TRUE(error.contains(QLatin1String("\"Location\" holds \"*QuasiSet\""))) << error.toStdString();
        EXPECT_EQ(UM::MakeQuasiSets(), before);
    }

    const cv::ppd::SettingsText full
        = cv::ppd::parseSettingsText(QString::fromUtf8(readAll(dataDir() + QStringLiteral("golden_full.ppd"))), false);
    EXPECT_EQ(full.problem, QString());
    ASSERT_EQ(full.sizes.size(), 3);
    EXPECT_EQ(full.sizes.at(1).Name(), QStringLiteral("Label 1/2 x 1/4 inches 12.5 x 6.25 mm"));
    EXPECT_EQ(full.sizes.at(1).InternalName(), QStringLiteral("w36h18"));
    EXPECT_EQ(full.defaultSizeIndex, -1); // it extracts labels
    const PrinterVars expected = fullRecord();
    EXPECT_EQ(full.settings.size(), expected.size());
    for (const auto& [key, value] : full.settings)
        EXPECT_EQ(value, expected.text(key)) << key.toStdString();
}
