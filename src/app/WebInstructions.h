#pragma once

#include "app/AppState.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

// Web set-up instructions: sets of steps kept in "helper.corva" in the
// support folder (a folder tree: instructions/<set>/main.json and the step
// pictures), with missing pictures fetched from the web folder's "images/".
namespace cv::WebInstructions {

inline constexpr int kPictureTimeoutMs = 20000;
inline constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;
inline constexpr qint64 kMaxJsonBytes = 1024 * 1024;

// A downloaded file's name (and the picture's folder on the server) must be
// made of these characters, and must not be "." or "..".
bool validName(const QString& name);

// Appends one record per set found under `corva` to `records`. A picture
// that cannot be fetched shows "Error" and the run goes on.
void loadFrom(const QString& corva, QList<webSetupInstruction>& records);

} // namespace cv::WebInstructions
