#pragma once

#include <QString>

// Small services of MainMod used all over the utility. A file reference is a
// path; an empty path stands for "no reference".
namespace cv::MainMod {

// With App().isComma == 1, `text` with every "." turned into ","; otherwise unchanged.
QString iscommafunc(const QString& text);
// True when `path` is not empty and names an existing item.
bool NotNilAndExists(const QString& path);
// True when `path` is not empty and names no existing item.
bool NotNilAndDoesntExist(const QString& path);

} // namespace cv::MainMod
