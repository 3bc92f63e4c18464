#pragma once

#include "extraction/canvas/CanvasGeometry.h"
#include "settings/PrinterVars.h"

#include <QList>
#include <QString>

// What the extraction window's Save turns into settings: the placement of the
// page under the label frame, the crop, the repeats and the moved sections,
// written into the settings record as hundredths of a millimetre.
namespace cv {
class SelectCanvasModel;
}

namespace cv::extraction {

// The applied scale (percent) must lie in the scale slider's range.
using canvasgeo::kMaxScale;
using canvasgeo::kMinScale;

struct SaveRect {
    qint32 top = 0;
    qint32 left = 0;
    qint32 width = 0;
    qint32 height = 0;
};

struct SavePoint {
    qint32 top = 0;
    qint32 left = 0;
};

// The canvas and the window's controls at the click. Pixels are those of the
// page as the canvas shows it (72 to the inch at 100 %).
struct SaveState {
    bool hasPage = false; // a page is rendered and shown
    qint32 pageWidth = 0; // the page as rendered, before rotation and scale
    qint32 pageHeight = 0;
    qint32 shownWidth = 0; // the page as shown (W, H)
    qint32 shownHeight = 0;
    qint32 xPos = 0; // frame's top-left corner in the shown page
    qint32 yPos = 0;
    qint32 labelWid = 0; // frame size
    qint32 labelHei = 0;
    qint32 rotation = 0; // 0, 90, 180 or 270
    double scale = 100.0; // the scale the canvas applied, in percent
    bool crop = false;
    SaveRect cropRect;
    bool repeats = false; // the window's multipleLabels
    qint32 across = 1;
    qint32 down = 1;
    qint32 hSpace = 0;
    qint32 vSpace = 0;
    bool move = false; // "Move Sections" ticked
    QList<SaveRect> moveFrom;
    QList<SavePoint> moveTo; // parallel to moveFrom
};

// The canvas's part of the state: page, frame, applied scale and rotation,
// crop rectangle, counts, gaps and sections. The window's switches (crop,
// repeats, move) are left off for the caller to set.
SaveState saveStateOf(const SelectCanvasModel& canvas);

enum class SaveOutcome {
    NoPage, // nothing written: "You need to drop an image onto the window"
    BadScale, // nothing written: the applied scale is not a usable percentage
    BadFrame, // nothing written: the label frame has no size
    NotRequired, // only `extrac` = False written
    Saved, // every extraction key written
};

// The messages of the outcomes that stop Save (NotRequired's included).
QString saveMessage(SaveOutcome outcome);

// A length in millimetres as whole hundredths ("1270" for 12.7): rounded to
// two decimals first, then written without a decimal point.
QString hundredthsText(double mm);
// The same for a length in canvas pixels (72 to the inch).
QString pxHundredthsText(qint32 px);
// The applied scale as stored ("100", "97.5").
QString scaleText(double scale);

// Writes the extraction keys of `state` into `vars` and says which road was
// taken. With moving off, `over` becomes 0 and the six lists "|", so sections
// drawn in an earlier window never stay active unseen.
SaveOutcome saveExtraction(const SaveState& state, PrinterVars& vars);

} // namespace cv::extraction
