#pragma once

#include <QLocale>
#include <QString>

// Reading the repeated-labels fields of the extraction window: the counts
// across and down and the gaps between labels.
namespace cv::extraction {

// Largest count across or down one sheet.
inline constexpr qint32 kMaxRepeats = 20;
// Largest gap, in millimetres either way; larger values are held at it.
inline constexpr double kMaxGapMM = 1000.0;

// A count field: the whole number at the start of the text, held within 1 to
// kMaxRepeats. Empty text, text without a number and 0 give 1; a number too
// long for an integer gives kMaxRepeats.
qint32 parseRepeatCount(const QString& text);

// A gap field in millimetres, read as `locale` writes numbers (a decimal comma
// where it writes one), as whole canvas pixels (72 to the inch, nearest).
// Empty text and text that is no number give 0.
qint32 parseGapPixels(const QString& text, const QLocale& locale = QLocale());

// "Done": repeats are on exactly when the sheet holds more than one label.
inline bool repeatsWanted(qint32 across, qint32 down)
{
    return qint64(across) * qint64(down) > 1;
}

} // namespace cv::extraction
