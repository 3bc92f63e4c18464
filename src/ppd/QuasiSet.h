#pragma once

#include "settings/LabelSize.h"
#include "settings/PrinterVars.h"

#include <QList>
#include <QString>

// The settings record as text: the numbered `*QuasiSet` lines that every
// generated PPD carries, and the settings export file (".PPrf") made of those
// lines, two line ends and one line per label size.
namespace cv::ppd {

// Longest pair that still fits a QuasiSet line of at most 255 characters.
inline constexpr int kMaxQuasiSetPair = 239;

// The QuasiSet lines of `vars`: pairs "key=value;" in the record's order,
// packed into chunks so that a chunk with its line head stays within 255
// characters; one line "*QuasiSet<n>: \"<chunk>\"" + eol per chunk. Keys that
// are empty are skipped. Never empty: chunk 0 is always written.
QString quasiSetLines(const PrinterVars& vars, const QString& eol, const QString& spe);

// True when `text` holds "*QuasiSet", in any letter case: the read-back
// looks for it anywhere in a PPD or a settings file, so inside a value or a
// size name it would start a chunk of its own (and the driver's filter may
// not tell letter cases apart).
bool holdsQuasiSetMarker(const QString& text);

// The message that refuses the setting `key` for a value holding "*QuasiSet".
QString quasiSetMarkerProblem(const QString& key);

// Empty when every entry of `vars` can be written as QuasiSet text and read
// back unchanged; otherwise a message naming the first key that cannot (a key
// or value holding a double quote, a control character such as CR or LF, ";"
// or "*QuasiSet", a key holding "=", or a pair too long for one line).
QString quasiSetProblem(const PrinterVars& vars);

// Longest size name, in UTF-8 bytes, that libcups keeps as a choice's display
// text (a longer one makes the PPD unreadable).
inline constexpr int kMaxSizeNameBytes = 80;

// Empty when `name` can stand in a PPD page-size entry and be read back
// unchanged; otherwise what is wrong with it: a double quote or control
// character, a colon, "*QuasiSet" (in any letter case), or more than
// kMaxSizeNameBytes bytes. `forNewSize`: the name is to be written (the size
// page, the PPD writer, the import), so it must also fit a settings-file
// size line: not blank, no "!-!". A PPD copy already written is read with
// the first rules only, so that an older copy still reads.
QString sizeNameProblem(const QString& name, bool forNewSize = false);

// The text of a settings export file. Empty with `error` set when a setting or
// a size name cannot be written so that it reads back unchanged.
QString settingsFileText(const PrinterVars& vars, const QList<LabelSize>& sizes, const QString& eol, const QString& spe,
    QString* error = nullptr);

} // namespace cv::ppd

namespace cv::UtilityMod {

// The QuasiSet lines of the current settings record (UtilityMod::printerVars),
// with UtilityMod::eol and UtilityMod::spe.
QString MakeQuasiSets();

} // namespace cv::UtilityMod
