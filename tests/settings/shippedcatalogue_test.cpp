// Checks the catalogue the bundle ships against the rules that keep every
// generated PPD valid, and that every edition finds its models.
#include "app/AppState.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace UtilityMod = cv::UtilityMod;

namespace {

// The macro must expand to a string literal, since it is joined to the file name at compile time.
// The path is therefore fixed when the tests are built.
QString catalogueFile()
{
    return QStringLiteral(CV_BUNDLE_RESOURCES "/printersDB");
}

using Row = QHash<QString, QString>;

// Loads the whole table into memory, each row as a map from column name to text. A failed open or
// query gives an empty list, which the caller has to treat as a failure.
QList<Row> allRows()
{
    QList<Row> rows;
    {
        // A connection name of its own leaves the default connection alone. The handle and the
        // query live in this inner block so that both are destroyed before removeDatabase, which
        // Qt requires to be called with no open query or handle left on the connection.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
        d.setDatabaseName(catalogueFile());
        // Has to be set before open to take effect. Read-only mode keeps the test from altering
        // the catalogue, and SQLite then does not create an empty file when the path is wrong.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (d.open()) {
            QSqlQuery q(d);
            if (q.exec(QStringLiteral("SELECT * FROM printers"))) {
                while (q.next()) {
                    // A NULL column is still inserted, as a null string, so contains can tell a
                    // column without a value from one that does not exist.
                    Row r;
                    for (int i = 0; i < q.record().count(); ++i)
                        r.insert(q.record().fieldName(i), q.value(i).isNull() ? QString() : q.value(i).toString());
                    rows.append(r);
                }
            }
            q.finish();
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shipped"));
    return rows;
}

// Accepts an optional minus sign followed by digits only: "-1" and "15" pass, while empty text,
// "2.5", "+5" and " 7" do not. The number is written to out only on success, so callers give their
// variables a start value.
bool isWhole(const QString& s, int* out = nullptr)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    if (!re.match(s).hasMatch())
        return false;
    if (out)
        *out = s.toInt();
    return true;
}

// The generic entries each make must produce, from the reference rows.
const QList<QPair<QString, QStringList>>& genericsByMake()
{
    // The first members double as the list of makes a row may name. An empty list means that the
    // make offers no generic entry, not that it is unknown.
    static const QList<QPair<QString, QStringList>> table {
        { "Zebra", { "Other EPL Zebra Printer", "Other ZPL Zebra Printer" } },
        { "Argox", { "Other PPLA Argox Printer", "Other PPLZ Argox Printer", "Other PPLB Argox Printer" } },
        { "Intermec",
            { "Other IPL Intermec Printer", "Other Direct Protocol/Fingerprint Intermec Printer",
                "Other ESIM Intermec Printer" } },
        { "SATO", { "Other SATO Printer" } },
        { "Datamax", { "Other DPL Datamax Printer", "Other LabelPoint Printer", "Other Workstation Datamax Printer" } },
        { "Corvantis", { "Other Corvantis Printer" } },
        { "TEC", { "Other TEC Printer" } },
        { "TSC", { "Other TSC Printer" } },
        { "Citizen", { "Other Citizen Printer" } },
        { "Monarch", { "Other Monarch Printer" } },
        { "Godex", { "Other Godex Printer" } },
        { "Dymo", {} },
        { "Brady", {} },
        { "CAB", {} },
        { "Kestrove 5", {} },
        { UtilityMod::postageMake(), {} },
    };
    return table;
}

} // namespace

TEST(ShippedCatalogue, EveryRowKeepsGeneratedPpdsValid)
{
    // Checked apart from the rows so that a missing file is reported with its path and not as an
    // empty table.
    ASSERT_TRUE(QFileInfo(catalogueFile()).isFile()) << catalogueFile().toStdString();
    const QList<Row> rows = allRows();
    ASSERT_FALSE(rows.isEmpty());
    QSet<QString> makes;
    for (const auto& [make, generics] : genericsByMake())
        makes.insert(make);

    // Every column is asserted before its value is used, because operator[] on a const QHash
    // returns an empty string for an unknown key, and a renamed column would otherwise look like
    // bad data in each row.
    const QStringList columns { "make", "model", "notes", "selectnotes", "trylang", "resolution", "defResolution",
        "defLanguage", "type", "defTemp", "minTemp", "maxTemp", "defSpeed", "minSpeed", "maxSpeed", "defGap", "minGap",
        "maxGap", "defBarOff", "minBarOff", "maxBarOff", "defBlackMark", "minBlackMark", "maxBlackMark", "cutter",
        "peeler", "rewinder", "defReverse", "printerRot", "prinSpec", "headwidth", "rfid", "slowdown", "bufsize" };
    for (const Row& r : rows) {
        const std::string where = (r.value("make") + " / " + r.value("model")).toStdString();
        for (const QString& c : columns)
            ASSERT_TRUE(r.contains(c)) << "column " << c.toStdString();
        EXPECT_TRUE(makes.contains(r["make"])) << where;
        EXPECT_FALSE(r["model"].trimmed().isEmpty()) << where;
        EXPECT_FALSE(r["defLanguage"].isEmpty()) << where;

        // printerRot: no orientation, or 0 / 180 degrees.
        EXPECT_TRUE(QStringList({ "-1", "0", "180" }).contains(r["printerRot"])) << where;

        // resolution: whole numbers separated by commas, no blanks, holding the default.
        const QStringList dpis = r["resolution"].split(',');
        EXPECT_FALSE(r["resolution"].contains(' ')) << where;
        for (const QString& dpi : dpis) {
            // isWhole fills v before the comparison reads it. An empty resolution fails here as
            // well, since split then returns one empty item.
            int v = 0;
            EXPECT_TRUE(isWhole(dpi, &v) && v > 0) << where << " dpi " << dpi.toStdString();
        }
        // Compares whole items as text: with "203,300" the default "300" is found, but "30" is
        // not.
        EXPECT_TRUE(dpis.contains(r["defResolution"])) << where;

        // Darkness, speed and gap: lowest < highest, default between.
        for (const char* range : { "Temp", "Speed", "Gap" }) {
            int lo = 0, def = 0, hi = 0;
            // Column names are put together from prefix and range, such as minTemp, defTemp and
            // maxTemp. The assertion ends the test on a value that is no number, as the
            // comparisons below would then work on the zeros set above.
            ASSERT_TRUE(isWhole(r[QString("min") + range], &lo) && isWhole(r[QString("def") + range], &def)
                && isWhole(r[QString("max") + range], &hi))
                << where << " " << range;
            EXPECT_LT(lo, hi) << where << " " << range;
            EXPECT_TRUE(lo <= def && def <= hi) << where << " " << range;
        }
        // Bar offset and black mark: "-1" when absent, otherwise a real range.
        for (const char* range : { "BarOff", "BlackMark" }) {
            const QString def = r[QString("def") + range];
            // The default alone decides that the feature is absent; the lowest and highest values
            // are then not looked at.
            if (def == "-1")
                continue;
            int lo = 0, d = 0, hi = 0;
            ASSERT_TRUE(
                isWhole(r[QString("min") + range], &lo) && isWhole(def, &d) && isWhole(r[QString("max") + range], &hi))
                << where << " " << range;
            // Together with the next check this means lowest < highest: the default lies between
            // the two, and they differ.
            EXPECT_NE(lo, hi) << where << " " << range;
            EXPECT_TRUE(lo <= d && d <= hi) << where << " " << range;
        }
        EXPECT_FALSE(r["prinSpec"].contains(' ')) << where;
        // Flags are stored as text and must be exactly "0" or "1", so an empty or NULL column
        // fails.
        for (const char* flag : { "cutter", "peeler", "rewinder", "rfid", "defReverse" })
            EXPECT_TRUE(r[flag] == "0" || r[flag] == "1") << where << " " << flag;
        int head = 0;
        EXPECT_TRUE(isWhole(r["headwidth"], &head) && head > 0) << where;
        // Empty parts are kept here, so a row without a print method fails. The language list
        // below skips them, so it may be empty.
        for (const QString& method : r["type"].split(','))
            EXPECT_TRUE(method == "DT" || method == "TT") << where << " type " << r["type"].toStdString();
        for (const QString& lang : r["trylang"].split('/', Qt::SkipEmptyParts))
            EXPECT_TRUE(lang == "epl" || lang == "zpl") << where;
        // Texts that travel into the PPD's settings lines must not break them.
        for (auto it = r.cbegin(); it != r.cend(); ++it) {
            // Goes over all columns the query returned, including any that the list above does not
            // name.
            EXPECT_FALSE(it.value().contains('"') || it.value().contains(';') || it.value().contains('\r')
                || it.value().contains('\n'))
                << where << " " << it.key().toStdString();
        }
    }
}

// Runs the application's own model lookup for each make against the shipped catalogue.
// GetPrinterModels takes the make from driverType and leaves its result in printerModels, so the
// make must be set before each call.
TEST(ShippedCatalogue, EveryEditionFindsItsModelsAndGenericEntries)
{
    cv::test::ScopedEnv resources("CORVANTIS_RESOURCES", CV_BUNDLE_RESOURCES);
    // Dropped before the first lookup so that no list cached by an earlier test is used in place
    // of the shipped one.
    UtilityMod::resetCaches();
    cv::test::ScriptedDialogs dialogs;
    for (const auto& [make, generics] : genericsByMake()) {
        cv::App().driverType = make;
        UtilityMod::GetPrinterModels();
        const auto& list = UtilityMod::printerModels;
        // The generic entries are expected at the end, so their number gives the boundary. With 10
        // entries and 2 generics, indexes 0 to 7 are models and 8 and 9 form the tail. If a
        // generic entry is missing, a model slips into the tail and the comparison below fails.
        const int rows = int(list.size() - generics.size());
        // The reference models plus at least four more.
        EXPECT_GE(rows, int(generics.size()) + 4) << make.toStdString();
        QStringList tail;
        QSet<QString> seen;
        for (int i = 0; i < list.size(); ++i) {
            if (i >= rows)
                tail << list[i].Model;
            else
                EXPECT_FALSE(list[i].Model.startsWith("Other ")) << make.toStdString();
            EXPECT_FALSE(seen.contains(list[i].Model)) << list[i].Model.toStdString();
            seen.insert(list[i].Model);
        }
        // Generic entries follow in the order of their reference rows; compare as sets
        // of names and check each is there exactly once.
        QStringList sortedTail = tail, sortedExpected = generics;
        // Sorting keeps duplicates, so an entry listed twice still makes the lists differ.
        sortedTail.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedTail, sortedExpected) << make.toStdString();
    }
    // Checked once after the loop: no make may have caused a message during its lookup.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The caches and driverType are shared with other tests in the process, which would otherwise
    // start with the last make of the table.
    UtilityMod::resetCaches();
    cv::App().driverType = "Zebra";
}

// Checks only that the table and these columns can be queried; a table without rows passes.
TEST(ShippedCatalogue, ExtractionPresetTableExists)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("presets"));
    d.setDatabaseName(catalogueFile());
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(d.open());
    {
        QSqlQuery q(d);
        // "left" is quoted because it is an SQL keyword.
        ASSERT_TRUE(q.exec("SELECT forSite, special, name, rotation, scale, labelWidth, labelHeight, top, \"left\", "
                           "image, description FROM extractions"));
    }
    d.close();
    // The handle was declared outside the inner block, so it is emptied by hand; otherwise the
    // connection would still be in use when it is removed.
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("presets"));
}
