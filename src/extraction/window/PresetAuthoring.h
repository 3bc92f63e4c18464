#pragma once

#include "settings/PrinterVars.h"

#include <QString>

#include <optional>

// The extraction window's hidden preset Save: the current placement as a new
// row of the catalogue's `extractions` table. The bundle's catalogue is
// read-only at run time, so rows go into the user's own copy of it
// (SystemPaths::userCatalogue, made from the bundle's on first use), which
// the catalogue reader then prefers.
namespace cv::extraction {

struct PresetInput {
    bool hasPage = false;
    double pageWidth = 0; // the page as rendered, in points
    double pageHeight = 0;
    double labelWidthInches = 0; // the label frame
    double labelHeightInches = 0;
    double left = 0; // the margin fields, in millimetres or inches
    double top = 0;
    bool marginsInMM = false;
    double scale = 100; // the applied scale, percent
    qint32 rotation = 0;
    QString name; // TextField1
    QString site; // TextField2
};

// The values of one preset row, texts as stored.
struct PresetValues {
    std::optional<QString> pageWidth; // set only when the label is smaller than the page
    std::optional<QString> pageHeight;
    QString left; // hundredths of a millimetre
    QString top;
    QString scale;
    QString rotation;
    QString width;
    QString height;
};

// The row's values, rounded to the nearest hundredth of a millimetre. A label
// at least as large as the page in both directions is centred on an A4 sheet.
PresetValues presetValues(const PresetInput& input);

// Empty when `text` may stand in a preset's name or site; otherwise why not
// (double quotes, ";" and control characters would break the PPD text the
// preset's values end up in).
QString presetTextProblem(const QString& text);

// Writes the values into the settings record: `extracLeft`, `extracTop`,
// `extracScale`, `extracRot`, `extracWidth` and `extracHeight`, and the page
// size keys only when the values carry them.
void writePresetKeys(const PresetValues& values, PrinterVars& vars);

// One row of `extractions`: site and name as typed, the numbers read back
// from the settings record, so record and row always agree.
struct PresetRow {
    QString forSite;
    QString name;
    QString rotation;
    QString scale;
    QString labelWidth;
    QString labelHeight;
    QString top;
    QString left;
};
PresetRow presetRow(const PrinterVars& vars, const QString& name, const QString& site);

// Inserts the row (bound values only) into the user's copy of the catalogue,
// making the copy first when there is none. Empty on success, else the reason.
QString insertPreset(const PresetRow& row);

// The hidden preset Save: checks the name and site (a refusal writes
// nothing), writes the keys into `vars`, then inserts the row read back from
// them. Empty on success, else the reason.
QString storePreset(const PresetInput& input, PrinterVars& vars);

} // namespace cv::extraction
