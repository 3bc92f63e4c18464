#include "ppd/PpdReadBack.h"

#include "platform/DialogService.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/QuasiSet.h"
#include "ppd/QueueName.h"
#include "queue/PendingCopy.h"
#include "settings/HelperMod.h"
#include "settings/UtilityMod.h"

#include <QFile>
#include <QFileInfo>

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

QString readPpdFile(const QString& path, QByteArray* bytes)
{
    return readWholeRegularFile(path, kMaxPpdBytes, bytes);
}

QString ppdCopyPath(const QString& printerName)
{
    return SystemPaths::instance().ppdFolder() + ppdFileNameFor(printerName);
}

int getprinteroptions(const QString& printerName, const QString& settingsText, bool fromList)
{
    QString text = settingsText;
    const bool fromFile = settingsText.isEmpty();
    if (fromFile) {
        // A rebuild of this queue cut short is finished or undone first.
        UtilityMod::settleRebuild(queueNameFor(printerName));
        const QString path = ppdCopyPath(printerName);
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
            DialogService::instance().message(QStringLiteral("This printer is not compatible with this installer"));
            return 1;
        }
        QByteArray bytes;
        const QString problem = readPpdFile(path, &bytes);
        if (!problem.isEmpty()) {
            DialogService::instance().message(
                QStringLiteral("This printer is not compatible with this installer"), problem);
            return 1;
        }
        text = QString::fromUtf8(bytes); // the PPD declares and is written in UTF-8
    }
    if (text.isEmpty())
        return 1;

    const SettingsText parsed = parseSettingsText(text, fromList);
    if (!parsed.problem.isEmpty()) {
        // Nothing is taken from a text that holds a size the program cannot use.
        DialogService::instance().message(
            QStringLiteral("This printer is not compatible with this installer"), parsed.problem);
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

} // namespace cv::ppd
