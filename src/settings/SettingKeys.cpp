/*
 * Holds the table of setting keys and the checks on setting values. The table is built once, on
 * first use; lookups go through a hash from lower-cased key to table position, and a fresh record
 * is filled by walking the table from the top. The value checks see only a kind and a text, so a
 * caller first finds the key's entry and then passes its kind on. The kinds from whole numbers to
 * offsets share one range check, numberIn, which accepts empty text.
 */
#include "settings/SettingKeys.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace cv::settings {

namespace {

using K = ValueKind;

// Marks the key as part of a fresh record. Without a column name the pointer stays null, so no
// catalogue column is tied to the key.
SettingKey def(const char* key, K kind, SettingValue value, const char* column = nullptr)
{
    return { key, kind, true, std::move(value), column };
}

// The value given here is only a filler: defaultRecord skips the entry, so reading such a key from
// a fresh record throws KeyNotFoundError until something sets it.
SettingKey extra(const char* key, K kind, const char* column = nullptr)
{
    return { key, kind, false, SettingValue(), column };
}

// Numbers given this way stay texts: "203" is stored as Kind::Text, not as an integer. That
// matters to operator==, which also compares the kind.
SettingKey text(const char* key, K kind, const char* value, const char* column = nullptr)
{
    return def(key, kind, SettingValue(QString::fromLatin1(value)), column);
}

// A decimal number in plain notation (no exponent, no "inf"/"nan").
bool plainNumber(const QString& s, double* value)
{
    // At least one digit is needed on each side of the point, so "0.5" and "-12" match while ".5",
    // "5.", "+5" and "1e3" do not. Seven leading digits are just enough for kMaxNumber, 1000000.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,7}(\\.[0-9]{1,20})?$"));
    if (!re.match(s).hasMatch())
        return false;
    *value = s.toDouble();
    return std::isfinite(*value);
}

// Both limits are inclusive.
bool numberIn(const QString& s, double low, double high, bool whole)
{
    // Empty means "not set" and passes for each kind checked here, whatever the range.
    if (s.isEmpty())
        return true;
    double v = 0;
    // plainNumber must come first: it fills v, and when it fails the comparisons are skipped.
    if (!plainNumber(s, &v) || v < low || v > high)
        return false;
    // The test is on the spelling, not the value: "5.0" is refused where a whole number is wanted,
    // although it equals 5.
    return !whole || !s.contains(QLatin1Char('.'));
}

} // namespace

// The table lives until the program ends, so references to it and pointers to its entries stay
// valid. Row order is part of the behaviour, because defaultRecord sets the keys in this order and
// the record keeps it.
const QList<SettingKey>& settingKeys()
{
    static const QList<SettingKey> table {
        // The record's keys with their defaults, in the order they are set.
        text("Connection", K::Text, ""),
        def("DefaultQueue", K::Flag, true),
        text("Address", K::Text, ""),
        text("QueueName", K::Text, ""),
        text("Backend", K::Text, "cusb"),
        text("Name", K::Text, ""),
        text("Location", K::Text, ""),
        text("Make", K::Text, ""),
        text("Model", K::Text, ""),
        text("Language", K::Word, "E"),
        text("DPI", K::Dpi, "203", "defResolution"),
        text("Type", K::Word, "TT"),
        def("Ribbon", K::Flag, false),
        text("defHeat", K::Number, "7", "defTemp"),
        text("minHeat", K::Number, "0", "minTemp"),
        text("maxHeat", K::Number, "15", "maxTemp"),
        text("defSpeed", K::Number, "5", "defSpeed"),
        text("minSpeed", K::Number, "1", "minSpeed"),
        text("maxSpeed", K::Number, "5", "maxSpeed"),
        text("cutter", K::Whole, "1", "cutter"),
        text("rewinder", K::Whole, "1", "rewinder"),
        text("peeler", K::Whole, "1", "peeler"),
        text("orient", K::Signed, "-1", "printerRot"),
        text("defGap", K::Number, "0", "defGap"),
        text("minGap", K::Number, "0", "minGap"),
        text("maxGap", K::Number, "10", "maxGap"),
        text("defBarOff", K::NumberOrNone, "", "defBarOff"),
        text("minBarOff", K::Number, "0", "minBarOff"),
        text("maxBarOff", K::Number, "0", "maxBarOff"),
        def("extrac", K::Flag, false),
        text("extracRot", K::Signed, "0"),
        text("extracTop", K::Signed, "0"),
        text("extracLeft", K::Signed, "0"),
        text("extracScale", K::Number, "0"),
        text("extracWidth", K::Number, "0"),
        text("extracHeight", K::Number, "0"),
        text("extracPageWidth", K::Number, "655"),
        text("extracPageHeight", K::Number, "842"),
        text("cropLeft", K::Signed, "0"),
        text("cropTop", K::Signed, "0"),
        text("cropWidth", K::Number, "0"),
        text("cropHeight", K::Number, "0"),
        text("repeatAcross", K::Whole, "1"),
        text("repeatDown", K::Whole, "1"),
        text("repeatHOff", K::Signed, "0"),
        text("repeatVOff", K::Signed, "0"),
        def("over", K::Whole, SettingValue(qint32(0))),
        text("overTop", K::NumberList, ""),
        text("overLeft", K::NumberList, ""),
        text("overWidth", K::NumberList, ""),
        text("overHeight", K::NumberList, ""),
        text("overToTop", K::NumberList, ""),
        text("overToLeft", K::NumberList, ""),
        def("RawOut", K::Flag, false),
        text("defReverse", K::Whole, "1", "defReverse"),
        text("defBlackMark", K::NumberOrNone, "0", "defBlackMark"),
        text("minBlackMark", K::Number, "0", "minBlackMark"),
        text("maxBlackMark", K::Number, "0", "maxBlackMark"),
        text("defPeelRew", K::Whole, "0"),
        text("defCutter", K::Number, "0"),
        text("defEdge", K::Whole, "0"),
        text("rfid", K::Text, "", "rfid"),
        def("UPS", K::Flag, false),
        def("SalesForce", K::Flag, false),
        def("isShared", K::Flag, false),
        text("printOff", K::Offsets, "0,0"),
        text("dithermode", K::Whole, "0"),
        text("darkThreshold", K::Whole, "130"),
        text("cvPrinterSpec", K::Text, "", "prinSpec"),
        def("amazSpecial", K::Flag, false),
        def("forceExtrac", K::Flag, false),
        def("usePrinterSettings", K::Flag, false),
        def("checkOutOfPaper", K::Flag, false),
        def("isInstalling", K::Internal, true),
        // Keys a fresh record does not hold: set by the model page (from the
        // catalogue), the resolution window, the Option group and the writer.
        extra("DPIOpts", K::Dpi),
        extra("slowdown", K::Number, "slowdown"),
        extra("bufsize", K::Number, "bufsize"),
        extra("headwidth", K::Whole, "headwidth"),
        extra("slowPage", K::Number),
        extra("PPDLoc", K::Internal),
        // Written by the extraction preset pages; files of earlier versions
        // may hold them.
        extra("usingCourier", K::Text),
        extra("extracRotation", K::Signed),
    };
    return table;
}

const SettingKey* findSettingKey(const QString& key)
{
    // Stores positions rather than copies. Two rows whose keys differ only in letter case would
    // share one slot, and the later row would win.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<SettingKey>& keys = settingKeys();
        for (int i = 0; i < keys.size(); ++i)
            h.insert(QString::fromLatin1(keys.at(i).key).toLower(), i);
        return h;
    }();
    // Only ASCII letters fold, as in the record itself.
    QString folded = key;
    // Works on a copy, so the caller's key keeps its spelling. Adding 32 turns "D" (68) into "d"
    // (100), so "DPI" and "dpi" both look up "dpi"; a letter outside A-Z stays as it is and cannot
    // match by folding.
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    const auto it = index.constFind(folded);
    return it == index.cend() ? nullptr : &settingKeys().at(*it);
}

// Each call builds a new record, which the caller may change without touching the table.
PrinterVars defaultRecord()
{
    PrinterVars fresh;
    for (const SettingKey& k : settingKeys()) {
        if (k.inDefaults)
            fresh.set(QString::fromLatin1(k.key), k.defaultValue);
    }
    return fresh;
}

// Checks the form only and converts nothing. Spaces around a number are refused, except around the
// parts of a list or an offset pair, which are trimmed first.
bool valueFits(ValueKind kind, const QString& v)
{
    switch (kind) {
    case K::Flag:
        return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    case K::Whole:
        return numberIn(v, 0, kMaxNumber, true);
    case K::Number:
        return numberIn(v, 0, kMaxNumber, false);
    case K::NumberOrNone:
        // Only the exact text "-1" gets past the lower limit of 0; "-1.0" and "-2" fail.
        return v == QLatin1String("-1") || numberIn(v, 0, kMaxNumber, false);
    case K::Signed:
        return numberIn(v, -kMaxNumber, kMaxNumber, false);
    case K::NumberList: {
        static const QRegularExpression separators(QStringLiteral("[|,]"));
        // Empty parts are kept and pass as empty numbers, so "10||20" fits and positions in the
        // list are preserved. An empty text fits too.
        for (const QString& part : v.split(separators)) {
            if (!numberIn(part.trimmed(), -kMaxNumber, kMaxNumber, false))
                return false;
        }
        return true;
    }
    case K::Offsets: {
        if (v.isEmpty())
            return true;
        const QStringList parts = v.split(QLatin1Char(','));
        // Either half may be empty: "-50,120" and "5," fit, while "1,2,3" fails on the part count
        // and "1.5,0" on the decimal point.
        return parts.size() == 2 && numberIn(parts.at(0).trimmed(), -kMaxNumber, kMaxNumber, true)
            && numberIn(parts.at(1).trimmed(), -kMaxNumber, kMaxNumber, true);
    }
    case K::Dpi: {
        // The first resolution is optional but each comma needs one after it: "203,300x300" and
        // ",203" match, "203," does not.
        static const QRegularExpression re(
            QStringLiteral("^([0-9]{1,4}([x ][0-9]{1,4})?)?(,[0-9]{1,4}([x ][0-9]{1,4})?)*$"));
        // The length limit, 64 characters, is tested first, so a longer text never reaches the
        // pattern.
        return v.size() <= kMaxWord * 2 && re.match(v).hasMatch();
    }
    case K::Word: {
        static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]*$"));
        return v.size() <= kMaxWord && re.match(v).hasMatch();
    }
    case K::Text:
        return v.size() <= kMaxText;
    case K::Internal:
        // A true result here says nothing about the text, as this kind has no format.
        return true;
    }
    // Reached only by a number outside the listed kinds. With no default branch, a compiler can
    // warn when a new kind lacks its case.
    return false;
}

} // namespace cv::settings
