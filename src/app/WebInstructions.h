#pragma once

#include "app/AppState.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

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

// One set's main.json: the extraction text and, per step, its title and its
// picture as "folder/file" (still unchecked: see validName).
struct Steps {
    QString extraction;
    QStringList titles;
    QStringList images;
};
// Null when the text is not a JSON object (a set that cannot be read is skipped).
std::optional<Steps> parseMainJson(const QByteArray& json);

// Appends one record per set found under `corva` to `records`. A picture
// that cannot be fetched shows "Error" and the run goes on.
void loadFrom(const QString& corva, QList<webSetupInstruction>& records);

} // namespace cv::WebInstructions
