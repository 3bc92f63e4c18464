#include "sizes/LabelSizeList.h"

#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

using cv::LabelSize;
using cv::LabelSizeList;
using cv::SizeRow;

namespace {

// The size-list cases use the default edition's standard sizes (ten sizes,
// no two with one keyword) unless they name another.
const char* const kEdition = "Datamax";
// The edition whose standard sizes include twins (sizes of the same points).
const char* const kTwinsEdition = "Dymo";

QList<LabelSize> standardSizes(const QString& edition = kEdition)
{
    return cv::UtilityMod::standardSizesFor(edition);
}

// A model over lists of its own, starting with an edition's standard sizes.
struct Lists {
    explicit Lists(const QString& edition = kEdition)
        : defaults(standardSizes(edition))
    {
    }
    QList<LabelSize> sizes;
    QList<LabelSize> defaults;
    int index = -1;
    LabelSizeList model { sizes, defaults, index };
};

QStringList names(const QList<LabelSize>& list)
{
    QStringList out;
    for (const LabelSize& s : list)
        out << s.Name();
    return out;
}

int countSame(const QList<LabelSize>& list, const LabelSize& size)
{
    int n = 0;
    for (const LabelSize& s : list)
        n += s.sameSize(size) ? 1 : 0;
    return n;
}

QStringList keywords(const QList<LabelSize>& list)
{
    QStringList out;
    for (const LabelSize& s : list)
        out << s.InternalName();
    return out;
}

// Every invariant the list keeps after each operation.
void expectInvariants(const Lists& l, const QList<LabelSize>& standard, const std::string& step)
{
    SCOPED_TRACE(step);
    ASSERT_TRUE(l.model.consistent());
    ASSERT_EQ(l.model.rows().size(), l.sizes.size());
    for (qsizetype i = 0; i < l.sizes.size(); ++i)
        ASSERT_EQ(l.model.rows().at(i).cells[0], l.sizes.at(i).Name());
    ASSERT_TRUE(l.index == -1 || (l.index >= 0 && l.index < l.sizes.size())) << l.index;
    for (const LabelSize& s : standard)
        ASSERT_EQ(countSame(l.sizes, s) + countSame(l.defaults, s), 1) << s.Name().toStdString();
    for (const LabelSize& s : l.defaults)
        ASSERT_EQ(countSame(standard, s), 1) << "only standard sizes are offered: " << s.Name().toStdString();
    // No keyword is listed twice, and the menu offers, in the standard sizes'
    // order, exactly those whose keyword is not listed.
    const QStringList listed = keywords(l.sizes);
    ASSERT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << listed.join(' ').toStdString();
    QStringList offered;
    for (const LabelSize& s : l.defaults) {
        if (!listed.contains(s.InternalName()))
            offered << s.Name();
    }
    ASSERT_EQ(l.model.menuRows(), offered + QStringList { "Add Other Label Size" });
    // At most one marker: on the default row, or on the first row while no default was chosen.
    int markers = 0;
    for (qsizetype i = 0; i < l.model.rows().size(); ++i) {
        if (l.model.rows().at(i).cells[3] == "Default") {
            ++markers;
            ASSERT_EQ(i, l.index == -1 ? 0 : l.index);
        }
    }
    ASSERT_LE(markers, 1);
}

} // namespace

TEST(LabelSizeList, RandomOperationsKeepTheListsInStep)
{
    for (const char* edition : { kEdition, kTwinsEdition }) {
        const QList<LabelSize> standard = standardSizes(edition);
        ASSERT_FALSE(standard.isEmpty());
        for (quint32 seed = 1; seed <= 40; ++seed) {
            QRandomGenerator rng(seed);
            Lists l;
            l.defaults = standard;
            int otherCount = 0;
            for (int step = 0; step < 200; ++step) {
                const int rows = l.model.rowCount();
                std::string what;
                switch (rng.bounded(7)) {
                case 0:
                case 1: {
                    const int offered = int(l.model.menuRows().size()) - 1;
                    const int k = int(rng.bounded(offered + 2)) - 1; // also out of range
                    const bool valid = k >= 0 && k < offered;
                    EXPECT_EQ(l.model.addStandard(k), valid);
                    what = "add standard " + std::to_string(k);
                    break;
                }
                case 2: {
                    ++otherCount;
                    const QString w = QString::number(10 + otherCount);
                    const QString problem = l.model.addOther(" other " + w, w, "30", true, QLocale::c());
                    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
                    what = "add other";
                    break;
                }
                case 6: {
                    // A typed-in size with the points of a standard size: added
                    // only while no listed size has them.
                    const LabelSize& twin = standard.at(int(rng.bounded(standard.size())));
                    const bool listed = keywords(l.sizes).contains(twin.InternalName());
                    const QString problem = l.model.addOther("typed", QString::number(twin.WidthInches(), 'g', 17),
                        QString::number(twin.HeightInches(), 'g', 17), false, QLocale::c());
                    EXPECT_EQ(problem, listed ? LabelSizeList::duplicateMessage() : QString());
                    what = "type in " + twin.Name().toStdString();
                    break;
                }
                case 3: {
                    const int i = int(rng.bounded(rows + 2)) - 1;
                    EXPECT_EQ(l.model.removeAt(i), i >= 0 && i < rows);
                    what = "remove " + std::to_string(i);
                    break;
                }
                case 4: {
                    const int i = int(rng.bounded(rows + 2)) - 1;
                    EXPECT_EQ(l.model.makeDefault(i), i >= 0 && i < rows);
                    if (i >= 0 && i < rows) {
                        EXPECT_EQ(l.index, i);
                    }
                    what = "make default " + std::to_string(i);
                    break;
                }
                default:
                    if (rng.bounded(4) == 0) {
                        // Wizard start: the list empties and the standard sizes are rebuilt.
                        l.model.clear();
                        l.model.setStandardSizes(standard);
                        EXPECT_EQ(l.index, -1);
                        what = "reset";
                    } else {
                        what = "nothing";
                    }
                }
                expectInvariants(l, standard,
                    std::string(edition) + " seed " + std::to_string(seed) + " step " + std::to_string(step) + " "
                        + what);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(LabelSizeList, StandardSizesMoveBetweenMenuAndList)
{
    Lists l;
    const LabelSize first = l.defaults.at(0);
    const LabelSize third = l.defaults.at(2);
    const int offered = int(l.defaults.size());

    ASSERT_TRUE(l.model.addStandard(2));
    EXPECT_TRUE(l.sizes.at(0).sameSize(third));
    EXPECT_EQ(l.model.rows().at(0).tag, 2);
    EXPECT_EQ(l.model.rows().at(0).cells[3], "Default");
    EXPECT_FALSE(l.model.menuRows().contains(third.Name()));

    ASSERT_TRUE(l.model.addStandard(0));
    EXPECT_EQ(l.model.rows().at(1).cells[3], "") << "only the first row of an empty list is marked";
    EXPECT_EQ(l.index, -1) << "adding never chooses a default";

    // Removed, a standard size returns at the end of the menu, just above "Add Other Label Size".
    ASSERT_TRUE(l.model.removeAt(1));
    EXPECT_TRUE(l.defaults.constLast().sameSize(first));
    EXPECT_EQ(l.model.menuRows().size(), offered);
    EXPECT_EQ(l.model.menuRows().at(offered - 2), first.Name());

    // An other size never goes to the menu and is never marked.
    Lists o;
    ASSERT_EQ(o.model.addOther("Mine", "50", "25", true, QLocale::c()), "");
    EXPECT_EQ(o.model.rows().at(0).tag, -1);
    EXPECT_EQ(o.model.rows().at(0).cells[3], "");
    ASSERT_TRUE(o.model.removeAt(0));
    EXPECT_EQ(o.defaults.size(), offered);

    // Every standard size taken: the menu holds only "Add Other Label Size".
    Lists all;
    while (all.model.addStandard(0)) { }
    EXPECT_EQ(all.model.menuRows(), QStringList { "Add Other Label Size" });
    EXPECT_EQ(all.sizes.size(), offered);
}

TEST(LabelSizeList, OtherSizeEntryIsCheckedInOrderAndByTheUsersLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char* label;
        QString name, width, height;
        bool mm;
        QLocale locale;
        QString message; // empty: added
        double widthMM = 0;
    };
    const QString nameMsg = LabelSizeList::nameMissingMessage();
    const QString widthMsg = LabelSizeList::widthMissingMessage();
    const QString heightMsg = LabelSizeList::heightMissingMessage();
    const QString badWidth = LabelSizeList::widthInvalidMessage();
    const QString badHeight = LabelSizeList::heightInvalidMessage();
    const QList<Case> cases = {
        { "all blank: the name is reported first", "", "", "", true, english, nameMsg },
        { "name of blanks only", "   ", "50", "25", true, english, nameMsg },
        { "width blank", "A", "  ", "", true, english, widthMsg },
        { "height blank", "A", "50", " ", true, english, heightMsg },
        { "plain millimetres", "A", "50.8", "25.4", true, english, "", 50.8 },
        { "inches", "A", "2", "1", false, english, "", 50.8 },
        { "decimal comma locale reads the fraction", "A", "50,8", "25,4", true, german, "", 50.8 },
        { "a point in a decimal-comma locale is no number", "A", "50.8", "25", true, german, badWidth },
        { "a comma in a decimal-point locale is no number", "A", "50,8", "25", true, english, badWidth },
        { "zero width", "A", "0", "25", true, english, badWidth },
        { "negative width", "A", "-5", "25", true, english, badWidth },
        { "letters", "A", "abc", "25", true, english, badWidth },
        { "digits then letters", "A", "12abc", "25", true, english, badWidth },
        { "huge width", "A", "100000", "25", true, english, badWidth },
        { "over the maximum in inches", "A", "200", "2", false, english, badWidth },
        { "zero height", "A", "50", "0", true, english, badHeight },
        { "a double quote in the name", "A \"big\" one", "50", "25", true, english, "quote" },
        { "a line break in the name", "A\rB", "50", "25", true, english, "quote" },
        // The PPD writer's own messages, shown where the name is typed.
        { "a colon in the name", "Label 4:6", "50", "25", true, english, cv::ppd::sizeNameProblem("Label 4:6") },
        { "a name over 80 bytes", QString(81, 'n'), "50", "25", true, english,
            cv::ppd::sizeNameProblem(QString(81, 'n')) },
        { "80 bytes are fine", QString(80, 'n'), "50", "25", true, english, "", 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Lists l;
        const QString got = l.model.addOther(c.name, c.width, c.height, c.mm, c.locale);
        if (c.message == "quote") {
            EXPECT_TRUE(got.contains("double quote")) << got.toStdString();
        } else {
            EXPECT_EQ(got, c.message);
        }
        if (c.message.isEmpty()) {
            ASSERT_EQ(l.sizes.size(), 1);
            EXPECT_NEAR(l.sizes.at(0).WidthMM(), c.widthMM, 1e-9);
        } else {
            EXPECT_TRUE(l.sizes.isEmpty());
            EXPECT_TRUE(l.model.rows().isEmpty());
        }
    }

    // The name is kept exactly as typed; a size whose page-size keyword is
    // already listed (the same points, whatever its name or unit) is refused.
    Lists l;
    ASSERT_EQ(l.model.addOther("  4x6 ", "4", "6", false, english), "");
    EXPECT_EQ(l.sizes.at(0).Name(), "  4x6 ");
    EXPECT_EQ(l.model.addOther("Other name", "101.6", "152.4", true, english), LabelSizeList::duplicateMessage());
    EXPECT_EQ(l.model.addOther("  4x6 ", "4", "7", false, english), "")
        << "the same name with other dimensions is fine";
    ASSERT_TRUE(l.model.addStandard(0));
    EXPECT_EQ(l.model.addOther("Copy", QString::number(l.sizes.at(2).WidthInches()),
                  QString::number(l.sizes.at(2).HeightInches()), false, QLocale::c()),
        LabelSizeList::duplicateMessage());

    // A standard size whose keyword is listed already (here by the typed
    // "  4x6 ") is not on offer while it is; it comes back, in its place,
    // when the typed size goes.
    const QString fourBySix = "Label 4 x 6 inches 101.6 x 152.4 mm";
    EXPECT_FALSE(l.model.menuRows().contains(fourBySix));
    EXPECT_TRUE(names(l.defaults).contains(fourBySix));
    EXPECT_EQ(l.sizes.size(), 3);
    for (int k = 0; k + 1 < l.model.menuRows().size(); ++k)
        EXPECT_EQ(l.model.standardProblem(k), "");
    ASSERT_TRUE(l.model.removeAt(0));
    EXPECT_EQ(l.model.menuRows().indexOf(fourBySix), names(l.defaults).indexOf(fourBySix));
    EXPECT_GE(l.model.menuRows().indexOf(fourBySix), 0);
}

// Standard sizes of the same points share one keyword, which a PPD lists
// once: while one of them is listed, the menu offers none of the others.
TEST(LabelSizeList, TwinsAreHeldBackWhileOneIsListed)
{
    Lists l(kTwinsEdition);
    const QStringList all = names(l.defaults);
    const QString address = "30252 Address 1.10 x 3.50 inches 27.87 x 88.90 mm";
    const QStringList twins { "30320 Address 1.10 x 3.50 inches 27.87 x 88.90 mm",
        "99010 Standard Address 1.10 x 3.50 inches 27.87 x 88.90 mm" };
    const int row = int(l.model.menuRows().indexOf(address));
    ASSERT_GE(row, 0);

    ASSERT_TRUE(l.model.addStandard(row));
    EXPECT_EQ(l.sizes.at(0).InternalName(), "w79h252");
    for (const QString& twin : twins) {
        EXPECT_FALSE(l.model.menuRows().contains(twin)) << twin.toStdString();
        EXPECT_TRUE(names(l.defaults).contains(twin)) << "held back, not dropped";
    }
    EXPECT_EQ(l.model.menuRows().size(), all.size() - 3 + 1);
    // Typed in, the same points are refused as before.
    EXPECT_EQ(l.model.addOther("Mine", "1.1", "3.5", false, QLocale::c()), LabelSizeList::duplicateMessage());

    // Another size comes and goes: the twins stay held back.
    ASSERT_TRUE(l.model.addStandard(0));
    ASSERT_TRUE(l.model.removeAt(1));
    for (const QString& twin : twins)
        EXPECT_FALSE(l.model.menuRows().contains(twin));

    // The listed one goes: it returns at the end (after the size removed
    // before), its twins in their places.
    ASSERT_TRUE(l.model.removeAt(0));
    EXPECT_EQ(l.model.menuRows(), names(l.defaults) + QStringList { "Add Other Label Size" });
    EXPECT_EQ(l.model.menuRows().mid(all.size() - 2, 2), (QStringList { all.at(0), address }));
    for (const QString& twin : twins)
        EXPECT_EQ(l.model.menuRows().indexOf(twin), all.indexOf(twin) - 2) << twin.toStdString();

    // A twin of it can now be added, and holds back the first.
    ASSERT_TRUE(l.model.addStandard(int(l.model.menuRows().indexOf(twins.at(1)))));
    EXPECT_FALSE(l.model.menuRows().contains(address));
    EXPECT_FALSE(l.model.menuRows().contains(twins.at(0)));

    // Every size taken from the top: one of each keyword is listed, the menu
    // holds only "Add Other Label Size", and every standard size is listed or
    // held back with a listed twin.
    Lists every(kTwinsEdition);
    while (every.model.addStandard(0)) { }
    EXPECT_EQ(every.model.menuRows(), QStringList { "Add Other Label Size" });
    const QStringList listed = keywords(every.sizes);
    QSet<QString> distinct;
    for (const LabelSize& s : standardSizes(kTwinsEdition))
        distinct.insert(s.InternalName());
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), distinct);
    EXPECT_EQ(listed.size(), distinct.size());
    EXPECT_EQ(every.sizes.size() + every.defaults.size(), all.size());
    // The first of each group is the one listed: the menu's order is kept.
    EXPECT_TRUE(names(every.sizes).contains(address));
    for (const QString& twin : twins)
        EXPECT_FALSE(names(every.sizes).contains(twin));
}

TEST(LabelSizeList, DefaultFollowsItsSizeThroughRemovals)
{
    struct Case {
        const char* label;
        int remove;
        int index; // expected default index after
        QStringList markers; // column 3 of the rows after
    };
    const QList<Case> cases = {
        { "a row above the default", 0, 1, { "", "Default", "" } },
        { "the default row itself", 2, -1, { "", "", "" } },
        { "a row below the default", 3, 2, { "", "", "Default" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Lists l;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(l.model.addStandard(0));
        ASSERT_TRUE(l.model.makeDefault(2));
        const QString defaultName = l.sizes.at(2).Name();
        ASSERT_TRUE(l.model.removeAt(c.remove));
        EXPECT_EQ(l.index, c.index);
        QStringList markers;
        for (const SizeRow& r : l.model.rows())
            markers << r.cells[3];
        EXPECT_EQ(markers, c.markers);
        if (c.index >= 0) {
            EXPECT_EQ(l.sizes.at(c.index).Name(), defaultName);
        }
    }

    // Make Default twice leaves one marker, on the later row.
    Lists l;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(l.model.addStandard(0));
    ASSERT_TRUE(l.model.makeDefault(2));
    ASSERT_TRUE(l.model.makeDefault(1));
    EXPECT_EQ(l.model.rows().at(0).cells[3], "");
    EXPECT_EQ(l.model.rows().at(1).cells[3], "Default");
    EXPECT_EQ(l.model.rows().at(2).cells[3], "");
    EXPECT_EQ(l.index, 1);

    // Emptying the list at the wizard's start leaves no stale index behind.
    l.model.clear();
    EXPECT_EQ(l.index, -1);
    EXPECT_TRUE(l.model.consistent());
}

TEST(LabelSizeList, EditorFillTagsListedStandardSizes)
{
    const QList<LabelSize> standard = standardSizes();
    ASSERT_GE(standard.size(), 4);
    Lists l;
    // Two neighbours of the standard list (one in other letter case), a size of
    // its own and an out-of-range default index from an earlier queue.
    l.sizes = { LabelSize(standard.at(1).Name().toUpper(), 1, 1, false), LabelSize("My size", 2, 3, false),
        LabelSize(standard.at(2).Name(), 1, 1, false) };
    l.defaults.clear();
    l.model.setStandardSizes(standard);
    l.index = 1;
    l.model.fillFromSizes();

    ASSERT_EQ(l.model.rowCount(), 3);
    EXPECT_EQ(l.model.rows().at(0).tag, 1);
    EXPECT_EQ(l.model.rows().at(1).tag, std::nullopt);
    EXPECT_EQ(l.model.rows().at(2).tag, 1);
    EXPECT_EQ(l.model.rows().at(1).cells[3], "Default");
    EXPECT_EQ(l.model.rows().at(0).cells[3], "");
    for (const SizeRow& r : l.model.rows()) {
        EXPECT_EQ(r.cells[1], "");
        EXPECT_EQ(r.cells[2], "");
    }
    EXPECT_EQ(l.defaults.size(), standard.size() - 2);
    EXPECT_FALSE(l.model.menuRows().contains(standard.at(1).Name()));
    EXPECT_FALSE(l.model.menuRows().contains(standard.at(2).Name()));
    EXPECT_EQ(l.model.menuRows().constLast(), "Add Other Label Size");

    // An untagged row counts as standard: removing it offers it in the menu.
    ASSERT_TRUE(l.model.removeAt(1));
    EXPECT_EQ(l.defaults.constLast().Name(), "My size");

    // A default index past the list names no row and becomes -1.
    Lists stale;
    stale.sizes = { LabelSize("A", 1, 1, false) };
    stale.index = 5;
    stale.model.fillFromSizes();
    EXPECT_EQ(stale.index, -1);
    EXPECT_EQ(stale.model.rows().at(0).cells[3], "");
}

TEST(LabelSizeList, PostageSizesAreAddedOncePerWizardRun)
{
    Lists l;
    ASSERT_TRUE(l.model.addPostageSizes());
    ASSERT_EQ(l.model.rowCount(), 12);
    const QList<cv::FixedSize>& fixed = LabelSizeList::postageSizes();
    for (int i = 0; i < 12; ++i) {
        const SizeRow& r = l.model.rows().at(i);
        EXPECT_EQ(r.cells[0], fixed.at(i).name);
        EXPECT_EQ(r.cells[1], fixed.at(i).widthText);
        EXPECT_EQ(r.cells[2], fixed.at(i).heightText);
        EXPECT_EQ(r.cells[3], i == 0 ? "Default" : "");
        EXPECT_EQ(r.tag, std::nullopt);
        EXPECT_DOUBLE_EQ(l.sizes.at(i).WidthInches(), fixed.at(i).width);
        EXPECT_DOUBLE_EQ(l.sizes.at(i).HeightInches(), fixed.at(i).height);
    }
    EXPECT_EQ(l.model.rows().at(0).cells[0], "Label 4 x 6 inches 101.6 x 152 mm");
    EXPECT_EQ(l.index, -1);

    // Back over the location page and forward again: nothing is appended twice.
    ASSERT_TRUE(l.model.removeAt(3));
    EXPECT_FALSE(l.model.addPostageSizes());
    EXPECT_EQ(l.model.rowCount(), 11);

    // A new wizard run, or a list emptied by hand, gets them again.
    while (l.model.removeAt(0)) { }
    EXPECT_TRUE(l.model.addPostageSizes());
    EXPECT_EQ(l.model.rowCount(), 12);
    l.model.clear();
    EXPECT_TRUE(l.model.addPostageSizes());
    EXPECT_EQ(l.model.rowCount(), 12);
    EXPECT_TRUE(l.model.consistent());
}
