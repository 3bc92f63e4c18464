#pragma once

#include <QString>

#include <memory>

namespace cv {

// One page size of a queue: a display name with a width and a height, held in
// inches and millimetres at once. The unit a dimension was last set in is
// stored as given; the other is derived at that moment.
//
// A LabelSize is a handle: copies share one size, so a change made through
// one holder (the printer's list, the standard list, a menu row) is seen by
// every other. `sameSize` tells whether two handles are the same size object.
class LabelSize {
public:
    // `mm` true: width and height are millimetres; false: inches.
    // (Whole numbers convert exactly, so integer lengths use this constructor too.)
    LabelSize(const QString& name, double width, double height, bool mm);

    QString Name() const { return d->name; }
    void setName(const QString& name) { d->name = name; }

    double WidthInches() const { return d->widthInches; }
    double WidthMM() const { return d->widthMM; }
    double HeightInches() const { return d->heightInches; }
    double HeightMM() const { return d->heightMM; }
    void setWidthInches(double v);
    void setWidthMM(double v);
    void setHeightInches(double v);
    void setHeightMM(double v);

    // Page-size keyword: "w" + width in points + "h" + height in points,
    // always from the inch values (e.g. 4 x 6 inches -> "w288h432").
    QString InternalName() const;

    bool sameSize(const LabelSize& other) const { return d == other.d; }

    // Largest width or height a label size may have, in millimetres (about
    // 118 in; the longest standard size is a 106.67 in banner).
    static constexpr double kMaxLengthMM = 3000.0;
    // True when both lengths are above zero and at most kMaxLengthMM, so
    // that the page-size keyword and the PPD's points stay in range.
    bool withinLimits() const;

private:
    struct Data {
        QString name;
        double widthInches = 0;
        double widthMM = 0;
        double heightInches = 0;
        double heightMM = 0;
    };
    std::shared_ptr<Data> d;
};

} // namespace cv
