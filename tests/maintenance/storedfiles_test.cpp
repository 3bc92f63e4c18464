// A queue's stored files against hostile entries: PPD copies that are not
// files, export targets that are not files, queue names the scheduler would
// refuse and import files whose text must not be shown.
#include "AdjustFixture.h"
#include "EntrySwapper.h"
#include "FakeSudo.h"

#include "maintenance/QueueList.h"
#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "platform/Command.h"
#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/PendingCopy.h"
#include "queue/QueueLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace UM = cv::UtilityMod;
using cv::test::fileBytes;

namespace {

class StoredFiles : public cv::test::AdjustFixture {
protected:
    // cv-dev under a time limit: a hang ends as a failure, not a stuck test.
    cv::CommandResult cvDev(const QStringList& args)
    {
        cv::RunOptions options;
        options.extraEnvironment = m_cupsd.clientEnvironment();
        options.mergeErrors = true;
        options.input = "pw\n";
        return cv::CommandRunner::run(QStringLiteral("timeout"),
            QStringList { QStringLiteral("60"), QStringLiteral(CV_BUNDLE_BIN "/cv-dev") } + args, options);
    }
    // A settings file cv-dev import takes for ShopPrinter: its own export.
    QString exportedFile()
    {
        const QString path = m_root.path() + "/out/Shop.PPrf";
        QDir().mkpath(m_root.path() + "/out");
        EXPECT_TRUE(cv::maintenance::exportQueue("ShopPrinter", path).isEmpty());
        return path;
    }
};

// What a hostile copy is made of, and the word its message holds.
struct Hostile {
    const char* what;
    const char* word;
};

void makeHostile(const QString& path, const QString& what)
{
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    if (what == "fifo")
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    else if (what == "zero")
        ASSERT_TRUE(QFile::link("/dev/zero", path));
    else if (what == "folder")
        ASSERT_TRUE(QDir().mkpath(path));
    else {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(2) << 30));
    }
}

// Opens the pipe for writing after a few seconds, so that a reader that
// waits for a writer ends instead of hanging the test.
class PipeRelease {
public:
    explicit PipeRelease(const QString& path)
        : m_thread([this, pipe = QFile::encodeName(path)] {
            for (int i = 0; i < 100 && !m_done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!m_done) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        })
    {
    }
    ~PipeRelease()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic_bool m_done = false;
    std::thread m_thread;
};

} // namespace

// A queue's copy that is a pipe, a link to a device, a huge sparse file or a
// folder: export, import, read-back and the Maintenance list each refuse it at
// once with a message that says what it is.
TEST_F(StoredFiles, HostileCopiesAreRefusedAtOnceWithAMessage)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition()); // cv-dev takes only its own edition's files
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString settings = exportedFile();
    ASSERT_FALSE(fileBytes(settings).isEmpty());
    const QString out = m_root.path() + "/out/again.PPrf";

    const QList<Hostile> cases { { "fifo", "pipe" }, { "zero", "device" }, { "sparse", "larger" },
        { "folder", "folder" } };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        makeHostile(m_copy, c.what);
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        {
            PipeRelease release(m_copy);
            // Export, in the program and in cv-dev.
            const QString refused = cv::maintenance::exportQueue("ShopPrinter", out);
            EXPECT_FALSE(refused.isEmpty());
            EXPECT_TRUE(m_dialogs.explanations.join('|').contains(c.word))
                << m_dialogs.explanations.join('|').toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));

            // The Maintenance list shows the queue; choosing it says what is wrong.
            m_dialogs.messages.clear();
            m_dialogs.explanations.clear();
            m_controller->refrBtn_Action();
            ASSERT_EQ(m_view.rows, QList<cv::maintenance::QueueRow>({ { "Shop Printer", "ShopPrinter" } }));
            m_controller->port_Change();
            EXPECT_EQ(m_dialogs.messages, QStringList({ "This printer is not compatible with this installer" }));
            EXPECT_TRUE(m_dialogs.explanations.join('|').contains(c.word))
                << m_dialogs.explanations.join('|').toStdString();
            EXPECT_FALSE(m_view.queueButtons);
        }
        for (const QStringList& args : { QStringList { "export", "ShopPrinter", "--out", out },
                 QStringList { "import", settings, "ShopPrinter" }, QStringList { "readback", m_copy } }) {
            SCOPED_TRACE(args.first().toStdString());
            PipeRelease release(m_copy);
            const cv::CommandResult r = cvDev(args);
            EXPECT_EQ(r.exitCode, 1) << r.output.toStdString(); // 124: the time limit ended it
            EXPECT_TRUE(r.output.contains(c.word)) << r.output.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));
        }
        // The hostile entry is left as it was.
        EXPECT_TRUE(QFileInfo(m_copy).exists() || QFileInfo(m_copy).isSymLink());
        if (QString(c.what) == "folder")
            QDir(m_copy).removeRecursively();
    }
}

// Export onto a pipe, a device node, a folder or a link to a pipe: refused
// with a message, and the entry is left exactly as it was.
TEST_F(StoredFiles, ExportWritesOnlyToAFileOrANewName)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString dir = m_root.path() + "/out";
    QDir().mkpath(dir + "/folder.PPrf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.PPrf").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir + "/pipe.PPrf", dir + "/link.PPrf"));
    QStringList targets { dir + "/pipe.PPrf", dir + "/folder.PPrf", dir + "/link.PPrf" };
    const bool root = ::geteuid() == 0;
    if (root) {
        // A node of the null device, as /dev/null is made.
        ASSERT_EQ(::mknod(QFile::encodeName(dir + "/null.PPrf").constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        targets << dir + "/null.PPrf";
    }
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        struct stat before { };
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &before), 0);
        m_view.exportPath = target;
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_controller->maintExportBtn_Action();
        EXPECT_EQ(m_dialogs.messages.size(), 1);
        EXPECT_TRUE(m_dialogs.explanations.join('|').contains("not a file"))
            << m_dialogs.explanations.join('|').toStdString();
        const cv::CommandResult r = cvDev({ "export", "ShopPrinter", "--out", target });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.output.contains("not a file")) << r.output.toStdString();

        struct stat after { };
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size(),
        targets.size());

    // A regular file and a new name are written.
    m_dialogs.messages.clear();
    EXPECT_TRUE(cv::maintenance::exportQueue("ShopPrinter", dir + "/new.PPrf").isEmpty());
    EXPECT_TRUE(cv::maintenance::exportQueue("ShopPrinter", dir + "/new.PPrf").isEmpty());
    EXPECT_FALSE(fileBytes(dir + "/new.PPrf").isEmpty());
}

// The queue name is checked before anything is written: a name CUPS refuses
// leaves no copy behind, and the export of a copy without a queue fails.
TEST_F(StoredFiles, QueueNamesCupsRefusesLeaveNothingBehind)
{
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    // At most 127 bytes of UTF-8; é takes two.
    const QList<std::pair<QString, bool>> cases {
        { QString(127, QChar('a')), true },
        { QString(128, QChar('a')), false },
        { QString(160, QChar('P')), false },
        { QString(63, QChar(0xE9)) + "a", true },
        { QString(64, QChar(0xE9)), false },
        { QString("Desk") + QChar(0x7) + "Printer", false },
        { QString("Desk#1"), false },
        { QString("Desk\"1"), false },
        { QString("Desk") + QChar(0x200B), false },
    };
    for (const auto& [name, accepted] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(cv::isValidQueueName(name), accepted);
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag("isInstalling", true);
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UM::printerVars.setText("Name", name);
        UM::printerVars.setText("Make", cv::App().driverType);
        UM::clearSizes();
        UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
        auto entries = [&] {
            return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        };
        const QStringList before = entries();
        const cv::ppd::PpdWriteResult made = UM::MakePPD();
        EXPECT_EQ(made.ok, accepted) << made.error.toStdString();
        if (accepted) {
            EXPECT_TRUE(UM::Installprinter(UM::recordConnectionKind(), false))
                << m_dialogs.messages.join('|').toStdString();
            continue;
        }
        if (name.size() > 100) {
            EXPECT_TRUE(made.error.contains("127")) << made.error.toStdString();
        }
        EXPECT_EQ(entries(), before);
        EXPECT_FALSE(UM::Installprinter(UM::recordConnectionKind(), false));
    }
    EXPECT_FALSE(lpstat({ "-v" }).contains(QString(128, QChar('a'))));

    // A copy whose queue does not exist is not exported.
    addCopy("Gone.PPD");
    const QString out = m_root.path() + "/gone.PPrf";
    EXPECT_TRUE(cv::maintenance::exportQueue("Gone", out).contains("no printer queue"));
    const cv::CommandResult r = cvDev({ "export", "Gone", "--out", out });
    EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// A refused import names the fault, never what the file holds: a link to a
// file of secrets shows none of them.
TEST_F(StoredFiles, RefusedImportDoesNotShowTheFilesText)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString secret = "s3cr3tHashValue";
    const QList<QByteArray> files {
        "root:$6$" + secret.toUtf8() + ":19000:0:99999:7:::\nbin:*:19000:0:99999:7:::\n",
        "*QuasiSet0: \"" + secret.toUtf8() + "=1;\"\r\r\rA!-!4!-!6\r",
        "*QuasiSet0: \"defHeat=" + secret.toUtf8() + ";\"\r\r\rA!-!4!-!6\r",
    };
    for (const QByteArray& text : files) {
        SCOPED_TRACE(text.toStdString());
        const QString target = m_root.writeFile("/secret/shadow", text);
        const QString link = m_root.path() + "/in/settings.PPrf";
        QDir().mkpath(m_root.path() + "/in");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));

        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_view.importPath = link;
        m_controller->maintImportBtn_Action();
        EXPECT_EQ(m_dialogs.messages, QStringList({ cv::maintenance::kCannotImport }));
        EXPECT_FALSE(m_dialogs.explanations.join('|').isEmpty());
        EXPECT_FALSE(m_dialogs.explanations.join('|').contains(secret))
            << m_dialogs.explanations.join('|').toStdString();

        const cv::CommandResult r = cvDev({ "import", link, "ShopPrinter" });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.output.contains(secret)) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains("cannot be imported")) << r.output.toStdString();
    }
}

// ---- A rebuild cut short --------------------------------------------------------------------

// cv-dev import killed (SIGKILL) right after each step of the rebuild: the
// queue's copy, once the next start or read has settled it, is the PPD the
// scheduler prints with, of the generation the kill left the scheduler at.
TEST_F(StoredFiles, RebuildKilledAtEachStepIsSettledToTheSchedulersPpd)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString original = exportedFile();
    const QString changed = m_root.writeFile("/out/changed.PPrf",
        QString::fromUtf8(fileBytes(original)).replace("Location=Back Room;", "Location=Front Room;").toUtf8());
    ASSERT_NE(fileBytes(changed), fileBytes(original));
    const QString pending = UM::pendingCopyOf("ShopPrinter");
    auto same
        = [&] { return UM::comparableText(fileBytes(m_copy)) == UM::comparableText(schedulerPpd("ShopPrinter")); };
    auto killedAt = [&](const char* step) {
        cv::RunOptions options;
        options.extraEnvironment = m_cupsd.clientEnvironment();
        options.extraEnvironment.insert("CV_DEV_KILL_REBUILD_AFTER", step);
        options.input = "pw\n";
        return cv::CommandRunner::run("sh",
            { "-c", "\"$@\"; echo \"[exit $?]\"", "sh", CV_BUNDLE_BIN "/cv-dev", "import", changed, "ShopPrinter" },
            options);
    };
    auto reset = [&] {
        const cv::CommandResult r = cvDev({ "import", original, "ShopPrinter" });
        ASSERT_TRUE(r.ok()) << r.output.toStdString();
        ASSERT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Back Room;"));
        ASSERT_TRUE(same());
    };
    reset();

    struct Case {
        const char* step;
        bool pendingLeft;
        const char* generation; // the Location both hold afterwards
    };
    const QList<Case> cases {
        { "written", true, "Back Room" },
        { "scheduler", true, "Front Room" },
        { "copy", false, "Front Room" },
    };
    for (const bool atStart : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.step) + (atStart ? " / next start" : " / next read"));
            const cv::CommandResult r = killedAt(c.step);
            ASSERT_TRUE(r.output.contains("[exit 137]")) << r.output.toStdString();
            EXPECT_EQ(QFileInfo::exists(pending), c.pendingLeft);
            // The copy never runs ahead of the scheduler.
            EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Front Room;") || same());

            if (atStart) {
                UM::settleRebuilds();
            } else {
                ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
                EXPECT_EQ(UM::printerVars.text("Location"), c.generation);
            }
            EXPECT_FALSE(QFileInfo::exists(pending));
            EXPECT_TRUE(same());
            EXPECT_TRUE(schedulerPpd("ShopPrinter").contains(QString("Location=%1;").arg(c.generation).toUtf8()));
            // What the next export says is what prints.
            const QString out = m_root.path() + "/out/after.PPrf";
            EXPECT_TRUE(cv::maintenance::exportQueue("ShopPrinter", out).isEmpty());
            EXPECT_TRUE(fileBytes(out).contains(QString("Location=%1;").arg(c.generation).toUtf8()));
            reset();
        }
    }

    // A pending file the scheduler never took and a queue that is gone: the
    // next start removes it.
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/.Gone.PPD.pending", "*PPD-Adobe: \"4.3\"\n");
    UM::settleRebuilds();
    EXPECT_FALSE(QFileInfo::exists(UM::pendingCopyOf("Gone")));
}

// ---- Entries of the PPD folder the program did not write -------------------------------------

namespace {

struct EntryState {
    bool exists = false;
    bool regular = false;
    nlink_t links = 0;
    ino_t inode = 0;
};

EntryState entryOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return { true, S_ISREG(st.st_mode), st.st_nlink, st.st_ino };
}

} // namespace

// A pending entry that is not a regular file this program wrote (a link to
// the copy or elsewhere, a hard link, a folder, a pipe, another account's
// file) is removed, never followed, and the user is told; the temporary files
// of a write cut short are removed too. The copy stays the scheduler's PPD,
// whichever road settles: the start-up check, the export in the program or in
// cv-dev, and the import.
TEST_F(StoredFiles, PendingEntriesThatAreNotOwnFilesAreRemovedNeverFollowed)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString settings = exportedFile();
    const QByteArray copyBytes = fileBytes(m_copy);
    const QString pending = UM::pendingCopyOf("ShopPrinter");
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    // A file elsewhere that holds what the scheduler prints, as a planted
    // file would, and another PPD.
    const QString twin = m_root.writeFile("/elsewhere/twin.ppd", schedulerPpd("ShopPrinter"));
    const QString other = m_root.writeFile("/elsewhere/other.ppd", copyBytes + "*% other\r");
    const QByteArray otherBytes = fileBytes(other);

    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* word; // what the message says it is; nullptr: nothing is said
    };
    const QList<Case> cases {
        { "link to the copy, relative", [&] { ASSERT_TRUE(QFile::link("ShopPrinter.PPD", pending)); }, "link" },
        { "link to the copy, absolute", [&] { ASSERT_TRUE(QFile::link(m_copy, pending)); }, "link" },
        { "link elsewhere", [&] { ASSERT_TRUE(QFile::link(other, pending)); }, "link" },
        { "hard link to a file elsewhere",
            [&] { ASSERT_EQ(::link(QFile::encodeName(twin).constData(), QFile::encodeName(pending).constData()), 0); },
            "hard link" },
        { "hard link to the copy",
            [&] {
                ASSERT_EQ(::link(QFile::encodeName(m_copy).constData(), QFile::encodeName(pending).constData()), 0);
            },
            "hard link" },
        { "folder",
            [&] {
                ASSERT_TRUE(QDir().mkpath(pending));
                ASSERT_TRUE(QFile::link(m_copy, pending + "/inside"));
            },
            "folder" },
        { "pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(pending).constData(), 0600), 0); }, "pipe" },
        { "temporary files a write cut short left",
            [&] {
                m_root.writeFile("/Library/Printers/Corvantis/PPDS/.ShopPrinter.PPD.pending.Ab12Cd", "*PPD-Adobe");
                ASSERT_TRUE(QFile::link(m_copy, folder + ".ShopPrinter.PPD.pending.Zz98Yx"));
            },
            nullptr },
    };
    QList<Case> all = cases;
    if (::geteuid() == 0) {
        all.append({ "another account's file",
            [&] {
                QFile::copy(twin, pending);
                ASSERT_EQ(::chown(QFile::encodeName(pending).constData(), 65534, 65534), 0);
            },
            "another account" });
    }
    const QStringList roads { "start", "export", "cv-dev export", "cv-dev import" };
    for (const Case& c : all) {
        for (const QString& road : roads) {
            SCOPED_TRACE(std::string(c.what) + " / " + road.toStdString());
            c.plant();
            m_dialogs.messages.clear();
            m_dialogs.explanations.clear();
            QString said;
            const QString out = m_root.path() + "/out/road.PPrf";
            QFile::remove(out);
            if (road == "start") {
                UM::settleRebuilds();
                said = m_dialogs.explanations.join('|');
            } else if (road == "export") {
                EXPECT_EQ(cv::maintenance::exportQueue("ShopPrinter", out), QString());
                said = m_dialogs.explanations.join('|');
            } else {
                const cv::CommandResult r = road == "cv-dev export" ? cvDev({ "export", "ShopPrinter", "--out", out })
                                                                    : cvDev({ "import", settings, "ShopPrinter" });
                EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
                said = r.output;
            }
            if (c.word)
                EXPECT_TRUE(said.contains(c.word)) << said.toStdString();
            else
                EXPECT_FALSE(said.contains("removed")) << said.toStdString();
            // Nothing is left at the pending name or of the temporaries, and
            // nothing a link led to changed.
            EXPECT_FALSE(entryOf(pending).exists);
            EXPECT_EQ(
                QDir(folder).entryList({ ".ShopPrinter.PPD.pending*" }, QDir::AllEntries | QDir::Hidden | QDir::System),
                QStringList());
            EXPECT_EQ(fileBytes(other), otherBytes);
            // The copy is a file of its own, and the scheduler's PPD.
            const EntryState copy = entryOf(m_copy);
            EXPECT_TRUE(copy.regular);
            EXPECT_EQ(copy.links, nlink_t(1));
            EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(schedulerPpd("ShopPrinter")));
            if (road != "cv-dev import") {
                EXPECT_EQ(fileBytes(m_copy), copyBytes);
            }
            if (road.contains("export")) {
                EXPECT_TRUE(fileBytes(out).contains("Location=Back Room;"));
            }
        }
    }
}

// Another account of the printer-admin group swaps an entry the program
// removes (the pending name, the temporary name of a write cut short, a copy
// in other letter case), as fast as it can, with a link to a folder full of
// files outside, while exports and installs run: not one file outside goes.
// Once it stops, the next install clears what it left and works.
TEST_F(StoredFiles, EntriesSwappedForLinksNeverLeadOutsideThePpdFolder)
{
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    const QString out = m_root.path() + "/out/swapped.PPrf";
    QDir().mkpath(m_root.path() + "/out");
    auto install = [&] {
        QString why;
        return UM::readBackQueue("ShopPrinter") == 0
            && cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why);
    };
    auto filesIn = [](const QString& outside) {
        return QDir(outside).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    struct Case {
        QString name;
        bool exports; // an export removes it too, not only an install
        int rounds; // at most: one removal at each install, more at an export
    };
    const Case cases[] = {
        { ".ShopPrinter.PPD.pending", true, 40 },
        { ".ShopPrinter.PPD.pending.Ab12Cd", true, 40 },
        { "shopprinter.PPD", false, 150 },
    };
    for (const auto& [name, exports, maxRounds] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString outside = m_root.path() + "/outside/" + name;
        for (int i = 0; i < 300; ++i)
            m_root.writeFile("/outside/" + name + QString("/file%1").arg(i), "kept", 0600);
        const QStringList kept = filesIn(outside);
        ASSERT_EQ(kept.size(), 300);
        int rounds = 0;
        {
            cv::test::EntrySwapper swapper(folder + name, m_root.path() + "/other/" + name, outside);
            // Bounded in rounds and in time; ends early once a file outside went.
            QElapsedTimer timer;
            timer.start();
            while (rounds < maxRounds && timer.elapsed() < 60000 && filesIn(outside) == kept) {
                if (exports)
                    cv::maintenance::exportQueue("ShopPrinter", out);
                install();
                ++rounds;
            }
            swapper.stop();
            EXPECT_GT(swapper.swaps(), 0);
        }
        EXPECT_EQ(filesIn(outside), kept) << "after " << rounds << " rounds";
        // The other account gone, an install clears what it left.
        EXPECT_TRUE(install()) << m_dialogs.messages.join('|').toStdString();
        EXPECT_FALSE(entryOf(folder + name).exists);
        EXPECT_EQ(cv::maintenance::exportQueue("ShopPrinter", out), QString());
        EXPECT_TRUE(fileBytes(out).contains("Location=Back Room;"));
        EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(schedulerPpd("ShopPrinter")));
        EXPECT_EQ(filesIn(outside), kept);
    }
}

// The scheduler gets the PPD the program made, never what another account
// puts at the pending name once it is written: a link there to a PPD
// elsewhere (a root-only file) is never read, and the copy and the
// scheduler's PPD stay of one generation.
TEST_F(StoredFiles, TheSchedulerGetsThePpdThatWasMadeNeverWhatThePendingNameLeadsTo)
{
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray secretBytes = fileBytes(m_copy).replace("Location=Back Room;", "Location=Secret Room;");
    const QString secret = m_root.writeFile("/elsewhere/secret.ppd", secretBytes, 0600);
    const QString pending = UM::pendingCopyOf("ShopPrinter");
    struct Hook {
        explicit Hook(std::function<void(cv::maintenance::RebuildStep)> f)
        {
            cv::maintenance::testing::onRebuildStep(std::move(f));
        }
        ~Hook() { cv::maintenance::testing::onRebuildStep({}); }
    } hook([&](cv::maintenance::RebuildStep step) {
        if (step == cv::maintenance::RebuildStep::NewPpdWritten) {
            QFile::remove(pending);
            EXPECT_TRUE(QFile::link(secret, pending));
        }
    });
    ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
    UM::printerVars.setText("Location", "Porch");
    QString why;
    EXPECT_TRUE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why)) << why.toStdString();
    const QByteArray printing = schedulerPpd("ShopPrinter");
    EXPECT_FALSE(printing.contains("Secret Room"));
    EXPECT_TRUE(printing.contains("Location=Porch;"));
    EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(printing));
    EXPECT_FALSE(entryOf(pending).exists);
    EXPECT_EQ(fileBytes(secret), secretBytes);
}

// A copy that is not a whole PPD of this program (text, a link to
// /etc/passwd, cut short at several points, a second marker inside a
// settings value, a size that does not parse) is refused with a message by
// the export in the program and in cv-dev, cv-dev readback, cv-dev import and
// the Maintenance list: nothing is written and the queue stays as it was.
TEST_F(StoredFiles, CopiesThatAreNotWholeAreRefusedOnEveryRoad)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false), cv::LabelSize("2 x 1", 2, 1, false) });
    const QString settings = exportedFile();
    const QByteArray whole = fileBytes(m_copy);
    const QByteArray printing = schedulerPpd("ShopPrinter");
    const qsizetype sizesAt = whole.indexOf("*PageSize w144h72");
    ASSERT_GT(sizesAt, 0);

    struct Case {
        const char* what;
        QByteArray bytes; // empty: a link to /etc/passwd
    };
    QByteArray secondMarker = whole;
    secondMarker.replace("Location=Back Room;", "Location=Bay *QuasiSet9 left;");
    QByteArray unparsed = whole;
    unparsed.replace("<</PageSize[144 72]", "<</PageSize[144 seventy-two]");
    QByteArray unclosedSettings = whole;
    const qsizetype lineEnd = unclosedSettings.indexOf('\r', unclosedSettings.indexOf("*QuasiSet1:"));
    ASSERT_EQ(unclosedSettings.at(lineEnd - 1), '"');
    unclosedSettings.remove(lineEnd - 1, 1);
    const QList<Case> cases {
        { "text", "Shop Printer\nBack Room\n" },
        { "link to /etc/passwd", {} },
        { "cut short at 3000 bytes", whole.left(3000) },
        { "cut short in the settings lines", whole.left(whole.indexOf("*QuasiSet2")) },
        { "cut short between the two sizes", whole.left(sizesAt) },
        { "cut short before its last line", whole.left(whole.lastIndexOf("*% End of")) },
        { "cut short in its last line", whole.left(whole.size() - 4) },
        { "second marker inside a value", secondMarker },
        { "size that does not parse", unparsed },
        { "settings line that is not whole", unclosedSettings },
    };
    const QString out = m_root.path() + "/out/refused.PPrf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_copy);
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::link("/etc/passwd", m_copy));
        else
            m_root.writeFile("/Library/Printers/Corvantis/PPDS/ShopPrinter.PPD", c.bytes);

        m_dialogs.messages.clear();
        EXPECT_FALSE(cv::maintenance::exportQueue("ShopPrinter", out).isEmpty());
        EXPECT_EQ(m_dialogs.messages, QStringList({ "This printer is not compatible with this installer" }));
        EXPECT_FALSE(QFileInfo::exists(out));

        // The list shows the queue; choosing it says the copy cannot be used.
        m_dialogs.messages.clear();
        m_controller->refrBtn_Action();
        ASSERT_EQ(m_view.rows, QList<cv::maintenance::QueueRow>({ { "Shop Printer", "ShopPrinter" } }));
        m_controller->port_Change();
        EXPECT_EQ(m_dialogs.messages, QStringList({ "This printer is not compatible with this installer" }));
        EXPECT_FALSE(m_view.queueButtons);

        for (const QStringList& args : { QStringList { "export", "ShopPrinter", "--out", out },
                 QStringList { "readback", m_copy }, QStringList { "import", settings, "ShopPrinter" } }) {
            SCOPED_TRACE(args.first().toStdString());
            const cv::CommandResult r = cvDev(args);
            EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
            EXPECT_FALSE(r.output.contains("root:")) << r.output.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));
        }
        EXPECT_EQ(schedulerPpd("ShopPrinter"), printing);
    }

    // The whole copy again: every road takes it.
    QFile::remove(m_copy);
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/ShopPrinter.PPD", whole);
    EXPECT_EQ(cv::maintenance::exportQueue("ShopPrinter", out), QString());
    EXPECT_EQ(fileBytes(out), fileBytes(settings));
    const cv::CommandResult r = cvDev({ "readback", m_copy });
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}

// Export never writes onto a queue's copy, into the PPD folder or through a
// link that leads there, however many hops the chain has and whichever of
// them are relative or lead through a link to the folder; the copy stays as
// it was.
TEST_F(StoredFiles, ExportNeverWritesIntoThePpdFolder)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray whole = fileBytes(m_copy);
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    const QString outDir = m_root.path() + "/out/";
    QDir().mkpath(outDir + "deeper");
    const QString link = outDir + "link.PPrf";
    ASSERT_TRUE(QFile::link(m_copy, link));
    const QString dangling = outDir + "dangling.PPrf";
    ASSERT_TRUE(QFile::link(folder + "new.PPrf", dangling));
    // l1 -> l2 -> PPDS/NewName.PPD, the first hop relative, the last dangling.
    ASSERT_TRUE(QFile::link("l2", outDir + "l1"));
    ASSERT_TRUE(QFile::link(folder + "NewName.PPD", outDir + "l2"));
    // The same to a pending name, every hop relative, one through "..".
    ASSERT_TRUE(QFile::link("deeper/p2", outDir + "p1"));
    ASSERT_TRUE(QFile::link("../../Library/Printers/Corvantis/PPDS/.NewName.PPD.pending", outDir + "deeper/p2"));
    // A link to the folder itself, a file through it, and a chain through it.
    const QString folderLink = outDir + "ppds";
    ASSERT_TRUE(QFile::link(folder, folderLink));
    ASSERT_TRUE(QFile::link("ppds/Chained.PPD", outDir + "c1"));
    // "ppds/.." read as the system reads it: the folder above the one "ppds" leads to.
    ASSERT_TRUE(QFile::link("ppds/../PPDS/Up.PPD", outDir + "u1"));
    for (const QString& target : { m_copy, folder + "Shop.PPrf", QString(folder + "../PPDS/ShopPrinter.PPD"), link,
             dangling, outDir + "l1", outDir + "p1", folderLink, folderLink + "/New.PPrf", outDir + "c1",
             outDir + "u1" }) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_TRUE(cv::maintenance::exportQueue("ShopPrinter", target).contains("PPD copies"));
        const cv::CommandResult r = cvDev({ "export", "ShopPrinter", "--out", target });
        EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
        m_view.exportPath = target;
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        m_controller->maintExportBtn_Action();
        EXPECT_TRUE(m_dialogs.explanations.join('|').contains("PPD copies"))
            << m_dialogs.explanations.join('|').toStdString();
        EXPECT_FALSE(m_dialogs.messages.contains("Export Successful"));
        EXPECT_EQ(fileBytes(m_copy), whole);
        EXPECT_TRUE(entryOf(m_copy).regular);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        QStringList({ "ShopPrinter.PPD" }));
}

// Importing a sharing value that does not match the queue keeps the queue's
// own: a direct queue never becomes one of another computer (whose PPD
// carries *APRemoteQueueID), there and back.
TEST_F(StoredFiles, ImportedSharingNeverChangesWhatKindOfQueueItIs)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString original = exportedFile();
    ASSERT_TRUE(fileBytes(original).contains("isShared=False;"));
    const QString shared = m_root.writeFile("/out/shared.PPrf",
        QString::fromUtf8(fileBytes(original))
            .replace("isShared=False;", "isShared=True;")
            .replace("Location=Back Room;", "Location=Front Room;")
            .toUtf8());
    const QString device = deviceOf("ShopPrinter");
    for (const QString& in : { shared, original, shared }) {
        SCOPED_TRACE(in.toStdString());
        const cv::CommandResult r = cvDev({ "import", in, "ShopPrinter" });
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        const QByteArray printing = schedulerPpd("ShopPrinter");
        EXPECT_FALSE(printing.contains("*APRemoteQueueID")) << printing.toStdString();
        EXPECT_TRUE(printing.contains("isShared=False;"));
        const cv::CupsState::QueueRead read = cv::CupsState::readQueue("ShopPrinter");
        ASSERT_TRUE(read.found);
        EXPECT_FALSE(read.queue.remote());
        EXPECT_EQ(deviceOf("ShopPrinter"), device);
        EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(printing));
    }
    // The rest of the file was taken.
    EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Front Room;"));
}

// ---- Queue names in other letter case -----------------------------------------------------------

// "Case Q", "case q" and "CASE Q" are one queue to the scheduler: the install
// plan names it as the scheduler does, it keeps one copy under that name,
// the list shows one row, and export and import find it in any letter case.
// Second copies an earlier version made are left out of the list, removed at
// the next start, and a copy left only in another letter case still reads
// and gives way to the queue's own at the next rebuild.
TEST_F(StoredFiles, QueueNamesDifferingOnlyInCaseAreOneQueue)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    auto copiesOfQueue = [&] {
        QStringList out;
        for (const QString& e : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name)) {
            if (e.startsWith("caseq", Qt::CaseInsensitive) || e.startsWith(".caseq", Qt::CaseInsensitive))
                out << e;
        }
        return out;
    };
    auto installAs = [&](const QString& name) {
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag("isInstalling", true);
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UM::printerVars.setText("Name", name);
        UM::printerVars.setText("Location", "Hall");
        UM::printerVars.setText("Make", cv::App().driverType);
        UM::clearSizes();
        UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
        QString why;
        UM::InstallPlan plan;
        EXPECT_TRUE(cv::maintenance::installQueue(UM::KindSocket, false, &why, &plan)) << why.toStdString();
        return plan;
    };
    EXPECT_EQ(installAs("Case Q").queue, "CaseQ");
    for (const char* name : { "case q", "CASE Q" }) {
        SCOPED_TRACE(name);
        const std::optional<UM::QueueNow> now = UM::schedulerQueue(UM::installQueueName(UM::KindSocket));
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->name, "CaseQ");
        EXPECT_EQ(installAs(name).queue, "CaseQ");
        EXPECT_EQ(copiesOfQueue(), QStringList({ "CaseQ.PPD" }));
    }
    const auto all = cv::CupsState::queues();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(std::count_if(all->cbegin(), all->cend(),
                  [](const cv::CupsState::Queue& q) { return q.name.compare("caseq", Qt::CaseInsensitive) == 0; }),
        1);
    EXPECT_TRUE(fileBytes(folder + "CaseQ.PPD").contains("Name=CASE Q;"));
    const QList<cv::maintenance::QueueRow> rows { { "CASE Q", "CaseQ" }, { "Shop Printer", "ShopPrinter" } };
    EXPECT_EQ(cv::maintenance::installedQueues(), rows);
    cv::CommandResult r = cvDev({ "queues" });
    EXPECT_EQ(r.output, "CASE Q\tCaseQ\nShop Printer\tShopPrinter\n");

    // Export and import by a name in other letters.
    const QString file = m_root.path() + "/out/case.PPrf";
    QDir().mkpath(m_root.path() + "/out");
    r = cvDev({ "export", "caseq", "--out", file });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(fileBytes(file).contains("Name=CASE Q;"));
    const QString changed = m_root.writeFile(
        "/out/changed.PPrf", QString::fromUtf8(fileBytes(file)).replace("Location=Hall;", "Location=Yard;").toUtf8());
    r = cvDev({ "import", changed, "CASEQ" });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(schedulerPpd("CaseQ").contains("Location=Yard;"));
    EXPECT_EQ(copiesOfQueue(), QStringList({ "CaseQ.PPD" }));
    EXPECT_EQ(UM::comparableText(fileBytes(folder + "CaseQ.PPD")), UM::comparableText(schedulerPpd("CaseQ")));

    // Second copies of one queue, as an earlier version left them.
    const QByteArray copy = fileBytes(folder + "CaseQ.PPD");
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/caseq.PPD", copy);
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/CASEQ.ppd", copy);
    EXPECT_EQ(cv::maintenance::installedQueues(), rows);
    UM::RemoveOldPPDs();
    EXPECT_EQ(copiesOfQueue(), QStringList({ "CaseQ.PPD" }));

    // A copy left only under another letter case: read, then replaced by the
    // queue's own at the next rebuild.
    ASSERT_TRUE(QFile::rename(folder + "CaseQ.PPD", folder + "caseq.PPD"));
    UM::RemoveOldPPDs();
    EXPECT_EQ(copiesOfQueue(), QStringList({ "caseq.PPD" }));
    ASSERT_EQ(UM::readBackQueue("CaseQ"), 0);
    EXPECT_EQ(UM::printerVars.text("Location"), "Yard");
    UM::printerVars.setText("Location", "Porch");
    QString why;
    ASSERT_TRUE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why)) << why.toStdString();
    EXPECT_EQ(copiesOfQueue(), QStringList({ "CaseQ.PPD" }));
    EXPECT_TRUE(fileBytes(folder + "CaseQ.PPD").contains("Location=Porch;"));
}

// ---- Changes of one queue at once ---------------------------------------------------------------

// Two and six cv-dev imports of one queue at once, round after round, each
// pausing inside its rebuild as a loaded machine may: they take turns, each
// succeeds, and the copy always holds the generation the scheduler prints
// with, with no pending file left.
TEST_F(StoredFiles, ConcurrentImportsOfOneQueueTakeTurns)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString original = exportedFile();
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << m_root.writeFile(QString("/out/place%1.PPrf").arg(i),
            QString::fromUtf8(fileBytes(original))
                .replace("Location=Back Room;", QString("Location=Place %1;").arg(i))
                .toUtf8());
    }
    QProcessEnvironment environment = m_cupsd.clientEnvironment();
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys()) {
        if (!environment.contains(name))
            environment.insert(name, QProcessEnvironment::systemEnvironment().value(name));
    }
    struct Run {
        int count; // processes at once
        int rounds;
        const char* pauseAfter; // the step of the rebuild each pauses after
    };
    const Run runs[] = { { 2, 6, "written" }, { 2, 6, "scheduler" }, { 6, 4, "scheduler" } };
    for (const auto& [count, rounds, pauseAfter] : runs) {
        environment.insert("CV_DEV_PAUSE_REBUILD_AFTER", pauseAfter);
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(
                QString("%1 at once, pausing after %2, round %3").arg(count).arg(pauseAfter).arg(round).toStdString());
            std::vector<std::unique_ptr<QProcess>> imports;
            for (int i = 0; i < count; ++i) {
                auto p = std::make_unique<QProcess>();
                p->setProcessEnvironment(environment);
                p->setProcessChannelMode(QProcess::MergedChannels);
                p->start(CV_BUNDLE_BIN "/cv-dev", { "import", files.at(i), "ShopPrinter" });
                imports.push_back(std::move(p));
            }
            for (auto& p : imports) {
                ASSERT_TRUE(p->waitForStarted());
                // Written now: a process waited for later would not get it before.
                p->write("pw\n");
                EXPECT_TRUE(p->waitForBytesWritten());
                p->closeWriteChannel();
            }
            for (auto& p : imports) {
                EXPECT_TRUE(p->waitForFinished(240000));
                EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
            }
            const QByteArray printing = schedulerPpd("ShopPrinter");
            EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(printing));
            EXPECT_FALSE(QFileInfo::exists(UM::pendingCopyOf("ShopPrinter")));
            EXPECT_TRUE(printing.contains("Location=Place ")) << printing.left(2000).toStdString();
        }
    }
}

// While another program holds the lock, a rebuild, a read and an
// adjustment give up after their wait with a message and change nothing.
TEST_F(StoredFiles, HeldLockRefusesWithAMessage)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray copy = fileBytes(m_copy);
    const QByteArray printing = schedulerPpd("ShopPrinter");
    ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
    UM::printerVars.setText("Location", "Cellar");

    const QString lock = cv::SystemPaths::instance().queueLockFile();
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    UM::testing::setQueueLockWait(100);
    QString why;
    EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why));
    EXPECT_TRUE(why.contains("Another program is changing")) << why.toStdString();
    m_dialogs.explanations.clear();
    EXPECT_EQ(UM::readBackQueue("ShopPrinter"), 1);
    EXPECT_EQ(m_dialogs.explanations.filter("Another program is changing").size(), 1);
    m_dialogs.explanations.clear();
    m_controller->maintAdjDefBtn_Action();
    EXPECT_EQ(m_dialogs.explanations.filter("Another program is changing").size(), 1);
    EXPECT_EQ(m_view.windowsShown, 0);
    ::close(fd);
    UM::testing::setQueueLockWait(0);
    EXPECT_EQ(fileBytes(m_copy), copy);
    EXPECT_EQ(schedulerPpd("ShopPrinter"), printing);

    // Free again: the same rebuild goes through.
    EXPECT_EQ(UM::printerVars.text("Location"), "Cellar");
    EXPECT_TRUE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why)) << why.toStdString();
    EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Cellar;"));
    EXPECT_EQ(UM::comparableText(fileBytes(m_copy)), UM::comparableText(schedulerPpd("ShopPrinter")));
}

namespace {

// The owners the lock file must have, as numbers.
std::pair<uid_t, gid_t> lockOwners()
{
    const cv::SystemPaths& paths = cv::SystemPaths::instance();
    const passwd* pw = ::getpwnam(paths.rootUser().toLocal8Bit().constData());
    const group* gr = ::getgrnam(paths.adminGroup().toLocal8Bit().constData());
    EXPECT_TRUE(pw && gr);
    return { pw ? pw->pw_uid : uid_t(-1), gr ? gr->gr_gid : gid_t(-1) };
}

// A file that is the lock file in all but what `kind` says.
void makeLockEntry(const QString& path, const QString& kind)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    ::rmdir(name.constData());
    const auto [uid, gid] = lockOwners();
    auto wholeFile = [&](const QByteArray& at, mode_t mode) {
        const int fd = ::open(at.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << at.constData();
        EXPECT_EQ(::fchown(fd, uid, gid), 0);
        EXPECT_EQ(::fchmod(fd, mode), 0);
        ::close(fd);
    };
    if (kind == "link") {
        const QByteArray target = QFile::encodeName(QFileInfo(path).absolutePath() + "/elsewhere");
        ::unlink(target.constData());
        wholeFile(target, 0660);
        ASSERT_EQ(::symlink(target.constData(), name.constData()), 0);
    } else if (kind == "open to others") {
        wholeFile(name, 0666);
    } else if (kind == "second name") {
        wholeFile(name, 0660);
        const QByteArray other = QFile::encodeName(QFileInfo(path).absolutePath() + "/second");
        ::unlink(other.constData());
        ASSERT_EQ(::link(name.constData(), other.constData()), 0);
    } else if (kind == "folder") {
        ASSERT_EQ(::mkdir(name.constData(), 0770), 0);
    } else if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(name.constData(), 0660), 0);
    } else if (kind == "another account's") {
        wholeFile(name, 0660);
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(name.constData(), nobody->pw_uid, gid), 0);
    }
}

} // namespace

// The lock is a file of root and the printer group (here the accounts the
// private root's owner stands in for), mode 0660, beside the PPD folder. Any
// other entry at its name (a link, a file others may open, a file with a
// second name, a folder, a pipe, another account's file) is refused at once
// with a message that names it: nothing is changed, and a link is never
// followed. With the entry gone, the lock file is made again and changes go
// through.
TEST_F(StoredFiles, OnlyTheLockFileOfRootAndThePrinterGroupIsTaken)
{
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
    const QString lock = cv::SystemPaths::instance().queueLockFile();
    const auto checkLockFile = [&] {
        struct stat st { };
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_nlink, 1u);
        const auto [uid, gid] = lockOwners();
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
    };
    checkLockFile();
    const QByteArray printing = schedulerPpd("ShopPrinter");
    const QByteArray copy = fileBytes(m_copy);

    const char* const kinds[] = { "link", "open to others", "second name", "folder", "pipe", "another account's" };
    for (const QString kind : kinds) {
        if (kind == "another account's" && ::geteuid() != 0)
            continue; // only root can give a file away
        SCOPED_TRACE(kind.toStdString());
        makeLockEntry(lock, kind);
        {
            const UM::QueueLock held;
            EXPECT_FALSE(held.held());
            EXPECT_TRUE(held.problem().contains(lock)) << held.problem().toStdString();
            EXPECT_TRUE(held.problem().contains("Nothing was changed")) << held.problem().toStdString();
        }
        UM::printerVars.setText("Location", "Cellar");
        QString why;
        EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why));
        EXPECT_TRUE(why.contains(lock)) << why.toStdString();
        EXPECT_EQ(schedulerPpd("ShopPrinter"), printing);
        EXPECT_EQ(fileBytes(m_copy), copy);
        if (kind == "link") {
            // The link's target was neither locked nor changed.
            const QString target = QFileInfo(lock).absolutePath() + "/elsewhere";
            EXPECT_EQ(QFileInfo(target).size(), 0);
            const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
        QFile::remove(lock);
        ::rmdir(QFile::encodeName(lock).constData());
        QFile::remove(QFileInfo(lock).absolutePath() + "/second");
    }
    // Gone: made again as it must be, and the change goes through.
    QString why;
    EXPECT_TRUE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why)) << why.toStdString();
    EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Cellar;"));
    checkLockFile();
}

// An account outside the printer group (nobody) can open neither the lock
// file nor hold the changes back by any lock on the PPD folder: while it
// tries, a rebuild goes through at once.
TEST_F(StoredFiles, AnAccountOutsideThePrinterGroupCannotHoldChangesBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another account (nobody) needs root; run as root, this test does";
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const QByteArray lock = QFile::encodeName(cv::SystemPaths::instance().queueLockFile());
    const QByteArray folder = QFile::encodeName(cv::SystemPaths::instance().ppdFolder());
    const QByteArray driverFolder = QFile::encodeName(cv::SystemPaths::instance().driverFolder());
    int report[2];
    int release[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As nobody: every lock it can get, held until the test says.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        char got[3] = { '-', '-', '-' };
        for (const int flags : { O_RDWR, O_RDONLY, O_WRONLY }) {
            const int fd = ::open(lock.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                got[0] = 'L';
        }
        const int f = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (f >= 0 && ::flock(f, LOCK_EX | LOCK_NB) == 0)
            got[1] = 'F';
        const int d = ::open(driverFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (d >= 0 && ::flock(d, LOCK_EX | LOCK_NB) == 0)
            got[2] = 'D';
        if (::write(report[1], got, sizeof got) != ssize_t(sizeof got))
            ::_exit(3);
        char done;
        while (::read(release[0], &done, 1) < 0 && errno == EINTR) { }
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(release[0]);
    char got[3] = {};
    ASSERT_EQ(::read(report[0], got, sizeof got), ssize_t(sizeof got));
    EXPECT_EQ(got[0], '-') << "nobody holds the lock file";

    UM::testing::setQueueLockWait(100);
    UM::printerVars.setText("Location", "Cellar");
    QString why;
    EXPECT_TRUE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why)) << why.toStdString();
    EXPECT_TRUE(schedulerPpd("ShopPrinter").contains("Location=Cellar;"));
    UM::testing::setQueueLockWait(0);

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(report[0]);
    ::close(release[1]);
}

// A lock refusal is all that an import says: nothing about the queue's
// settings, which were never read.
TEST_F(StoredFiles, ALockRefusalIsAllTheImportSays)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition()); // cv-dev takes only its own edition's files
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QString settings = exportedFile();
    const QByteArray printing = schedulerPpd("ShopPrinter");
    const QString lock = cv::SystemPaths::instance().queueLockFile();
    makeLockEntry(lock, "link");
    const cv::CommandResult r = cvDev({ "import", settings, "ShopPrinter" });
    EXPECT_NE(r.exitCode, 0);
    const QStringList lines = r.output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << r.output.toStdString();
    EXPECT_TRUE(lines.first().contains(lock + " is a link")) << r.output.toStdString();
    EXPECT_EQ(schedulerPpd("ShopPrinter"), printing);
}

// ---- A queue the scheduler treats as remote ---------------------------------------------------

namespace {

cv::test::PrivateCupsd::Options withDnssd()
{
    cv::test::PrivateCupsd::Options options;
    options.dnssdBackend = true;
    return options;
}

class SharedBonjourQueue : public cv::test::AdjustFixture {
protected:
    SharedBonjourQueue()
        : AdjustFixture(withDnssd())
    {
    }
};

} // namespace

// A Bonjour queue of a printer another computer shares ("Name @ host"): its
// PPD carries *APRemoteQueueID, so the scheduler refuses sharing options for
// it. Export, import unchanged, with a sharing value of its own and changed,
// and an adjustment all work, and it stays another computer's queue.
TEST_F(SharedBonjourQueue, ExportImportAndAdjustmentWork)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition());
    ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(cv::SystemPaths::instance().filtersFolder() + UM::rasterName,
        "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));
    UM::SetPrintSetDefaults();
    UM::printerVars.setFlag("isInstalling", true);
    UM::printerVars.setText("Connection", "Bonjour");
    UM::printerVars.setText("Backend", "dnssd://Desk%20%40%20host._pdl-datastream._tcp.local/");
    UM::printerVars.setText("Address", "Desk @ host");
    UM::printerVars.setText("Name", "Desk @ host");
    UM::printerVars.setText("Location", "Hall");
    UM::printerVars.setText("Make", cv::App().driverType);
    UM::printerVars.setFlag("isShared", true);
    UM::clearSizes();
    UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
    ASSERT_TRUE(UM::MakePPD().ok);
    ASSERT_TRUE(UM::Installprinter(UM::recordConnectionKind(), false)) << m_dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(schedulerPpd("Deskhost").contains("*APRemoteQueueID:"));
    const cv::CupsState::QueueRead read = cv::CupsState::readQueue("Deskhost");
    ASSERT_TRUE(read.found);
    EXPECT_TRUE(read.queue.remote());

    cv::RunOptions options;
    options.extraEnvironment = m_cupsd.clientEnvironment();
    options.input = "pw\n";
    const QString file = m_root.path() + "/out/desk.PPrf";
    QDir().mkpath(m_root.path() + "/out");
    const auto exported
        = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "export", "Deskhost", "--out", file }, options);
    ASSERT_TRUE(exported.ok()) << exported.output.toStdString();
    const QString changed = m_root.writeFile("/out/changed.PPrf",
        QString::fromUtf8(fileBytes(file)).replace("Location=Hall;", "Location=Upstairs;").toUtf8());
    // A file of a queue of this computer: the queue stays another computer's.
    ASSERT_TRUE(fileBytes(file).contains("isShared=True;"));
    const QString unshared = m_root.writeFile(
        "/out/unshared.PPrf", QString::fromUtf8(fileBytes(file)).replace("isShared=True;", "isShared=False;").toUtf8());
    for (const QString& in : { file, unshared, changed }) {
        SCOPED_TRACE(in.toStdString());
        const auto imported = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "import", in, "Deskhost" }, options);
        EXPECT_TRUE(imported.ok()) << imported.output.toStdString();
        EXPECT_TRUE(schedulerPpd("Deskhost").contains("*APRemoteQueueID:"));
        EXPECT_TRUE(cv::CupsState::readQueue("Deskhost").queue.remote());
    }
    EXPECT_TRUE(schedulerPpd("Deskhost").contains("Location=Upstairs;"));
    EXPECT_EQ(
        UM::comparableText(fileBytes(cv::ppd::ppdCopyPath("Deskhost"))), UM::comparableText(schedulerPpd("Deskhost")));

    // One Maintenance adjustment.
    m_view.choose("Deskhost", "Desk @ host");
    m_dialogs.messages.clear();
    m_view.window = [] {
        UM::printerVars.setText("Location", "Cellar");
        return true;
    };
    m_controller->maintAdjDefBtn_Action();
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(schedulerPpd("Deskhost").contains("Location=Cellar;"));
    EXPECT_TRUE(lpstat({ "-v", "Deskhost" }).contains("dnssd://")) << lpstat({ "-v", "Deskhost" }).toStdString();
    EXPECT_EQ(m_printer.connectionCount(), 0);
}
