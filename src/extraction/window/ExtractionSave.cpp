/*
 * Captures the canvas as plain values and turns them into the text settings that describe an
 * extraction. saveStateOf takes the snapshot, the caller adds its switches, and saveExtraction
 * checks the state before it writes to the PrinterVars record it is given. The page, scale and
 * frame checks all come before the first write, so those refusals leave the record as it was.
 * saveMessage turns the outcome into the text for the user.
 */
#include "extraction/window/ExtractionSave.h"

#include "extraction/canvas/SelectCanvasModel.h"
#include "privileged/MainMod.h"
#include "settings/HelperMod.h"

#include <cmath>

namespace cv::extraction {

namespace {

const char* const kNoPage = "You need to drop an image onto the window";
const char* const kBadScale = "The scale must be a number from 50 to 100 percent.";
const char* const kBadFrame = "Choose a label size larger than zero before saving.";

bool quarterTurned(qint32 rotation)
{
    return rotation == 90 || rotation == 270;
}

} // namespace

SaveState saveStateOf(const SelectCanvasModel& c)
{
    SaveState s;
    s.hasPage = c.hasPage() && !c.image.isNull();
    s.pageWidth = c.image2.width();
    s.pageHeight = c.image2.height();
    s.shownWidth = c.image.width();
    s.shownHeight = c.image.height();
    s.xPos = c.xPos;
    s.yPos = c.yPos;
    s.labelWid = c.labelWid;
    s.labelHei = c.labelHei;
    s.rotation = c.rotation;
    s.scale = c.myScale;
    // Without a crop rectangle on the canvas, the state keeps its default one of all zeros.
    if (c.cropRect)
        s.cropRect = { c.cropRect->Top, c.cropRect->Left, c.cropRect->Width, c.cropRect->Height };
    s.across = c.across();
    s.down = c.down();
    s.hSpace = c.hSpace();
    s.vSpace = c.vSpace();
    for (const RectRef& r : c.MoveFromRects)
        s.moveFrom.append({ r->Top, r->Left, r->Width, r->Height });
    for (const PointRef& p : c.MoveToPoints)
        s.moveTo.append({ p->Top, p->Left });
    return s;
}

QString saveMessage(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::NoPage:
        return QString::fromLatin1(kNoPage);
    case SaveOutcome::BadScale:
        return QString::fromLatin1(kBadScale);
    case SaveOutcome::BadFrame:
        return QString::fromLatin1(kBadFrame);
    case SaveOutcome::NotRequired:
        return QStringLiteral("The label you are trying to print is smaller than or equal size to the label size.")
            + QChar(13) + QChar(13) + QStringLiteral("Extraction not required.");
    // Success has no message, so it leaves the switch for the empty text below.
    case SaveOutcome::Saved:
        break;
    }
    return {};
}

QString hundredthsText(double mm)
{
    // The product can land just beside a whole number in binary floating point, and a plain cast
    // would cut 1269.99 down to 1269; llround makes 12.7 mm come out as 1270.
    const double rounded = MainMod::RoundDecimals(mm, 2) * 100.0;
    return QString::number(static_cast<qint64>(std::llround(rounded)));
}

QString pxHundredthsText(qint32 px)
{
    return hundredthsText(HelperMod::pxToMM(px));
}

QString scaleText(double scale)
{
    return QString::number(MainMod::RoundDecimals(scale, 2), 'g', 12);
}

SaveOutcome saveExtraction(const SaveState& s, PrinterVars& vars)
{
    if (!s.hasPage || s.shownWidth <= 0 || s.shownHeight <= 0)
        return SaveOutcome::NoPage;
    // NaN compares false with both limits and would slip through the range check, so isfinite has
    // to catch it.
    if (!std::isfinite(s.scale) || s.scale < kMinScale || s.scale > kMaxScale)
        return SaveOutcome::BadScale;
    if (s.labelWid <= 0 || s.labelHei <= 0)
        return SaveOutcome::BadFrame;

    // Undoes the display scale for the page offset: at 50 % the factor is 2, so 72 shown pixels
    // (25.4 mm) become 50.8 mm and are stored as "5080". The frame, crop, gap and section lengths
    // below are converted without it.
    const double k = 100.0 / s.scale;
    const QPoint offset
        = canvasgeo::pageOffset(s.rotation, QSize(s.shownWidth, s.shownHeight), s.xPos, s.yPos, s.labelWid, s.labelHei);
    const qint32 L = offset.x(), T = offset.y();
    const double leftMM = HelperMod::pxToMM(L) * k;
    const double topMM = HelperMod::pxToMM(T) * k;

    // Extraction goes on when the frame is smaller than the shown page in at least one direction.
    // For a 400 x 600 page, a 300 x 700 frame is saved, while a 400 x 600 frame stops here with
    // the other extraction keys left at their earlier values.
    if (!(s.labelWid < s.shownWidth || s.labelHei < s.shownHeight)) {
        vars.setFlag(QStringLiteral("extrac"), false);
        return SaveOutcome::NotRequired;
    }

    // At 90 and 270 degrees width and height trade places in the stored sizes: a 288 x 432 pixel
    // frame is written as width "15240" and height "10160".
    const bool turned = quarterTurned(s.rotation);
    auto text = [&vars](const char* key, const QString& value) { vars.setText(QString::fromLatin1(key), value); };

    vars.setFlag(QStringLiteral("extrac"), true);
    text("extracPageWidth", QString::number(s.pageWidth));
    text("extracPageHeight", QString::number(s.pageHeight));
    text("extracLeft", hundredthsText(leftMM));
    text("extracTop", hundredthsText(topMM));
    text("extracScale", scaleText(s.scale));
    text("extracRot", QString::number(s.rotation));
    const QString width = pxHundredthsText(turned ? s.labelHei : s.labelWid);
    const QString height = pxHundredthsText(turned ? s.labelWid : s.labelHei);
    text("extracWidth", width);
    text("extracHeight", height);

    if (s.crop) {
        text("cropLeft", pxHundredthsText(s.cropRect.left));
        text("cropTop", pxHundredthsText(s.cropRect.top));
        text("cropWidth", pxHundredthsText(turned ? s.cropRect.height : s.cropRect.width));
        text("cropHeight", pxHundredthsText(turned ? s.cropRect.width : s.cropRect.height));
    } else {
        // With cropping off, the crop is written as the whole label, replacing values left by an
        // earlier save.
        text("cropLeft", QStringLiteral("0"));
        text("cropTop", QStringLiteral("0"));
        text("cropWidth", width);
        text("cropHeight", height);
    }

    if (s.repeats) {
        // A count the canvas holds below 1 prints as one label.
        text("repeatAcross", QString::number(qMax(1, s.across)));
        text("repeatDown", QString::number(qMax(1, s.down)));
        text("repeatHOff", pxHundredthsText(s.hSpace));
        text("repeatVOff", pxHundredthsText(s.vSpace));
    } else {
        text("repeatAcross", QStringLiteral("1"));
        text("repeatDown", QStringLiteral("1"));
        text("repeatHOff", QStringLiteral("0"));
        text("repeatVOff", QStringLiteral("0"));
    }

    QString tops, lefts, widths, heights, toTops, toLefts;
    qint32 count = 0;
    if (s.move) {
        // Sections and targets pair up by index, so a section that has no target yet is dropped:
        // three rectangles with two points store two moves.
        count = qint32(qMin(s.moveFrom.size(), s.moveTo.size()));
        for (qint32 i = 0; i < count; ++i) {
            const SaveRect& r = s.moveFrom.at(i);
            const SavePoint& p = s.moveTo.at(i);
            // Each entry ends with its own separator, so tops of 36 and 72 pixels give
            // "1270|2540|".
            tops += pxHundredthsText(r.top) + QLatin1Char('|');
            lefts += pxHundredthsText(r.left) + QLatin1Char('|');
            widths += pxHundredthsText(r.width) + QLatin1Char('|');
            heights += pxHundredthsText(r.height) + QLatin1Char('|');
            toTops += pxHundredthsText(p.top) + QLatin1Char('|');
            toLefts += pxHundredthsText(p.left) + QLatin1Char('|');
        }
    }
    // Reached with moving off and also with moving on but no complete pair; either way the lists
    // hold a lone separator instead of being empty.
    if (count == 0)
        tops = lefts = widths = heights = toTops = toLefts = QStringLiteral("|");
    vars.setInt(QStringLiteral("over"), count);
    text("overTop", tops);
    text("overLeft", lefts);
    text("overWidth", widths);
    text("overHeight", heights);
    text("overToTop", toTops);
    text("overToLeft", toLefts);
    return SaveOutcome::Saved;
}

} // namespace cv::extraction
