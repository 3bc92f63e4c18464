/*
 * Keeps every length in both units by deriving one from the other at each set, the constructor
 * included, and builds the page-size keyword from the result. The setters accept any number;
 * withinLimits is the separate check.
 */
#include "settings/LabelSize.h"

#include "settings/HelperMod.h"

namespace cv {

LabelSize::LabelSize(const QString& name, double width, double height, bool mm)
    : d(std::make_shared<Data>())
{
    d->name = name;
    if (mm) {
        setWidthMM(width);
        setHeightMM(height);
    } else {
        setWidthInches(width);
        setHeightInches(height);
    }
}

void LabelSize::setWidthInches(double v)
{
    d->widthMM = HelperMod::InchesToMM(v);
    d->widthInches = v;
}

void LabelSize::setWidthMM(double v)
{
    // Only the derived inch value carries a conversion error; the millimetres read back exactly as
    // given.
    d->widthInches = HelperMod::mmToInches(v);
    d->widthMM = v;
}

void LabelSize::setHeightInches(double v)
{
    d->heightMM = HelperMod::InchesToMM(v);
    d->heightInches = v;
}

void LabelSize::setHeightMM(double v)
{
    d->heightInches = HelperMod::mmToInches(v);
    d->heightMM = v;
}

bool LabelSize::withinLimits() const
{
    // Written so that NaN fails every comparison and is refused.
    return d->widthMM > 0 && d->widthMM <= kMaxLengthMM && d->heightMM > 0 && d->heightMM <= kMaxLengthMM;
}

// Rounding to whole points means that close sizes can share a keyword: 100 x 150 mm is 283.46 x
// 425.20 points and gives "w283h425".
QString LabelSize::InternalName() const
{
    return QLatin1Char('w') + QString::number(HelperMod::InchesToPx(d->widthInches)) + QLatin1Char('h')
        + QString::number(HelperMod::InchesToPx(d->heightInches));
}

} // namespace cv
