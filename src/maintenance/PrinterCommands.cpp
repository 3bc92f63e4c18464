/*
 * Supplies the calibrate and reset commands of the printer languages and sends raw bytes to a
 * queue through lpr. commandBytes and buttonsFor both rest on commandFor's table lookup, so a
 * button is enabled exactly when there is a command to send. sendRaw reports failure as text, and
 * empty text means success.
 */
#include "maintenance/PrinterCommands.h"

#include "platform/Command.h"
#include "platform/PrintSystem.h"
#include "platform/SystemPaths.h"

namespace cv::maintenance {

namespace {

struct LanguageCommands {
    const char* language;
    const char* calibrate; // nullptr: none
    const char* reset;
};

// One command per language and operation, where the language has one.
const LanguageCommands kCommands[] = {
    { "E", "xa", "^default" },
    { "Z", "~JC", "~JR" },
    { "D", "\x02K}Q", "\x01#" },
    { "EZ", nullptr, "~Z" },
    { "CAB", nullptr, "r" },
    { "DPC", nullptr, "RESET" },
    { "TPCL", nullptr, "\x1BWR" },
    { "TSPL", "AUTODETECT", "INITIALPRINTER" },
    { "IPL", nullptr, "D" },
    { "FIN", nullptr, "REBOOT" },
};

} // namespace

QByteArray commandFor(PrinterCommand command, const QString& language)
{
    for (const LanguageCommands& row : kCommands) {
        if (language.compare(QLatin1String(row.language), Qt::CaseInsensitive) != 0)
            continue;
        // "CAB" gives "r" for a reset but empty bytes for a calibrate, the same answer as for an
        // unknown language.
        const char* text = command == PrinterCommand::Calibrate ? row.calibrate : row.reset;
        return text ? QByteArray(text) : QByteArray();
    }
    return {};
}

QByteArray commandBytes(PrinterCommand command, const QString& language)
{
    const QByteArray text = commandFor(command, language);
    // Empty has to stay empty: with the line end added, the caller would take CR LF alone for a
    // command.
    return text.isEmpty() ? QByteArray() : text + "\r\n";
}

QByteArray typedCommandBytes(const QString& typed)
{
    return typed.isEmpty() ? QByteArray() : typed.toUtf8() + '\r';
}

CommandButtons buttonsFor(const QString& language)
{
    return { !commandFor(PrinterCommand::Calibrate, language).isEmpty(),
        !commandFor(PrinterCommand::Reset, language).isEmpty() };
}

QString sendRaw(const QString& queue, const QByteArray& bytes)
{
    if (queue.isEmpty() || bytes.isEmpty())
        return QStringLiteral("Nothing was sent.");
    RunOptions options;
    options.input = bytes;
    const CommandResult result = PrintSystem::runTool(
        SystemPaths::instance().tool(Tool::Lpr), { QStringLiteral("-l"), QStringLiteral("-P"), queue }, options);
    if (result.ok())
        return {};
    // Tested before the tool's output, so a timeout is reported as the print system's silence.
    if (result.timedOut)
        return PrintSystem::silenceText() + QStringLiteral(" Nothing was sent.");
    const QString detail = result.output.trimmed();
    return detail.isEmpty() ? QStringLiteral("lpr could not send the command.") : detail;
}

} // namespace cv::maintenance
