/*
 * Stores settings as a list of entries in insertion order, with a hash from the folded key to the
 * entry's position for lookups that ignore ASCII case. Every change has to keep the two in step. A
 * value holds a flag, an integer or text, and converts to the type the reader asks for instead of
 * failing.
 */
#include "settings/PrinterVars.h"

#include <cmath>
#include <limits>

namespace cv {

QString SettingValue::toText() const
{
    switch (m_kind) {
    case Kind::Flag:
        return m_flag ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int:
        return QString::number(m_int);
    case Kind::Text:
        break;
    }
    return m_text;
}

bool SettingValue::toBool() const
{
    switch (m_kind) {
    case Kind::Flag:
        return m_flag;
    case Kind::Int:
        return m_int != 0;
    case Kind::Text:
        break;
    }
    // Only the word "True", in any case and with spaces around it, counts as true; the text "1" is
    // false, unlike the integer 1.
    return m_text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Text is tried as a whole number first, then as a decimal cut towards zero: "12.7" gives 12,
// "-3.9" gives -3, and "abc" or empty text gives 0.
qint32 SettingValue::toInt() const
{
    switch (m_kind) {
    case Kind::Flag:
        return m_flag ? 1 : 0;
    case Kind::Int:
        return m_int;
    case Kind::Text:
        break;
    }
    const QString t = m_text.trimmed();
    bool ok = false;
    const qint32 whole = t.toInt(&ok);
    if (ok)
        return whole;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // Clamped before the cast, because converting an out-of-range double is undefined:
    // "3000000000" gives 2147483647.
    if (d >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (d <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(d);
}

// Kinds are compared first, so the integer 1 and the text "1" differ.
bool SettingValue::operator==(const SettingValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Flag:
        return m_flag == other.m_flag;
    case Kind::Int:
        return m_int == other.m_int;
    case Kind::Text:
        break;
    }
    return m_text == other.m_text;
}

KeyNotFoundError::KeyNotFoundError(const QString& key)
    : std::out_of_range("settings key not found: " + key.toStdString())
    , m_key(key)
{
}

QString PrinterVars::fold(const QString& key)
{
    // ASCII letters only: keys are ASCII and other characters stay as they are.
    QString f = key;
    for (QChar& c : f) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return f;
}

void PrinterVars::reindex()
{
    m_index.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_index.insert(fold(m_entries.at(i).key), i);
}

bool PrinterVars::hasKey(const QString& key) const
{
    return m_index.contains(fold(key));
}

// Throws KeyNotFoundError for an absent key; ask hasKey first where absence is normal.
SettingValue PrinterVars::value(const QString& key) const
{
    const auto it = m_index.constFind(fold(key));
    if (it == m_index.constEnd())
        throw KeyNotFoundError(key);
    return m_entries.at(*it).value;
}

void PrinterVars::set(const QString& key, const SettingValue& value)
{
    const QString f = fold(key);
    const auto it = m_index.constFind(f);
    if (it != m_index.constEnd()) {
        // An existing entry keeps its place and the spelling it was first stored with.
        m_entries[*it].value = value;
        return;
    }
    // The size before the append is the new entry's position, so the index must be written first.
    m_index.insert(f, int(m_entries.size()));
    m_entries.append(Entry { key, value });
}

void PrinterVars::remove(const QString& key)
{
    const auto it = m_index.constFind(fold(key));
    if (it == m_index.constEnd())
        return;
    m_entries.removeAt(*it);
    // Entries behind the removed one have moved down by one, so their stored positions are
    // rebuilt.
    reindex();
}

void PrinterVars::clear()
{
    m_entries.clear();
    m_index.clear();
}

QStringList PrinterVars::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.append(e.key);
    return out;
}

} // namespace cv
