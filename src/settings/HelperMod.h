#pragma once

#include <QtGlobal>

// Conversions between the three length units of the utility: inches and
// millimetres (typed by users) and points, 1/72 inch (counted by the PPD and
// the extraction canvas). Only the conversions to points round.
namespace cv::HelperMod {

double InchesToMM(double inches);
double mmToInches(double mm);
// Rounded to the nearest whole point (halves away from zero).
qint32 InchesToPx(double inches);
qint32 mmToPx(double mm);
double pxToMM(qint32 points);

} // namespace cv::HelperMod
