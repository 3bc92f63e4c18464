// Reading a PPD copy or a settings file back into the record, model and sizes.
#include "PpdTestSupport.h"

#include "platform/SystemPaths.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "ppd/QuasiSet.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace cv;
using namespace cv::test;
using namespace cv::test::ppd;
using cv::ppd::getprinteroptions;

namespace {

// Writes queues and settings texts, reads them back through getprinteroptions and checks what
// lands in UtilityMod's record, sizes, default index and model. With an empty text the copy named
// by the printer is read; otherwise the text itself is read, as a PPD or, when the last argument
// is true, as a settings file. A return of 0 means the globals were replaced, 1 that they were
// left as they were. The globals outlive a single test, so SetUp resets them, and a copy must be
// on disk before a queue can be read by name.
class ReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBundleResources();
        resetGlobals();
        // MakePPD fails when this folder is missing instead of creating it, so it has to exist
        // before a test writes a queue.
        QDir().mkpath(root(QStringLiteral("/Library/Printers/Corvantis/PPDS")));
    }

    // Installs the full record with `sizes` as the queue "Front Desk-2: Labels".
    void writeQueue(const QList<LabelSize>& sizes, int defaultIndex)
    {
        UtilityMod::printerVars = fullRecord();
        // A copy whose default is cvtExtrac reads back with index -1, so extrac is off here to let
        // defaultIndex survive the round trip.
        UtilityMod::printerVars.setFlag(QStringLiteral("extrac"), false);
        UtilityMod::sizes = sizes;
        UtilityMod::defaultSizeIndex = defaultIndex;
        const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
        // An ASSERT in a helper ends only the helper: the calling test is marked failed but goes
        // on, so a later failure there can be a result of this one.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        dialogs.messages.clear(); // what making the folder writable reported is not ours to judge
    }

    TempRoot root;
    ScriptedDialogs dialogs;
};

// The display name, which is what getprinteroptions is given. Its spaces, dash and colon drop out
// of the queue name, so the copy on disk is FrontDesk2Labels.PPD.
const QString kPrinter = QStringLiteral("Front Desk-2: Labels");

} // namespace

TEST_F(ReadBack, RoundTripIntoAFreshAndADirtyRecord)
{
    // Keywords are in points, 72 to the inch: 1 x 0.5 gives w72h36 and 1 x 5 gives w72h360. The
    // last size is in millimetres: 40 x 20 is 113.39 x 56.69 points, rounded to w113h57.
    const QList<LabelSize> sizes { LabelSize(QStringLiteral("Label 1 x 1/2 inches 25.4 x 12.5 mm"), 1, 0.5, false),
        LabelSize(QStringLiteral("Label 1 x 5 inches"), 1, 5, false),
        LabelSize(QStringLiteral("Label 40 x 20 mm"), 40, 20, true) };
    writeQueue(sizes, 0); // default w72h36, beside its look-alike w72h360
    const PrinterVars written = UtilityMod::printerVars;

    for (bool dirty : { false, true }) {
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        if (dirty) {
            // The copy holds no slowdown, so this value goes away only if the read starts the
            // record afresh. The 9 x 9 size below would likewise make four sizes if the read
            // appended to the list.
            UtilityMod::printerVars.setText(QStringLiteral("slowdown"), QStringLiteral("left over"));
            UtilityMod::printerVars.setText(QStringLiteral("defHeat"), QStringLiteral("1"));
            UtilityMod::sizes = { LabelSize(QStringLiteral("old"), 9, 9, false) };
            UtilityMod::defaultSizeIndex = 0;
        }
        ASSERT_EQ(getprinteroptions(kPrinter, QString(), false), 0);

        const PrinterVars& back = UtilityMod::printerVars;
        EXPECT_FALSE(back.hasKey(QStringLiteral("slowdown"))) << "a setting leaked from the printer read before";
        EXPECT_FALSE(back.flag(QStringLiteral("isInstalling")));
        for (const QString& key : written.keys()) {
            // PPDLoc is the path of a copy, not a setting of the queue, and isInstalling keeps the
            // value it had before the read.
            if (key == QLatin1String("PPDLoc") || key == QLatin1String("isInstalling"))
                continue;
            ASSERT_TRUE(back.hasKey(key)) << key.toStdString();
            // The read stores each value as text, so a flag or number of the written record is
            // compared by its text form.
            EXPECT_EQ(back.text(key), written.value(key).toText()) << key.toStdString();
            EXPECT_TRUE(back.value(key).isText());
        }
        ASSERT_EQ(UtilityMod::sizes.size(), 3);
        EXPECT_EQ(UtilityMod::sizes.at(0).InternalName(), QStringLiteral("w72h36"));
        EXPECT_EQ(UtilityMod::sizes.at(1).InternalName(), QStringLiteral("w72h360"));
        EXPECT_EQ(UtilityMod::sizes.at(2).InternalName(), QStringLiteral("w113h57"));
        // Only whole points are kept in the keyword, so 40 mm comes back as 113 x 25.4 / 72 =
        // 39.864 mm.
        EXPECT_NEAR(UtilityMod::sizes.at(2).WidthMM(), 39.864, 1e-3);
        EXPECT_EQ(UtilityMod::sizes.at(0).Name(), QStringLiteral("Label 1 x 1/2 inches 25.4 x 12.5 mm"));
        EXPECT_EQ(UtilityMod::defaultSizeIndex, 0) << "default matched by its exact keyword";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
}

// The default is w72h360, and w72h36, listed first, is the beginning of that keyword. A match by
// prefix would stop at index 0 instead of 1.
TEST_F(ReadBack, DefaultOfTheLongerLookAlike)
{
    writeQueue(
        { LabelSize(QStringLiteral("short"), 1, 0.5, false), LabelSize(QStringLiteral("long"), 1, 5, false) }, 1);
    ASSERT_EQ(getprinteroptions(kPrinter, QString(), false), 0);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 1);
}

TEST_F(ReadBack, ExtractingPrinterHasNoDefaultSize)
{
    writeQueue(threeSizes(), 2);
    QString text = QString::fromUtf8(readAll(UtilityMod::printerVars.text(QStringLiteral("PPDLoc"))));
    // w142h85 is the third size's keyword. If the replacement found nothing, the default would
    // come back as 2 and the last check would fail.
    text.replace(QStringLiteral("*DefaultPageSize: w142h85"), QStringLiteral("*DefaultPageSize: cvtExtrac"));
    ASSERT_EQ(getprinteroptions(QString(), text, false), 0);
    EXPECT_EQ(UtilityMod::sizes.size(), 3);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
}

TEST_F(ReadBack, MissingOrEmptyCopyChangesNothing)
{
    UtilityMod::printerVars.setText(QStringLiteral("Name"), QStringLiteral("kept"));
    UtilityMod::sizes = threeSizes();
    UtilityMod::defaultSizeIndex = 2;
    EXPECT_EQ(getprinteroptions(QStringLiteral("No Such Printer"), QString(), false), 1);
    EXPECT_EQ(dialogs.messages, QStringList { QStringLiteral("This printer is not compatible with this installer") });

    root.writeFile(QStringLiteral("Library/Printers/Corvantis/PPDS/Empty.PPD"), QByteArray());
    EXPECT_EQ(getprinteroptions(QStringLiteral("Empty"), QString(), false), 1);
    // Still the one message from the missing printer: an empty copy also returns 1, but shows no
    // message of its own.
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("Name")), QStringLiteral("kept"));
    EXPECT_EQ(UtilityMod::sizes.size(), 3);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2);
}

TEST_F(ReadBack, SettingsFileImport)
{
    // The text below says False, so a True afterwards can only be the value from before the
    // import.
    UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), true);
    UtilityMod::printerVars.setText(QStringLiteral("PPDLoc"), QStringLiteral("/mine.PPD"));
    UtilityMod::defaultSizeIndex = -1;
    // Settings are key=value pairs, each ended by a semicolon, inside a QuasiSet line; after blank
    // lines each size follows as name, width and height in inches, split by !-!. The line ends
    // here are CR LF, while the other imports in these tests use CR alone.
    const QString file = QStringLiteral("*QuasiSet0: \"Name=Imported;isInstalling=False;PPDLoc=/etc/evil;extrac=True;"
                                        "over=2;Model=ZT410;\"\r\n\r\n\r\nBig label!-!4!-!6\r\nSmall!-!1!-!0.5\r\n");
    // The list holds the model twice, differing only in case. The import has to settle on the
    // third entry, which is both the exact spelling and the last match.
    PrinterModel a(QStringLiteral("zt410"));
    a.Notes = QStringLiteral("first");
    PrinterModel b(QStringLiteral("ZT410"));
    b.Notes = QStringLiteral("last");
    UtilityMod::printerModels = { a, PrinterModel(QStringLiteral("Other")), b };

    ASSERT_EQ(getprinteroptions(QStringLiteral("ignored"), file, true), 0);
    const PrinterVars& v = UtilityMod::printerVars;
    EXPECT_EQ(v.text(QStringLiteral("Name")), QStringLiteral("Imported"));
    EXPECT_TRUE(v.flag(QStringLiteral("isInstalling"))) << "isInstalling is never taken from text";
    EXPECT_FALSE(v.hasKey(QStringLiteral("PPDLoc"))) << "a settings file never sets PPDLoc";
    EXPECT_EQ(v.value(QStringLiteral("extrac")).toText(), QStringLiteral("True"));
    EXPECT_EQ(v.number(QStringLiteral("over")), 2);
    EXPECT_EQ(v.text(QStringLiteral("Language")), QStringLiteral("E")) << "keys the file lacks take their defaults";
    EXPECT_EQ(UtilityMod::model.Notes, QStringLiteral("last"));
    ASSERT_EQ(UtilityMod::sizes.size(), 2);
    EXPECT_EQ(UtilityMod::sizes.at(1).InternalName(), QStringLiteral("w72h36"));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);

    // A model the catalogue lacks leaves no model chosen, not the one before.
    ASSERT_EQ(getprinteroptions(QString(), QStringLiteral("*QuasiSet0: \"Model=Unknown;\"\r\r\r"), true), 0);
    EXPECT_TRUE(UtilityMod::model.isNull());
    // The text has no size lines, and the two sizes of the import before do not stay behind.
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
}

// Sizes the program cannot use refuse the whole text: a huge one would
// overflow the conversion to points, a name with a colon loses its size in a PPD.
TEST_F(ReadBack, ImportWithAnUnusableSizeChangesNothing)
{
    writeQueue(threeSizes(), 1);
    ASSERT_EQ(getprinteroptions(kPrinter, QString(), false), 0);
    const PrinterVars before = UtilityMod::printerVars;
    const QStringList before_sizes = [] {
        QStringList n;
        for (const LabelSize& s : UtilityMod::sizes)
            n << s.Name();
        return n;
    }();
    // Each unusable line comes after the good size Small, so a read that stored sizes as it went
    // would leave Small in the list. The last row has usable numbers and is refused for its name
    // alone.
    for (const char* sizeLine : { "Huge!-!1e300!-!6", "Wide!-!200!-!6", "Flat!-!4!-!0", "Negative!-!-4!-!6",
             "Not a number!-!nan!-!6", "Label 4:6!-!4!-!6" }) {
        SCOPED_TRACE(sizeLine);
        dialogs.messages.clear();
        const QString file = QStringLiteral("*QuasiSet0: \"Name=Imported;\"\r\r\rSmall!-!1!-!0.5\r")
            + QString::fromLatin1(sizeLine) + QStringLiteral("\r");
        EXPECT_EQ(getprinteroptions(QStringLiteral("ignored"), file, true), 1);
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("Name")), before.text(QStringLiteral("Name")));
        QStringList now;
        for (const LabelSize& s : UtilityMod::sizes)
            now << s.Name();
        EXPECT_EQ(now, before_sizes);
    }
}

// Only the keyword line counts: a printer name or location holding the
// keyword's word keeps every size.
TEST_F(ReadBack, DefaultPageSizeWordInNamesKeepsTheSizes)
{
    UtilityMod::printerVars = fullRecord();
    UtilityMod::printerVars.setFlag(QStringLiteral("extrac"), false);
    // The settings are written into the copy too, so the keyword, with its star and colon, also
    // stands inside a settings line. A plain search for it could take "shelf" as the default.
    UtilityMod::printerVars.setText(QStringLiteral("Location"), QStringLiteral("*DefaultPageSize: shelf"));
    UtilityMod::sizes = threeSizes();
    UtilityMod::defaultSizeIndex = 2;
    UtilityMod::printerVars.setText(QStringLiteral("Name"), QStringLiteral("DefaultPageSize Desk"));
    const cv::ppd::PpdWriteResult r = UtilityMod::MakePPD();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(getprinteroptions(QStringLiteral("DefaultPageSize Desk"), QString(), false), 0);
    ASSERT_EQ(UtilityMod::sizes.size(), 3);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2);
    EXPECT_EQ(UtilityMod::printerVars.text(QStringLiteral("Location")), QStringLiteral("*DefaultPageSize: shelf"));
}

TEST_F(ReadBack, ExportImportRoundTrip)
{
    writeQueue(threeSizes(), 1);
    ASSERT_EQ(getprinteroptions(kPrinter, QString(), false), 0);
    const PrinterVars exported = UtilityMod::printerVars;
    QString error;
    const QString file
        = cv::ppd::settingsFileText(exported, UtilityMod::sizes, UtilityMod::eol, UtilityMod::spe, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // Drops the record and sizes just exported, so what the checks below find must come from the
    // text.
    resetGlobals();
    ASSERT_EQ(getprinteroptions(QString(), file, true), 0);
    for (const QString& key : exported.keys()) {
        if (key != QLatin1String("PPDLoc") && key != QLatin1String("isInstalling")) {
            EXPECT_EQ(UtilityMod::printerVars.text(key), exported.text(key)) << key.toStdString();
        }
    }
    ASSERT_EQ(UtilityMod::sizes.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UtilityMod::sizes.at(i).InternalName(), threeSizes().at(i).InternalName());
}

namespace {

// A copy whose QuasiSet lines were joined into one line (a settings file
// whose line ends were lost on the way): every chunk still reads, up to the
// next marker. Thousands of markers on one line once cost a search to the
// end of the text per marker (bench_ppd measures the pass).
TEST(ReadBackText, ManyQuasiSetChunksOnOneLine)
{
    QString text;
    const int chunks = 5000;
    // arg fills every %1 at once, so chunk 7 reads k7=v7. No line end is added, so the end of a
    // chunk has to be found from the marker after it.
    for (int i = 0; i < chunks; ++i)
        text += QStringLiteral("*QuasiSet%1: \"k%1=v%1;\"").arg(i);
    // This marker has no number and still counts. The CR inside the quotes cuts the chunk off, so
    // the value is "end", without the semicolon and quote that follow.
    text += QStringLiteral("\r*QuasiSet: \"last=end\r;\"");
    const cv::ppd::SettingsText parsed = cv::ppd::parseSettingsText(text, true);
    ASSERT_EQ(parsed.settings.size(), chunks + 1);
    EXPECT_EQ(parsed.settings.at(0), qMakePair(QStringLiteral("k0"), QStringLiteral("v0")));
    EXPECT_EQ(parsed.settings.at(chunks - 1),
        qMakePair(QStringLiteral("k%1").arg(chunks - 1), QStringLiteral("v%1").arg(chunks - 1)));
    EXPECT_EQ(parsed.settings.last(), qMakePair(QStringLiteral("last"), QStringLiteral("end")))
        << "a chunk still ends at its line end";
}

} // namespace
