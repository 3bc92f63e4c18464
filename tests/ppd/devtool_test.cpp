// cv-dev ppd and cv-dev readback: a settings file survives the trip through a PPD.
#include "PpdTestSupport.h"

#include "platform/Command.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

namespace {

// Runs the built cv-dev as a separate process, with the resources folder passed in its
// environment. Both paths are macros set by the build.
CommandResult cvDev(const QStringList& args)
{
    RunOptions o;
    // The two streams stay apart because one test compares the output exactly, while the other
    // needs the message on the error stream.
    o.mergeErrors = false;
    o.extraEnvironment.insert(QStringLiteral("CORVANTIS_RESOURCES"), QStringLiteral(CV_BUNDLE_RESOURCES));
    return CommandRunner::run(QStringLiteral(CV_BUNDLE_BIN "/cv-dev"), args, o);
}

} // namespace

TEST(CvDevPpd, SettingsFileRoundTrip)
{
    TempRoot root;
    // The input ends its lines with CR LF, while the PPD and the export below use CR alone. The
    // two blank lines part the settings from the sizes.
    const QString settings = root.writeFile(QStringLiteral("in.PPrf"),
        "*QuasiSet0: \"Name=Desk 1;Model=LP2844;Language=Z;defBarOff=3;maxBarOff=10;headwidth=4;\"\r\n"
        "\r\n\r\nLabel 4 x 6 inches 101.6 x 152.4 mm!-!4!-!6\r\nLabel 40 x 20 mm!-!1.6!-!0.8\r\n");
    const QString ppd = root.path() + QStringLiteral("/out.ppd");

    CommandResult r
        = cvDev({ QStringLiteral("ppd"), QStringLiteral("--settings"), settings, QStringLiteral("--out"), ppd });
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput.toStdString();
    const QByteArray first = cv::test::ppd::readAll(ppd);
    EXPECT_TRUE(first.contains("*DefaultcvBarOffset: 3\r"));
    // The points are rounded to whole numbers: 1.6 x 72 = 115.2 gives 115, and 0.8 x 72 = 57.6
    // gives 58.
    EXPECT_TRUE(first.contains("*PageSize w115h58/Label 40 x 20 mm:"));

    r = cvDev({ QStringLiteral("readback"), ppd });
    ASSERT_EQ(r.exitCode, 0) << r.errorOutput.toStdString();
    const QString exported = r.output;
    EXPECT_TRUE(exported.contains(QLatin1String("Name=Desk 1;")));
    // Sizes come back from whole points, so 1.6 returns as 115 / 72 = 1.597... and 0.8 as 58 / 72
    // = 0.805... The 4 x 6 label is exactly 288 x 432 points and returns unchanged.
    EXPECT_TRUE(exported.endsWith(QLatin1String("\"\r\r\rLabel 4 x 6 inches 101.6 x 152.4 mm!-!4!-!6\r"
                                                "Label 40 x 20 mm!-!1.59722222222222!-!0.805555555555556\r")));

    // The exported text makes the same PPD and reads back to itself.
    const QString again = root.writeFile(QStringLiteral("again.PPrf"), exported.toUtf8());
    const QString ppd2 = root.path() + QStringLiteral("/out2.ppd");
    ASSERT_EQ(
        cvDev({ QStringLiteral("ppd"), QStringLiteral("--settings"), again, QStringLiteral("--out"), ppd2 }).exitCode,
        0);
    // Rounding happens only on the first trip: 115 / 72 inches gives 115 points again, so the
    // second PPD has to match byte for byte.
    EXPECT_EQ(cv::test::ppd::readAll(ppd2), first);
    EXPECT_EQ(cvDev({ QStringLiteral("readback"), ppd2 }).output, exported);
}

TEST(CvDevPpd, BadInputFailsWithAMessage)
{
    TempRoot root;
    const QString notSettings = root.writeFile(QStringLiteral("x.PPrf"), "hello\n");
    // Files the maintenance import refuses: cv-dev ppd refuses them too.
    const QString unknownKey = root.writeFile(QStringLiteral("u.PPrf"), "*QuasiSet0: \"Evil=1;\"\r\r\rA!-!4!-!6\r");
    const QString noResolution = root.writeFile(QStringLiteral("r.PPrf"), "*QuasiSet0: \"DPI=0x0;\"\r\r\rA!-!4!-!6\r");
    const QString out = root.path() + QStringLiteral("/o.ppd");
    // Besides the bad contents, the rows cover a folder given as the settings file, a path that
    // does not exist, a missing --out and a readback without a file.
    const QList<QStringList> cases {
        { QStringLiteral("ppd"), QStringLiteral("--settings"), unknownKey, QStringLiteral("--out"), out },
        { QStringLiteral("ppd"), QStringLiteral("--settings"), noResolution, QStringLiteral("--out"), out },
        { QStringLiteral("ppd"), QStringLiteral("--settings"), root.path(), QStringLiteral("--out"), out },
        { QStringLiteral("ppd"), QStringLiteral("--settings"), notSettings, QStringLiteral("--out"), out },
        { QStringLiteral("ppd"), QStringLiteral("--settings"), root.path() + QStringLiteral("/none"),
            QStringLiteral("--out"), out },
        { QStringLiteral("ppd"), QStringLiteral("--settings"), notSettings },
        { QStringLiteral("readback"), notSettings },
        { QStringLiteral("readback") },
    };
    for (const QStringList& args : cases) {
        const CommandResult r = cvDev(args);
        EXPECT_NE(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.errorOutput.trimmed().isEmpty());
    }
    // All rows that name an output share this path, so one check after the loop shows that none of
    // them left a file behind.
    EXPECT_FALSE(QFileInfo::exists(out));
}
