// fuzz-dict: labelsize
//
// A label size typed into the size editor: name, width and height as typed,
// read in one of several locales, in inches or millimetres. The first byte
// picks the locale and the unit; the rest is name NUL width NUL height.
#include "FuzzSupport.h"

#include "settings/UtilityMod.h"
#include "sizes/LabelSizeList.h"

#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QList<QLocale> locales { QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hindi, QLocale::India), QLocale(QLocale::Swedish, QLocale::Sweden) };
    const bool mm = data[0] & 1;
    const QLocale& locale = locales.at((data[0] >> 1) % locales.size());
    const QList<QString> typed = cv::fuzz::texts(data + 1, size - 1, 3);

    QList<cv::LabelSize> sizes { cv::LabelSize(QStringLiteral("Label 4 x 6"), 4, 6, false) };
    QList<cv::LabelSize> standard;
    int defaultIndex = 0;
    cv::LabelSizeList list(sizes, standard, defaultIndex);
    list.fillFromSizes();
    const QString message = list.addOther(typed.at(0), typed.at(1), typed.at(2), mm, locale);
    cv::fuzz::require(list.consistent());
    if (message.isEmpty()) {
        cv::fuzz::require(sizes.size() == 2);
        const cv::LabelSize& added = sizes.last();
        cv::fuzz::require(added.WidthMM() > 0 && added.WidthMM() <= cv::LabelSizeList::kMaxLengthMM + 1e-9);
        cv::fuzz::require(added.HeightMM() > 0 && added.HeightMM() <= cv::LabelSizeList::kMaxLengthMM + 1e-9);
        // The same size again is a duplicate.
        cv::fuzz::require(!list.addOther(typed.at(0), typed.at(1), typed.at(2), mm, locale).isEmpty());
    }
    return 0;
}
