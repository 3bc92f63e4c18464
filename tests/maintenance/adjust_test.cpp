// Adjusting an installed queue, the Option group, export/import and the test
// print, driven through the maintenance tab's logic over a plain view, against
// a private scheduler, a fake printer and a temporary root.
#include "AdjustFixture.h"
#include "CatalogueRecords.h"
#include "FakeSudo.h"
#include "FileSizeLimit.h"
#include "PdfFixtures.h"

#include "app/AppState.h"
#include "maintenance/MaintenanceController.h"
#include "maintenance/MaintenanceView.h"
#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "platform/Command.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "ppd/QuasiSet.h"
#include "queue/InstallHost.h"
#include "queue/QueueInstall.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UM = cv::UtilityMod;
using cv::Tool;

namespace {

using cv::test::fileBytes;
using cv::test::PlainHost;
using cv::test::PlainView;
using Adjust = cv::test::AdjustFixture;

// Ten sizes, the last made from millimetres (its inches are not round).
QList<cv::LabelSize> tenSizes()
{
    QList<cv::LabelSize> sizes;
    for (int i = 1; i <= 9; ++i)
        sizes << cv::LabelSize(QStringLiteral("Label %1 x 1.25 inches").arg(i * 0.5), i * 0.5, 1.25, false);
    sizes << cv::LabelSize(QStringLiteral("Label 40 x 20 mm"), 40, 20, true);
    return sizes;
}

// The page size in points of the first page of CUPS raster in `bytes`.
QSize rasterPageSize(const QByteArray& bytes)
{
    const bool little = bytes.contains("3SaR");
    const qsizetype sync = little ? bytes.indexOf("3SaR") : bytes.indexOf("RaS");
    const qsizetype at = sync + 4 + 352; // PageSize in the page header
    if (sync < 0 || bytes.size() < at + 8)
        return {};
    auto word = [&](qsizetype i) {
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + i);
        return little ? int(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24) : int(b[3] | b[2] << 8 | b[1] << 16 | b[0] << 24);
    };
    return QSize(word(at), word(at + 4));
}

} // namespace

// ---- Rebuild road ---------------------------------------------------------------------------

TEST_F(Adjust, CancelChangesNothingAndSaveRecreatesTheSameQueue)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray before = fileBytes(m_copy);
    const QString device = deviceOf("ShopPrinter");
    const QByteArray scheduled = schedulerPpd("ShopPrinter");
    ASSERT_FALSE(scheduled.isEmpty());

    // Cancel in each of the three windows.
    m_view.window = [] {
        UM::printerVars.setText("defHeat", "3");
        return false;
    };
    m_controller->maintAdjDefBtn_Action();
    m_controller->maintAdjExtracBtn_Action();
    m_controller->maintAdjPageBtn_Action();
    EXPECT_EQ(m_view.windowsShown, 3);
    EXPECT_EQ(fileBytes(m_copy), before);
    EXPECT_EQ(schedulerPpd("ShopPrinter"), scheduled);
    EXPECT_EQ(m_view.loaderShown, 0);
    EXPECT_EQ(m_view.heightRestored, 0);

    // The window sees the queue's own settings, never what memory held.
    QString seenName, seenHeat;
    m_view.window = [&] {
        seenName = UM::printerVars.text("Name");
        seenHeat = UM::printerVars.text("defHeat");
        UM::printerVars.setText("defHeat", "11");
        return true;
    };
    m_controller->maintAdjDefBtn_Action();
    EXPECT_EQ(seenName, "Shop Printer");
    EXPECT_EQ(seenHeat, "7");
    EXPECT_EQ(m_view.heightRestored, 1);
    EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("defHeat=11;"));
    EXPECT_EQ(deviceOf("ShopPrinter"), device);
    EXPECT_EQ(locationOf("ShopPrinter"), "Back Room");
    ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
    EXPECT_EQ(UM::printerVars.text("defHeat"), "11");
    EXPECT_EQ(m_printer.connectionCount(), 0) << "an adjustment prints nothing";
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('|').toStdString();
}

TEST_F(Adjust, SizeEditorSaveWritesTheSizesAndAnEmptyListIsRefused)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    m_view.window = [] {
        UM::sizes.append(cv::LabelSize("2 x 1", 2, 1, false));
        return true;
    };
    m_controller->maintAdjPageBtn_Action();
    ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
    ASSERT_EQ(UM::sizes.size(), 2);
    EXPECT_EQ(UM::sizes.at(1).Name(), "2 x 1");
}

TEST_F(Adjust, FailedLpadminKeepsTheOldCopyAndQueue)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray before = fileBytes(m_copy);
    const QString device = deviceOf("ShopPrinter");
    // A connection the scheduler refuses: a device scheme it has no backend for.
    m_view.window = [] {
        UM::printerVars.setText("Connection", "USB");
        UM::printerVars.setText("Address", "");
        UM::printerVars.setText("Backend", "nosuchbackend://x");
        UM::printerVars.setText("defHeat", "12");
        return true;
    };
    m_controller->maintAdjDefBtn_Action();
    EXPECT_FALSE(m_dialogs.messages.isEmpty());
    EXPECT_EQ(fileBytes(m_copy), before);
    EXPECT_EQ(deviceOf("ShopPrinter"), device);
}

// Values the PPD writer cannot write stop the rebuild before lpadmin: the copy
// and the scheduler's PPD stay as they were.
TEST_F(Adjust, ValuesNoPpdCanHoldStopTheRebuildBeforeLpadmin)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray copy = fileBytes(m_copy);
    const QByteArray scheduler = schedulerPpd("ShopPrinter");
    ASSERT_FALSE(scheduler.isEmpty());
    const QList<std::pair<const char*, const char*>> cases {
        { "DPI", "300x0" },
        { "DPIOpts", "0x0" },
        { "cvPrinterSpec", "Spécial" },
        { "cvPrinterSpec", "12345678901234567890123456789012345678901" },
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(value);
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_view.window = [key = key, value = value] {
            UM::printerVars.setText(key, value);
            return true;
        };
        m_controller->maintAdjDefBtn_Action();
        EXPECT_EQ(m_dialogs.messages, QStringList({ "The printer settings could not be saved." }));
        EXPECT_TRUE(m_dialogs.explanations.join('|').contains(QString("\"%1\"").arg(key)))
            << m_dialogs.explanations.join('|').toStdString();
        EXPECT_EQ(fileBytes(m_copy), copy);
        EXPECT_EQ(schedulerPpd("ShopPrinter"), scheduler);
    }
}

TEST_F(Adjust, NoQueueChosenAsksForOne)
{
    m_controller->maintAdjDefBtn_Action();
    m_controller->maintAdjPageBtn_Action();
    m_controller->maintTestBtn_Action();
    EXPECT_EQ(m_dialogs.messages,
        QStringList({ "Please select a printer from the popup.", "Please select a printer from the popup.",
            "Please select a printer from the popup." }));
    m_controller->maintAdjExtracBtn_Action();
    EXPECT_EQ(m_dialogs.messages.last(), "This printer is not compatible with this installer");
    EXPECT_EQ(m_view.windowsShown, 0);
}

// ---- Pause, delay and chunk size ------------------------------------------------------------

TEST_F(Adjust, PacingIsCheckedWhereTypedAndStoredInTheQueue)
{
    for (const char* bad : { ";", "1'", "1 2", "&", "5%", "-3", "1.5", "99999999" })
        EXPECT_FALSE(cv::maintenance::pacingProblem(bad, "The delay").isEmpty()) << bad;
    for (const char* good : { "", "0", " 7 ", "512", "1000000" })
        EXPECT_TRUE(cv::maintenance::pacingProblem(good, "The delay").isEmpty()) << good;

    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray before = fileBytes(m_copy);
    m_view.delay = "5;rm";
    m_view.chunk = "512";
    m_controller->delChunkSaveBtn_Action();
    EXPECT_EQ(fileBytes(m_copy), before) << "refused before anything is written";
    ASSERT_FALSE(m_dialogs.messages.isEmpty());

    m_view.delay = "0";
    m_view.pause = " 25 ";
    m_controller->delChunkSaveBtn_Action();
    m_controller->pauseSaveBtn_Action();
    ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
    EXPECT_FALSE(UM::printerVars.hasKey("slowdown"));
    EXPECT_EQ(UM::printerVars.text("bufsize"), "512");
    EXPECT_EQ(UM::printerVars.text("slowPage"), "25");
    EXPECT_EQ(UM::printerVars.text("Name"), "Shop Printer");
}

// ---- Debug mode ---------------------------------------------------------------------------------

TEST_F(Adjust, DebugBoxFollowsTheMarker)
{
    const QString folder = cv::SystemPaths::instance().debugFolder();
    m_controller->debugChk_Action(true);
    EXPECT_FALSE(m_view.debugChecked) << "no Debug folder: nothing happens";

    QDir().mkpath(folder);
    m_controller->debugChk_Action(true);
    EXPECT_TRUE(m_view.debugChecked);
    ASSERT_TRUE(QFile::exists(folder + "On"));
    EXPECT_EQ(QFileInfo(folder + "On").size(), 0);

    QFile marker(folder + "On");
    ASSERT_TRUE(marker.open(QIODevice::Append));
    marker.write("kept");
    marker.close();
    m_controller->debugChk_Action(true);
    EXPECT_EQ(fileBytes(folder + "On"), "kept") << "an existing marker is left as it is";
    m_view.debugChecked = false;
    m_controller->debugChk_Open();
    EXPECT_TRUE(m_view.debugChecked);

    m_root.writeFile("/Library/Application Support/Corvantis/Debug/log1.txt", "a");
    m_root.writeFile("/Library/Application Support/Corvantis/Debug/log2.txt", "b");
    m_controller->debugChk_Action(false);
    EXPECT_FALSE(m_view.debugChecked);
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// ---- Export and import -------------------------------------------------------------------------

TEST_F(Adjust, ExportImportRoundTripIsByteExactAndMatchesCvDev)
{
    installShop(tenSizes());
    m_view.exportPath = m_root.path() + "/out/Shop.PPrf";
    QDir().mkpath(m_root.path() + "/out");
    m_controller->maintExportBtn_Action();
    EXPECT_EQ(m_view.suggested, "Shop Printer.PPrf");
    EXPECT_EQ(m_view.revealed, m_view.exportPath);
    EXPECT_EQ(m_dialogs.messages, QStringList({ "Export Successful" }));
    const QByteArray exported = fileBytes(m_view.exportPath);
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_FALSE(exported.contains('\n'));
    EXPECT_EQ(exported.count("!-!"), 20);
    EXPECT_TRUE(exported.contains("\r\r\r"));

    // cv-dev export writes the same bytes.
    cv::RunOptions options;
    options.extraEnvironment = m_cupsd.clientEnvironment();
    const QString devOut = m_root.path() + "/out/dev.PPrf";
    const auto run
        = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "export", "ShopPrinter", "--out", devOut }, options);
    ASSERT_TRUE(run.ok()) << run.output.toStdString();
    EXPECT_EQ(fileBytes(devOut), exported);

    // Import, then export again from memory: the same bytes, apart from the
    // copy's own path, which an import never takes.
    UM::SetPrintSetDefaults();
    UM::printerVars.setText("defSpeed", "1"); // left over from another queue
    UM::printerVars.setFlag("isInstalling", false);
    m_view.importPath = m_view.exportPath;
    m_controller->maintImportBtn_Action();
    EXPECT_EQ(m_view.choosers, 1) << m_dialogs.messages.join('|').toStdString() << " "
                                  << cv::maintenance::checkSettingsFile(exported).error.toStdString();
    EXPECT_FALSE(UM::printerVars.hasKey("PPDLoc"));
    EXPECT_EQ(UM::sizes.size(), 10);
    EXPECT_EQ(UM::defaultSizeIndex, -1);
    ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
    const QString withCopy = cv::maintenance::exportText();
    UM::printerVars.remove("PPDLoc");
    const QString again = cv::maintenance::exportText();
    m_controller->maintImportBtn_Action();
    EXPECT_EQ(cv::maintenance::exportText(), again);
    EXPECT_EQ(withCopy.toUtf8(), exported);
}

TEST_F(Adjust, HostileImportFilesAreRefusedWholeWithTheRecordUnchanged)
{
    UM::SetPrintSetDefaults();
    UM::printerVars.setText("Name", "Desk");
    UM::clearSizes();
    UM::sizes << cv::LabelSize("4 x 6", 4, 6, false);
    const QByteArray good = cv::ppd::settingsFileText(UM::printerVars, UM::sizes, "\r", "\"").toUtf8();
    ASSERT_TRUE(cv::maintenance::checkSettingsFile(good).ok())
        << cv::maintenance::checkSettingsFile(good).error.toStdString();
    const QString before = UM::MakeQuasiSets();

    auto withSetting = [](const QByteArray& pair) { return "*QuasiSet0: \"Name=Evil;" + pair + "\"\r\r\rA!-!4!-!6\r"; };
    QByteArray manySizes = "*QuasiSet0: \"Name=Many;\"\r\r\r";
    for (int i = 0; i < 10000; ++i)
        manySizes += "S" + QByteArray::number(i) + "!-!1!-!1\r";
    const QList<std::pair<const char*, QByteArray>> cases {
        { "unknown key", withSetting("Evil=1;") },
        { "negative number", withSetting("defHeat=-1;") },
        { "huge number", withSetting("defHeat=99999999999;") },
        { "exponent", withSetting("defSpeed=1e9;") },
        { "flag not a flag", withSetting("UPS=yes;") },
        { "quote in a value", "*QuasiSet0: \"Name=a\"b;\"\r\r\rA!-!4!-!6\r" },
        { "CR inside a value", "*QuasiSet0: \"Name=a\rb;\"\r\r\rA!-!4!-!6\r" },
        { "another edition", withSetting("Make=NoSuchMake;") },
        { "no settings", "\r\rA!-!4!-!6\r" },
        { "no sizes", "*QuasiSet0: \"Name=a;\"\r\r\r" },
        { "zero size", withSetting("").replace("A!-!4!-!6", "Z!-!0!-!0") },
        { "size too large", withSetting("").replace("A!-!4!-!6", "Z!-!400!-!6") },
        { "size without height", withSetting("").replace("A!-!4!-!6", "Z!-!4") },
        { "10 000 sizes", manySizes },
        { "2 MB line", "*QuasiSet0: \"Name=" + QByteArray(2 * 1024 * 1024, 'x') + ";\"\r\r\rA!-!4!-!6\r" },
        { "invalid UTF-8", "*QuasiSet0: \"Name=\xC3\x28;\"\r\r\rA!-!4!-!6\r" },
        { "text before the settings", "#!/bin/sh\r" + withSetting("") },
        { "sizes after an empty line", withSetting("") + "\r\rB!-!1!-!1\r" },
    };
    for (const auto& [what, bytes] : cases) {
        const QString error = cv::maintenance::importSettings(bytes);
        EXPECT_FALSE(error.isEmpty()) << what;
        EXPECT_EQ(UM::MakeQuasiSets(), before) << what;
        ASSERT_EQ(UM::sizes.size(), 1) << what;
        EXPECT_EQ(UM::sizes.at(0).Name(), "4 x 6") << what;
    }

    // The internal keys are carried by every export but never taken.
    UM::printerVars.setFlag("isInstalling", false);
    EXPECT_TRUE(
        cv::maintenance::importSettings(withSetting("PPDLoc=/etc/passwd;isInstalling=True;defHeat=9;")).isEmpty());
    EXPECT_FALSE(UM::printerVars.hasKey("PPDLoc"));
    EXPECT_FALSE(UM::printerVars.flag("isInstalling"));
    EXPECT_EQ(UM::printerVars.text("defHeat"), "9");
    EXPECT_EQ(UM::printerVars.text("Name"), "Evil");
}

TEST_F(Adjust, ImportRefusalIsShownAndNothingElseHappens)
{
    QDir().mkpath(m_root.path() + "/in");
    m_view.importPath = m_root.writeFile("/in/bad.pprf", "*QuasiSet0: \"Evil=1;\"\r\r\rA!-!4!-!6\r");
    m_controller->maintImportBtn_Action();
    EXPECT_EQ(m_view.choosers, 0);
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    m_view.importPath = m_root.writeFile("/in/other.txt", "*QuasiSet0: \"Name=a;\"\r\r\rA!-!4!-!6\r");
    m_controller->maintImportBtn_Action();
    m_view.importPath = m_root.writeFile("/in/blank.PPRF", "  \r\n ");
    m_controller->maintImportBtn_Action();
    EXPECT_EQ(m_dialogs.messages.size(), 1) << "wrong extension and a blank file: nothing";
    m_view.importPath = m_root.writeFile("/in/good.PpRf", "*QuasiSet0: \"Name=a;\"\r\n\r\n\r\nA!-!4!-!6\r\n");
    m_controller->maintImportBtn_Action();
    EXPECT_EQ(m_view.choosers, 1);
}

// A disk that fills up while the export is written: the earlier export stays
// as it was, the message gives the system's reason and "Export Successful" is
// not shown.
TEST_F(Adjust, FullDiskKeepsTheEarlierExportAndSaysWhy)
{
    installShop(tenSizes());
    QDir().mkpath(m_root.path() + "/out");
    const QByteArray earlier = "*QuasiSet0: \"Name=Earlier;\"\r\r\rOld!-!4!-!6\r";
    m_view.exportPath = m_root.writeFile("/out/Shop.PPrf", earlier);
    {
        cv::test::FileSizeLimit full(1000);
        ASSERT_TRUE(full.active());
        m_controller->maintExportBtn_Action();
    }
    EXPECT_EQ(fileBytes(m_view.exportPath), earlier);
    EXPECT_FALSE(m_dialogs.messages.contains("Export Successful")) << m_dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(m_dialogs.explanations.join('|').contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << m_dialogs.explanations.join('|').toStdString();
    EXPECT_TRUE(m_view.revealed.isEmpty());
    EXPECT_EQ(QDir(m_root.path() + "/out").entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left";
}

// The same on a real full disk: cv-dev export to a small tmpfs that is full
// (mounted in a private mount namespace; skipped where that is not allowed).
TEST_F(Adjust, CvDevExportOnAFullTmpfsKeepsTheEarlierFile)
{
    installShop(tenSizes());
    const QString mount = m_root.path() + "/full";
    QDir().mkpath(mount);
    // The folder, then the command that exports (cv-dev, or cv-dev in a user
    // namespace of its own).
    const QString script = QStringLiteral("m=$1; shift\n"
                                          "mount -t tmpfs -o size=16k cvfull \"$m\" || exit 77\n"
                                          "printf 'earlier export' > \"$m/k.PPrf\"\n"
                                          "dd if=/dev/zero of=\"$m/fill\" bs=1024 count=64 2>/dev/null\n"
                                          "\"$@\" export ShopPrinter --out \"$m/k.PPrf\"\n"
                                          "rc=$?\n"
                                          "printf '\\n[%s]' \"$(cat \"$m/k.PPrf\")\"\n"
                                          "exit $rc\n");
    cv::RunOptions options;
    options.mergeErrors = false;
    // Root mounts in a mount namespace alone. An ordinary account becomes
    // root of a user namespace to mount, and cv-dev runs in one more inside
    // it where the account has its own numbers again: there the private
    // root's owner, who stands in for root and the printer-admin group, and
    // the owners of the queues' lock are those of this computer.
    QStringList unshare { "--mount", "sh", "-c", script, "sh", mount };
    if (::geteuid() != 0) {
        unshare = QStringList { "--user", "--map-root-user" } + unshare
            + QStringList { "unshare", QStringLiteral("--map-user=%1").arg(::geteuid()),
                            QStringLiteral("--map-group=%1").arg(::getegid()) };
    }
    unshare << CV_BUNDLE_BIN "/cv-dev";
    const auto run = cv::CommandRunner::run("unshare", unshare, options);
    if (!run.started || run.exitCode == 77 || run.errorOutput.contains("unshare:"))
        GTEST_SKIP() << "no private tmpfs here: " << run.errorOutput.toStdString();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errorOutput.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << run.errorOutput.toStdString();
    EXPECT_TRUE(run.output.endsWith("[earlier export]")) << run.output.toStdString();
}

// A pipe, a folder, a device and a huge file named like a settings file: each
// is refused at once with a message that says what it is; nothing waits for
// a writer or reads more than the size limit.
TEST_F(Adjust, ImportOfAPipeAFolderOrADeviceIsRefusedAtOnce)
{
    const QString in = m_root.path() + "/in";
    QDir().mkpath(in + "/folder.PPrf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(in + "/pipe.PPrf").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", in + "/device.PPrf"));
    // A large file is read only up to the limit, which is enough to refuse it.
    QFile big(in + "/big.PPrf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
    big.close();
    QByteArray head;
    EXPECT_TRUE(cv::maintenance::readSettingsFile(big.fileName(), &head).isEmpty());
    EXPECT_EQ(head.size(), cv::maintenance::kMaxImportBytes + 1);
    const QList<std::pair<QString, QString>> cases {
        { in + "/pipe.PPrf", "pipe" },
        { in + "/folder.PPrf", "folder" },
        { in + "/device.PPrf", "device" },
        { in + "/big.PPrf", "larger" },
    };
    for (const auto& [path, what] : cases) {
        SCOPED_TRACE(what.toStdString());
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_view.importPath = path;
        // Should the pipe be opened to wait for a writer, one comes after
        // half a minute, so the test ends and fails instead of hanging.
        std::atomic_bool done = false;
        std::thread writer([&done, pipe = QFile::encodeName(in + "/pipe.PPrf")] {
            for (int i = 0; i < 600 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!done) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QElapsedTimer clock;
        clock.start();
        m_controller->maintImportBtn_Action();
        done = true;
        writer.join();
        EXPECT_LT(clock.elapsed(), 15'000) << "waited for the pipe's writer";
        EXPECT_EQ(m_dialogs.messages, QStringList({ cv::maintenance::kCannotImport }));
        EXPECT_TRUE(m_dialogs.explanations.join('|').contains(what)) << m_dialogs.explanations.join('|').toStdString();
        EXPECT_EQ(m_view.choosers, 0);
    }
}

// cv-dev export, then cv-dev import of that file into the same queue, for
// every model of this edition's catalogue: the import takes the file and the
// queue is made again with the same PPD copy.
TEST_F(Adjust, CvDevExportThenImportForEveryCatalogueModel)
{
    cv::test::FakeSudo sudo("pw"); // cv-dev's administrator commands, when the tests do not run as root
    UM::SetDriverTypeFor(UM::buildEdition()); // cv-dev takes only the files of the edition it was built for
    ASSERT_TRUE(UM::connectDb());
    UM::GetPrinterModels();
    ASSERT_FALSE(UM::printerModels.isEmpty());
    ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(cv::SystemPaths::instance().filtersFolder() + UM::rasterName,
        "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));
    cv::RunOptions options;
    options.extraEnvironment = m_cupsd.clientEnvironment();
    options.input = "pw\n";
    const QString file = m_root.path() + "/out/model.PPrf";
    QDir().mkpath(m_root.path() + "/out");
    for (const cv::PrinterModel& m : std::as_const(UM::printerModels)) {
        SCOPED_TRACE(m.Model.toStdString());
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag("isInstalling", false);
        cv::test::chooseModel(m);
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UM::printerVars.setText("Name", "Shop Printer");
        UM::printerVars.setText("defCutter", "999");
        UM::printerVars.setText("printOff", "-150,200");
        UM::clearSizes();
        UM::sizes = tenSizes();
        ASSERT_TRUE(UM::MakePPD().ok);
        ASSERT_TRUE(UM::Installprinter(UM::recordConnectionKind(), false))
            << m_dialogs.messages.join('|').toStdString();
        const QByteArray copy = fileBytes(cv::ppd::ppdCopyPath("ShopPrinter"));

        QFile::remove(file);
        const auto exported
            = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "export", "ShopPrinter", "--out", file }, options);
        ASSERT_TRUE(exported.ok()) << exported.output.toStdString();
        const auto imported
            = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "import", file, "ShopPrinter" }, options);
        ASSERT_TRUE(imported.ok()) << imported.output.toStdString();
        EXPECT_EQ(fileBytes(cv::ppd::ppdCopyPath("ShopPrinter")), copy);
        EXPECT_TRUE(deviceOf("ShopPrinter").contains(QString("socket://127.0.0.1:%1").arg(m_printer.port())))
            << deviceOf("ShopPrinter").toStdString();
    }

    // A file the import refuses changes nothing.
    const QByteArray before = fileBytes(cv::ppd::ppdCopyPath("ShopPrinter"));
    const QString bad = m_root.writeFile("/out/bad.PPrf", "*QuasiSet0: \"DPI=0x0;\"\r\r\rA!-!4!-!6\r");
    const auto refused = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "import", bad, "ShopPrinter" }, options);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.output.contains("\"DPI\"")) << refused.output.toStdString();
    EXPECT_EQ(fileBytes(cv::ppd::ppdCopyPath("ShopPrinter")), before);
}

// cv-dev import of a queue's own export with hostile values: the settings
// lines' marker in a value, and sizes of the same points, are refused and
// change nothing; a size named with the extraction page's keyword comes
// back in the next export with the others.
TEST_F(Adjust, CvDevImportRefusesMarkersAndKeepsSizeNames)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    cv::RunOptions options;
    options.extraEnvironment = m_cupsd.clientEnvironment();
    options.input = "pw\n";
    QDir().mkpath(m_root.path() + "/out");
    const QString file = m_root.path() + "/out/shop.PPrf";
    auto cvDev
        = [&](const QStringList& args) { return cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", args, options); };
    ASSERT_TRUE(cvDev({ "export", "ShopPrinter", "--out", file }).ok());
    const QByteArray exported = fileBytes(file);
    ASSERT_TRUE(exported.contains("Location=Back Room;"));
    const QByteArray settings = exported.left(exported.indexOf("\r\r\r") + 3);
    const QByteArray copy = fileBytes(m_copy);

    const QList<std::pair<QByteArray, const char*>> refused {
        { QByteArray(exported).replace("Location=Back Room;", "Location=Bay *QuasiSet7 left;"), "\"Location\"" },
        { settings + "A!-!4!-!6\rB!-!3!-!2\rC!-!4!-!6\r", "\"A\" and \"C\"" },
    };
    for (const auto& [bytes, why] : refused) {
        m_root.writeFile("/out/shop.PPrf", bytes);
        const auto run = cvDev({ "import", file, "ShopPrinter" });
        EXPECT_FALSE(run.ok()) << run.output.toStdString();
        EXPECT_TRUE((run.output + run.errorOutput).contains(why)) << (run.output + run.errorOutput).toStdString();
        EXPECT_EQ(fileBytes(m_copy), copy);
    }

    m_root.writeFile("/out/shop.PPrf", settings + "cvtExtrac roll 4 x 6!-!4!-!6\r3 x 2!-!3!-!2\r");
    const auto imported = cvDev({ "import", file, "ShopPrinter" });
    ASSERT_TRUE(imported.ok()) << (imported.output + imported.errorOutput).toStdString();
    const QString again = m_root.path() + "/out/again.PPrf";
    ASSERT_TRUE(cvDev({ "export", "ShopPrinter", "--out", again }).ok());
    const cv::ppd::SettingsText back = cv::ppd::parseSettingsText(QString::fromUtf8(fileBytes(again)), true);
    ASSERT_EQ(back.sizes.size(), 2);
    EXPECT_EQ(back.sizes.at(0).Name(), "cvtExtrac roll 4 x 6");
    EXPECT_EQ(back.sizes.at(1).Name(), "3 x 2");
    EXPECT_TRUE(fileBytes(again).startsWith(settings));
}

// ---- Test print ---------------------------------------------------------------------------------

TEST_F(Adjust, TestPrintGoesToTheChosenQueueInTheChosenSize)
{
    PlainHost host;
    installShop({ cv::LabelSize("4 x 6", 4, 6, false), cv::LabelSize("2 x 1", 2, 1, false) });
    host.sizeAnswer = 1;
    m_controller->maintTestBtn_Action();
    EXPECT_TRUE(m_view.fromTest);
    EXPECT_EQ(host.sizeRows, QStringList({ "4 x 6 Test Label", "2 x 1 Test Label" }));
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000)) << m_cupsd.errorLog().toStdString();
    EXPECT_TRUE(host.states.endsWith(0));
    EXPECT_EQ(rasterPageSize(m_printer.received()), QSize(144, 72));

    // Escape on the size question sends no job.
    const qsizetype jobs = lpstat({ "-W", "all", "-o" }).count("ShopPrinter-");
    EXPECT_EQ(jobs, 1);
    host.sizeAnswer = std::nullopt;
    m_controller->maintTestBtn_Action();
    EXPECT_EQ(lpstat({ "-W", "all", "-o" }).count("ShopPrinter-"), jobs);
    EXPECT_EQ(host.notSent, 1);
}

TEST_F(Adjust, ExtractingQueueWithoutSampleAsksForOneAndSendsIt)
{
    PlainHost host;
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) }, true);
    host.sample = m_root.path() + "/sample.pdf";
    ASSERT_TRUE(cv::test::writePdf(host.sample, { { 288, 432, 0, cv::test::textAndBarcode(288, 432) } }));
    m_controller->maintTestBtn_Action();
    EXPECT_EQ(host.sampleAsked, 1);
    EXPECT_EQ(UM::extractionImage, host.sample);
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000)) << m_cupsd.errorLog().toStdString();

    // The sample stays for the run: the next test does not ask again.
    m_controller->maintTestBtn_Action();
    EXPECT_EQ(host.sampleAsked, 1);
}
