#include "ppd/PpdReadBack.h"

#include "platform/DialogService.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/QuasiSet.h"
#include "ppd/QueueName.h"
#include "settings/HelperMod.h"
#include "settings/SettingKeys.h"
#include "settings/UtilityMod.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace cv::ppd {

namespace {

const QChar CR(u'\r');

// The text between the first two double quotes of a QuasiSet line.
QString chunkOf(QStringView line)
{
    const qsizetype open = line.indexOf(u'"');
    if (open < 0)
        return {};
    const qsizetype close = line.indexOf(u'"', open + 1);
    return (close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1)).toString();
}

double numberOf(QString s)
{
    s = s.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

qint32 wholePoints(const QString& s)
{
    const double d = numberOf(s);
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return qint32(-2147483647 - 1);
    return qint32(std::lround(d));
}

void readSizeLines(const QString& text, SettingsText& out)
{
    const QString twoCRs = QStringLiteral("\r\r");
    const qsizetype first = text.indexOf(twoCRs);
    if (first < 0)
        return;
    const qsizetype start = first + 2;
    const qsizetype second = text.indexOf(twoCRs, start);
    const QString section = second < 0 ? text.mid(start) : text.mid(start, second - start);
    for (const QString& line : section.split(CR)) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QStringLiteral("!-!"));
        const double w = fields.size() > 1 ? numberOf(fields.at(1)) : 0.0;
        const double h = fields.size() > 2 ? numberOf(fields.at(2)) : 0.0;
        out.sizes.append(LabelSize(fields.at(0), w, h, false));
    }
}

void readPageSizes(const QString& text, SettingsText& out)
{
    // Only the keyword line itself counts: a printer name, a location or a
    // size name may hold the same word.
    const QString marker = QStringLiteral("*DefaultPageSize:");
    qsizetype at = text.startsWith(marker) ? 0 : -1;
    if (at < 0) {
        at = text.indexOf(CR + marker);
        if (at < 0)
            return;
        ++at;
    }
    const QString after = text.mid(at + marker.size());
    const QString keyword = after.left(after.indexOf(CR)).trimmed(); // the rest of the default line
    if (keyword.isEmpty())
        return;
    out.defaultKeyword = keyword;

    const QString anchor = keyword + CR;
    const qsizetype p = after.indexOf(anchor);
    if (p < 0)
        return;
    QString stretch = after.mid(p + anchor.size());
    const qsizetype q = stretch.indexOf(anchor);
    if (q >= 0)
        stretch.truncate(q);
    const qsizetype close = stretch.indexOf(QStringLiteral("*CloseUI: *PageSize"));
    if (close >= 0)
        stretch.truncate(close);
    out.pageSizesClosed = close >= 0;

    const QString boxOpen = QStringLiteral("<</PageSize[");
    // The box ends at its bracket, whatever follows it ("/ImagingBBox null"
    // in the copies this program writes, ">>setpagedevice" in others).
    const QChar boxClose = QLatin1Char(']');
    for (const QString& line : stretch.split(CR)) {
        if (!line.contains(QLatin1String("PageSize")))
            continue;
        // The entry's own keyword, the word after "*PageSize". Only the
        // extraction page's entry is left out: a size name may hold its
        // keyword as a word.
        const QString entry = line.section(QLatin1Char(' '), 1)
                                  .section(QLatin1Char('/'), 0, 0)
                                  .section(QLatin1Char(':'), 0, 0)
                                  .trimmed();
        if (entry.compare(QLatin1String("cvtExtrac"), Qt::CaseInsensitive) == 0)
            continue;
        QString name;
        qsizetype nameEnd = 0;
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'), slash + 1);
            name = colon < 0 ? line.mid(slash + 1) : line.mid(slash + 1, colon - slash - 1);
            nameEnd = colon < 0 ? line.size() : colon;
        }
        // The value follows the name, which may hold the same words.
        QString box;
        const qsizetype o = line.indexOf(boxOpen, nameEnd);
        if (o >= 0) {
            const qsizetype c = line.indexOf(boxClose, o + boxOpen.size());
            box = c < 0 ? line.mid(o + boxOpen.size()) : line.mid(o + boxOpen.size(), c - o - boxOpen.size());
        }
        const QStringList wh = box.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qint32 w = wh.size() > 0 ? wholePoints(wh.at(0)) : 0;
        const qint32 h = wh.size() > 1 ? wholePoints(wh.at(1)) : 0;
        out.sizes.append(LabelSize(name, HelperMod::pxToMM(w), HelperMod::pxToMM(h), true));

        // The entry's keyword must be the default keyword itself (w72h36 is
        // not the default w72h360).
        if (!keyword.isEmpty() && entry == keyword)
            out.defaultSizeIndex = int(out.sizes.size() - 1);
    }
}

} // namespace

SettingsText parseSettingsText(const QString& input, bool fromList)
{
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), CR);

    SettingsText out;
    // Every chunk first, then the pairs of each chunk.
    const QString marker = QStringLiteral("*QuasiSet");
    QStringList chunks;
    for (qsizetype at = text.indexOf(marker); at >= 0;) {
        const qsizetype from = at + marker.size();
        const qsizetype next = text.indexOf(marker, from);
        // A chunk ends at its line end or at the next marker. The line end is
        // looked for only up to that marker, so that many markers on one long
        // line are still read in one pass over the text.
        const qsizetype stop = next < 0 ? text.size() : next;
        const qsizetype cr = QStringView(text).mid(from, stop - from).indexOf(CR);
        const qsizetype end = cr < 0 ? stop : from + cr;
        chunks.append(chunkOf(QStringView(text).mid(from, end - from)));
        at = next;
    }
    for (const QString& chunk : std::as_const(chunks)) {
        for (const QString& element : chunk.split(QLatin1Char(';'))) {
            const qsizetype eq = element.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? element : element.left(eq);
            if (key.isEmpty())
                continue; // nothing is ever written under the empty key
            out.settings.append({ key, eq < 0 ? QString() : element.mid(eq + 1) });
        }
    }

    if (fromList)
        readSizeLines(text, out);
    else
        readPageSizes(text, out);
    for (const LabelSize& size : std::as_const(out.sizes)) {
        if (!out.problem.isEmpty())
            break;
        out.problem = sizeNameProblem(size.Name(), fromList);
        if (out.problem.isEmpty() && !size.withinLimits())
            out.problem = QStringLiteral("The label size \"%1\" is not between 0 and %2 mm wide and high.")
                              .arg(size.Name())
                              .arg(LabelSize::kMaxLengthMM);
    }
    return out;
}

bool isSettingsLine(const QString& line)
{
    static const QRegularExpression whole(QStringLiteral("^\\*QuasiSet[0-9]{1,4}: \"[^\"]*\"$"));
    return whole.match(line).hasMatch();
}

QString settingsLinesProblem(const QStringList& lines, PrinterVars* named)
{
    // A second marker inside a value would start a chunk of its own and cut
    // the value before it: the value is refused, never taken cut.
    for (const QString& line : lines) {
        const QString chunk = line.mid(line.indexOf(QLatin1Char('"')) + 1);
        for (const QString& element : chunk.split(QLatin1Char(';'))) {
            if (holdsQuasiSetMarker(element))
                return quasiSetMarkerProblem(element.section(QLatin1Char('='), 0, 0));
        }
    }
    const SettingsText parsed = parseSettingsText(lines.join(CR), true);
    // Only the names of known settings are shown, never what the text holds.
    PrinterVars taken;
    int number = 0;
    for (const auto& [key, value] : parsed.settings) {
        ++number;
        const settings::SettingKey* known = settings::findSettingKey(key);
        if (!known)
            return QStringLiteral("Setting %1 is not one this program knows.").arg(number);
        if (!settings::valueFits(known->kind, value))
            return QStringLiteral("The setting \"%1\" has a value that is not allowed.").arg(QLatin1String(known->key));
        if (known->kind != settings::ValueKind::Internal)
            taken.setText(key, value);
    }
    if (const QString problem = quasiSetProblem(taken); !problem.isEmpty())
        return problem;
    if (named)
        *named = taken;
    return {};
}

QString copyProblem(const QString& input, const QString& path)
{
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), CR);
    const QStringList lines = text.split(CR);
    if (!lines.first().startsWith(QLatin1String("*PPD-Adobe:")))
        return QStringLiteral("%1 is not a printer description (PPD).").arg(path);

    // The writer names the file in *PCFileName and ends with "*% End of" and
    // that name: a copy without that line is cut short, or another program's.
    QString fileName;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("*PCFileName:"))) {
            fileName = chunkOf(line);
            break;
        }
    }
    if (fileName.isEmpty() || !lines.contains(QStringLiteral("*% End of ") + fileName))
        return QStringLiteral("%1 is not a whole printer description of this program: it is cut short, or another "
                              "program wrote it.")
            .arg(path);

    QStringList settingsLines;
    for (const QString& line : lines) {
        if (!holdsQuasiSetMarker(line))
            continue;
        if (!isSettingsLine(line))
            return QStringLiteral("%1 holds a line of printer settings that is not whole.").arg(path);
        settingsLines << line;
    }
    if (settingsLines.isEmpty())
        return QStringLiteral("%1 holds no printer settings (no *QuasiSet line).").arg(path);
    if (const QString problem = settingsLinesProblem(settingsLines); !problem.isEmpty())
        return QStringLiteral("%1: %2").arg(path, problem);

    const SettingsText parsed = parseSettingsText(text, false);
    if (!parsed.problem.isEmpty())
        return QStringLiteral("%1: %2").arg(path, parsed.problem);
    if (!parsed.pageSizesClosed)
        return QStringLiteral("%1 holds no whole list of page sizes.").arg(path);
    if (parsed.sizes.isEmpty() && parsed.defaultKeyword.compare(QLatin1String("cvtExtrac"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("%1 holds no label size.").arg(path);
    return {};
}

QString readCopy(const QString& path, QString* text)
{
    text->clear();
    QByteArray bytes;
    if (const QString problem = readPpdFile(path, &bytes); !problem.isEmpty())
        return problem;
    if (bytes.isEmpty())
        return {}; // an empty copy reads as no text
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decode(bytes); // the PPD declares and is written in UTF-8
    if (decode.hasError() || decoded.contains(QChar(0)))
        return QStringLiteral("%1 is not a printer description of this program (it is not UTF-8 text).").arg(path);
    if (const QString problem = copyProblem(decoded, path); !problem.isEmpty())
        return problem;
    *text = decoded;
    return {};
}

QString readPpdFile(const QString& path, QByteArray* bytes)
{
    return readWholeRegularFile(path, kMaxPpdBytes, bytes);
}

QString ppdCopyPath(const QString& printerName)
{
    return SystemPaths::instance().ppdFolder() + ppdFileNameFor(printerName);
}

namespace {

const char* const kNotCompatible = "This printer is not compatible with this installer";

// Applies `text` (never empty) to the record, the model and the sizes.
int applyText(const QString& text, bool fromList, bool fromFile)
{
    const SettingsText parsed = parseSettingsText(text, fromList);
    if (!parsed.problem.isEmpty()) {
        // Nothing is taken from a text that holds a size the program cannot use.
        DialogService::instance().message(QString::fromLatin1(kNotCompatible), parsed.problem);
        return 1;
    }
    // Start from the defaults so that nothing leaks from the printer read
    // before; the tab in use decides isInstalling, never the text.
    PrinterVars& vars = UtilityMod::printerVars;
    const QString installing = QStringLiteral("isInstalling");
    const bool hadInstalling = vars.hasKey(installing);
    const SettingValue wasInstalling = hadInstalling ? vars.value(installing) : SettingValue();
    UtilityMod::SetPrintSetDefaults();
    if (hadInstalling)
        vars.set(installing, wasInstalling);
    for (const auto& [key, value] : parsed.settings) {
        if (key.compare(installing, Qt::CaseInsensitive) == 0)
            continue;
        if (!fromFile && key.compare(QLatin1String("PPDLoc"), Qt::CaseInsensitive) == 0)
            continue;
        vars.setText(key, value);
    }

    const QString model = vars.hasKey(QStringLiteral("Model")) ? vars.text(QStringLiteral("Model")) : QString();
    // A model the catalogue does not hold leaves no model chosen, never the
    // one of the printer read before.
    UtilityMod::model = PrinterModel();
    for (const PrinterModel& m : std::as_const(UtilityMod::printerModels)) {
        if (m.Model.compare(model, Qt::CaseInsensitive) == 0)
            UtilityMod::model = m;
    }

    UtilityMod::clearSizes();
    for (const LabelSize& s : parsed.sizes)
        UtilityMod::sizes.append(s);
    UtilityMod::defaultSizeIndex = parsed.defaultSizeIndex;
    UtilityMod::checkDefaultSizeIndex();
    return 0;
}

} // namespace

int readBackCopy(const QString& path)
{
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        DialogService::instance().message(QString::fromLatin1(kNotCompatible));
        return 1;
    }
    QString text;
    const QString problem = readCopy(path, &text);
    if (!problem.isEmpty()) {
        DialogService::instance().message(QString::fromLatin1(kNotCompatible), problem);
        return 1;
    }
    if (text.isEmpty())
        return 1;
    return applyText(text, false, true);
}

int getprinteroptions(const QString& printerName, const QString& settingsText, bool fromList)
{
    if (settingsText.isEmpty())
        return readBackCopy(ppdCopyPath(printerName));
    return applyText(settingsText, fromList, false);
}

} // namespace cv::ppd
