#pragma once

#include <QByteArray>
#include <QString>

// The settings file (".PPrf") of the Export and Import buttons: a queue's
// QuasiSet lines, two more CRs and one line per label size. An import is
// checked whole before anything in the program changes.
namespace cv::maintenance {

// Limits of an imported settings file.
inline constexpr qsizetype kMaxImportBytes = 256 * 1024;
inline constexpr qsizetype kMaxImportLine = 4096;
inline constexpr int kMaxImportSizes = 500;
inline constexpr int kMaxSizeNameLength = 120;

// The message of a refused import; the explanation names the problem.
inline constexpr const char* kCannotImport = "These printer settings cannot be imported.";

// The export text of the current record and label sizes (CR line ends, '"'
// quotes); empty with `error` set when a setting or a size cannot be written
// so that it reads back unchanged.
QString exportText(QString* error = nullptr);

// Writes `text` as UTF-8 to `path` through a temporary file that replaces the
// old one only once everything was written. Only a file or a new name is
// written, and never in the PPD folder: the file goes where the whole chain
// of links at `path` leads (each hop followed, up to a dangling last one, and
// the folders made canonical), and that place is what is judged.
// Empty on success, else why not.
QString writeSettingsFile(const QString& path, const QString& text);

// Reads the queue `queue` (its name as the scheduler matches it) back from its PPD
// copy and writes its settings file to `path`. Empty on success, else the
// message to show.
QString exportQueue(const QString& queue, const QString& path);

// Reads the settings file `path` for an import: a regular file only (a
// folder, a pipe or a device is refused at once), and no more than one byte
// above kMaxImportBytes, which is enough to refuse a larger file. Empty on
// success, else the message naming the file and the reason.
QString readSettingsFile(const QString& path, QByteArray* bytes);

// The result of checking an import file: the decoded text, or the first
// problem found.
struct ImportCheck {
    QString text;
    QString error; // empty: the file may be imported
    bool ok() const { return error.isEmpty(); }
};

// Checks a settings file: its size, UTF-8, line lengths, at least one
// QuasiSet line and nothing else before the size lines, only keys of the
// settings record's table (settings::settingKeys) with values of their kind,
// a Make of this edition, and between one and kMaxImportSizes sizes, each
// with a name a PPD can store and a width and height within the size list's
// limits; and last, that the PPD writer can write the record and the sizes
// the import makes (ppd::recordProblem, the writer's own check).
// `PPDLoc` and `isInstalling` are allowed (an export carries them) but never
// taken.
ImportCheck checkSettingsFile(const QByteArray& bytes);

// Checks `bytes` and, only when they pass, reads them into the record (from
// the defaults) and the label sizes, with no default size. Empty on success;
// otherwise the message naming the first problem, and nothing has changed.
QString importSettings(const QByteArray& bytes);

} // namespace cv::maintenance
