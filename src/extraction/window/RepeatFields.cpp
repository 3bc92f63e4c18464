/*
 * Turns the typed repeat counts and gaps into bounded numbers, replacing unusable input with a
 * default instead of reporting an error.
 */
#include "extraction/window/RepeatFields.h"

#include "settings/HelperMod.h"

#include <cmath>

namespace cv::extraction {

qint32 parseRepeatCount(const QString& text)
{
    const QString t = text.trimmed();
    qint64 value = 0;
    qsizetype i = 0;
    bool any = false;
    // Only ASCII digits count, as the subtraction of '0' needs them. "12x" gives 12, "-3" gives 1,
    // and "250" stops at 25 and gives 20.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        any = true;
        value = value * 10 + (t.at(i).unicode() - '0');
        if (value > kMaxRepeats) {
            value = kMaxRepeats; // holds any longer digit run too
            break;
        }
        ++i;
    }
    if (!any || value < 1)
        return 1;
    return qint32(value);
}

qint32 parseGapPixels(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double mm = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(mm))
        return 0;
    // Limiting before the conversion keeps huge input in range: -2500 becomes -1000 mm.
    mm = qBound(-kMaxGapMM, mm, kMaxGapMM);
    return HelperMod::mmToPx(mm);
}

} // namespace cv::extraction
