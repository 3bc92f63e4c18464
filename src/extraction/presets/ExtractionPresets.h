#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace cv {

// One stored extraction preset: where the label sits on the page that one
// web site or application prints. Sizes and offsets are in hundredths of a
// millimetre, the rotation in degrees, the scale in percent.
class extracSetting {
public:
    QString description;
    QString forSite;
    QString image;
    qint32 labelHeight = 0;
    qint32 labelWidth = 0;
    qint32 left = 0;
    QString name;
    qint32 rotation = 0;
    qint32 scale = 100;
    qint32 special = 0;
    qint32 top = 0;
};

namespace extraction {

// Every row of the `extractions` table of an open database, in the order the
// query returns them. A missing table, a missing column or a failed query
// counts as no presets (one log line, never a half-filled list).
QList<extracSetting> readPresets(QSqlDatabase& db);

// The rows of the printing-from list: each site once (letter case ignored,
// the first spelling kept), then "Other Website" and "Other Application".
// No presets give no rows at all.
QStringList printFromRows(const QList<extracSetting>& presets);

// The start-up load: connects the catalogue (the user's writable copy first
// when it exists) and reads its presets. False when the catalogue cannot be
// opened; `presets` is then left empty.
bool loadPresets(QList<extracSetting>& presets);

} // namespace extraction
} // namespace cv
