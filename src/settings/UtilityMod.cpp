/*
 * Keeps the shared settings state in namespace-level variables: the current record, the label
 * sizes with the index of the default one, the raster filter name and the printer models. The
 * build edition picks the make stored in the application state, and that make selects both the
 * standard label sizes and the catalogue rows, so it must be set before either is loaded. The
 * catalogue is an SQLite file reached through one named Qt connection: db registers it, connectDb
 * opens and probes it, and resetCaches drops it so that the file is chosen anew.
 */
#include "settings/UtilityMod.h"

#include "app/AppState.h"
#include "BuildConfig.h"
#include "BuildEdition.h"
#include "platform/DialogService.h"
#include "platform/SystemPaths.h"
#include "privileged/MainModBasics.h"
#include "settings/SettingKeys.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace cv::UtilityMod {

PrinterVars printerVars;
QString eol;
QString spe;
QString extractionImage;
// A QPointer does not own the object and turns null when the object is destroyed, so test it
// before each use.
QPointer<QObject> MainWindow;
// The starting value has no final "P"; SetDriverTypeFor replaces it with a name that ends in one.
QString rasterName = QStringLiteral("rastertocorvantis");
QList<LabelSize> sizes;
// Position in sizes, or -1 for no default. Code that changes sizes must keep the two in step, as
// clearSizes and removeSizeAt do.
int defaultSizeIndex = -1;
QList<LabelSize> defaultSizes;
PrinterModel model;
QList<PrinterModel> printerModels;

namespace {

// Empty means "not worked out yet"; resetCaches brings it back to that state.
QString mreasourcesLoc;
// A name of its own keeps this connection apart from Qt's default one. db and resetCaches must use
// the same name, or the reset would miss the connection.
const char* const kCatalogueConnection = "cv_catalogue";
const char* const kCatalogueFileName = "printersDB";
const char* const kCouldNotOpen = "Could Not Open Database";

} // namespace

// ---- Settings record ------------------------------------------------------

void SetPrintSetDefaults()
{
    // Built once; the record shares its lists until a key is set, so every
    // read-back starts from the defaults without building every key again.
    static const PrinterVars defaults = settings::defaultRecord();
    // Replaces the whole record: values set earlier are lost, and keys that have no default
    // disappear.
    printerVars = defaults;
}

// catalogueFile appends the bare file name to this text, so the folder has to end with a
// separator.
QString reasourcesLoc()
{
    if (!mreasourcesLoc.isEmpty())
        return mreasourcesLoc;
    // Not cached when it cannot be worked out, so the next read tries again.
    mreasourcesLoc = SystemPaths::instance().resourcesFolder();
    return mreasourcesLoc;
}

// ---- Build edition --------------------------------------------------------

QString postageMake()
{
    // The macro has to expand to a string literal, since QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(CV_POSTAGE_MAKE);
}

namespace {

// Pairs a make with the base name of its raster filter. The pointer refers to a string literal, so
// copies of the struct can share it freely.
struct Edition {
    QString make;
    const char* filter;
};

// The editions in the order they are tested.
QList<Edition> editions()
{
    // SetDriverTypeFor stops at the first match, so a make listed twice would use its earlier row.
    // Two makes may share a filter, as the first and last rows do. The final "P" is not part of
    // these names; it is added when a row is chosen.
    return {
        { QStringLiteral("Zebra"), "rastertocorvantisZ" },
        { QStringLiteral("TSC"), "rastertocorvantisTs" },
        { QStringLiteral("Citizen"), "rastertocorvantisC" },
        { QStringLiteral("Datamax"), "rastertocorvantisD" },
        { QStringLiteral("TEC"), "rastertocorvantisTe" },
        { QStringLiteral("Corvantis"), "rastertocorvantis" },
        { QStringLiteral("Intermec"), "rastertocorvantisI" },
        { QStringLiteral("Brady"), "rastertocorvantisB" },
        { QStringLiteral("Argox"), "rastertocorvantisAr" },
        { QStringLiteral("Dymo"), "rastertocorvantisDy" },
        { QStringLiteral("Monarch"), "rastertocorvantisMo" },
        { QStringLiteral("SATO"), "rastertocorvantisSA" },
        { QStringLiteral("Godex"), "rastertocorvantisCI" },
        { postageMake(), "rastertocorvantisSt" },
        { QStringLiteral("CAB"), "rastertocorvantisCa" },
        { QStringLiteral("Kestrove 5"), "rastertocorvantisZ" },
    };
}

} // namespace

QString buildEdition()
{
    return QString::fromUtf8(CV_EDITION);
}

// Gives the makes in table order, spelled as SetDriverTypeFor stores them.
QStringList editionMakes()
{
    QStringList makes;
    for (const Edition& e : editions())
        makes << e.make;
    return makes;
}

// Sets the make and the filter name together. For "zebra" the make becomes "Zebra" and the filter
// "rastertocorvantisZP". An edition that is not in the table changes only the filter, to the same
// name that "Corvantis" gets.
void SetDriverTypeFor(const QString& edition)
{
    for (const Edition& e : editions()) {
        if (e.make.compare(edition, Qt::CaseInsensitive) == 0) {
            // Stores the table's spelling rather than the caller's, so later code sees one form of
            // each make.
            App().driverType = e.make;
            rasterName = QString::fromLatin1(e.filter) + QLatin1Char('P');
            return;
        }
    }
    // Fallback: the make stays as it is.
    rasterName = QStringLiteral("rastertocorvantisP");
}

// Run this before SetDefaultLabelSizes and GetPrinterModels, which read the make from the
// application state.
void SetDriverType()
{
    SetDriverTypeFor(buildEdition());
}

// ---- Label sizes ----------------------------------------------------------

const QList<StandardSizeRow>& generalSizeRows()
{
    // The inch columns are what standardSizesFor passes on as the size; the millimetres in a name
    // are text only. The row named 40 x 20 mm, for instance, is passed on as 1.6 x 0.8 inches,
    // which is 40.64 x 20.32 mm.
    static const QList<StandardSizeRow> rows {
        { "Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1 },
        { "Label 3 x 2 inches 76.2 x 50.8 mm", 3, 2 },
        { "Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6 },
        { "Label 4 x 6.25 inches 101.6 x 158.75 mm", 4, 6.25 },
        { "Label 1/2 x 1/4 inches 12.5 x 6.25 mm", 0.5, 0.25 },
        { "Label 1 x 1/2 inches 25.4 x 12.5 mm", 1, 0.5 },
        { "Label 3 x 1 inches 76.2 x 25.4 mm", 3, 1 },
        { "Label 2 x 0.5 inches 50.8 x 12.7 mm", 2, 0.5 },
        { "Label 40 x 20 mm", 1.6, 0.8 },
        { "Label 4 x 3 inches 101.6 x 76.2 mm", 4, 3 },
    };
    return rows;
}

const QList<StandardSizeRow>& stockSizeRows()
{
    // Several rows share one size under different names, such as 30252 and 30320 at 1.10 x 3.50
    // inches, so a size alone does not identify a row here.
    static const QList<StandardSizeRow> rows {
        { "1744907 4 in x 6 in 4.11 x 6.28 inches 104.42 x 159.46 mm", 4.11, 6.28 },
        { "Address Label (Horizontal) 3.50 x 1.07 inches 88.90 x 27.16 mm", 3.50, 1.07 },
        { "Shipping Label (Horizontal) 4.00 x 2.32 inches 101.60 x 58.91 mm", 4.00, 2.32 },
        { "Label 4 x 6.25 inches 101.6 x 158.75 mm", 4, 6.25 },
        { "Label 1/2 x 1/4 inches 12.5 x 6.25 mm", 0.5, 0.25 },
        { "Label 1 x 1/2 inches 25.4 x 12.5 mm", 1, 0.5 },
        { "Label 3 x 1 inches 76.2 x 25.4 mm", 3, 1 },
        { "Label 2 x 0.5 inches 50.8 x 12.7 mm", 2, 0.5 },
        { "Label 40 x 20 mm", 1.6, 0.8 },
        { "Label 4 x 3 inches 101.6 x 76.2 mm", 4, 3 },
        { "11355 Multi-Purpose 0.75 x 2.00 inches 19.05 x 50.80 mm", 0.75, 2.00 },
        { "11351 Jewelry Label 2.14 x 0.89 inches 54.33 x 22.58 mm", 2.14, 0.89 },
        { "11352 Return Address Int 1.00 x 2.14 inches 25.40 x 54.33 mm", 1.00, 2.14 },
        { "11353 Multi-Purpose 1.00 x 1.00 inches 25.40 x 25.40 mm", 1.00, 1.00 },
        { "11354 Multi-Purpose 2.25 x 1.25 inches 57.15 x 31.75 mm", 2.25, 1.25 },
        { "11356 White Name badge 1.64 x 3.50 inches 41.63 x 88.90 mm", 1.64, 3.50 },
        { "14681 CD 2.32 x 2.61 inches 58.91 x 66.32 mm", 2.32, 2.61 },
        { "30252 Address 1.10 x 3.50 inches 27.87 x 88.90 mm", 1.10, 3.50 },
        { "30253 Address (2 up) 2.32 x 3.50 inches 58.91 x 88.90 mm", 2.32, 3.50 },
        { "30256 Shipping 2.32 x 4.00 inches 58.91 x 101.60 mm", 2.32, 4.00 },
        { "30258 Diskette 2.14 x 2.75 inches 54.33 x 69.85 mm", 2.14, 2.75 },
        { "30277 File Folder (2 up) 1.14 x 3.44 inches 28.93 x 87.49 mm", 1.14, 3.44 },
        { "30299 Jewelry Label (2 up) 2.14 x 0.89 inches 54.33 x 22.58 mm", 2.14, 0.89 },
        { "30320 Address 1.10 x 3.50 inches 27.87 x 88.90 mm", 1.10, 3.50 },
        { "30321 Large Address 1.42 x 3.50 inches 35.98 x 88.90 mm", 1.42, 3.50 },
        { "30323 Shipping 2.14 x 3.97 inches 54.33 x 100.89 mm", 2.14, 3.97 },
        { "30324 Diskette 2.14 x 2.75 inches 54.33 x 69.85 mm", 2.14, 2.75 },
        { "30325 Video Spine 0.75 x 5.89 inches 19.05 x 149.58 mm", 0.75, 5.89 },
        { "30326 Video Top 1.82 x 3.07 inches 46.21 x 77.96 mm", 1.82, 3.07 },
        { "30327 File Folder 0.79 x 3.44 inches 20.11 x 87.49 mm", 0.79, 3.44 },
        { "30330 Return Address 0.75 x 2.00 inches 19.05 x 50.80 mm", 0.75, 2.00 },
        { "30332 1 in x 1 in 1.00 x 1.00 inches 25.40 x 25.40 mm", 1.00, 1.00 },
        { "30333 1 1.00 x 1.00 inches 25.40 x 25.40 mm", 1.00, 1.00 },
        { "30334 2-1 2.25 x 1.25 inches 57.15 x 31.75 mm", 2.25, 1.25 },
        { "30335 1 1.01 x 1.19 inches 25.75 x 30.34 mm", 1.01, 1.19 },
        { "30336 1 in x 2-1 1.00 x 2.14 inches 25.40 x 54.33 mm", 1.00, 2.14 },
        { "30337 Audio Cassette 1.64 x 3.50 inches 41.63 x 88.90 mm", 1.64, 3.50 },
        { "30339 8mm Video (2 up) 0.75 x 2.82 inches 19.05 x 71.61 mm", 0.75, 2.82 },
        { "30345 3 0.75 x 2.50 inches 19.05 x 63.50 mm", 0.75, 2.50 },
        { "30346 1 0.50 x 1.89 inches 12.70 x 47.98 mm", 0.50, 1.89 },
        { "30347 1 in x 1-1 1.00 x 1.50 inches 25.40 x 38.10 mm", 1.00, 1.50 },
        { "30348 9 0.90 x 1.25 inches 22.93 x 31.75 mm", 0.90, 1.25 },
        { "30364 Name Badge Label 2.32 x 4.00 inches 58.91 x 101.60 mm", 2.32, 4.00 },
        { "30365 Name Badge Card 2.33 x 3.50 inches 59.27 x 88.90 mm", 2.33, 3.50 },
        { "30370 Zip Disk 2.00 x 2.35 inches 50.80 x 59.62 mm", 2.00, 2.35 },
        { "30373 Price Tag Label 0.99 x 2.00 inches 25.05 x 50.80 mm", 0.99, 2.00 },
        { "30374 Appointment Card 2.00 x 3.50 inches 50.80 x 88.90 mm", 2.00, 3.50 },
        { "30376 Hanging File Insert 1.11 x 2.00 inches 28.22 x 50.80 mm", 1.11, 2.00 },
        { "30383 PC Postage 3-Part " "2.25 x 7.00 inches 57.15 x 177.80 mm", 2.25, 7.00 },
        { "30384 PC Postage 2-Part " "2.32 x 7.50 inches 58.91 x 190.50 mm", 2.32, 7.50 },
        { "30387 PC Postage EPS 2.32 x 10.50 inches 58.91 x 266.70 mm", 2.32, 10.50 },
        { "30854 CD Label 2.32 x 2.61 inches 58.91 x 66.32 mm", 2.32, 2.61 },
        { "30856 Badge Card Label 2.44 x 4.06 inches 62.09 x 103.01 mm", 2.44, 4.06 },
        { "30857 Badge Label 2.32 x 4.00 inches 58.91 x 101.60 mm", 2.32, 4.00 },
        { "30886 CD Label 1.56 x 1.75 inches 39.51 x 44.45 mm", 1.56, 1.75 },
        { "99010 Standard Address 1.10 x 3.50 inches 27.87 x 88.90 mm", 1.10, 3.50 },
        { "99012 Large Address 1.42 x 3.50 inches 35.98 x 88.90 mm", 1.42, 3.50 },
        { "99014 Name Badge Label 2.14 x 3.97 inches 54.33 x 100.89 mm", 2.14, 3.97 },
        { "99014 Shipping 2.14 x 3.97 inches 54.33 x 100.89 mm", 2.14, 3.97 },
        { "99015 Diskette 2.14 x 2.75 inches 54.33 x 69.85 mm", 2.14, 2.75 },
        { "99016 Video Spine 0.88 x 5.82 inches 22.22 x 147.81 mm", 0.88, 5.82 },
        { "99016 Video Top 1.93 x 3.07 inches 49.04 x 77.96 mm", 1.93, 3.07 },
        { "99017 Suspension File 0.50 x 2.00 inches 12.70 x 50.80 mm", 0.50, 2.00 },
        { "99018 Small Lever Arch 1.50 x 7.49 inches 38.10 x 190.15 mm", 1.50, 7.49 },
        { "99019 Large Lever Arch 2.32 x 7.49 inches 58.91 x 190.15 mm", 2.32, 7.49 },
        { "Banner 2.14 x 106.67 inches 54.33 x 2709.33 mm", 2.14, 106.67 },
        { "Continuous, Wide 2.14 x 11.00 inches 54.33 x 279.40 mm", 2.14, 11.00 },
    };
    return rows;
}

// Only "Dymo", in any letter case, gets the stock list; any other text, an empty one included,
// gets the general list.
const QList<StandardSizeRow>& standardSizeRowsFor(const QString& edition)
{
    return edition.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0 ? stockSizeRows() : generalSizeRows();
}

QList<LabelSize> standardSizesFor(const QString& edition)
{
    // This local list hides the namespace's sizes, so building the standard sizes leaves the
    // current ones alone.
    QList<LabelSize> sizes;
    for (const StandardSizeRow& row : standardSizeRowsFor(edition))
        sizes.append(
            LabelSize(MainMod::iscommafunc(QString::fromUtf8(row.name)), row.widthInches, row.heightInches, false));
    return sizes;
}

// Fills defaultSizes only; sizes and defaultSizeIndex are not touched. Call it again after the
// make changes, as nothing here follows that change.
void SetDefaultLabelSizes()
{
    defaultSizes = standardSizesFor(App().driverType);
}

// Resets the index along with the list, because an old index would point at an unrelated size once
// the list is filled again.
void clearSizes()
{
    sizes.clear();
    defaultSizeIndex = -1;
}

// Keeps defaultSizeIndex on the same label. With the default at 3, removing entry 1 moves it to 2,
// removing entry 3 sets it to -1, and removing entry 5 leaves it at 3.
void removeSizeAt(int index)
{
    // QList::removeAt requires a valid position, so an index such as -1 for "nothing selected" is
    // dropped here without effect.
    if (index < 0 || index >= sizes.size())
        return;
    sizes.removeAt(index);
    // With no default the index is -1, which no valid position equals or falls below, so neither
    // branch changes it.
    if (index == defaultSizeIndex)
        defaultSizeIndex = -1;
    else if (index < defaultSizeIndex)
        --defaultSizeIndex;
}

// For use after the list or the index has been set separately: an index of 4 with four sizes is
// out of range and becomes -1. An index inside the list is kept, even if a different size now
// stands there.
void checkDefaultSizeIndex()
{
    if (defaultSizeIndex < 0 || defaultSizeIndex >= sizes.size())
        defaultSizeIndex = -1;
}

// ---- Model catalogue ------------------------------------------------------

namespace {

// The user's writable copy (made by preset authoring) when it exists, else
// the bundle's read-only catalogue.
QString catalogueFile()
{
    // The choice is made anew on each call, but db stores the path when it registers the
    // connection. A user copy that appears later is therefore used only after resetCaches.
    const QString userCopy = SystemPaths::instance().userCatalogue();
    if (QFileInfo(userCopy).isFile())
        return userCopy;
    return reasourcesLoc() + QLatin1String(kCatalogueFileName);
}

// Make and reference model together select a catalogue row; the name is what the copied entry is
// shown under.
struct GenericEntry {
    const char* make;
    const char* referenceModel;
    const char* name; // "%1" stands for the make
};

// The "Other ..." entries: a copy of a reference model's row under a generic name.
const QList<GenericEntry>& genericEntries()
{
    // One reference model may serve several entries: a single "PX4i" row yields three for
    // Intermec. An entry whose reference model is not in the catalogue simply does not appear.
    static const QList<GenericEntry> table {
        { "Zebra", "LP2844", "Other EPL %1 Printer" },
        { "Zebra", "LP2844-Z", "Other ZPL %1 Printer" },
        { "Argox", "A-3140", "Other PPLA %1 Printer" },
        { "Argox", "OS-2130D", "Other PPLB %1 Printer" },
        { "Argox", "A-3140Z", "Other PPLZ %1 Printer" },
        { "Intermec", "PX4i", "Other IPL %1 Printer" },
        { "Intermec", "PX4i", "Other Direct Protocol/Fingerprint %1 Printer" },
        { "Intermec", "PX4i", "Other ESIM %1 Printer" },
        { "SATO", "CL408e", "Other %1 Printer" },
        { "Datamax", "E-4204B", "Other DPL %1 Printer" },
        { "Datamax", "w1110", "Other Workstation %1 Printer" },
        { "Datamax", "MP Compact 4  203 dpi", "Other LabelPoint Printer" },
        { "Corvantis", "Kestrove 4", "Other %1 Printer" },
        { "TEC", "B-SX4", "Other %1 Printer" },
        { "TSC", "TTP-245C", "Other %1 Printer" },
        { "Citizen", "CL-8301", "Other %1 Printer" },
        { "Monarch", "9416 203 dpi", "Other %1 Printer" },
        { "Godex", "EZ-1200", "Other %1 Printer" },
    };
    return table;
}

QString genericName(const GenericEntry& g, const QString& make)
{
    const QString pattern = QString::fromLatin1(g.name);
    // QString::arg prints a warning when the text has no place marker, so a fixed name such as
    // "Other LabelPoint Printer" is returned untouched.
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(make) : pattern;
}

// Ignores letter case, in line with the NOCASE comparison in the catalogue query.
bool sameAscii(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// NULL becomes an empty string, so callers have one test for "no text". A column number of -1
// gives an empty string as well, because Qt returns an invalid value for it.
QString textOf(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

// The name is passed in separately from the row. A generic entry thus shows its own name, while
// its options still hold the reference model's data, the "model" column included.
PrinterModel entryFromRow(const QSqlQuery& q, const QSqlRecord& columns, const QString& name)
{
    PrinterModel entry(name);
    const QString notes = textOf(q, columns.indexOf(QStringLiteral("notes")));
    // An empty column leaves the member as the PrinterModel constructor set it; the two fields
    // below follow the same rule.
    if (!notes.isEmpty())
        entry.Notes = notes;
    const QString selectNotes = textOf(q, columns.indexOf(QStringLiteral("selectnotes")));
    if (!selectNotes.isEmpty())
        entry.SelectNotes = selectNotes;
    const QString tryLang = textOf(q, columns.indexOf(QStringLiteral("trylang")));
    // Empty parts are kept, so "A//B" gives three items, the middle one empty.
    if (!tryLang.isEmpty())
        entry.TryLanguages = tryLang.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Copies the whole row under the catalogue's column names, including the columns read above. A
    // column added to the table shows up in the options without a change here.
    for (int i = 0; i < columns.count(); ++i)
        entry.options.setText(columns.fieldName(i), textOf(q, i));
    return entry;
}

void reportCatalogueFailure(const QString& detail = {})
{
    DialogService::instance().message(QString::fromLatin1(kCouldNotOpen), detail);
}

} // namespace

// Returns a handle to the shared connection, which may still be closed; connectDb is the call that
// opens it. Qt allows a connection to be used only from the thread that created it.
QSqlDatabase db()
{
    const QString name = QString::fromLatin1(kCatalogueConnection);
    // Registering the same name again would replace the existing connection and print a warning.
    // The false argument stops Qt from opening the database as a side effect of the lookup.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Opened through a URI with mode=rw: SQLite then refuses to create a
    // missing file instead of making an empty database in its place.
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(catalogueFile()).toEncoded());
    // The path is already percent-encoded, so a "?" or "#" in a folder name cannot be taken for
    // the start of the query added here.
    uri += QStringLiteral("?mode=rw");
    d.setDatabaseName(uri);
    // Without this option SQLite would take the whole URI, query part included, as a plain file
    // name.
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    return d;
}

// May be called before each use: an open connection returns at once. It shows no message on
// failure, leaving that to the caller.
bool connectDb()
{
    QSqlDatabase d = db();
    if (d.isOpen())
        return true;
    // Leaves early when there is no file, without an attempt to open one.
    if (!QFileInfo(catalogueFile()).isFile())
        return false;
    if (!d.open())
        return false;
    // SQLite opens any file; the first read tells whether it is a database.
    QSqlQuery probe(d);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // The statement has to be released before the close, since SQLite does not fully close a
        // connection that still has active statements.
        probe.finish();
        // Left open, the connection would pass the isOpen test on the next call and be reported as
        // usable.
        d.close();
        return false;
    }
    return true;
}

// Reloads the list for the current make. It is emptied first and filled only at the very end, so
// after a failure it is empty rather than old or partly read, and the user has been shown a
// message. A make without rows gives an empty list and no message.
void GetPrinterModels()
{
    printerModels.clear();
    if (!connectDb()) {
        reportCatalogueFailure();
        return;
    }
    const QString make = App().driverType;
    // Rows and generic entries are gathered apart, so that the generic ones can follow all the
    // real models.
    QList<PrinterModel> rows;
    QList<PrinterModel> generics;
    {
        QSqlQuery q(db());
        // The rows are read once from start to end, so Qt need not keep earlier ones in memory.
        q.setForwardOnly(true);
        // The make is bound as a value, so quotes in it cannot alter the statement. NOCASE ignores
        // the case of ASCII letters only.
        q.prepare(QStringLiteral("SELECT * FROM printers WHERE make = ? COLLATE NOCASE ORDER BY model"));
        q.addBindValue(make);
        if (!q.exec()) {
            reportCatalogueFailure(q.lastError().text());
            return;
        }
        const QSqlRecord columns = q.record();
        // Checked once before reading, because textOf would turn a missing column into empty text
        // and the fault would pass unnoticed. Other columns are optional and are copied if
        // present.
        for (const char* needed : { "model", "notes", "selectnotes", "trylang" }) {
            if (columns.indexOf(QLatin1String(needed)) < 0) {
                reportCatalogueFailure(
                    QStringLiteral("The printer table has no column \"%1\".").arg(QLatin1String(needed)));
                return;
            }
        }
        const int modelColumn = columns.indexOf(QStringLiteral("model"));
        while (q.next()) {
            const QString rowModel = textOf(q, modelColumn);
            rows.append(entryFromRow(q, columns, rowModel));
            // A row can match several table entries and adds one copy for each, beside its normal
            // entry.
            for (const GenericEntry& g : genericEntries()) {
                if (sameAscii(make, g.make) && sameAscii(rowModel, g.referenceModel))
                    generics.append(entryFromRow(q, columns, genericName(g, make)));
            }
        }
        // next returns false both at the end and on a read error; only lastError tells them apart.
        // On an error the rows read so far are dropped.
        if (q.lastError().isValid()) {
            reportCatalogueFailure(q.lastError().text());
            return;
        }
    }
    // Generic entries follow the order of their reference rows, not of their table. For Argox,
    // with models sorted as A-3140, A-3140Z, OS-2130D, the order is PPLA, PPLZ, PPLB.
    printerModels = rows + generics;
}

// Makes the next access work out the resources folder and the catalogue file again, for instance
// after a user copy has been made. Models already loaded stay until GetPrinterModels runs.
void resetCaches()
{
    mreasourcesLoc.clear();
    const QString name = QString::fromLatin1(kCatalogueConnection);
    if (QSqlDatabase::contains(name)) {
        {
            // The inner block ends this handle's life before removeDatabase, which warns that the
            // connection is still in use while a handle or query on it exists. Handles that
            // callers got from db must be gone by then too.
            QSqlDatabase d = QSqlDatabase::database(name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace cv::UtilityMod
