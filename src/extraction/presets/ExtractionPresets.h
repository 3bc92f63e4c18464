#pragma once

#include "settings/PrinterVars.h"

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

// The rows of the printing-from list that lead elsewhere than to a site's presets.
inline constexpr const char* kOtherWebsiteRow = "Other Website";
inline constexpr const char* kOtherApplicationRow = "Other Application";
// The last row of a site's label-type list: no preset, the manual setup.
inline constexpr const char* kOtherLabelTypeRow = "Other";
// What the label-type page stores as the courier when no preset was chosen.
inline constexpr const char* kNoCourier = "None";

// The positions (into `presets`) of the presets of `site` (letter case
// ignored), in their order.
QList<int> presetsOfSite(const QList<extracSetting>& presets, const QString& site);

// The position of the first preset named `name`, or else of the first one
// for the site `name` (letter case ignored); -1 when there is none.
int presetNamed(const QList<extracSetting>& presets, const QString& name);

// Empty when every value of `preset` fits its extraction key; otherwise the
// message that refuses it.
QString presetProblem(const extracSetting& preset);

// Stores a preset in the record, as integers: extraction on, `extracRot`,
// `extracTop`, `extracLeft`, `extracScale`, `extracWidth`, `extracHeight`,
// and the preset page's own copy of the rotation, `extracRotation`. The
// caller has checked it with presetProblem.
void writePreset(const extracSetting& preset, PrinterVars& vars);

// The picture (an accessor name of the bundle's pictures) of the courier a
// list row names, or empty: Amazon Workspaces, Amazon, eBay, DPD, FedEx,
// USPS and UPS, the first one the text holds (letter case ignored).
QString courierLogo(const QString& rowText);

} // namespace extraction
} // namespace cv
