#include "maintenance/SettingsTransfer.h"

#include "app/AppState.h"
#include "ppd/PpdReadBack.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"
#include "sizes/LabelSizeList.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace cv::maintenance {

namespace {

const QChar CR(u'\r');

// What a setting's value must look like.
enum class Kind {
    Flag, // "True" or "False", any letter case
    Whole, // empty or a whole number 0 .. kMaxNumber
    Number, // empty or a decimal number 0 .. kMaxNumber
    Signed, // empty or a decimal number -kMaxNumber .. kMaxNumber
    NumberList, // numbers separated by "|" or ",", for the moved sections
    Offsets, // "top,left" in hundredths of a millimetre
    Dpi, // "203", "300x300", or a comma list of those
    Word, // letters, digits, "_" and "-" only
    Text, // any text a PPD can store
    Internal, // carried by an export, never taken
};

constexpr double kMaxNumber = 1000000.0;
constexpr int kMaxWord = 32;
constexpr int kMaxText = 200;

const QHash<QString, Kind>& knownKeys()
{
    static const QHash<QString, Kind> keys = [] {
        QHash<QString, Kind> k;
        auto add = [&k](std::initializer_list<const char*> names, Kind kind) {
            for (const char* n : names)
                k.insert(QString::fromLatin1(n).toLower(), kind);
        };
        add({ "DefaultQueue", "Ribbon", "extrac", "RawOut", "UPS", "SalesForce", "isShared", "amazSpecial",
                "forceExtrac", "usePrinterSettings", "checkOutOfPaper" },
            Kind::Flag);
        add({ "cutter", "rewinder", "peeler", "over", "defReverse", "defPeelRew", "defCutter", "defEdge", "dithermode",
                "darkThreshold", "repeatAcross", "repeatDown", "slowPage", "slowdown", "bufsize" },
            Kind::Whole);
        add({ "defHeat", "minHeat", "maxHeat", "defSpeed", "minSpeed", "maxSpeed", "defGap", "minGap", "maxGap",
                "defBarOff", "minBarOff", "maxBarOff", "defBlackMark", "minBlackMark", "maxBlackMark", "extracScale",
                "extracWidth", "extracHeight", "extracPageWidth", "extracPageHeight", "cropWidth", "cropHeight" },
            Kind::Number);
        add({ "orient", "extracRot", "extracTop", "extracLeft", "cropLeft", "cropTop", "repeatHOff", "repeatVOff" },
            Kind::Signed);
        add({ "overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft" }, Kind::NumberList);
        add({ "printOff" }, Kind::Offsets);
        add({ "DPI", "DPIOpts" }, Kind::Dpi);
        add({ "Language", "Type" }, Kind::Word);
        add({ "Backend", "Connection", "Address", "QueueName", "Name", "Location", "Make", "Model", "rfid",
                "cvPrinterSpec" },
            Kind::Text);
        add({ "PPDLoc", "isInstalling" }, Kind::Internal);
        return k;
    }();
    return keys;
}

// A decimal number in plain notation (no exponent, no "inf"/"nan").
bool plainNumber(const QString& s, double* value)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,7}(\\.[0-9]{1,20})?$"));
    if (!re.match(s).hasMatch())
        return false;
    *value = s.toDouble();
    return std::isfinite(*value);
}

bool numberIn(const QString& s, double low, double high, bool whole)
{
    if (s.isEmpty())
        return true;
    double v = 0;
    if (!plainNumber(s, &v) || v < low || v > high)
        return false;
    return !whole || !s.contains(QLatin1Char('.'));
}

bool valueFits(Kind kind, const QString& v)
{
    switch (kind) {
    case Kind::Flag:
        return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    case Kind::Whole:
        return numberIn(v, 0, kMaxNumber, true);
    case Kind::Number:
        return numberIn(v, 0, kMaxNumber, false);
    case Kind::Signed:
        return numberIn(v, -kMaxNumber, kMaxNumber, false);
    case Kind::NumberList: {
        static const QRegularExpression separator(QStringLiteral("[|,]"));
        for (const QString& part : v.split(separator)) {
            if (!numberIn(part.trimmed(), -kMaxNumber, kMaxNumber, false))
                return false;
        }
        return true;
    }
    case Kind::Offsets: {
        if (v.isEmpty())
            return true;
        const QStringList parts = v.split(QLatin1Char(','));
        return parts.size() == 2 && numberIn(parts.at(0).trimmed(), -kMaxNumber, kMaxNumber, true)
            && numberIn(parts.at(1).trimmed(), -kMaxNumber, kMaxNumber, true);
    }
    case Kind::Dpi: {
        static const QRegularExpression re(
            QStringLiteral("^([0-9]{1,4}([x ][0-9]{1,4})?)?(,[0-9]{1,4}([x ][0-9]{1,4})?)*$"));
        return v.size() <= kMaxWord * 2 && re.match(v).hasMatch();
    }
    case Kind::Word: {
        static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]*$"));
        return v.size() <= kMaxWord && re.match(v).hasMatch();
    }
    case Kind::Text:
        return v.size() <= kMaxText;
    case Kind::Internal:
        return true;
    }
    return false;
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
        double v = 0;
        if (!plainNumber(fields.at(i).trimmed(), &v) || v <= 0 || v > maxInches)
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString exportQueue(const QString& queue, const QString& path)
{
    if (ppd::getprinteroptions(queue, QString(), false) != 0)
        return QStringLiteral("Error retrieving settings");
    QString error;
    const QString text = exportText(&error);
    if (!error.isEmpty())
        return error;
    return writeSettingsFile(path, text);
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

    // The settings: QuasiSet lines only, each with known keys and fitting values.
    static const QRegularExpression quasiLine(QStringLiteral("^\\*QuasiSet[0-9]{1,4}: \"[^\"]*\"$"));
    PrinterVars named;
    bool anyQuasiSet = false;
    for (const QString& line : lines.header) {
        if (!quasiLine.match(line).hasMatch()) {
            out.error
                = QStringLiteral("The file holds a line that is not a printer setting: %1").arg(quoted(line.left(60)));
            return out;
        }
        anyQuasiSet = true;
    }
    if (!anyQuasiSet) {
        out.error = QStringLiteral("The file holds no printer settings.");
        return out;
    }
    const ppd::SettingsText parsed = ppd::parseSettingsText(lines.header.join(CR), true);
    for (const auto& [key, value] : parsed.settings) {
        const auto kind = knownKeys().constFind(key.toLower());
        if (kind == knownKeys().cend()) {
            out.error = QStringLiteral("The file holds the unknown setting %1.").arg(quoted(key));
            return out;
        }
        if (!valueFits(*kind, value)) {
            out.error = QStringLiteral("The setting %1 has a value that is not allowed: %2")
                            .arg(quoted(key), quoted(value.left(60)));
            return out;
        }
        if (*kind != Kind::Internal)
            named.setText(key, value);
    }
    const QString problem = ppd::quasiSetProblem(named);
    if (!problem.isEmpty()) {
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
