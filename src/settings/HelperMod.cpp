/*
 * Converts lengths with two ratios, 25.4 mm and 72 points to the inch.
 */
#include "settings/HelperMod.h"

#include <cmath>

namespace cv::HelperMod {

double InchesToMM(double inches)
{
    return inches * 25.4;
}

double mmToInches(double mm)
{
    return mm / 25.4;
}

qint32 InchesToPx(double inches)
{
    return qint32(std::lround(inches * 72.0));
}

qint32 mmToPx(double mm)
{
    return qint32(std::lround((mm / 25.4) * 72.0));
}

double pxToMM(qint32 points)
{
    return (double(points) / 72.0) * 25.4;
}

} // namespace cv::HelperMod
