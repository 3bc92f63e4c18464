#pragma once

#include "settings/LabelSize.h"
#include "settings/PrinterVars.h"

#include <QList>
#include <QString>

#include <optional>

// What the PPD writer can write: the one check that the settings-file import,
// the writer itself and the queue rebuild all run, so that a record the import
// takes always gives a PPD that CUPS accepts.
namespace cv::ppd {

// Longest choice keyword of a PPD option (the PPD rules' 40 characters).
inline constexpr int kMaxChoiceKeyword = 40;

// One resolution: "203" (the same both ways), "300x600" or "300 600".
struct Resolution {
    int x = 0;
    int y = 0;
};
// The resolution of one item of `DPI` or `DPIOpts` (white space trimmed);
// nothing for an item that names no resolution above 0 dpi.
std::optional<Resolution> parseResolution(const QString& item);

// A make or model name as the PPD's *ModelName, *Product and *NickName carry
// it: letters, digits, blanks and ". / - +" only (cupstestppd refuses any
// other character there). A name with other characters has each of them
// made a blank, then its blanks simplified; any other name stays as it is.
// The settings lines keep the name itself.
QString modelNameText(const QString& name);

// Empty when `value` can be the choice keyword of a PPD option: printable
// ASCII without blanks, "/" or ":", at most kMaxChoiceKeyword characters.
// Otherwise the message that names `key`.
QString choiceProblem(const QString& key, const QString& value);

// Empty when the PPD writer can write `size` as a page size: a name a PPD can
// store, and a width and height that stay within LabelSize's limits and above
// zero once rounded to whole points. `dymoInset`: the size loses 6 mm each
// way when a queue of the Dymo edition is installed, and must still fit.
QString sizeProblem(const LabelSize& size, bool dymoInset = false);

// Empty when no two of `sizes` have the same width and height in whole
// points, the keyword of a PPD page size; otherwise the message naming the
// first two that do (a PPD cannot list both, and leaving one out would
// change the list).
QString sameSizesProblem(const QList<LabelSize>& sizes);

// Empty when the PPD writer can write the record and the sizes for the
// edition `driverType`: settings lines that read back unchanged, resolutions of the forms
// parseResolution takes (and at least one), choice keywords that
// choiceProblem accepts, and sizes that sizeProblem accepts, each of its own
// points (sameSizesProblem). Otherwise the
// first problem found.
QString recordProblem(const PrinterVars& vars, const QList<LabelSize>& sizes, const QString& driverType);

} // namespace cv::ppd
