// Writing a queue's PPD copy: file names, atomic replacement, PPDLoc and the
// Dymo edition's size reduction.
#include "FileSizeLimit.h"
#include "PpdTestSupport.h"

#include "platform/SystemPaths.h"
#include "ppd/PpdWriter.h"
#include "ppd/QueueName.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <cstring>

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;

namespace {

// Calls MakePPD, which turns UtilityMod's record and sizes into a PPD copy named after the queue,
// and checks the file, the returned result and the record. A successful write puts the copy's path
// into PPDLoc; a failed one must leave PPDLoc, the old copy and the folder as they were. The
// record, the list of reduced sizes, the template and the write-failure switch are shared between
// tests, so SetUp and TearDown put them back. The files themselves live under a temporary root.
class PpdWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBundleResources();
        // The Dymo edition takes its margin off a size once. Clearing this list keeps reductions
        // made by an earlier test from counting in the next.
        cv::ppd::reducedSizes().clear();
        resetGlobals();
        QDir().mkpath(root(QStringLiteral("/Library/Printers/Corvantis/PPDS")));
        UtilityMod::printerVars.setText(QStringLiteral("Name"), QStringLiteral("Front Desk-2: Labels"));
        UtilityMod::sizes = threeSizes();
    }
    void TearDown() override
    {
        // The switch is global, so it is turned off here even when a test ends early. The template
        // is dropped too, since one test loads an empty one.
        cv::ppd::testing::failWrites(false);
        cv::ppd::resetTemplate();
    }

    // Ends in a slash, so callers append the file name directly.
    QString ppdFolder() const { return root(QStringLiteral("/Library/Printers/Corvantis/PPDS/")); }

    TempRoot root;
};

} // namespace

TEST(QueueName, Rule)
{
    // Letters keep their case, and $, ~ and _ stay, while spaces, dashes, slashes, brackets and
    // the other separators shown drop out. An empty name gives an empty queue name and the bare
    // file name .PPD, which MakePPD refuses to write.
    const struct {
        const char* display;
        const char* queue;
    } rows[] = {
        { "Front Desk-2: Labels", "FrontDesk2Labels" },
        { "Labels 4/6", "Labels46" },
        { "  Shipping Desk - 2  ", "ShippingDesk2" },
        { "Bob's $(rm -rf ~) printer", "Bobs$rmrf~printer" },
        { "a&b.c(d)e'f?g*h[i]j/k\\l=m+n<o>p:q;r,s|t!u", "abcdefghijklmnopqrstu" },
        { "UPS@home_1", "UPShome_1" }, // lpr would read "home_1" as a server
        { "", "" },
    };
    for (const auto& r : rows) {
        EXPECT_EQ(queueNameFor(QString::fromUtf8(r.display)), QString::fromUtf8(r.queue)) << r.display;
        EXPECT_EQ(ppdFileNameFor(QString::fromUtf8(r.display)), QString::fromUtf8(r.queue) + QStringLiteral(".PPD"));
    }
}

TEST_F(PpdWriter, WritesTheCopyAndSetsPpdLoc)
{
    const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString path = ppdFolder() + QStringLiteral("FrontDesk2Labels.PPD");
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("PPDLoc")), path);
    const QByteArray first = readAll(path);
    EXPECT_TRUE(first.startsWith("*PPD-Adobe: \"4.3\"\r"));
    EXPECT_TRUE(first.contains("*PCFileName: \"FrontDesk2Labels.PPD\""));
    EXPECT_TRUE(first.contains("*cupsFilter: \"application/vnd.cups-raster 0 " + root.path().toUtf8()
        + "/Library/Printers/Corvantis/Filters/rastertocorvantisDP\""));
    EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("DPIOpts")), QStringLiteral("203"));

    // Again with the same record (which now holds PPDLoc): the same file,
    // the same content each time, no leftovers.
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    // The second and third writes are compared, not the first: PPDLoc entered the record only when
    // the first had succeeded, so that one was made from a different record.
    const QByteArray second = readAll(path);
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    EXPECT_EQ(readAll(path), second);
    // Hidden files are listed as well, so a temporary file whose name starts with a dot would be
    // counted.
    EXPECT_EQ(QDir(ppdFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(PpdWriter, NamesTheFileByTheQueueName)
{
    for (const char* name : { "Labels 4/6", "Bob's $(touch x) printer", "a:b-c d" }) {
        UtilityMod::printerVars.setText(QStringLiteral("Name"), QString::fromUtf8(name));
        const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
        ASSERT_TRUE(r.ok) << name << ": " << r.error.toStdString();
        // The names give Labels46.PPD, Bobs$touchxprinter.PPD and abcd.PPD; without the slash, the
        // first cannot point into a subfolder.
        EXPECT_EQ(r.path, ppdFolder() + ppdFileNameFor(QString::fromUtf8(name)));
        EXPECT_TRUE(QFileInfo::exists(r.path));
    }
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/x")));
    // A name that gives no queue name writes nothing.
    UtilityMod::printerVars.setText(QStringLiteral("Name"), QStringLiteral(" -:. "));
    EXPECT_FALSE(UtilityMod::MakePPD().ok);
    EXPECT_FALSE(QFileInfo::exists(ppdFolder() + QStringLiteral(".PPD")));
}

TEST_F(PpdWriter, FailureKeepsTheOldCopy)
{
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    const QString path = UtilityMod::printerVars.text(QStringLiteral("PPDLoc"));
    const QByteArray old = readAll(path);

    // A marker that no write would produce, so the check below can tell an untouched PPDLoc from
    // one set again to the same path.
    UtilityMod::printerVars.setText(QStringLiteral("PPDLoc"), QStringLiteral("before"));
    // Changes what the new PPD would say. With the same record, a replaced copy could equal the
    // old one and the comparison would prove nothing.
    UtilityMod::printerVars.setText(QStringLiteral("defHeat"), QStringLiteral("9"));
    cv::ppd::testing::failWrites(true);
    const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("PPDLoc")), QStringLiteral("before"));
    EXPECT_EQ(QDir(ppdFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left behind";

    // A refused value also leaves the copy alone.
    cv::ppd::testing::failWrites(false);
    // A double quote would end a quoted PPD string early, so the writer refuses the value and
    // names its key. Writes work again by now, so the refusal can only come from the value.
    UtilityMod::printerVars.setText(QStringLiteral("Location"), QStringLiteral("say \"hi\""));
    const cv::ppd::PpdWriteResult refused = UtilityMod::MakePPD();
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QLatin1String("\"Location\"")));
    EXPECT_EQ(readAll(path), old);
}

// A disk that fills up part of the way through: the old copy stays and the
// message gives the system's reason, not "Unknown error".
TEST_F(PpdWriter, AFullDiskKeepsTheOldCopyAndSaysWhy)
{
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    const QString path = UtilityMod::printerVars.text(QStringLiteral("PPDLoc"));
    const QByteArray old = readAll(path);
    // The copy must be well over the 1000 set below, so that the write breaks off partway and not
    // after the last byte.
    ASSERT_GT(old.size(), 2000);

    UtilityMod::printerVars.setText(QStringLiteral("defHeat"), QStringLiteral("9"));
    cv::ppd::PpdWriteResult r;
    {
        // The limit lasts only for this block, so the checks after it run without one; r is
        // declared outside to outlive it.
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.active());
        r = UtilityMod::MakePPD();
    }
    EXPECT_FALSE(r.ok);
    // The limit makes the system report EFBIG, not the error of a disk that is really full.
    // strerror answers in the locale's encoding, hence fromLocal8Bit.
    EXPECT_TRUE(r.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QLatin1String("Unknown error"))) << r.error.toStdString();
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(ppdFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left behind";
}

TEST_F(PpdWriter, ReplacesASymlinkInsteadOfFollowingIt)
{
    const QString outside = root.writeFile(QStringLiteral("outside.txt"), "keep");
    const QString path = ppdFolder() + QStringLiteral("FrontDesk2Labels.PPD");
    // The link stands where the copy belongs. Writing through it would change outside.txt; the new
    // file has to take the link's place.
    ASSERT_TRUE(QFile::link(outside, path));
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    EXPECT_EQ(readAll(outside), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

TEST_F(PpdWriter, MissingFolderOrTemplateIsAnError)
{
    QDir(ppdFolder()).removeRecursively();
    EXPECT_FALSE(UtilityMod::MakePPD().ok);
    EXPECT_FALSE(UtilityMod::printerVars.hasKey(QStringLiteral("PPDLoc")));

    // The folder is put back so that the second failure can only come from the template.
    QDir().mkpath(ppdFolder());
    const QString resources = root.path() + QStringLiteral("/Resources");
    root.writeFile(QStringLiteral("Resources/zpl.ppd"), QByteArray());
    // The variable must be set before reload reads the paths, and the caches dropped after that;
    // otherwise MakePPD could go on using the template loaded earlier.
    ScopedEnv env("CORVANTIS_RESOURCES", resources.toUtf8());
    SystemPaths::reload();
    UtilityMod::resetCaches();
    cv::ppd::resetTemplate();
    const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("template")));
    EXPECT_FALSE(QFileInfo::exists(r.path));
}

TEST_F(PpdWriter, DymoSizesAreReducedOnceAndOnlyWhileInstalling)
{
    // Starts again as the Dymo edition, so the name and sizes from SetUp are set anew.
    resetGlobals(QStringLiteral("Dymo"));
    UtilityMod::printerVars.setText(QStringLiteral("Name"), QStringLiteral("Dymo"));
    UtilityMod::printerVars.setText(QStringLiteral("Language"), QStringLiteral("DY"));
    UtilityMod::printerVars.setText(QStringLiteral("headwidth"), QStringLiteral("2"));
    UtilityMod::sizes = { LabelSize(QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm"), 4, 6, false) };

    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    const QByteArray first = readAll(UtilityMod::printerVars.text(QStringLiteral("PPDLoc")));
    // 6 mm comes off each side length: 101.6 x 152.4 mm becomes 95.6 x 146.4 mm, which is 271 x
    // 415 points. The write changes the entry in UtilityMod::sizes too, not just the file.
    EXPECT_TRUE(first.contains("*DefaultPageSize: w271h415\r"));
    EXPECT_NEAR(UtilityMod::sizes.at(0).WidthMM(), 95.6, 1e-9);
    EXPECT_NEAR(UtilityMod::sizes.at(0).HeightMM(), 146.4, 1e-9);

    // The install page makes the PPD again: nothing more is taken off, but a new size is reduced.
    UtilityMod::sizes.append(LabelSize(QStringLiteral("Label 2 x 1 inches 50.8 x 25.4 mm"), 2, 1, false));
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    const QByteArray second = readAll(UtilityMod::printerVars.text(QStringLiteral("PPDLoc")));
    EXPECT_TRUE(second.contains("*PageSize w271h415/"));
    // 50.8 x 25.4 mm less 6 mm each way is 44.8 x 19.4 mm, or 127 x 55 points. Reducing the first
    // size again would have made its width 89.6 mm.
    EXPECT_TRUE(second.contains("*PageSize w127h55/"));
    EXPECT_NEAR(UtilityMod::sizes.at(0).WidthMM(), 95.6, 1e-9);

    // The maintenance tab (isInstalling False) writes the sizes as they are.
    UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), false);
    UtilityMod::sizes.append(LabelSize(QStringLiteral("Label 3 x 2 inches"), 3, 2, false));
    ASSERT_TRUE(UtilityMod::MakePPD().ok);
    // 3 x 2 inches at 72 points to the inch, with nothing taken off.
    EXPECT_TRUE(readAll(UtilityMod::printerVars.text(QStringLiteral("PPDLoc"))).contains("*PageSize w216h144/"));
    EXPECT_EQ(UtilityMod::sizes.at(2).InternalName(), QStringLiteral("w216h144"));
}
