#pragma once

#include <QString>

namespace cv::dev {

// Reads a settings file (.PPrf) into the settings record and label sizes, as
// the maintenance import does. `installing` is the record's isInstalling flag
// for what follows. False with a message when the file cannot be used.
bool loadSettingsFile(const QString& path, bool installing, QString* error);

} // namespace cv::dev
