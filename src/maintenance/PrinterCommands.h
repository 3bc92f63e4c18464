#pragma once

#include <QByteArray>
#include <QString>

namespace cv::maintenance {

enum class PrinterCommand { Calibrate, Reset };

// The command of a command language (compared without regard to case), without
// its line end; empty when the language has none.
QByteArray commandFor(PrinterCommand command, const QString& language);

// The bytes sent: a calibrate or reset command ends with CR LF; a typed
// command (UTF-8, exactly as typed) ends with a CR alone.
QByteArray commandBytes(PrinterCommand command, const QString& language);
QByteArray typedCommandBytes(const QString& typed);

// Which of the Calibrate and Reset buttons a language enables.
struct CommandButtons {
    bool calibrate = false;
    bool reset = false;
};
CommandButtons buttonsFor(const QString& language);

// Sends `bytes` raw (unfiltered) to `queue` as the user with `lpr -l`,
// through standard input: no scratch file. Empty text on success, otherwise
// what went wrong.
QString sendRaw(const QString& queue, const QByteArray& bytes);

} // namespace cv::maintenance
