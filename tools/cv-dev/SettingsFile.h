#pragma once

#include <QString>

namespace cv::dev {

// Reads a settings file (.PPrf) into the settings record and label sizes with
// the maintenance import's checks: a regular file, known settings of their
// kinds, and values and sizes the PPD writer can write. `installing` is the
// record's isInstalling flag for what follows. False with a message when the
// file cannot be used; the record then holds the defaults.
bool loadSettingsFile(const QString& path, bool installing, QString* error);

} // namespace cv::dev
