/*
 * Turns rows of the preset table into a list in memory, answers look-ups on it and copies one
 * chosen preset into a PrinterVars record. loadPresets fills the list; the look-ups return
 * positions in it, so those hold only until the list changes. A preset is applied in two steps,
 * presetProblem first and writePreset after it, and both walk the same key table.
 */
#include "extraction/presets/ExtractionPresets.h"

#include "settings/SettingKeys.h"
#include "settings/UtilityMod.h"

#include <QDebug>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace cv::extraction {

namespace {

// Columns that must exist before any row is read. A column added to readPresets belongs here too:
// value() with index -1 gives an invalid QVariant, which would pass as empty text or 0.
const char* const kTextColumns[] = { "forSite", "name", "image", "description" };
const char* const kNumberColumns[] = { "special", "rotation", "scale", "labelWidth", "labelHeight", "top", "left" };

// Text that does not convert and numbers outside 32 bits become 0 instead of wrapping: 3000000000
// gives 0, not -1294967296. Such a 0 also replaces the default scale of 100.
qint32 int32Of(const QVariant& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(n);
}

} // namespace

QList<extracSetting> readPresets(QSqlDatabase& db)
{
    QList<extracSetting> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM extractions"))) {
        qWarning().noquote() << "extraction presets not read:" << q.lastError().text();
        return out;
    }
    const QSqlRecord record = q.record();
    for (const char* column : kTextColumns) {
        if (record.indexOf(QLatin1String(column)) < 0) {
            qWarning().noquote() << "extraction presets not read: no column" << column;
            return out;
        }
    }
    for (const char* column : kNumberColumns) {
        if (record.indexOf(QLatin1String(column)) < 0) {
            qWarning().noquote() << "extraction presets not read: no column" << column;
            return out;
        }
    }
    const int forSite = record.indexOf(QStringLiteral("forSite"));
    const int special = record.indexOf(QStringLiteral("special"));
    const int name = record.indexOf(QStringLiteral("name"));
    const int rotation = record.indexOf(QStringLiteral("rotation"));
    const int scale = record.indexOf(QStringLiteral("scale"));
    const int labelWidth = record.indexOf(QStringLiteral("labelWidth"));
    const int labelHeight = record.indexOf(QStringLiteral("labelHeight"));
    const int top = record.indexOf(QStringLiteral("top"));
    const int left = record.indexOf(QStringLiteral("left"));
    const int image = record.indexOf(QStringLiteral("image"));
    const int description = record.indexOf(QStringLiteral("description"));
    while (q.next()) {
        extracSetting s;
        s.forSite = q.value(forSite).toString();
        s.special = int32Of(q.value(special));
        s.name = q.value(name).toString();
        s.rotation = int32Of(q.value(rotation));
        s.scale = int32Of(q.value(scale));
        s.labelWidth = int32Of(q.value(labelWidth));
        s.labelHeight = int32Of(q.value(labelHeight));
        s.top = int32Of(q.value(top));
        s.left = int32Of(q.value(left));
        s.image = q.value(image).toString();
        s.description = q.value(description).toString();
        out.append(s);
    }
    // next() returns false at the end and on an error alike; lastError tells them apart. Rows read
    // before an error are dropped.
    if (q.lastError().isValid()) {
        qWarning().noquote() << "extraction presets not read:" << q.lastError().text();
        out.clear();
    }
    return out;
}

QStringList printFromRows(const QList<extracSetting>& presets)
{
    QStringList rows;
    if (presets.isEmpty())
        return rows;
    QSet<QString> seen;
    for (const extracSetting& s : presets) {
        const QString key = s.forSite.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        rows << s.forSite;
    }
    // These texts must stay equal to kOtherWebsiteRow and kOtherApplicationRow.
    rows << QStringLiteral("Other Website") << QStringLiteral("Other Application");
    return rows;
}

QList<int> presetsOfSite(const QList<extracSetting>& presets, const QString& site)
{
    QList<int> out;
    for (int i = 0; i < presets.size(); ++i) {
        if (presets.at(i).forSite.compare(site, Qt::CaseInsensitive) == 0)
            out << i;
    }
    return out;
}

// A name match anywhere beats a site match: if preset 0 is for site "A" and preset 1 is named "A",
// asking for "A" gives 1.
int presetNamed(const QList<extracSetting>& presets, const QString& name)
{
    for (int i = 0; i < presets.size(); ++i) {
        if (presets.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    const QList<int> ofSite = presetsOfSite(presets, name);
    return ofSite.isEmpty() ? -1 : ofSite.constFirst();
}

namespace {

struct PresetKey {
    const char* key;
    qint32 extracSetting::*field;
};

// One table serves both the check and the write, so a key added here is checked as well as stored.
// The member pointer picks the field; rotation appears twice because two keys hold it.
const PresetKey kPresetKeys[] = {
    { "extracRot", &extracSetting::rotation },
    { "extracTop", &extracSetting::top },
    { "extracLeft", &extracSetting::left },
    { "extracScale", &extracSetting::scale },
    { "extracWidth", &extracSetting::labelWidth },
    { "extracHeight", &extracSetting::labelHeight },
    { "extracRotation", &extracSetting::rotation },
};

} // namespace

QString presetProblem(const extracSetting& preset)
{
    for (const PresetKey& k : kPresetKeys) {
        const settings::SettingKey* known = settings::findSettingKey(QString::fromLatin1(k.key));
        const QString value = QString::number(preset.*k.field);
        // A key unknown to the settings refuses the preset just as an unfitting value does. The
        // three-argument arg() fills all places at once, so a "%2" inside a preset name stays as
        // it is.
        if (!known || !settings::valueFits(known->kind, value))
            return QStringLiteral("The preset \"%1\" cannot be used: its value %2 does not fit %3.")
                .arg(preset.name, value, QString::fromLatin1(k.key));
    }
    return {};
}

void writePreset(const extracSetting& preset, PrinterVars& vars)
{
    vars.setFlag(QStringLiteral("extrac"), true);
    for (const PresetKey& k : kPresetKeys)
        vars.setInt(QString::fromLatin1(k.key), preset.*k.field);
}

QString courierLogo(const QString& rowText)
{
    static const char* const kLogos[][2] = {
        { "Amazon Workspaces", "amazon_workspaces" },
        { "Amazon", "amazon" },
        { "eBay", "ebay" },
        { "DPD", "dpd" },
        { "FedEx", "fedex" },
        { "USPS", "usps" },
        { "UPS", "ups" },
    };
    // Substring search in table order, so "Amazon Workspaces" has to precede "Amazon", which it
    // contains. "USPS" does not contain "UPS", so the order of those two does not matter for
    // either name.
    for (const auto& logo : kLogos) {
        if (rowText.contains(QLatin1String(logo[0]), Qt::CaseInsensitive))
            return QString::fromLatin1(logo[1]);
    }
    return {};
}

bool loadPresets(QList<extracSetting>& presets)
{
    // Cleared first so that a failed connection leaves no old rows. True means only that the
    // catalogue opened: the list is also empty when readPresets fails.
    presets.clear();
    if (!UtilityMod::connectDb())
        return false;
    QSqlDatabase db = UtilityMod::db();
    presets = readPresets(db);
    return true;
}

} // namespace cv::extraction
