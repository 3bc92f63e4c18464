#pragma once

#include <QString>
#include <QStringList>

// How device lines printed by CUPS backends in their listing mode are read.
// A line is not parsed field by field; these small rules pick its pieces. All
// of them are total: any input gives a (possibly empty) text.
namespace cv::DeviceLines {

// Every LF becomes CR and the text is split at CR. Empty lines (from
// CR LF endings) stay in the list.
QStringList splitLines(const QString& output);
// The n-th piece (from 1) of the text split at every occurrence of
// the separator (letter case ignored); empty past the end. Field 1 is the
// whole text when the separator does not occur.
QString separatorField(const QString& text, const QString& separator, int n);
// The n-th piece of the line split at every single blank (n = 2 is
// the device URI).
QString blankField(const QString& line, int n);
// The n-th piece of the line split at its double quotes, read as CUPS
// writes device lines: inside a quoted text \" is a quote and \\ a
// backslash, and neither ends or splits the text. Even pieces are the quoted
// texts, unescaped: 2 is the make-and-model, 4 the device info, 6 the device
// id, 8 the location. Odd pieces are the texts between them.
QString quoteField(const QString& line, int n);
// The text after "location=" in the URI, or else after "serial=".
QString usbKey(const QString& uri);
// Make and model from the device id's "MFG:" and "MDL:" fields, each
// cut before its first ";" and without ".", joined by one blank and trimmed.
QString makeAndModel(const QString& line);
// Removes "ZPL", "EPL", "203dpi", "300dpi", "(" and ")" (letter case
// ignored, also inside words), then trims.
QString cleanName(const QString& name);
// Field 1 and field 2 of the name at "@".
struct NameAndLocation {
    QString name;
    QString location;
};
NameAndLocation splitAtSign(const QString& name);

// True when the text starts with the prefix, letter case ignored.
bool startsWithNoCase(const QString& text, const QString& prefix);

} // namespace cv::DeviceLines
