/*
 * Checks the printer settings record that UtilityMod keeps as shared module state, and the
 * conversions of the values stored in it. Each test that uses the record calls SetPrintSetDefaults
 * first, because the tests run on the same global object and change it freely. One test compares
 * the fresh record with a table of expected keys and values; the others write, remove or re-type
 * entries and look at what the readers return. SettingValue is also tested alone, with no record
 * involved.
 */
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

using cv::PrinterVars;
using cv::SettingValue;
namespace UtilityMod = cv::UtilityMod;

namespace {

// One row of the expected record. The key is a plain literal, wrapped in QLatin1String for each
// comparison, and the value carries its kind too: DPI is the text "203", while "over" is a true
// integer 0.
struct Expected {
    const char* key;
    SettingValue value;
};

// The record a reset must produce, key by key in order.
const QList<Expected>& expectedDefaults()
{
    // Built on the first call and kept for the rest of the run, so the reference returned here,
    // and references to its rows, stay valid between calls.
    static const QList<Expected> table {
        { "Connection", SettingValue(QStringLiteral("")) },
        { "DefaultQueue", SettingValue(true) },
        { "Address", SettingValue(QStringLiteral("")) },
        { "QueueName", SettingValue(QStringLiteral("")) },
        { "Backend", SettingValue(QStringLiteral("cusb")) },
        { "Name", SettingValue(QStringLiteral("")) },
        { "Location", SettingValue(QStringLiteral("")) },
        { "Make", SettingValue(QStringLiteral("")) },
        { "Model", SettingValue(QStringLiteral("")) },
        { "Language", SettingValue(QStringLiteral("E")) },
        { "DPI", SettingValue(QStringLiteral("203")) },
        { "Type", SettingValue(QStringLiteral("TT")) },
        { "Ribbon", SettingValue(false) },
        { "defHeat", SettingValue(QStringLiteral("7")) },
        { "minHeat", SettingValue(QStringLiteral("0")) },
        { "maxHeat", SettingValue(QStringLiteral("15")) },
        { "defSpeed", SettingValue(QStringLiteral("5")) },
        { "minSpeed", SettingValue(QStringLiteral("1")) },
        { "maxSpeed", SettingValue(QStringLiteral("5")) },
        { "cutter", SettingValue(QStringLiteral("1")) },
        { "rewinder", SettingValue(QStringLiteral("1")) },
        { "peeler", SettingValue(QStringLiteral("1")) },
        { "orient", SettingValue(QStringLiteral("-1")) },
        { "defGap", SettingValue(QStringLiteral("0")) },
        { "minGap", SettingValue(QStringLiteral("0")) },
        { "maxGap", SettingValue(QStringLiteral("10")) },
        { "defBarOff", SettingValue(QStringLiteral("")) },
        { "minBarOff", SettingValue(QStringLiteral("0")) },
        { "maxBarOff", SettingValue(QStringLiteral("0")) },
        { "extrac", SettingValue(false) },
        { "extracRot", SettingValue(QStringLiteral("0")) },
        { "extracTop", SettingValue(QStringLiteral("0")) },
        { "extracLeft", SettingValue(QStringLiteral("0")) },
        { "extracScale", SettingValue(QStringLiteral("0")) },
        { "extracWidth", SettingValue(QStringLiteral("0")) },
        { "extracHeight", SettingValue(QStringLiteral("0")) },
        { "extracPageWidth", SettingValue(QStringLiteral("655")) },
        { "extracPageHeight", SettingValue(QStringLiteral("842")) },
        { "cropLeft", SettingValue(QStringLiteral("0")) },
        { "cropTop", SettingValue(QStringLiteral("0")) },
        { "cropWidth", SettingValue(QStringLiteral("0")) },
        { "cropHeight", SettingValue(QStringLiteral("0")) },
        { "repeatAcross", SettingValue(QStringLiteral("1")) },
        { "repeatDown", SettingValue(QStringLiteral("1")) },
        { "repeatHOff", SettingValue(QStringLiteral("0")) },
        { "repeatVOff", SettingValue(QStringLiteral("0")) },
        { "over", SettingValue(qint32(0)) },
        { "overTop", SettingValue(QStringLiteral("")) },
        { "overLeft", SettingValue(QStringLiteral("")) },
        { "overWidth", SettingValue(QStringLiteral("")) },
        { "overHeight", SettingValue(QStringLiteral("")) },
        { "overToTop", SettingValue(QStringLiteral("")) },
        { "overToLeft", SettingValue(QStringLiteral("")) },
        { "RawOut", SettingValue(false) },
        { "defReverse", SettingValue(QStringLiteral("1")) },
        { "defBlackMark", SettingValue(QStringLiteral("0")) },
        { "minBlackMark", SettingValue(QStringLiteral("0")) },
        { "maxBlackMark", SettingValue(QStringLiteral("0")) },
        { "defPeelRew", SettingValue(QStringLiteral("0")) },
        { "defCutter", SettingValue(QStringLiteral("0")) },
        { "defEdge", SettingValue(QStringLiteral("0")) },
        { "rfid", SettingValue(QStringLiteral("")) },
        { "UPS", SettingValue(false) },
        { "SalesForce", SettingValue(false) },
        { "isShared", SettingValue(false) },
        { "printOff", SettingValue(QStringLiteral("0,0")) },
        { "dithermode", SettingValue(QStringLiteral("0")) },
        { "darkThreshold", SettingValue(QStringLiteral("130")) },
        { "cvPrinterSpec", SettingValue(QStringLiteral("")) },
        { "amazSpecial", SettingValue(false) },
        { "forceExtrac", SettingValue(false) },
        { "usePrinterSettings", SettingValue(false) },
        { "checkOutOfPaper", SettingValue(false) },
        { "isInstalling", SettingValue(true) },
    };
    return table;
}

} // namespace

// Walks the record by position and the table by the same index, so a key that is added, dropped or
// moved shows up at the first position where the two differ.
TEST(SettingsRecord, DefaultsHoldThe74KeysInOrderWithKindsAndValues)
{
    UtilityMod::SetPrintSetDefaults();
    const PrinterVars& r = UtilityMod::printerVars;
    // Both sizes are asserted before the loop, which indexes the table with the record's size. A
    // record longer than the table would otherwise read past the table's end.
    ASSERT_EQ(r.size(), 74);
    ASSERT_EQ(expectedDefaults().size(), 74);
    int texts = 0, flags = 0, ints = 0;
    for (int i = 0; i < r.size(); ++i) {
        const Expected& e = expectedDefaults().at(i);
        EXPECT_EQ(r.keyAt(i), QLatin1String(e.key)) << "position " << i;
        // The value is fetched by its expected key and not by position, so this exercises the
        // lookup as well. A key that is absent throws KeyNotFoundError and ends the test.
        const SettingValue v = r.value(QLatin1String(e.key));
        EXPECT_TRUE(v == e.value) << e.key << " = " << v.toText().toStdString();
        // Each kind test adds 1 or 0, which gives a tally per kind over the whole record.
        texts += v.isText();
        flags += v.isFlag();
        ints += v.isInt();
    }
    // The tallies add up to the whole record: 61 + 12 + 1 = 74. The single integer is "over"; a
    // default that changes from text to flag moves two of these numbers.
    EXPECT_EQ(texts, 61);
    EXPECT_EQ(flags, 12);
    EXPECT_EQ(ints, 1);
    EXPECT_EQ(r.keys().size(), 74);
}

// A reset must replace the record, not write the defaults over it: keys outside the defaults have
// to vanish, and changed defaults have to return to their first values.
TEST(SettingsRecord, ResetDropsOptionalKeysAndEarlierValues)
{
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::printerVars.setText("slowPage", "3");
    UtilityMod::printerVars.setText("PPDLoc", "/tmp/x.PPD");
    UtilityMod::printerVars.setText("DPIOpts", "203,300");
    UtilityMod::printerVars.setText("Name", "Shipping");
    UtilityMod::printerVars.setFlag("isInstalling", false);

    UtilityMod::SetPrintSetDefaults();
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("slowPage"));
    // Asked for in another letter case than it was set with, so the key must be gone under any
    // spelling.
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("ppdloc"));
    EXPECT_FALSE(UtilityMod::printerVars.hasKey("DPIOpts"));
    EXPECT_EQ(UtilityMod::printerVars.text("Name"), "");
    EXPECT_TRUE(UtilityMod::printerVars.flag("isInstalling"));
    // Three extra keys made it 77 entries before the reset; Name and isInstalling only changed in
    // place.
    EXPECT_EQ(UtilityMod::printerVars.size(), 74);
}

TEST(SettingsRecord, KeysMatchWithoutRegardToCase)
{
    UtilityMod::SetPrintSetDefaults();
    PrinterVars& r = UtilityMod::printerVars;
    // Writing under another spelling must update the existing entry. If it added a second one, the
    // size below would be 75.
    r.setText("backend", "usb://x");
    EXPECT_EQ(r.text("Backend"), "usb://x");
    EXPECT_EQ(r.text("BACKEND"), "usb://x");
    EXPECT_EQ(r.size(), 74);
    // The entry keeps its first spelling and place.
    EXPECT_EQ(r.keyAt(4), "Backend");
    EXPECT_TRUE(r.hasKey("LANGUAGE"));

    // DPI stands at position 10 of the defaults and Type at 11, so after the removal Type is found
    // at 10.
    r.remove("DPI");
    EXPECT_FALSE(r.hasKey("dpi"));
    EXPECT_EQ(r.size(), 73);
    EXPECT_EQ(r.keyAt(10), "Type"); // positions after the removed key move up
    EXPECT_EQ(r.text("type"), "TT");
    // The removed key has lost its old place and spelling: set again, it counts as new, goes to
    // the end and keeps the spelling used now.
    r.setText("dpi", "300");
    EXPECT_EQ(r.keys().last(), "dpi");
}

// A reader asked for an unknown key must throw, whichever type it returns, so that a mistyped key
// cannot pass for a setting that is merely blank.
TEST(SettingsRecord, MissingKeyIsAFailureNotAnEmptyValue)
{
    UtilityMod::SetPrintSetDefaults();
    EXPECT_THROW(UtilityMod::printerVars.value("slowPage"), cv::KeyNotFoundError);
    EXPECT_THROW(UtilityMod::printerVars.text("headwidth"), cv::KeyNotFoundError);
    // Written out instead of using EXPECT_THROW because the caught error is examined: it must
    // carry the key as the caller spelled it. FAIL is reached only when nothing was thrown.
    try {
        UtilityMod::printerVars.flag("noSuchKey");
        FAIL();
    } catch (const cv::KeyNotFoundError& e) {
        EXPECT_EQ(e.key(), "noSuchKey");
    }
}

TEST(SettingsRecord, ValuesMayChangeKindAndReadersConvert)
{
    UtilityMod::SetPrintSetDefaults();
    PrinterVars& r = UtilityMod::printerVars;
    // Setting an integer replaces the text "0" that the defaults hold here, and the later setText
    // turns the entry back into text. The kind follows the last write, while text and number
    // convert from whichever kind is stored.
    r.setInt("dithermode", 0);
    EXPECT_TRUE(r.value("dithermode").isInt());
    EXPECT_EQ(r.text("dithermode"), "0");
    r.setText("dithermode", "1");
    EXPECT_TRUE(r.value("dithermode").isText());
    EXPECT_EQ(r.number("dithermode"), 1);

    // What a trip through a PPD gives back: every value as its text form.
    PrinterVars back;
    for (const QString& key : r.keys())
        back.setText(key, r.text(key));
    // Flags are compared through flag and the rest through number, because the integer reading of
    // a flag does not survive the change to text: a true flag reads as 1, but the text "True"
    // reads as 0.
    for (const QString& key : r.keys()) {
        const SettingValue original = r.value(key);
        if (original.isFlag())
            EXPECT_EQ(back.flag(key), original.toBool()) << key.toStdString();
        else
            EXPECT_EQ(back.number(key), original.toInt()) << key.toStdString();
        EXPECT_EQ(back.text(key), original.toText()) << key.toStdString();
    }
    // Changes only r; the copy in back was filled earlier and still holds "0" for this key.
    r.setInt("over", 3);
    EXPECT_EQ(SettingValue(r.text("over")).toInt(), 3);
    EXPECT_EQ(back.text("extrac"), "False");
    EXPECT_EQ(back.text("DefaultQueue"), "True");
}

// Readers never fail on a stored value: whatever the kind or content, each of the three gives a
// result, falling back to false or 0.
TEST(SettingValue, TolerantReaders)
{
    // One stored value with what each reader must make of it.
    struct Case {
        SettingValue value;
        QString text;
        bool flag;
        qint32 number;
    };
    // The flag and number readings follow separate rules. A text is true when it spells "true", in
    // either case shown, so "203" is false although the integer -42 is true. As a number, a text
    // may have blanks around it, loses its fraction (2.75 gives 2), gives 0 when it is no number,
    // and stops at 2147483647, the largest qint32, when it is too big.
    const QList<Case> cases {
        { SettingValue(true), "True", true, 1 },
        { SettingValue(false), "False", false, 0 },
        { SettingValue(QStringLiteral("True")), "True", true, 0 },
        { SettingValue(QStringLiteral("true")), "true", true, 0 },
        { SettingValue(QStringLiteral("False")), "False", false, 0 },
        { SettingValue(QStringLiteral("")), "", false, 0 },
        { SettingValue(qint32(-42)), "-42", true, -42 },
        { SettingValue(qint32(0)), "0", false, 0 },
        { SettingValue(QStringLiteral("203")), "203", false, 203 },
        { SettingValue(QStringLiteral(" 15 ")), " 15 ", false, 15 },
        { SettingValue(QStringLiteral("-7")), "-7", false, -7 },
        { SettingValue(QStringLiteral("2.75")), "2.75", false, 2 },
        { SettingValue(QStringLiteral("abc")), "abc", false, 0 },
        { SettingValue(QStringLiteral("99999999999")), "99999999999", false, 2147483647 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_EQ(c.value.toBool(), c.flag) << c.text.toStdString();
        EXPECT_EQ(c.value.toInt(), c.number) << c.text.toStdString();
    }
}

// Does no reset of its own, so it holds only as long as no test run earlier in the same process
// leaves one of these values set.
TEST(SettingsRecord, ModuleValuesStartEmpty)
{
    // eol and spe are set by the application's open handler, not here.
    EXPECT_TRUE(UtilityMod::eol.isEmpty());
    EXPECT_TRUE(UtilityMod::spe.isEmpty());
    EXPECT_TRUE(UtilityMod::extractionImage.isEmpty());
    EXPECT_TRUE(UtilityMod::MainWindow.isNull());
}
