#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace cv {

// One value of the settings record: a text, a flag or a 32-bit integer. The
// readers are tolerant because every value comes back as text after a trip
// through a PPD: a flag reads true from the flag true or the text "True", a
// number reads from an integer or decimal text.
class SettingValue {
public:
    enum class Kind { Text, Flag, Int };

    SettingValue() = default;
    SettingValue(const QString& text)
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    SettingValue(const char* text)
        : m_kind(Kind::Text)
        , m_text(QString::fromUtf8(text))
    {
    }
    SettingValue(bool flag)
        : m_kind(Kind::Flag)
        , m_flag(flag)
    {
    }
    SettingValue(qint32 number)
        : m_kind(Kind::Int)
        , m_int(number)
    {
    }

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isFlag() const { return m_kind == Kind::Flag; }
    bool isInt() const { return m_kind == Kind::Int; }

    // Text form of any kind: a flag as "True"/"False", an integer as its digits.
    QString toText() const;
    // True for the flag true, the text "True" (any letter case) or a non-zero integer.
    bool toBool() const;
    // The integer, a flag as 1/0, or a decimal text (an integer, else a decimal
    // number cut to its whole part); any other text gives 0.
    qint32 toInt() const;

    // Same kind and same value.
    bool operator==(const SettingValue& other) const;

private:
    Kind m_kind = Kind::Text;
    QString m_text;
    bool m_flag = false;
    qint32 m_int = 0;
};

// Reading a key that the record does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(const QString& key);
    QString key() const { return m_key; }

private:
    QString m_key;
};

// The settings record: keys matched without regard to ASCII letter case, kept
// in the order in which they were first set (the PPD's settings lines and the
// settings file are written in this order). Setting a key again under another
// letter case replaces the value and keeps the first spelling and position.
class PrinterVars {
public:
    bool hasKey(const QString& key) const;
    // The value of `key`; throws KeyNotFoundError when the key is absent.
    SettingValue value(const QString& key) const;
    void set(const QString& key, const SettingValue& value);
    void setText(const QString& key, const QString& text) { set(key, SettingValue(text)); }
    void setFlag(const QString& key, bool flag) { set(key, SettingValue(flag)); }
    void setInt(const QString& key, qint32 number) { set(key, SettingValue(number)); }

    // Tolerant readers (see SettingValue); each throws KeyNotFoundError for an absent key.
    QString text(const QString& key) const { return value(key).toText(); }
    bool flag(const QString& key) const { return value(key).toBool(); }
    qint32 number(const QString& key) const { return value(key).toInt(); }

    void remove(const QString& key);
    void clear();
    // Keys in insertion order, as first spelled.
    QStringList keys() const;
    QString keyAt(int i) const { return m_entries.at(i).key; }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QString key;
        SettingValue value;
    };
    static QString fold(const QString& key);
    void reindex();

    QList<Entry> m_entries;
    QHash<QString, int> m_index; // folded key -> position in m_entries
};

} // namespace cv
