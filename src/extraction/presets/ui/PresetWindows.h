#pragma once

#include "extraction/presets/ExtractionPresets.h"

#include <QDialog>

class QLabel;

namespace cv {

class Canvas;

// The window "Show Example" opens beside the page that explains extraction:
// the extraction example picture at its own size.
class ExtractionExampleWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 775;
    static constexpr int kHeight = 542;

    explicit ExtractionExampleWindow(QWidget* parent = nullptr);

    Canvas* exampleCanv = nullptr;
};

// A preset's sample preview (`Window1.pre`): the picture its `image` names
// among the bundle's resources, or a line saying there is none.
class prevWindow : public QDialog {
    Q_OBJECT
public:
    // Pictures larger than this in either direction are not shown.
    static constexpr int kMaxSide = 4000;

    explicit prevWindow(const extracSetting& preset, QWidget* parent = nullptr);

    QLabel* sampleLbl = nullptr;
    // True when the preset's picture is shown.
    bool hasPicture() const { return m_hasPicture; }

private:
    bool m_hasPicture = false;
};

} // namespace cv
