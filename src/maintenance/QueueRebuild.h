#pragma once

#include <QString>

// Rebuilding an installed queue from the settings record (the adjust buttons
// and the pause, delay and chunk-size saves), the driver's debug marker and
// the checks of the Option group's fields.
namespace cv::maintenance {

// Writes the queue's PPD copy again from the record, checks that libcups
// accepts it, then creates the queue again under the same name, address and
// location (UtilityMod::Installprinter with the record's connection kind).
// When the PPD cannot be made, is refused, or the queue cannot be created,
// the old copy is put back, so copy and queue keep agreeing. Returns true
// when the queue was created; on false the user has been told why.
bool rebuildQueue(bool printTest);

// Empty when libcups opens `path` as a PPD; otherwise why it does not.
QString ppdProblem(const QString& path);

// ---- Debug marker --------------------------------------------------------------
// The marker file `On` in the support folder's Debug folder.
QString debugMarkerPath();
bool debugMarkerExists();
// Checked: creates an empty marker (an existing one is left as it is).
// Unchecked: deletes every item of the Debug folder that can be deleted as one
// entry. Nothing happens when the Debug folder is missing.
void setDebugMode(bool on);

// ---- Pause, delay and chunk size -----------------------------------------------
// Largest pause, delay or chunk size accepted.
inline constexpr int kMaxPacing = 1000000;
// Trims `typed`; empty when the result is empty or a whole number from 0 to
// kMaxPacing, otherwise the message that refuses it. `what` names the field.
QString pacingProblem(const QString& typed, const QString& what);

} // namespace cv::maintenance
