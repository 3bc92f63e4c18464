// The stored extraction presets: the rows read from the catalogue's
// `extractions` table and the printing-from list built from them.
#include "extraction/presets/ExtractionPresets.h"
#include "extraction/window/PresetAuthoring.h"
#include "settings/UtilityMod.h"

#include "TempRoot.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::extraction;

namespace {

// Every column has a default, but Db::add names all of them in its INSERT, so a null it binds
// stays NULL. The name left is quoted because LEFT is an SQL join keyword.
const char* const kTable = "CREATE TABLE extractions (forSite TEXT DEFAULT '', special INTEGER DEFAULT 0, "
                           "name TEXT DEFAULT '', rotation INTEGER DEFAULT 0, scale INTEGER DEFAULT 100, "
                           "labelWidth INTEGER DEFAULT 0, labelHeight INTEGER DEFAULT 0, top INTEGER DEFAULT 0, "
                           "\"left\" INTEGER DEFAULT 0, image TEXT DEFAULT '', description TEXT DEFAULT '')";

// A scratch SQLite database of its own connection.
class Db {
public:
    // The connection name is shared by the whole process, so two Db objects must not live at once;
    // a test that needs several gives each its own block.
    Db()
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", "presetlist");
        m_db.setDatabaseName(m_dir.filePath("db.sqlite"));
        m_db.open();
    }
    ~Db()
    {
        m_db.close();
        // The member handle is dropped first, because Qt warns that a connection is still in use
        // if removeDatabase runs while a QSqlDatabase copy holds it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("presetlist");
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql);
    }
    // The numbers are fixed so that a test can check them: 10160 x 15240 is 4 x 6 in, in
    // hundredths of a millimetre. The last two parameters are variants so that QVariant() can
    // write NULL. A failed insert is not reported here; it shows up as a wrong row count.
    void add(const QString& site, const QString& name, const QVariant& special = 0, const QVariant& image = "")
    {
        QSqlQuery q(m_db);
        q.prepare("INSERT INTO extractions (forSite, special, name, rotation, scale, labelWidth, labelHeight, top, "
                  "\"left\", image, description) VALUES (?, ?, ?, 90, 97, 10160, 15240, 2000, 1000, ?, ?)");
        q.addBindValue(site);
        q.addBindValue(special);
        q.addBindValue(name);
        q.addBindValue(image);
        q.addBindValue(QString());
        q.exec();
    }
    QSqlDatabase& db() { return m_db; }

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

} // namespace

TEST(PresetList, RowsAndSitesListedOnceIgnoringCase)
{
    Db d;
    ASSERT_TRUE(d.exec(kTable));
    // Quotes, a statement end, an SQL comment mark and a closing line break: the comparison below
    // fails if the text is cut, altered or trimmed on its way in or out.
    const QString hostile = "Bob's \"site\"'); DROP TABLE extractions; --\r\n";
    d.add("UPS Website", "4x6");
    d.add("ups website", "4x4");
    d.add(hostile, "evil");
    d.add("", "no site", QVariant(), QVariant()); // special, image written empty
    d.add("UPS WEBSITE", "6x4");

    const QList<extracSetting> presets = readPresets(d.db());
    ASSERT_EQ(presets.size(), 5);
    EXPECT_EQ(presets[0].forSite, "UPS Website");
    EXPECT_EQ(presets[0].name, "4x6");
    EXPECT_EQ(presets[0].rotation, 90);
    EXPECT_EQ(presets[0].scale, 97);
    EXPECT_EQ(presets[0].labelWidth, 10160);
    EXPECT_EQ(presets[0].labelHeight, 15240);
    EXPECT_EQ(presets[0].top, 2000);
    EXPECT_EQ(presets[0].left, 1000);
    EXPECT_EQ(presets[2].forSite, hostile); // stored and read back verbatim
    EXPECT_EQ(presets[3].special, 0);
    EXPECT_EQ(presets[3].image, "");

    // Five rows give three sites. The spellings of UPS Website fold into the first one met, even
    // with other rows in between, and the empty site keeps an entry of its own. The two fixed
    // entries come last.
    EXPECT_EQ(
        printFromRows(presets), (QStringList { "UPS Website", hostile, "", "Other Website", "Other Application" }));
    EXPECT_EQ(printFromRows(presets.mid(0, 1)), (QStringList { "UPS Website", "Other Website", "Other Application" }));
}

TEST(PresetList, EmptyMissingOrBrokenTableIsNoPresets)
{
    {
        Db d;
        ASSERT_TRUE(d.exec(kTable));
        EXPECT_TRUE(readPresets(d.db()).isEmpty());
        EXPECT_TRUE(printFromRows({}).isEmpty()); // not even the two fixed rows
    }
    {
        Db d; // no table at all
        EXPECT_TRUE(readPresets(d.db()).isEmpty());
    }
    {
        Db d; // a column missing: nothing half-filled
        ASSERT_TRUE(d.exec("CREATE TABLE extractions (forSite TEXT, name TEXT)"));
        // With a row in place, an empty result can't be put down to an empty table.
        ASSERT_TRUE(d.exec("INSERT INTO extractions VALUES ('UPS Website', 'x')"));
        EXPECT_TRUE(readPresets(d.db()).isEmpty());
    }
}

TEST(PresetList, StartUpLoadPrefersTheUsersCopy)
{
    QTemporaryDir home;
    test::ScopedEnv data("XDG_DATA_HOME", home.path().toUtf8());
    UtilityMod::resetCaches();

    // A preset authored by the user lands in the user's copy and is read at
    // the next start.
    PresetInput in;
    in.hasPage = true;
    in.pageWidth = 612;
    in.pageHeight = 792;
    in.labelWidthInches = 4;
    in.labelHeightInches = 6;
    in.scale = 100;
    in.site = "My Courier";
    in.name = "Label 'one'";
    PrinterVars vars;
    ASSERT_EQ(storePreset(in, vars), "");
    // Reset again so that the load below starts afresh, as a new run of the program would.
    UtilityMod::resetCaches();

    QList<extracSetting> presets;
    ASSERT_TRUE(loadPresets(presets));
    // The row is searched for, not indexed, since the copy may hold other presets as well.
    bool found = false;
    for (const extracSetting& s : presets)
        found = found || (s.forSite == "My Courier" && s.name == "Label 'one'");
    EXPECT_TRUE(found);
    EXPECT_TRUE(printFromRows(presets).contains("My Courier"));
    // Done while the scratch directory still exists, so that later tests don't inherit state that
    // refers to it.
    UtilityMod::resetCaches();
}
