#pragma once

#include "settings/PrinterVars.h"

#include <QList>
#include <QString>

// The one table of the settings record: every key the program writes, the
// kind of value it holds, its default (for the keys a fresh record holds) and
// the catalogue column a chosen model copies into it. The record's defaults,
// the model page and the settings-file import all read this table.
namespace cv::settings {

// What a setting's value looks like.
enum class ValueKind {
    Flag, // "True" or "False", any letter case
    Whole, // empty or a whole number 0 .. kMaxNumber
    Number, // empty or a decimal number 0 .. kMaxNumber
    NumberOrNone, // a Number, or "-1" for "the model has none"
    Signed, // empty or a decimal number -kMaxNumber .. kMaxNumber
    NumberList, // Signed numbers separated by "|" or ",", for the moved sections
    Offsets, // "top,left": two whole numbers (hundredths of a millimetre), either sign
    Dpi, // empty, "203", "300x300", "300 300", or a comma list of those
    Word, // letters, digits, "_" and "-" only, at most kMaxWord characters
    Text, // any text of at most kMaxText characters (the PPD rules are checked apart)
    Internal, // kept by the program itself, never taken from a file
};

inline constexpr double kMaxNumber = 1000000.0;
inline constexpr int kMaxWord = 32;
inline constexpr int kMaxText = 200;

struct SettingKey {
    const char* key;
    ValueKind kind;
    bool inDefaults; // a fresh record holds the key with `defaultValue`
    SettingValue defaultValue;
    const char* column; // the catalogue column a chosen model copies as it is, or nullptr
};

// Every key, the record's defaults first in the order they are set.
const QList<SettingKey>& settingKeys();

// The entry of `key` (ASCII letter case ignored); nullptr for a key the
// program never writes.
const SettingKey* findSettingKey(const QString& key);

// A fresh record: the keys that hold a default, in order.
PrinterVars defaultRecord();

// True when `value` has the look of `kind`.
bool valueFits(ValueKind kind, const QString& value);

} // namespace cv::settings
