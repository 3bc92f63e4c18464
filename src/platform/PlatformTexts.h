#pragma once

#include <QString>

namespace cv {

// A text as this platform's user reads it: where the program does not run on
// macOS, the names of that platform's parts become the general words ("your
// Apple Mac" and "your Mac" become "your computer", "Finder" "file manager",
// "System Preferences" "Settings"). Every other text is returned unchanged.
QString platformText(const QString& text);

} // namespace cv
