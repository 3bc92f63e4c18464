#include "maintenance/SettingsTransfer.h"

#include "app/AppState.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdRules.h"
#include "ppd/QuasiSet.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "settings/SettingKeys.h"
#include "settings/UtilityMod.h"
#include "sizes/LabelSizeList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace cv::maintenance {

namespace {

const QChar CR(u'\r');

// A size's width or height: a decimal number in plain notation (no exponent,
// no "inf"/"nan"), above 0 and at most `max` inches.
bool inchesIn(const QString& s, double max)
{
    if (s.isEmpty() || !settings::valueFits(settings::ValueKind::Number, s))
        return false;
    const double v = s.toDouble();
    return v > 0 && v <= max;
}

// How many links a chain may hold, as the system allows.
constexpr int kMaxLinkHops = 40;

// Where writing `path` puts the file, in `*target`: every link of the chain
// followed, hop by hop (a relative link read from the folder that holds it),
// up to a dangling last hop, and every folder on the way made canonical by
// the system (so "link/.." is read as the system reads it). The result is no
// link, or nothing yet. Empty on success, else why `path` cannot be written.
QString resolveWriteTarget(const QString& path, QString* target)
{
    QByteArray current = QFile::encodeName(path);
    if (!current.startsWith('/'))
        current = QFile::encodeName(QDir::currentPath()) + '/' + current;
    for (int hops = 0;; ++hops) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folderPart = slash == 0 ? QByteArray("/") : current.left(slash);
        const QByteArray name = current.mid(slash + 1);
        char* real = ::realpath(folderPart.constData(), nullptr);
        if (!real) {
            return QStringLiteral("Cannot save to %1: the folder %2 cannot be used: %3")
                .arg(path, QFile::decodeName(folderPart), QString::fromLocal8Bit(std::strerror(errno)));
        }
        QByteArray folder(real);
        std::free(real);
        if (!folder.endsWith('/'))
            folder += '/';
        current = folder + name;
        struct stat st { };
        if (name.isEmpty() || name == "." || name == ".." || ::lstat(current.constData(), &st) != 0
            || !S_ISLNK(st.st_mode)) {
            // The entry the file is written to, or a folder (refused below).
            if (name.isEmpty() || name == "." || name == "..") {
                if (char* whole = ::realpath(current.constData(), nullptr)) {
                    current = whole;
                    std::free(whole);
                }
            }
            *target = QFile::decodeName(current);
            return {};
        }
        if (hops == kMaxLinkHops)
            return QStringLiteral("Cannot save to %1: it is a chain of more than %2 links.").arg(path).arg(kMaxLinkHops);
        QByteArray next(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(current.constData(), next.data(), size_t(next.size()));
        if (n < 0 || n >= next.size())
            return QStringLiteral("Cannot save to %1: the link %2 cannot be read.").arg(path, QFile::decodeName(current));
        next.truncate(n);
        current = next.startsWith('/') ? next : folder + next;
    }
}

// Empty unless `target` (a path resolveWriteTarget gave) is the PPD folder
// or lies in it or below it: a settings file is never written over a queue's
// copy or beside it.
QString ppdFolderProblem(const QString& target)
{
    const QString folder = QFileInfo(SystemPaths::instance().ppdFolder()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    if (target != folder && !target.startsWith(folder + QLatin1Char('/')))
        return {};
    return QStringLiteral("Settings files are not saved in the folder of the printers' PPD copies (%1). "
                          "Choose another folder.")
        .arg(folder);
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The lines of the text (CR, LF or CR LF): the settings lines before the
// first empty line, and the size lines up to the next empty line, where the
// read-back stops; anything after that must be blank.
struct Lines {
    QStringList all;
    QStringList header;
    QStringList sizes;
    bool textAfterSizes = false;
};

Lines splitLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QLatin1Char('\n'), CR);
    Lines out;
    out.all = t.split(CR);
    const QString twoCRs = QStringLiteral("\r\r");
    const qsizetype first = t.indexOf(twoCRs);
    if (first < 0) {
        out.header = t.split(CR, Qt::SkipEmptyParts);
        return out;
    }
    out.header = t.left(first).split(CR);
    const qsizetype start = first + 2;
    const qsizetype second = t.indexOf(twoCRs, start);
    out.sizes = (second < 0 ? t.mid(start) : t.mid(start, second - start)).split(CR);
    out.textAfterSizes = second >= 0 && !t.mid(second).trimmed().isEmpty();
    return out;
}

QString checkSizeLine(const QString& line, int number)
{
    const QStringList fields = line.split(QStringLiteral("!-!"));
    const QString which = QStringLiteral("Label size %1").arg(number);
    if (fields.size() != 3)
        return which + QStringLiteral(" is not a name, a width and a height.");
    const QString name = fields.at(0);
    if (name.trimmed().isEmpty())
        return which + QStringLiteral(" has no name.");
    if (name.size() > kMaxSizeNameLength)
        return which + QStringLiteral(" has a name longer than %1 characters.").arg(kMaxSizeNameLength);
    const QString nameProblem = ppd::sizeNameProblem(name, true);
    if (!nameProblem.isEmpty())
        return nameProblem;
    const double maxInches = LabelSizeList::kMaxLengthMM / 25.4;
    for (int i = 1; i <= 2; ++i) {
        if (!inchesIn(fields.at(i).trimmed(), maxInches))
            return QStringLiteral("The label size %1 has a %2 that is not a number of inches above 0 and at most %3.")
                .arg(quoted(name), i == 1 ? QStringLiteral("width") : QStringLiteral("height"))
                .arg(maxInches, 0, 'f', 2);
    }
    return {};
}

} // namespace

QString exportText(QString* error)
{
    return ppd::settingsFileText(
        UtilityMod::printerVars, UtilityMod::sizes, QStringLiteral("\r"), QStringLiteral("\""), error);
}

QString writeSettingsFile(const QString& path, const QString& text)
{
    // The file is judged, and written, where the links lead: the chain is
    // not followed a second time.
    QString target;
    if (const QString problem = resolveWriteTarget(path, &target); !problem.isEmpty())
        return problem;
    if (const QString problem = ppdFolderProblem(target); !problem.isEmpty())
        return problem;
    // Only a file or a new name is written over: a pipe, a device or a folder
    // stays as it is.
    if (const QString problem = replaceableFileProblem(target); !problem.isEmpty())
        return problem;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Every byte is checked on its way to the disk: the old file is replaced
    // only by a whole new one.
    const QString why = writeWhole(file, text.toUtf8());
    if (!why.isEmpty()) {
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString exportQueue(const QString& queue, const QString& path)
{
    // A copy left behind by a queue that is gone is not a queue's settings.
    const std::optional<UtilityMod::QueueNow> now = UtilityMod::schedulerQueue(queue);
    if (!now)
        return QStringLiteral("The print system does not answer, so the printer's settings cannot be checked.");
    if (now->name.isEmpty())
        return QStringLiteral("There is no printer queue %1.").arg(quoted(queue));
    // The copy is named as the scheduler names the queue.
    if (UtilityMod::readBackQueue(now->name) != 0)
        return QStringLiteral("Error retrieving settings");
    QString error;
    const QString text = exportText(&error);
    if (!error.isEmpty())
        return error;
    return writeSettingsFile(path, text);
}

QString readSettingsFile(const QString& path, QByteArray* bytes)
{
    return readRegularFile(path, kMaxImportBytes + 1, bytes);
}

ImportCheck checkSettingsFile(const QByteArray& bytes)
{
    ImportCheck out;
    if (bytes.size() > kMaxImportBytes) {
        out.error = QStringLiteral("The file is larger than a printer settings file can be.");
        return out;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError() || text.contains(QChar(0))) {
        out.error = QStringLiteral("The file is not a printer settings file (it is not UTF-8 text).");
        return out;
    }
    const Lines lines = splitLines(text);
    for (const QString& line : lines.all) {
        if (line.size() > kMaxImportLine) {
            out.error = QStringLiteral("The file holds a line longer than %1 characters.").arg(kMaxImportLine);
            return out;
        }
    }
    if (lines.textAfterSizes) {
        out.error = QStringLiteral("The file holds text after an empty line below the label sizes.");
        return out;
    }

    // The settings: QuasiSet lines only, each with known keys and fitting
    // values, as a queue's copy is read too.
    PrinterVars named;
    int lineNumber = 0;
    for (const QString& line : lines.header) {
        ++lineNumber;
        if (!ppd::isSettingsLine(line)) {
            // The line itself is not shown: the file may be anything.
            out.error = QStringLiteral("Line %1 of the file is not a printer setting.").arg(lineNumber);
            return out;
        }
    }
    if (lines.header.isEmpty()) {
        out.error = QStringLiteral("The file holds no printer settings.");
        return out;
    }
    if (const QString problem = ppd::settingsLinesProblem(lines.header, &named); !problem.isEmpty()) {
        out.error = problem;
        return out;
    }
    if (named.hasKey(QStringLiteral("Make"))) {
        const QString make = named.text(QStringLiteral("Make"));
        if (!make.isEmpty() && make.compare(App().driverType, Qt::CaseInsensitive) != 0) {
            out.error = QStringLiteral("These settings are for a %1 printer and cannot be used with this installer.")
                            .arg(make);
            return out;
        }
    }

    // The sizes: at least one, each within the size list's limits.
    int count = 0;
    for (const QString& line : lines.sizes) {
        if (line.trimmed().isEmpty())
            continue;
        if (++count > kMaxImportSizes) {
            out.error = QStringLiteral("The file holds more than %1 label sizes.").arg(kMaxImportSizes);
            return out;
        }
        const QString sizeProblem = checkSizeLine(line, count);
        if (!sizeProblem.isEmpty()) {
            out.error = sizeProblem;
            return out;
        }
    }
    if (count == 0) {
        out.error = QStringLiteral("The file holds no label size.");
        return out;
    }

    // The record the import makes (the defaults, then the file's settings)
    // and its sizes must be what the PPD writer can write.
    PrinterVars record = settings::defaultRecord();
    for (int i = 0; i < named.size(); ++i)
        record.set(named.keyAt(i), named.value(named.keyAt(i)));
    const QString writable = ppd::recordProblem(record, ppd::parseSettingsText(text, true).sizes, App().driverType);
    if (!writable.isEmpty()) {
        out.error = writable;
        return out;
    }
    out.text = text;
    return out;
}

QString importSettings(const QByteArray& bytes)
{
    const ImportCheck check = checkSettingsFile(bytes);
    if (!check.ok())
        return check.error;
    // The read-back starts from the defaults and never takes PPDLoc or
    // isInstalling from a settings text; no default size is carried over.
    if (ppd::getprinteroptions(QString(), check.text, true) != 0)
        return QStringLiteral("The file holds no printer settings.");
    UtilityMod::defaultSizeIndex = -1;
    return {};
}

} // namespace cv::maintenance
