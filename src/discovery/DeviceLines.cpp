/*
 * Cuts printer names, locations and keys out of lines of device listing text. Most of the
 * functions rest on separatorField, which counts fields from 1 and answers a missing field with an
 * empty string, so callers cannot tell a missing field from an empty one. Only quoteField scans by
 * itself, because it has to honour escapes.
 */
#include "discovery/DeviceLines.h"

namespace cv::DeviceLines {

// A "\r\n" pair counts as two breaks: "a\r\nb" gives "a", "" and "b".
QStringList splitLines(const QString& output)
{
    QString text = output;
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text.split(QLatin1Char('\r'), Qt::KeepEmptyParts);
}

QString separatorField(const QString& text, const QString& separator, int n)
{
    if (n < 1 || separator.isEmpty())
        return {};
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

// Blanks are not merged, so "b" is field 3 of "a", two blanks, "b".
QString blankField(const QString& line, int n)
{
    return separatorField(line, QStringLiteral(" "), n);
}

// Even fields lie inside quotes and odd ones outside: in a "b\"c" d, field 2 is b"c. An unclosed
// quote yields the rest of the line.
QString quoteField(const QString& line, int n)
{
    if (n < 1)
        return {};
    QString piece;
    int index = 1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == QLatin1Char('\\') && i + 1 < line.size()) {
            if (index == n)
                piece += line.at(i + 1);
            // Skips the escaped character in unwanted fields too; otherwise an escaped quote would
            // shift the count.
            ++i;
        } else if (c == QLatin1Char('"')) {
            if (index == n)
                return piece;
            quoted = !quoted;
            ++index;
        } else if (index == n) {
            piece += c;
        }
    }
    return index == n ? piece : QString();
}

// The location wins over the serial, and the value runs to the end of the text or the next such
// marker.
QString usbKey(const QString& uri)
{
    const QString location = separatorField(uri, QStringLiteral("location="), 2);
    if (!location.isEmpty())
        return location;
    return separatorField(uri, QStringLiteral("serial="), 2);
}

namespace {

// With tag "MDL:", "MFG:Acme;MDL:L.20;" gives "L20": cut at the semicolon, dots removed.
QString deviceIdField(const QString& line, const QString& tag)
{
    if (!line.contains(tag, Qt::CaseInsensitive))
        return {};
    QString value = separatorField(line, tag, 2);
    const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        value.truncate(semicolon);
    value.remove(QLatin1Char('.'));
    return value;
}

} // namespace

QString makeAndModel(const QString& line)
{
    const QString make = deviceIdField(line, QStringLiteral("MFG:"));
    const QString model = deviceIdField(line, QStringLiteral("MDL:"));
    // Trimming removes the joining blank when make or model is missing.
    return (make + QLatin1Char(' ') + model).trimmed();
}

// Words go wherever they occur, and only the ends are trimmed: "LP 28 (203dpi) ZPL" becomes "LP
// 28".
QString cleanName(const QString& name)
{
    static const char* const kWords[] = { "ZPL", "EPL", "203dpi", "300dpi", "(", ")" };
    QString out = name;
    for (const char* word : kWords)
        out.remove(QLatin1String(word), Qt::CaseInsensitive);
    return out.trimmed();
}

// Text after a second "@" is dropped; without any "@" the location is empty.
NameAndLocation splitAtSign(const QString& name)
{
    return { separatorField(name, QStringLiteral("@"), 1), separatorField(name, QStringLiteral("@"), 2) };
}

bool startsWithNoCase(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace cv::DeviceLines
