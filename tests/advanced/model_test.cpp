// The advanced settings window's logic without widgets: what the fill shows
// for a record, what Save writes after the user's changes, how the rows
// stack, and an untouched round trip over every model of the catalogue.
#include "advanced/AdvancedSettingsModel.h"

#include "CatalogueRecords.h"
#include "platform/SystemPaths.h"
#include "settings/UtilityMod.h"
#include "TempRoot.h"

#include <gtest/gtest.h>


#include <functional>

using namespace cv;
using M = cv::AdvancedSettingsModel;

namespace {

using Pairs = QList<QPair<const char*, const char*>>;

// A record from the defaults with some keys replaced (a null value removes the key).
PrinterVars record(const Pairs& changes = {})
{
    // Resetting the defaults first keeps one case's keys from leaking into the next, because
    // UtilityMod::printerVars is shared by the whole program. The changes go into a copy, so the
    // tests that use this helper leave the shared record at its defaults.
    UtilityMod::SetPrintSetDefaults();
    PrinterVars v = UtilityMod::printerVars;
    for (const auto& [key, value] : changes) {
        // Only a null pointer removes the key. An empty string is stored as an empty value, and
        // the fill table uses both: one row has no "orient" at all, another has "orient" set to
        // "".
        if (value)
            v.setText(QLatin1String(key), QString::fromUtf8(value));
        else
            v.remove(QLatin1String(key));
    }
    return v;
}

// Titles in display order, so that a comparison checks both which segments exist and where they
// stand.
QStringList segmentTitles(const M& m)
{
    QStringList titles;
    for (const M::Segment& s : m.segments())
        titles << s.title;
    return titles;
}

// One row of the fill table: the record to start from and what the model must show once fill() has
// run on it.
struct FillCase {
    const char* name;
    Pairs record;
    // The check also gets the record, because fill() can write to it: a missing "dithermode" is
    // added as the integer 0.
    std::function<void(const M&, const PrinterVars&)> check;
};

// Fixed locales keep the decimal sign in the offset fields independent of the machine that runs
// the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

} // namespace

TEST(AdvancedFill, Table)
{
    const QList<FillCase> cases {
        { "print method shown on Thermal Transfer", { { "Type", "tt" }, { "Ribbon", "True" } },
            [](const M& m, const PrinterVars&) {
                // The type is compared without regard to case: "tt" here and "TT" in later tests
                // both bring up the row. The ribbon flag then selects item 1.
                EXPECT_TRUE(m.printMethodVisible());
                EXPECT_EQ(m.printMethod(), 1);
            } },
        { "print method hidden for direct thermal", { { "Type", "DT" }, { "Ribbon", "True" } },
            [](const M& m, const PrinterVars&) {
                // The same ribbon flag has no effect on a direct thermal model: the row is hidden
                // and the method reads 0. Save later writes the flag as false, which
                // FlagsAndTheHiddenPrintMethod checks.
                EXPECT_FALSE(m.printMethodVisible());
                EXPECT_EQ(m.printMethod(), 0);
            } },
        { "darkness range, ticks and caption", { { "minHeat", "0" }, { "maxHeat", "30" }, { "defHeat", "7" } },
            [](const M& m, const PrinterVars&) {
                EXPECT_EQ(m.darkness().minimum, 0);
                EXPECT_EQ(m.darkness().maximum, 30);
                // A range of 0 to 30 gives 30 ticks, one per whole step, while the collapsed range
                // of 4 to 4 further down gives 0.
                EXPECT_EQ(m.darkness().tickCount, 30);
                EXPECT_TRUE(m.darkness().ticksOnly);
                EXPECT_EQ(m.darkness().value, 7);
                EXPECT_EQ(m.darknessCaption(), "7");
            } },
        { "speed above the range shows the maximum", { { "minSpeed", "2" }, { "maxSpeed", "5" }, { "defSpeed", "9" } },
            [](const M& m, const PrinterVars&) {
                // The slider can't stand outside its range, so 9 is shown as 5, and the caption
                // follows the shown value. The record itself still holds 9 until the slider is
                // moved, as the save table checks.
                EXPECT_EQ(m.speed().value, 5);
                EXPECT_EQ(m.speedCaption(), "5\"/s");
            } },
        { "inverted and empty ranges collapse",
            { { "minGap", "4" }, { "maxGap", "2" }, { "defGap", "3" }, { "maxHeat", "0" } },
            [](const M& m, const PrinterVars&) {
                // When the maximum of 2 lies below the minimum of 4, the minimum wins and the
                // range becomes 4 to 4. The stored gap of 3 is then pulled up to 4, the only value
                // left.
                EXPECT_EQ(m.gap().minimum, 4);
                EXPECT_EQ(m.gap().maximum, 4);
                EXPECT_EQ(m.gap().tickCount, 0);
                EXPECT_EQ(m.gap().value, 4);
                EXPECT_EQ(m.gapCaption(), "4 mm");
                EXPECT_EQ(m.darkness().maximum, 0);
            } },
        { "fractional gap keeps its caption", { { "defGap", "3.5" } },
            [](const M& m, const PrinterVars&) {
                // The slider holds whole numbers and cuts 3.5 down to 3, but the caption shows the
                // stored 3.5. Without that the user would read a value that the record doesn't
                // contain.
                EXPECT_EQ(m.gap().value, 3);
                EXPECT_EQ(m.gapCaption(), "3.5 mm");
            } },
        { "black mark sensing", { { "defEdge", "3" }, { "minGap", "1" }, { "maxGap", "8" }, { "defGap", "2" } },
            [](const M& m, const PrinterVars&) {
                // Edge item 3 turns the gap row into the black mark row. Only the description
                // changes: range and value still come from minGap, maxGap and defGap.
                EXPECT_EQ(m.edge(), 3);
                EXPECT_EQ(m.gapDescription(), "Black Mark Length:");
                EXPECT_EQ(m.gap().minimum, 1);
                EXPECT_EQ(m.gap().maximum, 8);
                EXPECT_EQ(m.gapCaption(), "2 mm");
            } },
        { "edge index past the last row", { { "defEdge", "7" } },
            [](const M& m, const PrinterVars&) { EXPECT_EQ(m.edge(), 3); } },
        { "bar offset none", { { "defBarOff", "-1" }, { "minBarOff", "0" }, { "maxBarOff", "0" } },
            [](const M& m, const PrinterVars&) { EXPECT_EQ(m.barOffsetCaption(), "0 mm"); } },
        { "cutter 0 is Off", { { "cutter", "1" }, { "defCutter", "0" } },
            [](const M& m, const PrinterVars&) {
                // "cutter" says whether a cutter is fitted and "defCutter" how it cuts. The values
                // 0 and 999 stand for the two list rows, Off and End Of Job, so neither counts as
                // a custom count.
                EXPECT_TRUE(m.cutterChecked());
                EXPECT_EQ(m.cutterIndex(), 0);
                EXPECT_FALSE(m.isCustCut());
            } },
        { "cutter 999 is End Of Job", { { "cutter", "1" }, { "defCutter", "999" } },
            [](const M& m, const PrinterVars&) {
                EXPECT_EQ(m.cutterIndex(), 1);
                EXPECT_EQ(m.cutterText(), "End Of Job");
            } },
        { "cutter count", { { "cutter", "1" }, { "defCutter", "4" } },
            [](const M& m, const PrinterVars&) {
                // A count such as 4 matches no list row, so the index is -1 and the number lives
                // only in the text. Code that reads the index alone would miss it; isCustCut()
                // tells the two situations apart.
                EXPECT_EQ(m.cutterIndex(), -1);
                EXPECT_EQ(m.cutterText(), "4");
                EXPECT_TRUE(m.isCustCut());
                EXPECT_TRUE(m.cutterEnabled());
            } },
        { "no cutter", { { "cutter", "0" }, { "defCutter", "4" } },
            [](const M& m, const PrinterVars&) {
                // Without a cutter the row reads Off even though the record holds 4. That is
                // display only: saving such a record untouched keeps the 4.
                EXPECT_FALSE(m.cutterChecked());
                EXPECT_FALSE(m.cutterEnabled());
                EXPECT_EQ(m.cutterText(), "Off");
            } },
        { "rewinder alone", { { "peeler", "0" }, { "rewinder", "1" }, { "defPeelRew", "2" } },
            [](const M& m, const PrinterVars&) {
                // The stored code isn't the segment's position. Code 2 means the rewinder, which
                // stands at position 1 when there is no peeler before it.
                EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Rewinder" }));
                EXPECT_EQ(m.selectedSegment(), 1);
            } },
        { "neither peeler nor rewinder", { { "peeler", "0" }, { "rewinder", "0" }, { "defPeelRew", "1" } },
            [](const M& m, const PrinterVars&) {
                // Code 1 asks for a peeler that this record doesn't have, so the selection falls
                // back to Tear at position 0.
                EXPECT_EQ(segmentTitles(m), QStringList({ "Tear" }));
                EXPECT_EQ(m.selectedSegment(), 0);
            } },
        { "stored peeler selected", { { "peeler", "1" }, { "rewinder", "1" }, { "defPeelRew", "1" } },
            [](const M& m, const PrinterVars&) {
                // With both fitted, the codes 0, 1 and 2 happen to equal the positions, so this
                // case alone couldn't reveal a mix-up of the two.
                EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Peeler", "Rewinder" }));
                EXPECT_EQ(m.selectedSegment(), 1);
            } },
        { "ZPL ignore reverse", { { "Language", "Z" }, { "defReverse", "1000" } },
            [](const M& m, const PrinterVars&) {
                // The ZPL list has 14 items. Code 1000 belongs to the last one, index 13, so a
                // code can't be used directly as an index.
                EXPECT_EQ(m.reverseItems().size(), 14);
                EXPECT_EQ(m.reverse(), 13);
            } },
        { "ZPL 90 percent", { { "Language", "z" }, { "defReverse", "90" } },
            [](const M& m, const PrinterVars&) {
                // The language letter is matched in lower case too. Looking up the item's text
                // checks the code-to-index step and the list's order together.
                EXPECT_EQ(m.reverseItems().value(m.reverse()), "90 percent after print");
            } },
        { "ZPL 0 percent", { { "Language", "Z" }, { "defReverse", "2" } },
            [](const M& m, const PrinterVars&) { EXPECT_EQ(m.reverse(), 2); } },
        { "ZPL default", { { "Language", "Z" }, { "defReverse", "1" } },
            [](const M& m, const PrinterVars&) { EXPECT_EQ(m.reverseItems().value(m.reverse()), "Default"); } },
        { "other language reverse", { { "Language", "E" }, { "defReverse", "1" } },
            [](const M& m, const PrinterVars&) {
                // Languages other than ZPL get a list of two, where the stored code and the index
                // are the same number.
                EXPECT_EQ(m.reverseItems(), QStringList({ "No Reverse", "Reverse at end of label" }));
                EXPECT_EQ(m.reverse(), 1);
            } },
        { "orientation absent", { { "orient", nullptr } },
            [](const M& m, const PrinterVars&) {
                // A missing "orient", like -1 or an empty text in the next two cases, hides the
                // row. The model still has an orientation index while the row is hidden.
                EXPECT_FALSE(m.orientationVisible());
                EXPECT_EQ(m.orientation(), 1);
            } },
        { "orientation -1", { { "orient", "-1" } },
            [](const M& m, const PrinterVars&) { EXPECT_FALSE(m.orientationVisible()); } },
        { "orientation empty", { { "orient", "" } },
            [](const M& m, const PrinterVars&) { EXPECT_FALSE(m.orientationVisible()); } },
        { "orientation from the extraction rotation", { { "orient", "0" }, { "extracRot", "180" } },
            [](const M& m, const PrinterVars&) {
                // Two keys share this row: "orient" decides whether it is shown and "extracRot"
                // which item is selected. Here 0 is enough to show it, and 180 selects item 1.
                EXPECT_TRUE(m.orientationVisible());
                EXPECT_EQ(m.orientation(), 1);
            } },
        { "quarter turn shows no item", { { "orient", "180" }, { "extracRot", "90" } },
            [](const M& m, const PrinterVars&) { EXPECT_EQ(m.orientation(), -1); } },
        { "missing dithering mode", { { "dithermode", nullptr } },
            [](const M& m, const PrinterVars& v) {
                // fill() repairs the record here: it adds the absent key. The isInt() check pins
                // the stored type as well as the number, since the record keeps typed values.
                EXPECT_EQ(m.dither(), 0);
                EXPECT_TRUE(v.value("dithermode").isInt());
                EXPECT_EQ(v.number("dithermode"), 0);
            } },
        { "dither on", { { "dithermode", "1" } }, [](const M& m, const PrinterVars&) { EXPECT_EQ(m.dither(), 1); } },
        { "dark threshold", { { "darkThreshold", "255" } },
            [](const M& m, const PrinterVars&) {
                // At the top threshold of 255 the swatch is black, which is grey level 0.
                EXPECT_EQ(m.darkThreshold().value, 255);
                EXPECT_EQ(m.swatchGrey(), 0);
            } },
        { "use printer settings", { { "usePrinterSettings", "True" }, { "checkOutOfPaper", "False" } },
            [](const M& m, const PrinterVars&) {
                EXPECT_TRUE(m.usePrinterSettingsVisible());
                EXPECT_TRUE(m.usePrinterSettings());
                EXPECT_FALSE(m.outOfPaper());
            } },
        { "zero offsets", { { "printOff", "0,0" }, { "Make", "Datamax" } },
            [](const M& m, const PrinterVars&) {
                // Zero offsets are shown as empty fields, not as "0". Save does the reverse and
                // writes emptied fields as "0,0".
                EXPECT_TRUE(m.offsetsVisible());
                EXPECT_EQ(m.offsetTop(), "");
                EXPECT_EQ(m.offsetLeft(), "");
            } },
        { "top offset only", { { "printOff", "250" }, { "Language", "D" } },
            [](const M& m, const PrinterVars&) {
                // "printOff" holds top and left in hundredths of a millimetre, separated by a
                // comma. Here 250 / 100 gives 2.5 for the top, and the missing second part leaves
                // the left field empty.
                EXPECT_TRUE(m.offsetsVisible());
                EXPECT_EQ(m.offsetTop(), "2.5");
                EXPECT_EQ(m.offsetLeft(), "");
            } },
        { "negative offsets are shown", { { "printOff", "-50,120" }, { "Make", "Zebra" }, { "Language", "Z" } },
            [](const M& m, const PrinterVars&) {
                // The fields are filled even while their row is hidden: -50 becomes -0.5 and 120
                // becomes 1.2. Saving can therefore write the same offsets back for a model that
                // never shows them.
                EXPECT_FALSE(m.offsetsVisible());
                EXPECT_EQ(m.offsetTop(), "-0.5");
                EXPECT_EQ(m.offsetLeft(), "1.2");
            } },
    };
    // Each row gets its own record and model, so the order of the rows doesn't matter. The trace
    // adds the row's name to a failure, whose line number would otherwise be the only clue.
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterVars v = record(c.record);
        // The model works on v itself rather than on a copy, so v must outlive it, and the check
        // can see what fill() changed.
        M m(v);
        m.fill(kEnglish);
        c.check(m, v);
    }
}

TEST(AdvancedFill, OffsetsInADecimalCommaLocale)
{
    // The comma inside "printOff" separates the two offsets in any locale, while the comma in the
    // fields is the German decimal sign. So "25,-150" is read as 25 and -150 and shown as "0,25"
    // and "-1,5".
    PrinterVars v = record({ { "printOff", "25,-150" } });
    M m(v);
    m.fill(kGerman);
    EXPECT_EQ(m.offsetTop(), "0,25");
    EXPECT_EQ(m.offsetLeft(), "-1,5");
}

TEST(AdvancedHandlers, GapRowFollowsEdgeSensingAndPrintMethod)
{
    PrinterVars v = record({ { "minGap", "0" }, { "maxGap", "10" }, { "defGap", "3" }, { "Type", "TT" } });
    M m(v);
    m.fill(kEnglish);
    m.setGap(7);
    EXPECT_EQ(m.gapCaption(), "7 mm");
    // Changing the edge sensing sets up the gap row again from the record, which still holds 3, so
    // the 7 set above is lost.
    m.setEdge(3);
    EXPECT_EQ(m.gapDescription(), "Black Mark Length:");
    EXPECT_EQ(m.gap().value, 3); // the unsaved move is discarded
    EXPECT_EQ(m.gapCaption(), "3 mm");
    m.setPrintMethod(1);
    EXPECT_EQ(m.gapDescription(), "Label Gap:");
}

TEST(AdvancedHandlers, PeelerAndRewinderSegments)
{
    PrinterVars v = record();
    M m(v);
    m.fill(kEnglish);
    // The default record must have both devices fitted, or the removals below would have nothing
    // to remove. That is why this check ends the test on failure.
    ASSERT_EQ(segmentTitles(m), QStringList({ "Tear", "Peeler", "Rewinder" }));

    m.setPeelerChecked(false);
    EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Rewinder" }));
    // The peeler has to return to its place between Tear and Rewinder, not to the end of the row.
    m.setPeelerChecked(true);
    EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Peeler", "Rewinder" }));
    // Widths are checked after the peeler was taken out and put back, so a segment that is
    // inserted again must also get its proper width.
    EXPECT_EQ(m.segments().at(0).width, 50);
    EXPECT_EQ(m.segments().at(1).width, 50);
    EXPECT_EQ(m.segments().at(2).width, 70);

    m.setRewinderChecked(false);
    EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Peeler" }));
    // Both are removed before the rewinder returns, so it is added to a row that holds only Tear
    // and must work without a peeler to stand behind.
    m.setPeelerChecked(false);
    m.setRewinderChecked(true);
    EXPECT_EQ(segmentTitles(m), QStringList({ "Tear", "Rewinder" }));
    m.setRewinderChecked(false);
    EXPECT_EQ(segmentTitles(m), QStringList({ "Tear" }));
}

TEST(AdvancedHandlers, CutterCount)
{
    PrinterVars v = record({ { "cutter", "1" } });
    M m(v);
    m.fill(kEnglish);
    // The steps run in order on one model, each starting from the text the last one left. Up from
    // End Of Job gives 1, not 1000, because the item isn't treated as its code 999; a typed 999 is
    // a plain number and does step to 1000. Down from 0.5 would pass zero and gives Off.
    const QList<QPair<std::function<void(M&)>, QString>> steps {
        { [](M& m) { m.cutterUp(); }, "1" },
        { [](M& m) { m.selectCutterRow(1); }, "End Of Job" },
        { [](M& m) { m.cutterUp(); }, "1" },
        { [](M& m) { m.setCutterText("5"); }, "5" },
        { [](M& m) { m.cutterDown(); }, "4" },
        { [](M& m) { m.setCutterText("1.5"); }, "1.5" },
        { [](M& m) { m.cutterDown(); }, "0.5" },
        { [](M& m) { m.cutterDown(); }, "Off" },
        { [](M& m) { m.setCutterText("999"); }, "999" },
        { [](M& m) { m.cutterUp(); }, "1000" },
    };
    for (const auto& [step, text] : steps) {
        step(m);
        EXPECT_EQ(m.cutterText(), text);
    }
    m.setCutterText("12");
    EXPECT_TRUE(m.isCustCut());
    // Unticking the cutter drops the typed 12 at once: the text returns to Off and the row is
    // disabled.
    m.setCutterChecked(false);
    EXPECT_EQ(m.cutterText(), "Off");
    EXPECT_FALSE(m.isCustCut());
    EXPECT_FALSE(m.cutterEnabled());
    // Typing the name of a list item, in any mix of case, counts as choosing that item and not as
    // a custom count.
    for (const char* typed : { "off", "END OF JOB" }) {
        m.setCutterText(QString::fromLatin1(typed));
        EXPECT_FALSE(m.isCustCut()) << typed;
    }
    // The cutter is still unticked here, so isCustCut() depends on the text alone and not on the
    // tick.
    m.setCutterText("7");
    EXPECT_TRUE(m.isCustCut());
}

namespace {

// One row of the save table: the starting record, the user's changes, and the keys to look at
// afterwards. Keys not listed under expected aren't checked.
struct SaveCase {
    const char* name;
    Pairs record;
    std::function<void(M&)> actions;
    Pairs expected; // keys and their texts after Save
    // The same locale serves the fill and the save. It stands last with a default, so that only
    // the rows about decimal commas need to name one.
    QLocale locale = kEnglish;
};

} // namespace

TEST(AdvancedSave, Table)
{
    // For rows where the user touches nothing. They check that Save keeps the stored text even
    // where the window shows something else, such as 3 on the slider for a gap of 3.5.
    const auto none = [](M&) {};
    QList<SaveCase> cases {
        { "sliders and labels", { { "minGap", "0" }, { "maxGap", "10" }, { "defGap", "5" }, { "maxHeat", "30" } },
            [](M& m) {
                m.setGap(3);
                m.setDarkness(12);
                m.setSpeed(4);
                m.setDarkThreshold(200);
            },
            { { "defGap", "3" }, { "defHeat", "12" }, { "defSpeed", "4" }, { "darkThreshold", "200" } } },
        { "untouched bar offset of -1", { { "defBarOff", "-1" } }, none, { { "defBarOff", "-1" } } },
        { "untouched fractional gap", { { "defGap", "3.5" } }, none, { { "defGap", "3.5" } } },
        { "speed out of range kept", { { "maxSpeed", "5" }, { "defSpeed", "9" } }, none, { { "defSpeed", "9" } } },
        { "speed out of range moved", { { "maxSpeed", "5" }, { "defSpeed", "9" } }, [](M& m) { m.setSpeed(4); },
            { { "defSpeed", "4" } } },
        { "edge out of range kept", { { "defEdge", "7" } }, none, { { "defEdge", "7" } } },
        { "edge chosen", { { "defEdge", "7" } }, [](M& m) { m.setEdge(1); }, { { "defEdge", "1" } } },
        { "threshold out of range kept", { { "darkThreshold", "300" } }, none, { { "darkThreshold", "300" } } },
        { "cutter Off", { { "cutter", "1" }, { "defCutter", "999" } }, [](M& m) { m.selectCutterRow(0); },
            { { "defCutter", "0" }, { "cutter", "1" } } },
        { "cutter End Of Job", { { "cutter", "1" } }, [](M& m) { m.selectCutterRow(1); }, { { "defCutter", "999" } } },
        { "cutter typed", { { "cutter", "1" } }, [](M& m) { m.setCutterText("5"); }, { { "defCutter", "5" } } },
        { "cutter typed fraction", { { "cutter", "1" } }, [](M& m) { m.setCutterText("2.5 labels"); },
            { { "defCutter", "2.5" } } },
        { "cutter up from Off", { { "cutter", "1" } }, [](M& m) { m.cutterUp(); }, { { "defCutter", "1" } } },
        { "cutter typed item name", { { "cutter", "1" } }, [](M& m) { m.setCutterText("end of job"); },
            { { "defCutter", "999" } } },
        { "cutter unticked", { { "cutter", "1" }, { "defCutter", "4" } }, [](M& m) { m.setCutterChecked(false); },
            { { "cutter", "0" }, { "defCutter", "0" } } },
        { "count without cutter kept", { { "cutter", "0" }, { "defCutter", "4" } }, none,
            { { "cutter", "0" }, { "defCutter", "4" } } },
        { "both fitted, Tear", { { "defPeelRew", "2" } }, [](M& m) { m.clickSegment(0); }, { { "defPeelRew", "0" } } },
        { "both fitted, Peeler", {}, [](M& m) { m.clickSegment(1); }, { { "defPeelRew", "1" } } },
        { "both fitted, Rewinder", {}, [](M& m) { m.clickSegment(2); }, { { "defPeelRew", "2" } } },
        { "rewinder alone clicked", { { "peeler", "0" } }, [](M& m) { m.clickSegment(1); },
            { { "defPeelRew", "2" }, { "peeler", "0" }, { "rewinder", "1" } } },
        { "peeler alone clicked", { { "rewinder", "0" } }, [](M& m) { m.clickSegment(1); }, { { "defPeelRew", "1" } } },
        { "stored rewinder untouched", { { "peeler", "0" }, { "defPeelRew", "2" } }, none, { { "defPeelRew", "2" } } },
        { "stored tear with the rewinder alone", { { "peeler", "0" }, { "defPeelRew", "0" } }, none,
            { { "defPeelRew", "0" } } },
        { "rewinder clicked then peeler removed", {},
            [](M& m) {
                // The rewinder is clicked at position 2 and moves to position 1 when the peeler
                // goes. The selection must move with it, and Save must write the rewinder's code
                // 2, not its new position.
                m.clickSegment(2);
                m.setPeelerChecked(false);
            },
            { { "defPeelRew", "2" } } },
        { "selected rewinder removed", { { "defPeelRew", "2" } }, [](M& m) { m.setRewinderChecked(false); },
            { { "defPeelRew", "0" }, { "rewinder", "0" } } },
        { "unlisted stored code", { { "defPeelRew", "7" } }, none, { { "defPeelRew", "0" } } },
        { "ZPL 50 percent", { { "Language", "Z" } }, [](M& m) { m.setReverse(7); }, { { "defReverse", "50" } } },
        { "other language reverse", { { "Language", "E" } }, [](M& m) { m.setReverse(0); }, { { "defReverse", "0" } } },
        { "ZPL reverse out of range kept", { { "Language", "Z" }, { "defReverse", "150" } }, none,
            { { "defReverse", "150" } } },
        { "orientation chosen", { { "orient", "180" }, { "extracRot", "0" } }, [](M& m) { m.setOrientation(1); },
            { { "orient", "180" }, { "extracRot", "180" } } },
        { "orientation hidden", { { "orient", "-1" }, { "extracRot", "270" } }, none,
            { { "orient", "-1" }, { "extracRot", "270" } } },
        { "quarter turn untouched", { { "orient", "0" }, { "extracRot", "90" } }, none, { { "extracRot", "90" } } },
        { "dither", {}, [](M& m) { m.setDither(1); }, { { "dithermode", "1" } } },
        { "offsets typed", {},
            [](M& m) {
                // A typed 1.5 is multiplied by 100 to give 150, and the empty field is saved as 0,
                // so both parts are present in "150,0".
                m.setOffsetTop("1.5");
                m.setOffsetLeft("");
            },
            { { "printOff", "150,0" } } },
        { "offsets emptied", { { "printOff", "150,20" } },
            [](M& m) {
                // Emptying the fields has to overwrite the old 150 and 20 with zeros; an empty
                // field doesn't mean "leave as it was".
                m.setOffsetTop("");
                m.setOffsetLeft("");
            },
            { { "printOff", "0,0" } } },
        { "negative half millimetre", {}, [](M& m) { m.setOffsetTop("-0.5"); }, { { "printOff", "-50,0" } } },
        { "decimal comma", {},
            [](M& m) {
                // In the German locale "0,25" is read as a quarter millimetre and saved as 25. The
                // row after this one shows that a decimal point is understood there as well.
                m.setOffsetTop("0,25");
                m.setOffsetLeft("2");
            },
            { { "printOff", "25,200" } }, kGerman },
        { "point in a decimal-comma locale", {}, [](M& m) { m.setOffsetTop("1.5"); }, { { "printOff", "150,0" } },
            kGerman },
        { "negative offsets untouched", { { "printOff", "-50,120" } }, none, { { "printOff", "-50,120" } } },
    };
    // Out-of-range values survive an untouched save: a speed of 9 with a maximum of 5 is shown as
    // 5, yet stays 9 in the record until the slider is moved. The segments differ: an unlisted
    // code 7 is saved as 0.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterVars v = record(c.record);
        M m(v);
        m.fill(c.locale);
        // The changes come after fill(), which loads the model's state from the record and would
        // overwrite them.
        c.actions(m);
        m.save(c.locale);
        // Comparing as text lets one table cover numbers, flags and offsets. The stored type isn't
        // checked here; the next test does that for the flags.
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(v.text(QLatin1String(key)), QString::fromUtf8(value)) << key;
    }
}

TEST(AdvancedSave, FlagsAndTheHiddenPrintMethod)
{
    // A ribbon flag on a direct thermal record contradicts its type. The user can't correct it
    // because the row is hidden, so Save has to clear it.
    PrinterVars v = record({ { "Type", "DT" }, { "Ribbon", "True" } });
    M m(v);
    m.fill(kEnglish);
    m.setOutOfPaper(true);
    m.save(kEnglish);
    // Comparing with a SettingValue built from a bool checks the type too: a text "False" isn't
    // what is asked for.
    EXPECT_EQ(v.value("Ribbon"), SettingValue(false));
    EXPECT_EQ(v.value("checkOutOfPaper"), SettingValue(true));
    EXPECT_EQ(v.value("usePrinterSettings"), SettingValue(false));

    // The opposite case: with the row visible, choosing item 1 sets the flag. record() resets the
    // defaults again, so nothing carries over from the first half.
    PrinterVars tt = record({ { "Type", "TT" } });
    M t(tt);
    t.fill(kEnglish);
    t.setPrintMethod(1);
    t.save(kEnglish);
    EXPECT_EQ(tt.value("Ribbon"), SettingValue(true));
}

TEST(AdvancedSave, ZplReverseCodes)
{
    PrinterVars v = record({ { "Language", "z" } });
    // The first three codes equal their index. From 3 to 12 the code is (index - 2) * 10, so 7
    // gives 50 and 12 gives 100. The last item breaks the pattern with 1000.
    const QList<QPair<int, const char*>> codes { { 0, "0" }, { 1, "1" }, { 2, "2" }, { 3, "10" }, { 7, "50" },
        { 12, "100" }, { 13, "1000" } };
    // The record is shared by all passes, so each one starts from the code saved by the one before
    // and has to replace it.
    for (const auto& [index, code] : codes) {
        M m(v);
        m.fill(kEnglish);
        m.setReverse(index);
        m.save(kEnglish);
        EXPECT_EQ(v.text("defReverse"), code) << index;
        // Reopened, the same item is selected.
        M again(v);
        // A fresh model has only the record to go by, so this proves that fill() reads back the
        // code that save() wrote.
        again.fill(kEnglish);
        EXPECT_EQ(again.reverse(), index);
    }
}

TEST(AdvancedSave, HalfTurnSurvivesReopening)
{
    // The block below ends the first model's life before the record is opened again, as closing
    // and reopening the window would.
    PrinterVars v = record({ { "orient", "0" }, { "extracRot", "0" } });
    {
        M m(v);
        m.fill(kEnglish);
        m.setOrientation(1);
        m.save(kEnglish);
    }
    EXPECT_EQ(v.text("extracRot"), "180");
    // The choice goes into "extracRot" alone. "orient" must stay as it is, since it decides
    // whether the row is shown.
    EXPECT_EQ(v.text("orient"), "0");
    M again(v);
    again.fill(kEnglish);
    EXPECT_EQ(again.orientation(), 1);
    // A second save without changes must not turn the head again: 180 has to stay 180.
    again.save(kEnglish);
    EXPECT_EQ(v.text("extracRot"), "180");
}

TEST(AdvancedStacking, FifteenAndTwelveRows)
{
    // These three keys bring up the rows that can be hidden: the type for the print method,
    // "orient" for the orientation and the make for the offsets.
    PrinterVars all = record({ { "Type", "TT" }, { "orient", "0" }, { "Make", "Datamax" } });
    M m(all);
    m.fill(kEnglish);
    const M::Stacking s = m.stack();
    // The first row stands at 65 and the rest follow 40 apart, so the fifteenth is at 65 + 40 * 14
    // = 625. The height leaves 80 below it: 705.
    for (int row = 0; row < M::RowCount; ++row)
        EXPECT_EQ(s.tops.at(row), 65 + 40 * row) << row;
    EXPECT_EQ(s.height, 705);

    PrinterVars fewer = record({ { "Type", "DT" }, { "orient", "-1" }, { "Make", "Zebra" }, { "Language", "Z" } });
    M f(fewer);
    f.fill(kEnglish);
    const M::Stacking t = f.stack();
    QList<int> shown;
    for (int row = 0; row < M::RowCount; ++row) {
        const bool hidden = row == M::PrintMethodRow || row == M::OrientationRow || row == M::OffsetsRow;
        // A hidden row is marked by a negative top, so callers must test for that before using the
        // value as a position.
        EXPECT_EQ(t.tops.at(row) < 0, hidden) << row;
        if (!hidden)
            shown << t.tops.at(row);
    }
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.first(), 65);
    // Twelve rows end at 65 + 40 * 11 = 505, and the same 80 below makes the height 585.
    EXPECT_EQ(shown.last(), 505);
    // The orientation row belongs between these two. They stand 40 apart, not 80, only if its
    // place is closed up.
    EXPECT_EQ(t.tops.at(M::DitheringRow) - t.tops.at(M::ReverseRow), 40);
    EXPECT_EQ(t.height, 585);
}

// Every model of the shipped catalogue: the record the setup wizard makes,
// filled into the window and saved untouched, comes back unchanged.
TEST(AdvancedRoundTrip, EveryCatalogueModelUntouched)
{
    // The order of this setup matters: the resource folder is named first, then the paths are read
    // again, then the caches are dropped, and only then is the catalogue opened. A folder already
    // set in the environment is kept.
    test::TempRoot root;
    if (qEnvironmentVariableIsEmpty("CORVANTIS_RESOURCES"))
        qputenv("CORVANTIS_RESOURCES", QByteArray(CV_BUNDLE_RESOURCES));
    SystemPaths::reload();
    UtilityMod::resetCaches();
    ASSERT_TRUE(UtilityMod::connectDb()) << "no catalogue in the bundle";

    const QStringList makes = test::catalogueMakes();
    // With no makes the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(makes.isEmpty());

    int models = 0;
    for (const QString& make : std::as_const(makes)) {
        // GetPrinterModels() takes no argument and leaves its result in UtilityMod::printerModels,
        // so the make has to be set before the call.
        UtilityMod::SetDriverTypeFor(make);
        UtilityMod::GetPrinterModels();
        for (const PrinterModel& model : std::as_const(UtilityMod::printerModels)) {
            ++models;
            // The defaults come back before each model is chosen, so that a value set by the
            // previous model can't stay in this one's record.
            UtilityMod::SetPrintSetDefaults();
            test::chooseModel(model);
            PrinterVars v = UtilityMod::printerVars;
            // Kept apart from v, which the model changes in place.
            const PrinterVars before = v;
            M m(v);
            m.fill(kEnglish);
            m.save(kEnglish);
            // The typed values are compared, not their texts, so a number that comes back as a
            // string counts as a change even if it reads the same.
            for (const QString& key : before.keys())
                EXPECT_EQ(v.value(key), before.value(key))
                    << make.toStdString() << " / " << model.Model.toStdString() << ": " << key.toStdString() << " was "
                    << before.text(key).toStdString() << ", now " << v.text(key).toStdString();
            // The loop above looks only at the keys that were there before. This also catches a
            // key that filling or saving added.
            EXPECT_EQ(v.keys(), before.keys()) << model.Model.toStdString();
        }
    }
    // A lower bound guards against a catalogue that opens but yields hardly any models; the exact
    // number may change with the catalogue.
    EXPECT_GT(models, 50);
}
