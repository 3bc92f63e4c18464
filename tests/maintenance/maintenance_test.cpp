// The maintenance tab's core against a private scheduler: the installed-queue
// list, raw printer commands, the queue viewer's state and job changes,
// deletion and uninstalling the driver.
#include "MaintenanceFixture.h"

#include "maintenance/PrinterCommands.h"
#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"
#include "maintenance/Uninstall.h"
#include "privileged/MainMod.h"
#include "queue/CupsState.h"

#include <QFile>
#include <QFileInfo>

namespace M = cv::maintenance;
using cv::Tool;

namespace {

// Adds nothing to the shared fixture. It only gives these tests their own suite name, while the
// private scheduler, the printer, the file root and the helpers such as install and client come
// from the base.
class Maintenance : public cv::test::MaintenanceFixture { };

QStringList namesIn(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover dot file cannot go unnoticed.
    // Sorting by name lets callers compare with a fixed list. A folder that does not exist also
    // gives an empty list, so an empty result does not prove that the folder is there.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// ---- The installed-queue list ------------------------------------------------------

TEST_F(Maintenance, QueueListTakesCopiesOfKnownQueuesInFileOrder)
{
    install("Shop", "Shop Label Printer");
    install("Bobs", "Bob's Printer");
    // Installed the same way as the two queues above, yet the expected rows leave it out.
    install("Setup", "Corvantis Thermal Setup");
    // The spaces around the name are deliberate: the row must show "Front Desk", trimmed.
    addQueue("Desk", "  Front Desk  ");
    addCopy("Desk.ppd"); // lower-case extension still counts
    addCopy("Gone.PPD"); // no queue of that name
    addCopy("Shop;touch x.PPD"); // not a queue name: never passed on
    addCopy("notes.txt");
    addQueue("Other", "Not a driver queue"); // no copy

    const auto rows = M::installedQueues();
    ASSERT_TRUE(rows.has_value());
    // Each row is the display name, then the queue. Bobs comes before Shop although Shop was
    // installed first, because the order follows the copies' file names.
    EXPECT_EQ(*rows,
        (QList<M::QueueRow> {
            { "Bob's Printer", "Bobs" }, { "Front Desk", "Desk" }, { "Shop Label Printer", "Shop" } }));

    // A scheduler that does not answer gives no list at all.
    cv::test::ScopedEnv down("CUPS_SERVER", QFile::encodeName(m_scratch.path() + "/no-such-socket"));
    EXPECT_FALSE(M::installedQueues().has_value());
}

TEST_F(Maintenance, QueueListIsEmptyWithoutCopiesOrFolder)
{
    install("Shop", "Shop Label Printer");
    QFile::remove(cv::SystemPaths::instance().ppdFolder() + "Shop.PPD");
    // The scheduler answers here, so the result holds a list that happens to be empty. That
    // differs from the missing value above, which means the scheduler could not be asked.
    EXPECT_EQ(M::installedQueues()->size(), 0);
    // The PPD folder lies inside the driver folder, so this takes away the place where copies are
    // looked for, not just the copies.
    QDir(cv::SystemPaths::instance().driverFolder()).removeRecursively();
    EXPECT_EQ(M::installedQueues()->size(), 0);
}

// ---- Raw printer commands ------------------------------------------------------------

TEST(PrinterCommands, TableAndButtons)
{
    // An empty calibrate or reset means that the language has no such command, and the button
    // check below relies on this.
    struct Case {
        const char* language;
        QByteArray calibrate;
        QByteArray reset;
    };
    // A hex escape in a string takes in every hex digit after it. These work because K, # and W
    // are not hex digits; a command whose next character is 0-9 or A-F would need its literal
    // split.
    const Case cases[] = {
        { "E", "xa\r\n", "^default\r\n" },
        { "z", "~JC\r\n", "~JR\r\n" },
        { "D", "\x02K}Q\r\n", "\x01#\r\n" },
        { "EZ", "", "~Z\r\n" },
        { "CAB", "", "r\r\n" },
        { "DPC", "", "RESET\r\n" },
        { "TPCL", "", "\x1BWR\r\n" },
        { "TSPL", "AUTODETECT\r\n", "INITIALPRINTER\r\n" },
        { "IPL", "", "D\r\n" },
        { "FIN", "", "REBOOT\r\n" },
        { "LP", "", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(M::commandBytes(M::PrinterCommand::Calibrate, c.language), c.calibrate);
        EXPECT_EQ(M::commandBytes(M::PrinterCommand::Reset, c.language), c.reset);
        // A button is offered exactly when there are bytes to send. For "EZ" the calibrate bytes
        // are empty and the reset bytes are not, so only the reset button is on.
        const M::CommandButtons buttons = M::buttonsFor(c.language);
        EXPECT_EQ(buttons.calibrate, !c.calibrate.isEmpty());
        EXPECT_EQ(buttons.reset, !c.reset.isEmpty());
    }
    // Typed text ends in a lone carriage return, unlike the table's commands, which end in CR LF.
    // Empty text gives no bytes at all rather than a bare return.
    EXPECT_EQ(M::typedCommandBytes("~JC"), QByteArray("~JC\r"));
    EXPECT_EQ(M::typedCommandBytes(""), QByteArray());
}

TEST_F(Maintenance, RawCommandsReachThePrinterUnchangedAndLeaveNoFile)
{
    install("Raw", "Raw Printer");
    QList<QByteArray> sent;
    // Only languages with a calibrate command in the table above are used, since sendRaw reports
    // empty bytes as an error. With the ten resets and the typed command, fifteen jobs are sent.
    for (const char* language : { "E", "Z", "D", "TSPL" })
        sent.append(M::commandBytes(M::PrinterCommand::Calibrate, language));
    for (const char* language : { "E", "Z", "D", "EZ", "CAB", "DPC", "TPCL", "TSPL", "IPL", "FIN" })
        sent.append(M::commandBytes(M::PrinterCommand::Reset, language));
    // C3 A9 is the UTF-8 form of an accented e, so a character outside ASCII has to survive the
    // trip as well.
    sent.append(M::typedCommandBytes("^XA^FDcaf\xC3\xA9^XZ"));
    for (const QByteArray& bytes : sent) {
        // The count is taken before sending, and the loop waits for one job more. Sending one at a
        // time keeps the arrival order equal to the order of sent, which the list comparison below
        // needs.
        const int before = int(m_printer.finishedJobs().size());
        // sendRaw returns an empty string on success and the reason for the failure otherwise.
        ASSERT_EQ(M::sendRaw("Raw", bytes), QString());
        ASSERT_TRUE(m_printer.waitForJobs(before + 1, 30000)) << m_cupsd.errorLog().toStdString();
    }
    EXPECT_EQ(m_printer.finishedJobs(), sent);
    EXPECT_TRUE(namesIn(m_scratch.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cv::SystemPaths::instance().supportFolder() + "reset.txt"));

    // Nothing to send, or a queue that does not exist: said, never hidden.
    EXPECT_FALSE(M::sendRaw("Raw", {}).isEmpty());
    EXPECT_FALSE(M::sendRaw("NoSuchQueue", "~JC\r\n").isEmpty());
}

// ---- Queue viewer --------------------------------------------------------------------

TEST_F(Maintenance, ViewerStateComesFromTheSchedulerNotFromTheName)
{
    // The names are chosen to mislead: a queue with "Not Ready" in its display name is ready, and
    // the one called Idle gets paused. A status found by searching for such words would come out
    // wrong.
    install("Nottingham", "Not Ready Printer");
    install("Idle", "Idle Desk");
    const M::ViewerState idle = M::readViewerState("Nottingham");
    EXPECT_TRUE(idle.found);
    EXPECT_EQ(idle.statusText, "The printer is ready to print");
    EXPECT_EQ(idle.gpaused, 0);
    EXPECT_TRUE(idle.rows.isEmpty());
    // These are the headings of an empty queue. Once jobs are listed, the last two read "File(s)"
    // and "Total Size", as the next test expects.
    EXPECT_EQ(idle.headings, (QStringList { "Rank", "Owner", "Job", "File", "Total" }));

    ASSERT_TRUE(client(Tool::Cupsdisable, { "Idle" }).ok());
    const M::ViewerState paused = M::readViewerState("Idle");
    EXPECT_EQ(paused.statusText, "The printer is paused");
    EXPECT_EQ(paused.gpaused, 1);

    const M::ViewerState gone = M::readViewerState("Vanished");
    EXPECT_FALSE(gone.found);
    EXPECT_EQ(gone.statusText, "queue not found");
}

TEST_F(Maintenance, HeldJobsAreListedWholeAndChangedOnTheScheduler)
{
    install("Held", "Held Printer");
    const QString file = m_root.writeFile("job.txt", "hello");
    // Three repeats less the final space make 173 characters, so a title cut to a column's width
    // would fail the comparison below.
    const QString longTitle
        = QString("A very long file name for a label job that goes on and on ").repeated(3).trimmed();
    // Jobs held indefinitely stay in the queue. Without the hold they could print and vanish
    // before being listed or cancelled.
    for (const QString& title : { QString("first"), QString("second"), longTitle })
        ASSERT_TRUE(client(Tool::Lpr, { "-P", "Held", "-o", "job-hold-until=indefinite", "-T", title, file }).ok());

    M::ViewerState state = M::readViewerState("Held");
    // This must stop the test on failure, because the lines below index rows up to 2. The cells
    // are rank, owner, job number, title and size.
    ASSERT_EQ(state.rows.size(), 3);
    EXPECT_EQ(state.headings, (QStringList { "Rank", "Owner", "Job", "File(s)", "Total Size" }));
    EXPECT_EQ(state.rows[0][0], "1st");
    EXPECT_EQ(state.rows[2][0], "3rd");
    EXPECT_EQ(state.rows[2][3], longTitle);
    EXPECT_TRUE(state.rows[0][4].endsWith(" bytes"));
    EXPECT_FALSE(state.rows[0][1].isEmpty());

    // One job: gone from the scheduler, the others stay.
    const QString first = state.rows[0][2];
    ASSERT_TRUE(M::cancelJob("Held", first).ok);
    state = M::readViewerState("Held");
    ASSERT_EQ(state.rows.size(), 2);
    EXPECT_NE(state.rows[0][2], first);
    EXPECT_FALSE(M::cancelJob("Held", "not a number").ok);

    // Pause, then resume, each read back.
    ASSERT_TRUE(M::setQueuePaused("Held", true).ok);
    EXPECT_EQ(M::readViewerState("Held").gpaused, 1);
    EXPECT_TRUE(lpstat({ "-p", "Held" }).contains("disabled"));
    ASSERT_TRUE(M::setQueuePaused("Held", false).ok);
    EXPECT_EQ(M::readViewerState("Held").gpaused, 0);

    // Every job.
    ASSERT_TRUE(M::cancelAllJobs("Held").ok);
    EXPECT_TRUE(M::readViewerState("Held").rows.isEmpty());
    EXPECT_TRUE(lpstat({ "-o", "Held" }).trimmed().isEmpty());

    // Refused credentials: nothing changes and the refusal is said.
    ASSERT_TRUE(client(Tool::Lpr, { "-P", "Held", "-o", "job-hold-until=indefinite", file }).ok());
    cv::MainMod::credentials().forget();
    const M::ActionResult refused = M::cancelAllJobs("Held");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, cv::MainMod::kRefusalText);
    // Reading the state still works without credentials, so the held job can be seen to have
    // survived the refusal.
    EXPECT_EQ(M::readViewerState("Held").rows.size(), 1);
    EXPECT_FALSE(M::setQueuePaused("Held", true).ok);
    EXPECT_EQ(M::readViewerState("Held").gpaused, 0);
}

TEST_F(Maintenance, FailedJobChangeIsReported)
{
    install("Held", "Held Printer");
    // The number is well formed but belongs to no job, so the failure comes from lprm itself and
    // its message has to reach the caller.
    const M::ActionResult result = M::cancelJob("Held", "99999");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("lprm")) << result.error.toStdString();
}

// ---- Deletion ---------------------------------------------------------------------------

TEST_F(Maintenance, DeleteRemovesTheQueueAndARefusalLeavesIt)
{
    install("Keep", "Keep Printer");
    install("Drop", "Drop Printer");

    cv::MainMod::credentials().forget();
    M::ActionResult result = M::deleteQueue("Drop");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(cv::MainMod::kRefusalText));
    EXPECT_TRUE(lpstat({ "-e" }).contains("Drop"));

    // The old shell is destroyed before the new one is built. A single assignment would build the
    // new one first, and the old one's destructor would then run after the new one's set-up. The
    // delete below needs credentials to be accepted again.
    m_shell.reset();
    m_shell = std::make_unique<cv::test::DirectShell>();
    result = M::deleteQueue("Drop");
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(lpstat({ "-e" }).split('\n', Qt::SkipEmptyParts), QStringList { "Keep" });
    // The copy stays until the start-up's clean-up.
    EXPECT_TRUE(QFileInfo::exists(cv::SystemPaths::instance().ppdFolder() + "Drop.PPD"));

    // A queue the scheduler does not know: the failure is said, nothing is claimed.
    result = M::deleteQueue("Drop");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

// ---- Uninstall -----------------------------------------------------------------------------

TEST_F(Maintenance, UninstallRemovesOnlyTheListedItemsAndNeverFollowsALink)
{
    QTemporaryDir backends;
    cv::test::ScopedEnv backendDir("CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(backends.path()));
    // The variable has to be set before this reload, so that the backend paths point into the
    // temporary folder.
    cv::SystemPaths::reload();
    // Taken after the reload, which replaces the instance.
    const auto& paths = cv::SystemPaths::instance();

    m_root.writeFile("/Library/Printers/Corvantis/Filters/rastertocorvantis", "x");
    m_root.writeFile("/Library/Application Support/Corvantis/Debug/On", "");
    m_root.writeFile("/Library/Application Support/Corvantis/keep.txt", "kept");
    m_root.writeFile("/Library/Application Support/Corvantis/Helpers/CvLibHelper.app/x", "kept");
    m_root.writeFile("/Library/Internet Plug-Ins/CorvantisUPSPlugIn.plugin/Contents/x", "x");
    QFile(backends.path() + "/cusb").open(QIODevice::WriteOnly);
    // Its name differs from the listed cusb by one letter, and it must be the only entry left in
    // the folder.
    QFile(backends.path() + "/usb").open(QIODevice::WriteOnly);
    // A planted link in place of the serial backend, pointing at a folder
    // outside the list: the link goes, the folder and its file stay.
    const QString outside = m_root.writeFile("/outside/precious.txt", "precious");
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), backends.path() + "/cserial"));

    EXPECT_EQ(cv::maintenance::uninstallItems(),
        (QStringList { backends.path() + "/cusb", m_root("/Library/Internet Plug-Ins/CorvantisUPSPlugIn.plugin"),
            backends.path() + "/cserial", m_root("/Library/Application Support/Corvantis/Debug"),
            m_root("/Library/Printers/Corvantis") }));
    // The returned list names the items that could not be removed, so empty means that all five
    // went.
    EXPECT_TRUE(M::uninstallDriver().isEmpty());

    EXPECT_EQ(namesIn(backends.path()), QStringList { "usb" });
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(paths.driverFolder()));
    EXPECT_FALSE(QFileInfo::exists(paths.debugFolder()));
    EXPECT_FALSE(QFileInfo::exists(paths.internetPlugin()));
    EXPECT_EQ(namesIn(paths.supportFolder()), (QStringList { "Helpers", "keep.txt" }));
    cv::SystemPaths::reload();
}

TEST_F(Maintenance, UninstallRefusesAPathThroughALinkAndReportsFailures)
{
    QTemporaryDir backends;
    cv::test::ScopedEnv backendDir("CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(backends.path()));
    cv::SystemPaths::reload();
    // The support folder itself is a link to somewhere else: its Debug
    // folder is not removed through it.
    const QString elsewhere = m_root.writeFile("/elsewhere/Debug/On", "");
    // Only the parent is made, because the link itself has to take the name Corvantis, and
    // creating a link fails where an entry already exists.
    QDir().mkpath(m_root("/Library/Application Support"));
    ASSERT_TRUE(QFile::link(m_root("/elsewhere"), m_root("/Library/Application Support/Corvantis")));
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/A.PPD", "x");

    const QStringList failed = M::uninstallDriver();
    // One refused item does not stop the rest: Debug comes before the driver folder in the removal
    // order, yet the driver folder is gone afterwards.
    EXPECT_EQ(failed, QStringList { m_root("/Library/Application Support/Corvantis/Debug") });
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_FALSE(QFileInfo::exists(m_root("/Library/Printers/Corvantis")));

    // Refused credentials: every present item fails.
    m_root.writeFile("/Library/Printers/Corvantis/PPDS/A.PPD", "x");
    cv::MainMod::credentials().forget();
    // The two are Debug, still reached through the link, and the driver folder that was just
    // written again.
    EXPECT_EQ(M::uninstallDriver().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(m_root("/Library/Printers/Corvantis/PPDS/A.PPD")));
    cv::SystemPaths::reload();
}
