#pragma once

#include "settings/LabelSize.h"
#include "settings/PrinterVars.h"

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
    // PPD text only: the default keyword, and whether the page-size option
    // was found whole (its default line and its closing line).
    QString defaultKeyword;
    bool pageSizesClosed = false;
};

// Parses `text` (CR, LF or CR LF line ends). `fromList` true reads the sizes
// from the size lines of a settings file, false from the PPD's page sizes.
SettingsText parseSettingsText(const QString& text, bool fromList);

// True when `line` is one whole settings line: "*QuasiSet", a number, ": "
// and the chunk between two double quotes, nothing after them.
bool isSettingsLine(const QString& line);

// Checks the settings of `lines`, each one whole settings line
// (isSettingsLine), as the settings import takes them: no second "*QuasiSet"
// inside a value, only keys of the settings table, each value of its kind,
// and values the settings lines can hold. Empty when they pass, else the
// first problem, naming the setting but never showing the text. `named`
// (may be null) receives the settings that are not the program's own.
QString settingsLinesProblem(const QStringList& lines, PrinterVars* named = nullptr);

// Empty when `text` is a whole PPD copy of this program: a PPD, not cut short
// (it ends with the line "*% End of " and the name of its *PCFileName, as
// every PPD the writer makes), whose settings lines are whole and hold what
// the settings import takes (settingsLinesProblem), and whose page sizes
// parse. Otherwise why not, naming `path`.
QString copyProblem(const QString& text, const QString& path);

// Reads the PPD copy `path` (readPpdFile) and checks it whole (copyProblem).
// Empty on success with `text` set, else why not, naming the file.
QString readCopy(const QString& path, QString* text);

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
// copy shows "This printer is not compatible with this installer"), when a
// copy is not whole (readCopy; shown with the reason) or when the text holds
// a size the program cannot use (shown with the reason); nothing changes then.
// Only files are read here: a rebuild cut short is the queue layer's to settle
// first (UtilityMod::readBackQueue).
int getprinteroptions(const QString& printerName, const QString& settingsText, bool fromList);

// getprinteroptions for the copy at `path`.
int readBackCopy(const QString& path);

} // namespace cv::ppd
