// Proves the shared fixtures end to end: a queue on the private scheduler
// sends a raw job to the fake printer, byte for byte.
#include "FakePrinter.h"
#include "PrivateCupsd.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The one page size, w288h432, is 288 x 432 points, which at 72 points to the inch is 4 x 6
// inches. The default entries must name a choice that is defined here. cupsSNMPSupplies is off so
// that the network backend does not ask the printer for supply levels.
const QByteArray kMinimalPpd = "*PPD-Adobe: \"4.3\"\n"
                               "*FormatVersion: \"4.3\"\n"
                               "*FileVersion: \"1.0\"\n"
                               "*LanguageVersion: English\n"
                               "*LanguageEncoding: ISOLatin1\n"
                               "*PCFileName: \"HARNESS.PPD\"\n"
                               "*Manufacturer: \"Harness\"\n"
                               "*Product: \"(Harness Label Printer)\"\n"
                               "*ModelName: \"Harness Label Printer\"\n"
                               "*ShortNickName: \"Harness Label Printer\"\n"
                               "*NickName: \"Harness Label Printer\"\n"
                               "*PSVersion: \"(3010.000) 0\"\n"
                               "*LanguageLevel: \"3\"\n"
                               "*ColorDevice: False\n"
                               "*DefaultColorSpace: Gray\n"
                               "*FileSystem: False\n"
                               "*Throughput: \"1\"\n"
                               "*TTRasterizer: Type42\n"
                               "*cupsVersion: 2.4\n"
                               "*cupsSNMPSupplies: False\n"
                               "*OpenUI *PageSize/Media Size: PickOne\n"
                               "*DefaultPageSize: w288h432\n"
                               "*PageSize w288h432/4x6: \"<</PageSize[288 432]>>setpagedevice\"\n"
                               "*CloseUI: *PageSize\n"
                               "*OpenUI *PageRegion: PickOne\n"
                               "*DefaultPageRegion: w288h432\n"
                               "*PageRegion w288h432/4x6: \"<</PageSize[288 432]>>setpagedevice\"\n"
                               "*CloseUI: *PageRegion\n"
                               "*DefaultImageableArea: w288h432\n"
                               "*ImageableArea w288h432/4x6: \"0 0 288 432\"\n"
                               "*DefaultPaperDimension: w288h432\n"
                               "*PaperDimension w288h432/4x6: \"288 432\"\n";

} // namespace

// The steps build on each other: scheduler, printer, queue, job. Those that later steps rely on
// use ASSERT, so a failure ends the test there instead of running into a timeout.
TEST(Harness, RawJobReachesTheFakePrinterByteForByte)
{
    // Declared first and so destroyed last: the PPD and the job file below stay on disk until the
    // scheduler and the printer are gone.
    cv::test::TempRoot root;
    cv::test::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start(&error)) << error.toStdString();
    cv::test::FakePrinter printer;
    ASSERT_TRUE(printer.start());

    const QString ppd = root.writeFile("harness.ppd", kMinimalPpd);
    // The -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of
    // -p it would ask for encryption.
    const auto added = cupsd.client("/usr/sbin/lpadmin",
                                    {"-p", "Harness", "-E", "-v", printer.uri(), "-P", ppd});
    ASSERT_TRUE(added.ok()) << added.output.toStdString() << cupsd.errorLog().toStdString();

    const auto state = cupsd.client("/usr/bin/lpstat", {"-v", "Harness"});
    EXPECT_TRUE(state.output.contains(printer.uri())) << state.output.toStdString();

    // The label text is 39 bytes with its line end, and the loop adds each byte value from 0 to
    // 255 once, 295 bytes in all. A zero byte, a line end conversion or a character set conversion
    // on the way would show up in the comparison.
    QByteArray payload = "^XA^FO50,50^ADN,36,20^FDHarness^FS^XZ\r\n";
    for (int i = 0; i < 256; ++i)
        payload.append(static_cast<char>(i));
    const QString job = root.writeFile("job.bin", payload);
    // With -l the file is sent as it is, without filtering, so the PPD has no say in the bytes
    // that arrive.
    const auto printed = cupsd.client("/usr/bin/lpr", {"-P", "Harness", "-l", job});
    ASSERT_TRUE(printed.ok()) << printed.output.toStdString();

    // lpr returns once the job is queued, not when it is printed, hence the wait of up to 30
    // seconds. It must succeed before first() is called, which needs a list that is not empty.
    ASSERT_TRUE(printer.waitForJobs(1, 30000)) << cupsd.errorLog().toStdString();
    EXPECT_EQ(printer.finishedJobs().first(), payload);
}

TEST(Harness, SchedulersRunSideBySideAndStopCleanly)
{
    cv::test::PrivateCupsd first;
    cv::test::PrivateCupsd second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    EXPECT_NE(first.socketPath(), second.socketPath());
    // Taken before stop(), so that the check below looks at the folder the scheduler ran in.
    const QString folder = first.folder();
    first.stop();
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(QFile::exists(folder));
    // Asked through the second scheduler's own socket, this shows that ending the first did not
    // take the other down.
    EXPECT_TRUE(second.client("/usr/bin/lpstat", {"-r"}).output.contains("scheduler is running"));
}
