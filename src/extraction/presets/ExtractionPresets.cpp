#include "extraction/presets/ExtractionPresets.h"

#include "settings/UtilityMod.h"

#include <QDebug>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace cv::extraction {

namespace {

const char* const kTextColumns[] = { "forSite", "name", "image", "description" };
const char* const kNumberColumns[] = { "special", "rotation", "scale", "labelWidth", "labelHeight", "top", "left" };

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
    rows << QStringLiteral("Other Website") << QStringLiteral("Other Application");
    return rows;
}

bool loadPresets(QList<extracSetting>& presets)
{
    presets.clear();
    if (!UtilityMod::connectDb())
        return false;
    QSqlDatabase db = UtilityMod::db();
    presets = readPresets(db);
    return true;
}

} // namespace cv::extraction
