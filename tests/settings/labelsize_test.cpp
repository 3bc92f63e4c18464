/*
 * Checks the unit conversions, the LabelSize type and the size lists kept in UtilityMod. Many
 * checks go through the keyword, such as w288h432, which is the width and height in whole points
 * at 72 to the inch. The later tests follow standard size rows into defaultSizes and from there
 * into sizes, the printer's own list. These lists and the isComma flag are process-wide, so tests
 * that fill sizes clear it again, and the one that turns isComma on turns it off.
 */
#include "app/AppState.h"
#include "Editions.h"
#include "settings/HelperMod.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using cv::LabelSize;
namespace HelperMod = cv::HelperMod;
namespace UtilityMod = cv::UtilityMod;
using cv::test::sizeNames;

TEST(HelperMod, Conversions)
{
    EXPECT_DOUBLE_EQ(HelperMod::InchesToMM(1), 25.4);
    EXPECT_DOUBLE_EQ(HelperMod::mmToInches(25.4), 1.0);
    EXPECT_DOUBLE_EQ(HelperMod::pxToMM(72), 25.4);
    EXPECT_DOUBLE_EQ(HelperMod::pxToMM(0), 0.0);
    EXPECT_EQ(HelperMod::mmToPx(25.4), 72);
    // Points are rounded to the nearest whole number: cutting off 57.6 would give 57.
    EXPECT_EQ(HelperMod::InchesToPx(0.8), 58); // 57.6
    EXPECT_EQ(HelperMod::InchesToPx(1.6), 115); // 115.2
    // Negative lengths are converted like others, not clamped to zero.
    EXPECT_EQ(HelperMod::InchesToPx(-1), -72);
    EXPECT_EQ(HelperMod::mmToPx(100), 283); // 283.46
    EXPECT_EQ(HelperMod::mmToPx(150), 425); // 425.20
    // Whole points must survive the trip through millimetres and inches. The floating-point result
    // may land just below the whole number, and rounding brings it back where truncation would
    // lose a point.
    for (int points : { 0, 1, 58, 115, 283, 425, 7680 }) {
        EXPECT_EQ(HelperMod::mmToPx(HelperMod::pxToMM(points)), points);
        EXPECT_EQ(HelperMod::InchesToPx(HelperMod::mmToInches(HelperMod::pxToMM(points))), points);
    }
}

TEST(LabelSize, UnitsAndKeyword)
{
    // The last argument tells the unit: true for millimetres, false for inches. Here 101.6 / 25.4
    // is 4 inches, and 4 * 72 gives the 288 in the keyword.
    const LabelSize mm("A", 101.6, 152.4, true);
    EXPECT_NEAR(mm.WidthInches(), 4.0, 1e-12);
    EXPECT_NEAR(mm.HeightInches(), 6.0, 1e-12);
    EXPECT_DOUBLE_EQ(mm.WidthMM(), 101.6); // the unit set is stored as given
    EXPECT_EQ(mm.InternalName(), "w288h432");

    EXPECT_EQ(LabelSize("B", 4, 6, false).InternalName(), "w288h432");
    EXPECT_EQ(LabelSize("C", 1.6, 0.8, false).InternalName(), "w115h58");
    EXPECT_EQ(LabelSize("D", 100, 150, true).InternalName(), "w283h425");
    EXPECT_EQ(LabelSize("E", 0, 0, false).InternalName(), "w0h0");
    // The constructor accepts a negative width, and it shows up in the keyword as -72.
    EXPECT_TRUE(LabelSize("F", -1, 2, false).InternalName().startsWith("w-72h"));
    EXPECT_EQ(LabelSize("", 0, 0, true).Name(), "");

    // A page size read back from a PPD in millimetres keeps its keyword.
    const LabelSize back("G", HelperMod::pxToMM(283), HelperMod::pxToMM(425), true);
    // 283 points are about 99.84 mm, not the 100 mm of size "D" above, yet both round to the same
    // keyword.
    EXPECT_EQ(back.InternalName(), "w283h425");
}

TEST(LabelSize, SettingOneDimensionLeavesTheOther)
{
    LabelSize s("A", 4, 6, false);
    // 50.8 mm is 2 inches. The height was given in inches and must stay at 6, whichever unit the
    // width is set in.
    s.setWidthMM(50.8);
    EXPECT_DOUBLE_EQ(s.WidthMM(), 50.8);
    EXPECT_NEAR(s.WidthInches(), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.HeightInches(), 6.0);
    EXPECT_DOUBLE_EQ(s.HeightMM(), 6 * 25.4);
    s.setHeightInches(1);
    EXPECT_DOUBLE_EQ(s.HeightMM(), 25.4);
    EXPECT_DOUBLE_EQ(s.WidthMM(), 50.8);
    EXPECT_EQ(s.InternalName(), "w144h72");
}

// Appending a LabelSize to a list does not make an independent size: the copy in the list and
// rowTag refer to the same data, so a change through one is seen through the other.
TEST(LabelSize, HoldersShareOneSize)
{
    UtilityMod::clearSizes();
    LabelSize rowTag("4x6", 4, 6, false);
    UtilityMod::sizes.append(rowTag);
    rowTag.setName("renamed");
    rowTag.setWidthInches(3);
    EXPECT_EQ(UtilityMod::sizes.first().Name(), "renamed");
    EXPECT_EQ(UtilityMod::sizes.first().InternalName(), "w216h432");
    EXPECT_TRUE(UtilityMod::sizes.first().sameSize(rowTag));
    // sameSize asks whether two objects share their data, not whether they measure the same: a
    // separately built 4 x 6 is a different size.
    EXPECT_FALSE(LabelSize("4x6", 4, 6, false).sameSize(rowTag));
    UtilityMod::clearSizes();
}

TEST(LabelSize, DefaultIndexStaysValid)
{
    auto fill = [] {
        UtilityMod::clearSizes();
        for (const char* n : { "a", "b", "c", "d" })
            UtilityMod::sizes.append(LabelSize(n, 1, 1, false));
    };
    struct Case {
        int defaultIndex;
        int removed;
        int expected;
    };
    // The default must keep pointing at the same entry. With "c" at index 2 as default, removing
    // "a" moves "c" to index 1; removing "c" itself leaves no default, which is -1.
    const QList<Case> cases {
        { 2, 2, -1 }, // the default itself goes
        { 2, 0, 1 }, // an entry before it goes
        { 2, 3, 2 }, // an entry after it goes
        { -1, 1, -1 },
        { 1, 9, 1 }, // out of range: nothing happens
        { 1, -1, 1 },
    };
    for (const Case& c : cases) {
        fill();
        // Set after fill, because fill calls clearSizes, which resets the index to -1.
        UtilityMod::defaultSizeIndex = c.defaultIndex;
        UtilityMod::removeSizeAt(c.removed);
        EXPECT_EQ(UtilityMod::defaultSizeIndex, c.expected) << c.defaultIndex << "/" << c.removed;
    }
    fill();
    UtilityMod::defaultSizeIndex = 3;
    UtilityMod::clearSizes();
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);

    fill();
    UtilityMod::defaultSizeIndex = 3;
    // Going round removeSizeAt leaves the index at 3 with only three entries, so
    // checkDefaultSizeIndex has to be called afterwards to drop it.
    UtilityMod::sizes.removeLast(); // a writer that shortens the list itself
    UtilityMod::checkDefaultSizeIndex();
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
    UtilityMod::clearSizes();
}

TEST(StandardSizes, GeneralList)
{
    const auto& rows = UtilityMod::generalSizeRows();
    ASSERT_EQ(rows.size(), 10);
    // The keywords are in row order. They follow from each row's inches, not its name: row 9,
    // "Label 40 x 20 mm", holds 1.6 x 0.8 inches and so gives w115h58.
    const QStringList keywords { "w144h72", "w216h144", "w288h432", "w288h450", "w36h18", "w72h36", "w216h72",
        "w144h36", "w115h58", "w288h216" };
    QSet<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const LabelSize s(QString::fromUtf8(rows[i].name), rows[i].widthInches, rows[i].heightInches, false);
        EXPECT_EQ(s.InternalName(), keywords[i]) << rows[i].name;
        seen.insert(s.InternalName());
    }
    EXPECT_EQ(seen.size(), 10); // no two share a keyword
    EXPECT_STREQ(rows[8].name, "Label 40 x 20 mm");
}

TEST(StandardSizes, StockListRowsAndSharedKeywords)
{
    const auto& stock = UtilityMod::stockSizeRows();
    const auto& general = UtilityMod::generalSizeRows();
    ASSERT_EQ(stock.size(), 67);
    for (int i = 3; i < 10; ++i) { // rows 4 to 10 are the general list's
        EXPECT_STREQ(stock[i].name, general[i].name);
        EXPECT_DOUBLE_EQ(stock[i].widthInches, general[i].widthInches);
        EXPECT_DOUBLE_EQ(stock[i].heightInches, general[i].heightInches);
    }
    QSet<QString> names;
    QHash<QString, QList<int>> byKeyword; // keyword -> 1-based rows
    for (int i = 0; i < stock.size(); ++i) {
        names.insert(QString::fromUtf8(stock[i].name));
        byKeyword[LabelSize("", stock[i].widthInches, stock[i].heightInches, false).InternalName()].append(i + 1);
    }
    EXPECT_EQ(names.size(), 67);
    // These rows have different names but round to the same whole points, so their keywords
    // collide. The row numbers are in ascending order, as the loop above appends them.
    const QList<QPair<QString, QList<int>>> groups {
        { "w79h252", { 18, 24, 56 } },
        { "w72h72", { 14, 32, 33 } },
        { "w167h288", { 20, 43, 54 } },
        { "w154h198", { 21, 27, 60 } },
        { "w154h286", { 26, 58, 59 } },
        { "w54h144", { 11, 31 } },
        { "w154h64", { 12, 23 } },
        { "w72h154", { 13, 36 } },
        { "w162h90", { 15, 34 } },
        { "w118h252", { 16, 37 } },
        { "w167h188", { 17, 52 } },
        { "w102h252", { 25, 57 } },
    };
    for (const auto& [keyword, rows] : groups)
        EXPECT_EQ(byKeyword.value(keyword), rows) << keyword.toStdString();
    // Counts the rows in colliding groups, five of three and seven of two, 29 in all. The other 38
    // rows must each have a keyword of their own.
    int shared = 0;
    for (const auto& rows : byKeyword)
        shared += rows.size() > 1 ? rows.size() : 0;
    EXPECT_EQ(shared, 5 * 3 + 7 * 2); // no other rows share a keyword

    EXPECT_DOUBLE_EQ(stock[0].widthInches, 4.11);
    EXPECT_DOUBLE_EQ(stock[0].heightInches, 6.28);
    // One row wider than high and one higher than wide, which would catch swapped dimensions.
    EXPECT_GT(stock[1].widthInches, stock[1].heightInches);
    EXPECT_LT(stock[17].widthInches, stock[17].heightInches);
    EXPECT_EQ(LabelSize("", stock[65].widthInches, stock[65].heightInches, false).InternalName(), "w154h7680");
}

TEST(StandardSizes, TheRunningEditionPicksItsListAndEveryCallMakesNewObjects)
{
    // The rows member is a reference, so the row functions must return lists that outlive the
    // cases. The taken member is the index of the size moved to the printer's list; the cases
    // include the first and last rows.
    struct Case {
        const char* edition;
        const QList<UtilityMod::StandardSizeRow>& rows;
        int taken;
    };
    const QList<Case> cases {
        { "Datamax", UtilityMod::generalSizeRows(), 2 }, // the default edition
        { "Zebra", UtilityMod::generalSizeRows(), 9 }, // every other edition but one
        { "Dymo", UtilityMod::stockSizeRows(), 3 }, // the one with the stock list
        { "dymo", UtilityMod::stockSizeRows(), 66 }, // names compared without regard to case
        { "NoSuchMake", UtilityMod::generalSizeRows(), 0 }, // the fallback edition
    };
    // The names are compared with the rows as written, so decimal points must stay points.
    cv::App().isComma = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // SetDefaultLabelSizes takes no edition, so the edition under test has to be the running
        // one until the end of this pass.
        const cv::test::ScopedEdition edition(c.edition);
        UtilityMod::SetDefaultLabelSizes();
        ASSERT_EQ(UtilityMod::defaultSizes.size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(UtilityMod::defaultSizes[i].Name(), QString::fromUtf8(c.rows[i].name));
            EXPECT_DOUBLE_EQ(UtilityMod::defaultSizes[i].WidthInches(), c.rows[i].widthInches);
            EXPECT_DOUBLE_EQ(UtilityMod::defaultSizes[i].HeightInches(), c.rows[i].heightInches);
        }
        EXPECT_EQ(sizeNames(UtilityMod::standardSizesFor(c.edition)), sizeNames(UtilityMod::defaultSizes));

        // The wizard takes a standard size into the printer's list ...
        UtilityMod::clearSizes();
        // takeAt removes the entry, leaving defaultSizes one short until the next call fills it
        // again.
        UtilityMod::sizes.append(UtilityMod::defaultSizes.takeAt(c.taken));
        UtilityMod::SetDefaultLabelSizes();
        // ... and the next call offers it again, as a new object.
        ASSERT_EQ(UtilityMod::defaultSizes.size(), c.rows.size());
        EXPECT_EQ(UtilityMod::defaultSizes[c.taken].Name(), UtilityMod::sizes.first().Name());
        // A shared object here would let a rename in the printer's list change the offered size
        // too.
        EXPECT_FALSE(UtilityMod::defaultSizes[c.taken].sameSize(UtilityMod::sizes.first()));
        UtilityMod::clearSizes();
    }
}

TEST(StandardSizes, NamesUnderADecimalCommaLocale)
{
    for (const char* edition : { "Datamax", "Dymo" }) {
        SCOPED_TRACE(edition);
        const bool dymo = QLatin1String(edition) == QLatin1String("Dymo");
        // The flag matters while the names are built, so it is on for this one call only. It goes
        // off before the assertions, since a failing ASSERT leaves the test at once.
        cv::App().isComma = 1;
        const QList<LabelSize> sizes = UtilityMod::standardSizesFor(edition);
        cv::App().isComma = 0;
        QHash<QString, LabelSize> byOriginal;
        const auto& rows = UtilityMod::standardSizeRowsFor(edition);
        ASSERT_EQ(sizes.size(), rows.size());
        // Pairs by position, so standardSizesFor must keep the order of the rows. The key is the
        // name with its decimal points.
        for (int i = 0; i < rows.size(); ++i)
            byOriginal.insert(QString::fromUtf8(rows[i].name), sizes[i]);

        EXPECT_EQ(byOriginal.value("Label 40 x 20 mm", LabelSize("", 0, 0, false)).Name(), "Label 40 x 20 mm");
        const LabelSize half = byOriginal.value("Label 1/2 x 1/4 inches 12.5 x 6.25 mm", LabelSize("", 0, 0, false));
        EXPECT_EQ(half.Name(), "Label 1/2 x 1/4 inches 12,5 x 6,25 mm");
        EXPECT_DOUBLE_EQ(half.WidthInches(), 0.5); // the size itself is untouched
        EXPECT_EQ(byOriginal.value("Label 4 x 6.25 inches 101.6 x 158.75 mm", LabelSize("", 0, 0, false)).Name(),
            "Label 4 x 6,25 inches 101,6 x 158,75 mm");
        // This name is looked up for the stock list only. The comma after "Continuous" stays, and
        // the points in all four numbers change.
        if (dymo) {
            EXPECT_EQ(
                byOriginal.value("Continuous, Wide 2.14 x 11.00 inches 54.33 x 279.40 mm", LabelSize("", 0, 0, false))
                    .Name(),
                "Continuous, Wide 2,14 x 11,00 inches 54,33 x 279,40 mm");
        }
    }
}
