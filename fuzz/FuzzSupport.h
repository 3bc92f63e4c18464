#pragma once
// Helpers shared by the fuzz targets: turning the fuzzer's bytes into the
// texts a parser is given.

#include "settings/UtilityMod.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace cv::fuzz {

// The input as bytes (copied: Qt may keep a reference otherwise).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text, decoded the way the program decodes files and tool output.
inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at NUL bytes into exactly `n` texts (missing ones empty, the
// last one keeps any further NULs), so one seed file can carry several inputs.
inline QList<QString> texts(const uint8_t* data, size_t size, int n)
{
    QList<QString> out;
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t end = start;
        if (i + 1 < n) {
            while (end < size && data[end] != 0)
                ++end;
        } else {
            end = size;
        }
        out.append(start < size ? text(data + start, end - start) : QString());
        start = end < size ? end + 1 : size;
    }
    return out;
}

// Puts the settings record back to the defaults and drops the sizes, so that
// nothing an input read stays allocated into the next run: libFuzzer takes
// memory that outlives a run for a possible leak and checks the whole heap.
inline void forgetRecord()
{
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::clearSizes();
}

// Stops the run as a finding when an invariant of the parser's result breaks.
inline void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace cv::fuzz
