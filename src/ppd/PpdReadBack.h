#pragma once

#include "settings/LabelSize.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Reading a queue's PPD copy or a settings file back into the program's state.
namespace cv::ppd {

// What a PPD or settings text carries.
struct SettingsText {
    QList<QPair<QString, QString>> settings; // key, value as text, in the order found
    QList<LabelSize> sizes;
    int defaultSizeIndex = -1; // -1 unless a page-size entry is the PPD's default
    // Set when a size cannot be used: a name a PPD cannot store, or a width or
    // height outside 0 ... LabelSize::kMaxLengthMM.
    QString problem;
};

// Parses `text` (CR, LF or CR LF line ends). `fromList` true reads the sizes
// from the size lines of a settings file, false from the PPD's page sizes.
SettingsText parseSettingsText(const QString& text, bool fromList);

// Largest PPD the program reads back (a queue's copy, the scheduler's PPD);
// the largest it writes is far below.
inline constexpr qsizetype kMaxPpdBytes = 4 * 1024 * 1024;

// Reads the PPD `path` whole: a regular file of at most kMaxPpdBytes. A
// folder, a pipe, a device or a larger file is refused at once. Empty on
// success, else why not, naming the file.
QString readPpdFile(const QString& path, QByteArray* bytes);

// Path of the PPD copy of the printer shown as `printerName`.
QString ppdCopyPath(const QString& printerName);

// Reads the PPD copy of `printerName` (or `settingsText` when it is not empty)
// into UtilityMod::printerVars, model, sizes and defaultSizeIndex. The record
// starts again from its defaults, then takes the text's settings key by key;
// `isInstalling` keeps the value it had, and a settings text never sets
// `PPDLoc`. Returns 0 when a text was read, 1 when there was none (a missing
// copy shows "This printer is not compatible with this installer") or when it
// holds a size the program cannot use (shown with the reason; nothing changes).
int getprinteroptions(const QString& printerName, const QString& settingsText, bool fromList);

} // namespace cv::ppd
