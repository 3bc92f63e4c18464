/*
 * Stores the current placement as a named preset in the user's own SQLite catalogue. storePreset
 * drives the sequence: it checks the texts, computes the values, writes them to the settings
 * record, reads the row back from there and inserts it. The insert first makes sure the user's
 * copy of the catalogue exists, then works over a short-lived named connection. Failures travel
 * back as message texts, and an empty text means success.
 */
#include "extraction/window/PresetAuthoring.h"

#include "extraction/window/ExtractionSave.h"
#include "platform/SystemPaths.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace cv::extraction {

namespace {

const double kSheetWidthMM = 210.0;
const double kSheetHeightMM = 297.0;
// A connection name of its own keeps this work apart from Qt's default connection and from
// connections under other names.
const char* const kConnection = "cvPresetAuthoring";

// The user's copy of the catalogue, made from the bundle's when missing.
QString ensureUserCatalogue(QString* error)
{
    const SystemPaths& paths = SystemPaths::instance();
    const QString copy = paths.userCatalogue();
    // An existing copy is returned as it stands and is not replaced from the bundle, so presets
    // stored in it earlier survive.
    if (QFileInfo(copy).isFile())
        return copy;
    const QString bundle = UtilityMod::reasourcesLoc() + QStringLiteral("printersDB");
    if (!QFileInfo(bundle).isFile()) {
        *error = QStringLiteral("The printer catalogue was not found.");
        return {};
    }
    if (!QDir().mkpath(paths.userDataFolder())) {
        *error = QStringLiteral("Could not create the folder %1").arg(paths.userDataFolder());
        return {};
    }
    // The copy is built under a temporary name and renamed only when complete. A half-written file
    // under the final name would pass the isFile test above on the next call. A leftover from an
    // earlier attempt must go first, because QFile::copy does not overwrite.
    const QString temp = copy + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(bundle, temp)) {
        *error = QStringLiteral("Could not copy the printer catalogue to %1").arg(copy);
        return {};
    }
    // QFile::copy carries over the source's permissions, so a copy of a read-only bundle would
    // refuse the insert without this.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(temp, copy)) {
        QFile::remove(temp);
        *error = QStringLiteral("Could not copy the printer catalogue to %1").arg(copy);
        return {};
    }
    // The catalogue reader binds to the copy from now on.
    UtilityMod::resetCaches();
    return copy;
}

} // namespace

PresetValues presetValues(const PresetInput& in)
{
    PresetValues out;
    // Points become millimetres at 72 to the inch: a page 612 points wide is 215.9 mm.
    const double pageWidthMM = in.pageWidth / 72.0 * 25.4;
    const double pageHeightMM = in.pageHeight / 72.0 * 25.4;
    double left = in.left;
    double top = in.top;
    if (!in.marginsInMM) {
        left *= 25.4;
        top *= 25.4;
    }
    const double labelWidthMM = in.labelWidthInches * 25.4;
    const double labelHeightMM = in.labelHeightInches * 25.4;
    // A label smaller than the page in either direction keeps the margins as given and records the
    // page size in whole points, cut down, so 595.28 gives "595".
    if (labelWidthMM < pageWidthMM || labelHeightMM < pageHeightMM) {
        out.pageWidth = QString::number(qint64(std::floor(in.pageWidth)));
        out.pageHeight = QString::number(qint64(std::floor(in.pageHeight)));
    } else {
        // Half the spare sheet space is added to the margins, each direction on its own. A 288 x
        // 432 point page (101.6 x 152.4 mm) with zero margins gets left 54.2 and top 72.3 mm,
        // stored as "5420" and "7230"; a page wider than 210 mm gets no sideways shift.
        if (pageWidthMM < kSheetWidthMM)
            left += (kSheetWidthMM - pageWidthMM) / 2.0;
        if (pageHeightMM < kSheetHeightMM)
            top += (kSheetHeightMM - pageHeightMM) / 2.0;
    }
    out.left = hundredthsText(left);
    out.top = hundredthsText(top);
    out.scale = scaleText(in.scale);
    out.rotation = QString::number(in.rotation);
    const bool turned = in.rotation == 90 || in.rotation == 270;
    out.width = hundredthsText(turned ? labelHeightMM : labelWidthMM);
    out.height = hundredthsText(turned ? labelWidthMM : labelHeightMM);
    return out;
}

QString presetTextProblem(const QString& text)
{
    // Other_Control covers tabs and line breaks as well; empty text passes.
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return QStringLiteral("Names may not contain quotes, \";\" or control characters.");
    }
    return {};
}

void writePresetKeys(const PresetValues& values, PrinterVars& vars)
{
    // When the values carry no page size, the record's earlier page size keys stay untouched.
    if (values.pageWidth && values.pageHeight) {
        vars.setText(QStringLiteral("extracPageWidth"), *values.pageWidth);
        vars.setText(QStringLiteral("extracPageHeight"), *values.pageHeight);
    }
    vars.setText(QStringLiteral("extracLeft"), values.left);
    vars.setText(QStringLiteral("extracTop"), values.top);
    vars.setText(QStringLiteral("extracScale"), values.scale);
    vars.setText(QStringLiteral("extracRot"), values.rotation);
    vars.setText(QStringLiteral("extracWidth"), values.width);
    vars.setText(QStringLiteral("extracHeight"), values.height);
}

PresetRow presetRow(const PrinterVars& vars, const QString& name, const QString& site)
{
    // The row has no place for the page size; that lives in the settings record only.
    PresetRow row;
    row.forSite = site;
    row.name = name;
    row.rotation = vars.text(QStringLiteral("extracRot"));
    row.scale = vars.text(QStringLiteral("extracScale"));
    row.labelWidth = vars.text(QStringLiteral("extracWidth"));
    row.labelHeight = vars.text(QStringLiteral("extracHeight"));
    row.top = vars.text(QStringLiteral("extracTop"));
    row.left = vars.text(QStringLiteral("extracLeft"));
    return row;
}

QString insertPreset(const PresetRow& row)
{
    // Checked here as well as in storePreset, since this function can be called directly.
    for (const QString* text : { &row.name, &row.forSite }) {
        const QString problem = presetTextProblem(*text);
        if (!problem.isEmpty())
            return problem;
    }
    QString error;
    const QString file = ensureUserCatalogue(&error);
    if (file.isEmpty())
        return error;
    const QString connection = QString::fromLatin1(kConnection);
    {
        // The inner block ends the lifetime of the database handle and the query before
        // removeDatabase runs; Qt warns about a connection still in use and leaves such queries
        // unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = QStringLiteral("Could not open the printer catalogue: ") + db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO extractions (forSite, special, name, rotation, scale, labelWidth, "
                                     "labelHeight, top, \"left\", image, description) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // The values must follow the column order of the statement. The three QString()
            // entries stand for special, image and description, and null strings are bound as
            // empty text because Qt would store them as SQL NULL.
            for (const QString& v : { row.forSite, QString(), row.name, row.rotation, row.scale, row.labelWidth,
                     row.labelHeight, row.top, row.left, QString(), QString() })
                q.addBindValue(v.isNull() ? QStringLiteral("") : v);
            if (!q.exec())
                error = QStringLiteral("The preset was not stored: ") + q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

QString storePreset(const PresetInput& input, PrinterVars& vars)
{
    for (const QString* text : { &input.name, &input.site }) {
        const QString problem = presetTextProblem(*text);
        if (!problem.isEmpty())
            return problem;
    }
    // The keys are written before the insert, so they stay in the record even when the insert
    // fails.
    writePresetKeys(presetValues(input), vars);
    return insertPreset(presetRow(vars, input.name, input.site));
}

} // namespace cv::extraction
