/*
 * Checks how the printer list is built from the SQLite file printersDB in the resources folder. A
 * typical test writes its own rows, sets the make in App().driverType, calls GetPrinterModels()
 * and then reads the global UtilityMod::printerModels and the messages collected by m_dialogs. The
 * make, the list and the remembered folder are process-wide state, so the fixture points
 * CORVANTIS_RESOURCES at a temporary folder and resets what the tests share. Changing the folder
 * takes effect only after resetCaches(), which therefore has to follow the change.
 */
#include "app/AppState.h"
#include "platform/SystemPaths.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace UtilityMod = cv::UtilityMod;
using cv::PrinterModel;

namespace {

// defResolution has no type on purpose: SQLite then keeps a number as a number, while a TEXT
// column would turn 203 into '203' on insert. RowFieldsNotesLanguagesAndNulls relies on this.
const char* const kCreatePrinters
    = "CREATE TABLE printers (make TEXT, model TEXT, notes TEXT, selectnotes TEXT, trylang TEXT, "
      "resolution TEXT, defResolution, extra TEXT)";

// A catalogue of our own in a private resources folder.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_resources = m_dir.path() + QStringLiteral("/Resources");
        QDir().mkpath(m_resources);
        m_env = std::make_unique<cv::test::ScopedEnv>("CORVANTIS_RESOURCES", QFile::encodeName(m_resources));
        // Must come after the variable is set, so that the next lookup works out the folder of
        // this test and not one remembered from an earlier test.
        UtilityMod::resetCaches();
        UtilityMod::printerModels.clear();
    }

    void TearDown() override
    {
        UtilityMod::resetCaches();
        m_env.reset();
        // driverType outlives the fixture, so a make set by one test would otherwise leak into the
        // next.
        cv::App().driverType = QStringLiteral("Zebra");
    }

    QString dbFile() const { return m_resources + QStringLiteral("/printersDB"); }

    // Runs the statements against the file, which SQLite creates if it is absent. Calls add up: a
    // second one works on the same tables, so it can insert rows without creating printers again.
    // A failed ASSERT leaves only this helper, not the calling test.
    void makeDb(const QStringList& statements)
    {
        {
            // The inner block destroys the query and the database handle before removeDatabase();
            // Qt warns about a connection still in use if either is alive then.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            d.setDatabaseName(dbFile());
            ASSERT_TRUE(d.open());
            QSqlQuery q(d);
            for (const QString& s : statements)
                ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
            q.finish();
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    // Creates the table as well, so it can be called once per file. Quotes are doubled for the SQL
    // literal: O'Neil is written as 'O''Neil'.
    void addRows(const QString& make, const QStringList& models)
    {
        QStringList inserts { QString::fromLatin1(kCreatePrinters) };
        for (const QString& m : models)
            inserts << QStringLiteral("INSERT INTO printers VALUES ('%1', '%2', '', '', '', '203', '203', 'x')")
                           .arg(QString(make).replace("'", "''"), QString(m).replace("'", "''"));
        makeDb(inserts);
    }

    QStringList names() const
    {
        QStringList out;
        for (const PrinterModel& m : UtilityMod::printerModels)
            out << m.Model;
        return out;
    }

    cv::test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    QString m_resources;
    std::unique_ptr<cv::test::ScopedEnv> m_env;
};

} // namespace

TEST_F(Catalogue, RowsInModelOrderThenGenericEntries)
{
    addRows("Datamax", { "w1110", "MP Compact 4 203 dpi", "E-4204B", "Zeta", "MP Compact 4  203 dpi" });
    makeDb({ "INSERT INTO printers VALUES ('Zebra', 'LP2844', '', '', '', '203', '203', '')" });
    cv::App().driverType = "Datamax";
    UtilityMod::GetPrinterModels();
    // The order is by character code, not alphabetical: capitals precede "w1110", and the name
    // with two blanks comes first because a blank sorts before '2'. The Zebra row is filtered out,
    // and the generic entries follow the real models.
    EXPECT_EQ(names(),
        QStringList({ "E-4204B", "MP Compact 4  203 dpi", "MP Compact 4 203 dpi", "Zeta", "w1110",
            "Other DPL Datamax Printer", "Other LabelPoint Printer", "Other Workstation Datamax Printer" }));
    EXPECT_TRUE(m_dialogs.messages.isEmpty());

    // A second call rebuilds, it does not append.
    UtilityMod::GetPrinterModels();
    // Five Datamax rows plus three generic entries.
    EXPECT_EQ(UtilityMod::printerModels.size(), 8);
}

TEST_F(Catalogue, GenericEntriesMatchWithoutRegardToCaseAndRepeat)
{
    addRows("Zebra", { "LP2844-Z", "lp2844", "LP2844", "LP2844 " });
    cv::App().driverType = "zebra"; // the make is compared without regard to case too
    UtilityMod::GetPrinterModels();
    // Generic entries follow the order of the sorted rows: LP2844 gives EPL, LP2844-Z gives ZPL
    // and lp2844 gives EPL again, with no removal of duplicates. "LP2844 " gives none, as the
    // trailing blank counts. The names carry the make as spelled in driverType, not as stored in
    // the row.
    EXPECT_EQ(names(),
        QStringList({ "LP2844", "LP2844 ", "LP2844-Z", "lp2844", "Other EPL zebra Printer", "Other ZPL zebra Printer",
            "Other EPL zebra Printer" }));
}

TEST_F(Catalogue, OneReferenceRowGivesSeveralSeparateEntries)
{
    addRows("Intermec", { "PX4i", "PM4i" });
    cv::App().driverType = "Intermec";
    UtilityMod::GetPrinterModels();
    ASSERT_EQ(names(),
        QStringList({ "PM4i", "PX4i", "Other IPL Intermec Printer",
            "Other Direct Protocol/Fingerprint Intermec Printer", "Other ESIM Intermec Printer" }));
    // Index 3 is the second generic entry. Only its displayed name differs; its options still hold
    // the PX4i row it came from, and they are found without regard to case.
    const PrinterModel& generic = UtilityMod::printerModels[3];
    EXPECT_EQ(generic.option("model"), "PX4i");
    EXPECT_EQ(generic.option("MAKE"), "Intermec");
    EXPECT_EQ(generic.option("extra"), "x"); // columns the utility does not know travel too
    EXPECT_EQ(generic.options.keys(), UtilityMod::printerModels[1].options.keys());
}

TEST_F(Catalogue, RowFieldsNotesLanguagesAndNulls)
{
    makeDb({ QString::fromLatin1(kCreatePrinters),
        "INSERT INTO printers VALUES ('TSC', 'A', 'Load labels', '', 'epl/zpl', '203,300', 203, '')",
        "INSERT INTO printers VALUES ('TSC', 'B', '', 'Pair it first', 'epl/', '203', '203', '')",
        "INSERT INTO printers VALUES ('TSC', 'C', NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO printers VALUES ('TSC', 'D', '', '', '/', '', '', '')" });
    cv::App().driverType = "TSC";
    UtilityMod::GetPrinterModels();
    ASSERT_EQ(names(), QStringList({ "A", "B", "C", "D" }));
    const auto& m = UtilityMod::printerModels;
    EXPECT_EQ(m[0].Notes, "Load labels");
    EXPECT_EQ(m[0].SelectNotes, "");
    EXPECT_EQ(m[0].TryLanguages, QStringList({ "epl", "zpl" }));
    EXPECT_EQ(m[0].option("defResolution"), "203"); // stored as a number, read as text
    EXPECT_EQ(m[0].option("resolution"), "203,300");
    EXPECT_EQ(m[1].Notes, "");
    EXPECT_EQ(m[1].SelectNotes, "Pair it first");
    // Empty parts survive the split at '/': "epl/" gives two entries and "/" gives two empty ones,
    // whereas NULL gives an empty list.
    EXPECT_EQ(m[1].TryLanguages, QStringList({ "epl", "" }));
    EXPECT_TRUE(m[2].TryLanguages.isEmpty());
    EXPECT_EQ(m[2].Notes, "");
    // A NULL column keeps its key and reads as empty text.
    EXPECT_TRUE(m[2].options.hasKey("resolution"));
    EXPECT_EQ(m[2].option("resolution"), "");
    EXPECT_EQ(m[2].option("notes"), "");
    EXPECT_EQ(m[3].TryLanguages, QStringList({ "", "" }));
    EXPECT_FALSE(m[0].isNull());
    EXPECT_TRUE(PrinterModel().isNull());
}

TEST_F(Catalogue, MakeIsBoundNotSpliced)
{
    addRows("O'Neil", { "X1", "X2" });
    makeDb({ "INSERT INTO printers VALUES ('Zebra', 'Z1', '', '', '', '203', '203', '')" });
    cv::App().driverType = "O'Neil";
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(names(), QStringList({ "X1", "X2" }));

    // Pasted into the SQL text between quotes, this value would make the condition true for each
    // row and list X1, X2 and Z1. Bound as a parameter it is just a make that no row has.
    cv::App().driverType = "x' OR '1'='1";
    UtilityMod::GetPrinterModels();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(m_dialogs.messages.isEmpty()); // no row of the make: no message
}

TEST_F(Catalogue, MissingFileGivesOneMessageAndCreatesNothing)
{
    cv::App().driverType = "Datamax";
    // The stale entry shows that a failed read empties the list instead of leaving the previous
    // one.
    UtilityMod::printerModels.append(PrinterModel("stale"));
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(m_dialogs.messages, QStringList({ "Could Not Open Database" }));
    EXPECT_TRUE(UtilityMod::printerModels.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dbFile()));
    // SQLite normally creates a missing file on opening, so the folder is checked for leftovers,
    // hidden ones included.
    EXPECT_EQ(QDir(m_resources).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The database object is the same on every read.
    const QString boundTo = UtilityMod::db().databaseName();
    EXPECT_TRUE(boundTo.contains("printersDB"));
    EXPECT_FALSE(UtilityMod::connectDb());
    EXPECT_EQ(UtilityMod::db().databaseName(), boundTo);
    // Repeated db() calls must reuse one named connection, not register another.
    EXPECT_EQ(QSqlDatabase::connectionNames().count(UtilityMod::db().connectionName()), 1);
    EXPECT_FALSE(QFileInfo::exists(dbFile()));
}

TEST_F(Catalogue, FileThatIsNotADatabase)
{
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite may open such a file without complaint and notice the bad header only at the first
    // query, so this covers a failure later than a missing file does.
    f.write(QByteArray("this is not a database, just text\n").repeated(200));
    f.close();
    cv::App().driverType = "Datamax";
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(m_dialogs.messages, QStringList({ "Could Not Open Database" }));
    EXPECT_TRUE(UtilityMod::printerModels.isEmpty());
}

TEST_F(Catalogue, BrokenTableLeavesNoHalfFilledCatalogue)
{
    struct Case {
        const char* what;
        QStringList statements;
    };
    // The two tables with a missing column hold a Zebra row, so there is something to read; a make
    // without rows would be no error and give no message.
    const QList<Case> cases {
        { "no printers table", { "CREATE TABLE other (x TEXT)" } },
        { "no trylang column",
            { "CREATE TABLE printers (make TEXT, model TEXT, notes TEXT, selectnotes TEXT)",
                "INSERT INTO printers VALUES ('Zebra', 'LP2844', '', '')" } },
        { "no model column",
            { "CREATE TABLE printers (make TEXT, notes TEXT, selectnotes TEXT, trylang TEXT)",
                "INSERT INTO printers VALUES ('Zebra', '', '', '')" } },
    };
    for (const Case& c : cases) {
        UtilityMod::resetCaches();
        QFile::remove(dbFile());
        makeDb(c.statements);
        m_dialogs.messages.clear();
        cv::App().driverType = "Zebra";
        UtilityMod::printerModels.append(PrinterModel("stale"));
        UtilityMod::GetPrinterModels();
        EXPECT_EQ(m_dialogs.messages, QStringList({ "Could Not Open Database" })) << c.what;
        EXPECT_TRUE(UtilityMod::printerModels.isEmpty()) << c.what;
    }
}

TEST_F(Catalogue, ResourcesFolderIsWorkedOutOnce)
{
    const QString first = UtilityMod::reasourcesLoc();
    EXPECT_EQ(first, m_resources + "/");
    // The changed variable is ignored because the folder was remembered at the first call.
    cv::test::ScopedEnv elsewhere("CORVANTIS_RESOURCES", "/nonexistent/elsewhere");
    EXPECT_EQ(UtilityMod::reasourcesLoc(), first);
}

TEST_F(Catalogue, ResourcesFolderWithUnusualCharacters)
{
    // The file is handed to SQLite as a URI: blanks, '#', '?' and '%' in the
    // path must reach the right file.
    addRows("Godex", {"EZ-1200", "G500"});
    const QString odd = m_dir.path() + QStringLiteral("/odd name #1 %20?x");
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(QFile::copy(dbFile(), odd + "/printersDB"));
    // With the original gone, the models can only come from the copy in the oddly named folder.
    QFile::remove(dbFile());
    cv::test::ScopedEnv env("CORVANTIS_RESOURCES", QFile::encodeName(odd));
    UtilityMod::resetCaches();
    cv::App().driverType = "Godex";
    UtilityMod::GetPrinterModels();
    EXPECT_EQ(names(), QStringList({"EZ-1200", "G500", "Other Godex Printer"}));
    EXPECT_TRUE(m_dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dbFile()));
    // Forgets the odd folder while env is still in scope.
    UtilityMod::resetCaches();
}
