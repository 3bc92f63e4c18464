// Save of the extraction window: the values it writes into the settings
// record, in hundredths of a millimetre, on every road.
#include "extraction/canvas/SelectCanvasModel.h"
#include "extraction/window/ExtractionSave.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::extraction;

namespace {

// The canvas's initial state with a US Letter page at 100 %.
SaveState letterPage()
{
    // pageWidth and pageHeight describe the page unscaled and unturned, shownWidth and shownHeight
    // the page as displayed. A test that changes rotation or scale has to set the shown size to
    // match. The frame is 288 x 432 px, which is 4 x 6 in at 72 px to the inch.
    SaveState s;
    s.hasPage = true;
    s.pageWidth = 612;
    s.pageHeight = 792;
    s.shownWidth = 612;
    s.shownHeight = 792;
    s.xPos = 36;
    s.yPos = 72;
    s.labelWid = 288;
    s.labelHei = 432;
    return s;
}

QString text(const PrinterVars& v, const char* key)
{
    return v.value(QString::fromLatin1(key)).toText();
}

struct Expected {
    const char* key;
    const char* value;
};

// Uses EXPECT, so one run reports every key that differs, each with its name.
void expectAll(const PrinterVars& v, std::initializer_list<Expected> rows)
{
    for (const Expected& e : rows)
        EXPECT_EQ(text(v, e.key), QString::fromLatin1(e.value)) << e.key;
}

class ExtractionSave : public ::testing::Test {
protected:
    // The defaults are restored in the global record first and then copied, so each test starts
    // from the same values and saves into its own copy.
    void SetUp() override
    {
        UtilityMod::SetPrintSetDefaults();
        vars = UtilityMod::printerVars;
    }
    PrinterVars vars;
};

} // namespace

TEST_F(ExtractionSave, PlainPageWritesEveryKey)
{
    ASSERT_EQ(saveExtraction(letterPage(), vars), SaveOutcome::Saved);
    EXPECT_TRUE(vars.value("extrac").toBool());
    // Pixels become hundredths of a millimetre at 72 px to the inch: 36 px is 12.7 mm, stored as
    // 1270. Without a crop the crop keys cover the whole label, starting at 0. With no moved
    // sections the count is 0 and each list is a lone bar.
    expectAll(vars,
        { { "extracPageWidth", "612" }, { "extracPageHeight", "792" }, { "extracLeft", "1270" },
            { "extracTop", "2540" }, { "extracScale", "100" }, { "extracRot", "0" }, { "extracWidth", "10160" },
            { "extracHeight", "15240" }, { "cropLeft", "0" }, { "cropTop", "0" }, { "cropWidth", "10160" },
            { "cropHeight", "15240" }, { "repeatAcross", "1" }, { "repeatDown", "1" }, { "repeatHOff", "0" },
            { "repeatVOff", "0" }, { "over", "0" }, { "overTop", "|" }, { "overToLeft", "|" } });
}

// Rotation and scale: the offset goes back to the unscaled page in its own orientation.
TEST_F(ExtractionSave, RotationAndScaleTable)
{
    // W and H are the page as shown, x, y, w and h the frame on it in shown pixels; the strings
    // are the stored results.
    struct Row {
        int rot;
        double scale;
        int W, H, x, y, w, h;
        const char *left, *top, *width, *height;
    };
    // In the 90 degree row, left comes from y: 50 px at 50 % is 100 px, or 3528. Top is measured
    // from the far side: 396 - (100 + 144) = 152, doubled to 304 px, or 10724. The label's size
    // swaps its sides but is not divided by the scale: h = 216 px gives the width 7620.
    const Row rows[] = {
        { 0, 50, 306, 396, 36, 72, 288, 432, "2540", "5080", "10160", "15240" },
        { 90, 50, 396, 306, 100, 50, 144, 216, "3528", "10724", "7620", "5080" },
        // 180: L = W - (x + w) = 100, T = H - (y + h) = 50
        { 180, 100, 612, 792, 224, 310, 288, 432, "3528", "1764", "10160", "15240" },
        // 270: L = H - (y + h) = 50, T = x = 100
        { 270, 100, 792, 612, 100, 274, 432, 288, "1764", "3528", "10160", "15240" },
        // beyond the page's left edge
        { 0, 100, 612, 792, -10, 72, 288, 432, "-353", "2540", "10160", "15240" },
        // a scale that is no whole percentage: 75.5 % undoes exactly
        { 0, 75.5, 462, 598, 72, 72, 288, 432, "3364", "3364", "10160", "15240" },
    };
    for (const Row& r : rows) {
        SaveState s = letterPage();
        s.rotation = r.rot;
        s.scale = r.scale;
        s.shownWidth = r.W;
        s.shownHeight = r.H;
        s.xPos = r.x;
        s.yPos = r.y;
        s.labelWid = r.w;
        s.labelHei = r.h;
        // A fresh copy for each row, so a key that one row fails to write can't pass on the value
        // left by another.
        PrinterVars v = vars;
        ASSERT_EQ(saveExtraction(s, v), SaveOutcome::Saved) << r.rot;
        SCOPED_TRACE(r.rot);
        expectAll(v,
            { { "extracLeft", r.left }, { "extracTop", r.top }, { "extracWidth", r.width },
                { "extracHeight", r.height }, { "cropWidth", r.width }, { "cropHeight", r.height } });
        EXPECT_EQ(text(v, "extracRot"), QString::number(r.rot));
    }
}

TEST_F(ExtractionSave, HundredthsRounding)
{
    EXPECT_EQ(hundredthsText(12.7), "1270");
    // 10 px is 3.528 mm, rounded to 353. Negative lengths keep their sign, which frames beyond the
    // page edge and sections drawn backwards depend on.
    EXPECT_EQ(pxHundredthsText(10), "353");
    EXPECT_EQ(pxHundredthsText(-70), "-2469");
    EXPECT_EQ(pxHundredthsText(7), "247");
    EXPECT_EQ(pxHundredthsText(0), "0");
    // 6 in: 432 px is 152.4 mm exactly, never 15239
    EXPECT_EQ(pxHundredthsText(432), "15240");
    // pxToMM(9) * 100 is a tie; either neighbour, never a decimal text
    const QString tie = pxHundredthsText(9);
    // 9 px is 3.175 mm, so the product lies at 317.5 and floating-point error decides which way it
    // goes.
    EXPECT_TRUE(tie == "317" || tie == "318") << tie.toStdString();
    EXPECT_EQ(scaleText(97.5), "97.5");
    EXPECT_EQ(scaleText(100), "100");
}

TEST_F(ExtractionSave, CropSwapsSizeWhenQuarterTurned)
{
    SaveState s = letterPage();
    s.crop = true;
    // The first number, 10, comes out as cropTop 353 and the second, 20, as cropLeft 706. The turn
    // swaps just the size: 40 px becomes the width 1411 and 30 px the height 1058.
    s.cropRect = { 10, 20, 30, 40 };
    s.rotation = 90;
    s.shownWidth = 792;
    s.shownHeight = 612;
    ASSERT_EQ(saveExtraction(s, vars), SaveOutcome::Saved);
    expectAll(vars, { { "cropLeft", "706" }, { "cropTop", "353" }, { "cropWidth", "1411" }, { "cropHeight", "1058" } });
}

TEST_F(ExtractionSave, MoveSectionsAndRepeats)
{
    SaveState s = letterPage();
    s.move = true;
    // Each key holds one field of all sections, every value followed by a bar, so the n-th entries
    // of the six lists belong together. The first section's 10 and the second's 50 give overTop as
    // 353|1764|. The entries of moveTo pair with those of moveFrom by position, and a negative
    // width is stored as it is.
    s.moveFrom = { { 10, 20, 30, 40 }, { 50, 60, -70, 80 } };
    s.moveTo = { { 5, 6 }, { 7, 8 } };
    s.repeats = true;
    s.across = 3;
    s.down = 2;
    s.hSpace = 10;
    s.vSpace = 20;
    ASSERT_EQ(saveExtraction(s, vars), SaveOutcome::Saved);
    // The count of sections must agree with the number of entries in each list.
    EXPECT_EQ(vars.value("over").toInt(), 2);
    expectAll(vars,
        { { "overTop", "353|1764|" }, { "overLeft", "706|2117|" }, { "overWidth", "1058|-2469|" },
            { "overHeight", "1411|2822|" }, { "overToTop", "176|247|" }, { "overToLeft", "212|282|" },
            { "repeatAcross", "3" }, { "repeatDown", "2" }, { "repeatHOff", "353" }, { "repeatVOff", "706" } });
}

// Sections drawn in an earlier Save (or read back from a PPD) never stay
// active when moving is off now.
TEST_F(ExtractionSave, MovingOffClearsEarlierSections)
{
    vars.setInt("over", 2);
    vars.setText("overTop", "353|1764|");
    SaveState s = letterPage();
    s.move = false;
    // Sections are still present in the state, so this shows that the move flag decides, not
    // whether the lists are empty.
    s.moveFrom = { { 10, 20, 30, 40 } };
    s.moveTo = { { 5, 6 } };
    ASSERT_EQ(saveExtraction(s, vars), SaveOutcome::Saved);
    EXPECT_EQ(vars.value("over").toInt(), 0);
    // A lone bar is the cleared form, the same text a plain save writes; all six keys must be
    // reset along with the count.
    for (const char* key : { "overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft" })
        EXPECT_EQ(text(vars, key), "|") << key;
}

TEST_F(ExtractionSave, RepeatCountsBelowOneSaveAsOne)
{
    SaveState s = letterPage();
    s.repeats = true;
    // Zero and a negative count both become 1, so at least one label is described.
    s.across = 0;
    s.down = -3;
    ASSERT_EQ(saveExtraction(s, vars), SaveOutcome::Saved);
    expectAll(vars, { { "repeatAcross", "1" }, { "repeatDown", "1" } });
}

// Roads that stop early write nothing, or only `extrac`.
TEST_F(ExtractionSave, RefusalsAndNotRequired)
{
    // The change is a plain function pointer, which works because the lambdas in the table capture
    // nothing.
    struct Row {
        const char* what;
        void (*change)(SaveState&);
        SaveOutcome outcome;
    };
    // NaN has its own row because every ordered comparison with it is false: a check such as scale
    // <= 0 || scale > 100 would let it through. A frame equal to the page gives NotRequired just
    // as a larger one does.
    const Row rows[] = {
        { "no page", [](SaveState& s) { s.hasPage = false; }, SaveOutcome::NoPage },
        { "zero scale", [](SaveState& s) { s.scale = 0; }, SaveOutcome::BadScale },
        { "negative scale", [](SaveState& s) { s.scale = -50; }, SaveOutcome::BadScale },
        { "scale too large", [](SaveState& s) { s.scale = 150; }, SaveOutcome::BadScale },
        { "scale not a number", [](SaveState& s) { s.scale = std::nan(""); }, SaveOutcome::BadScale },
        { "zero frame", [](SaveState& s) { s.labelWid = 0; }, SaveOutcome::BadFrame },
        { "frame as large as page",
            [](SaveState& s) {
                s.labelWid = 612;
                s.labelHei = 792;
            },
            SaveOutcome::NotRequired },
        { "frame larger than page",
            [](SaveState& s) {
                s.labelWid = 700;
                s.labelHei = 800;
            },
            SaveOutcome::NotRequired },
    };
    for (const Row& r : rows) {
        SaveState s = letterPage();
        r.change(s);
        PrinterVars v = vars;
        // Both keys get marker values first. A refusal must leave both as they are, while
        // NotRequired switches extrac off and still leaves extracLeft at 777.
        v.setFlag("extrac", true);
        v.setText("extracLeft", "777");
        EXPECT_EQ(saveExtraction(s, v), r.outcome) << r.what;
        EXPECT_EQ(text(v, "extracLeft"), "777") << r.what;
        EXPECT_EQ(v.value("extrac").toBool(), r.outcome != SaveOutcome::NotRequired) << r.what;
        EXPECT_FALSE(saveMessage(r.outcome).isEmpty()) << r.what;
    }
    EXPECT_EQ(saveMessage(SaveOutcome::NotRequired),
        QString("The label you are trying to print is smaller than or equal size to the label size.\r\rExtraction "
                "not required."));
    // As wide as the page but shorter: extraction needed.
    SaveState s = letterPage();
    // 612 x 432 on a 612 x 792 page: one side reaching the page's size is not enough for
    // NotRequired. The frame still starts at x = 36 and so runs past the right edge, which does
    // not stop the save.
    s.labelWid = 612;
    EXPECT_EQ(saveExtraction(s, vars), SaveOutcome::Saved);
}

// Stored values put back on the canvas with setPosition give the same values
// again, for every rotation and at a reduced scale.
TEST(ExtractionRoundTrip, SetPositionThenSave)
{
    UtilityMod::SetPrintSetDefaults();
    for (const int rotation : { 0, 90, 180, 270 }) {
        for (const double scale : { 100.0, 50.0 }) {
            // The offsets are whole pixels at both scales, so rounding to pixels can't blur the
            // comparison: 6.35 mm is 18 px at 100 % and 9 px at 50 %.
            for (const auto& [leftMM, topMM] : { std::pair { 12.7, 25.4 }, { 25.4, 6.35 }, { 0.0, 0.0 } }) {
                SelectCanvasModel canvas;
                canvas.setImage(QImage(612, 792, QImage::Format_RGB32));
                canvas.setLabelSize(4, 6, "in");
                canvas.setScale(scale);
                canvas.setRotation(rotation);
                // The position goes in last. It is given for the unscaled, unturned page, so where
                // the frame lands on the canvas depends on the label size, scale and rotation
                // already set.
                canvas.setPosition(leftMM, topMM, false);
                PrinterVars v = UtilityMod::printerVars;
                ASSERT_EQ(saveExtraction(saveStateOf(canvas), v), SaveOutcome::Saved);
                SCOPED_TRACE(QString("rotation %1, scale %2, %3 x %4")
                                 .arg(rotation)
                                 .arg(scale)
                                 .arg(leftMM)
                                 .arg(topMM)
                                 .toStdString());
                // The expected text is built from the millimetres that went in, so an error in
                // setPosition shows up here unless the save makes the exact opposite one.
                EXPECT_EQ(v.text("extracLeft"), hundredthsText(leftMM));
                EXPECT_EQ(v.text("extracTop"), hundredthsText(topMM));
                EXPECT_EQ(v.text("extracRot"), QString::number(rotation));

                // And once more from what was stored.
                SelectCanvasModel again;
                again.setImage(QImage(612, 792, QImage::Format_RGB32));
                again.setLabelSize(4, 6, "in");
                again.setScale(v.text("extracScale").toDouble());
                again.setRotation(v.text("extracRot").toInt());
                // Stored values are hundredths of a millimetre, while setPosition takes
                // millimetres, hence the division by 100.
                again.setPosition(v.text("extracLeft").toDouble() / 100, v.text("extracTop").toDouble() / 100, false);
                PrinterVars w = UtilityMod::printerVars;
                ASSERT_EQ(saveExtraction(saveStateOf(again), w), SaveOutcome::Saved);
                // Compared as text, so a second pass that drifts by even one hundredth fails.
                // Width and height are included because a quarter turn swaps them on the way out.
                for (const char* key : { "extracLeft", "extracTop", "extracWidth", "extracHeight", "extracScale" })
                    EXPECT_EQ(w.text(key), v.text(key)) << key;
            }
        }
    }
}
