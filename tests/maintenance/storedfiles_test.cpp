// A queue's stored files against hostile entries: PPD copies that are not
// files, export targets that are not files, queue names the scheduler would
// refuse and import files whose text must not be shown.
#include "AdjustFixture.h"
#include "FakeSudo.h"

#include "maintenance/SettingsTransfer.h"
#include "platform/Command.h"
#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/PendingCopy.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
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
        if (name.size() > 100)
            EXPECT_TRUE(made.error.contains("127")) << made.error.toStdString();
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
                ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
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
// it. Export, import unchanged and changed, and an adjustment all work.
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
    for (const QString& in : { file, changed }) {
        SCOPED_TRACE(in.toStdString());
        const auto imported = cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev", { "import", in, "Deskhost" }, options);
        EXPECT_TRUE(imported.ok()) << imported.output.toStdString();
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
