/*
 * Checks how a printer record becomes a CUPS queue and how a test label is sent to it. The
 * InstallPlan and TestLabel tests need no scheduler: they fill the shared record UM::printerVars
 * and compare the planned lpadmin arguments, or measure the drawn picture. The QueueOnScheduler
 * tests take the same record through a private scheduler and a fake printer, then ask the
 * scheduler, the printer, the dialogs and the host what happened. The record, the label sizes and
 * the sample path are globals, so a new case has to start from resetRecord.
 */
#include "DirectShell.h"
#include "Editions.h"
#include "FakePrinter.h"
#include "PrivateCupsd.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "TestPpd.h"

#include "platform/PrivilegedShell.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "queue/InstallHost.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <functional>

namespace UM = cv::UtilityMod;

namespace {

// Recorded in place of a status when a test print sent nothing.
constexpr int kNotSent = -1;

// Answers the installer's questions from preset fields and keeps what it was told. Status values
// and kNotSent go into the same list, so a test can check their order as well, such as 2 followed
// by kNotSent.
class RecordingHost final : public cv::InstallHost {
public:
    void InstallStatus(int state) override { states.append(state); }
    void testPrintNotSent() override { states.append(kNotSent); }
    std::optional<int> askTestLabelSize(const QStringList& rows) override
    {
        askedRows = rows;
        // An unset answer stands for a dismissed question, and that is the default, so a test that
        // expects a choice has to set sizeAnswer first.
        return sizeAnswer;
    }
    void chooseSamplePage() override
    {
        ++sampleAsked;
        // The choice travels back through the global, not a return value. With sampleToChoose left
        // empty this acts like a chooser closed without a choice.
        UM::extractionImage = sampleToChoose;
    }
    bool optionKeyHeld() override { return option; }

    QList<int> states;
    QStringList askedRows;
    std::optional<int> sizeAnswer;
    int sampleAsked = 0;
    QString sampleToChoose;
    // When true, Installprinter leaves out the test label even if its second argument asks for
    // one.
    bool option = false;
};

const QByteArray& kPpd = cv::test::kTestPpd;

// Brings the globals back to a known start, so nothing carries over from an earlier case. The
// PPDLoc set here is only a text with spaces in it for the planning tests; a test that really runs
// lpadmin has to put the path of an existing PPD over it afterwards.
void resetRecord()
{
    UM::SetPrintSetDefaults();
    UM::clearSizes();
    UM::extractionImage.clear();
    UM::printerVars.setText("PPDLoc", "/some dir/My Printer.PPD");
}

} // namespace

// ---- Command builder -------------------------------------------------------

TEST(InstallPlan, ConnectionTextsMapToKinds)
{
    // These numbers are the kind argument that planInstall, installQueueName and Installprinter
    // take, so a changed number would send a record down another road.
    EXPECT_EQ(UM::connectionKind("USB"), 1);
    EXPECT_EQ(UM::connectionKind("TCP-IP LPR/LPD"), 2);
    EXPECT_EQ(UM::connectionKind("TCP-IP IPP"), 3);
    EXPECT_EQ(UM::connectionKind("TCP-IP RAW (Jet Direct)"), 4);
    EXPECT_EQ(UM::connectionKind("Bonjour"), 5);
    EXPECT_EQ(UM::connectionKind("Tetherly Printer"), 1);
    // A record without a connection text is treated as USB.
    EXPECT_EQ(UM::connectionKind(""), 1);
}

// Compares whole argument lists, so the order of the options counts as well as their values.
TEST(InstallPlan, CommandTable)
{
    // The keys and flags are laid over the defaults from resetRecord, so a row names only what
    // matters to it. The expected arguments leave out the program itself.
    struct Case {
        const char* what;
        int kind;
        QList<QPair<QString, QString>> record;   // text keys
        QList<QPair<QString, bool>> flags;
        QStringList arguments;
    };
    // Has to be the same text as the PPDLoc in resetRecord, because planInstall takes the path
    // after -P from there.
    const QString ppd = "/some dir/My Printer.PPD";
    // Two shapes of list are expected. Kinds 2, 3 and 4 end with -v and the device and carry no
    // sharing option; kinds 1 and 5 put -v right after the queue name and end with -E. The queue
    // name loses spaces and signs while the description is only trimmed: " Desk (2) " gives -p
    // Desk2 and -D "Desk (2)". A blank location becomes the word Location, except for the local
    // relay. Raw mode has no -P, so such a queue gets no PPD.
    const QList<Case> cases{
        {"lpd with default queue", 2,
         {{"Name", "Shipping Desk"}, {"Location", "Office"}, {"Address", "192.168.1.20"}, {"QueueName", ""}}, {},
         {"-p", "ShippingDesk", "-D", "Shipping Desk", "-L", "Office", "-P", ppd, "-E", "-v",
          "lpd://192.168.1.20/Printer_0"}},
        {"ipp default resource", 3, {{"Name", " Desk (2) "}, {"Address", "printer.local"}, {"QueueName", " "}}, {},
         {"-p", "Desk2", "-D", "Desk (2)", "-L", "Location", "-P", ppd, "-E", "-v", "ipp://printer.local/631"}},
        {"socket with port in address", 4, {{"Name", "Dock"}, {"Address", "192.168.1.20:9101"}, {"QueueName", "9101"}},
         {}, {"-p", "Dock", "-D", "Dock", "-L", "Location", "-P", ppd, "-E", "-v", "socket://192.168.1.20:9101/"}},
        {"usb driver backend with pacing", 1,
         {{"Name", "a@b"}, {"Address", "a@b"}, {"Backend", "cusb://Zeb/LP?serial=1"}, {"slowdown", "2"},
          {"bufsize", ""}, {"Location", "Here"}},
         {{"checkOutOfPaper", true}},
         {"-p", "ab", "-v", "cusb://Zeb/LP?serial=1&Opt=BXVG&Buf=2&DSp=1", "-L", "Here", "-P", ppd, "-D", "a@b", "-o",
          "printer-is-shared=false", "-E"}},
        {"usb driver backend without pacing keys", 1,
         {{"Name", "P"}, {"Address", "P"}, {"Backend", "CUSB://x?serial=2"}}, {},
         {"-p", "P", "-v", "CUSB://x?serial=2&Opt=BXVG", "-L", "Location", "-P", ppd, "-D", "P", "-o",
          "printer-is-shared=false", "-E"}},
        {"bonjour uri unchanged", 5, {{"Name", "B"}, {"Address", "B"}, {"Backend", "dnssd://B._pdl-datastream._tcp.local/"}},
         {}, {"-p", "B", "-v", "dnssd://B._pdl-datastream._tcp.local/", "-L", "Location", "-P", ppd, "-D", "B", "-o",
              "printer-is-shared=false", "-E"}},
        {"local relay: blank location stays, UPS not applied", 1, {{"Name", "Relay"}, {"Backend", "port"}},
         {{"UPS", true}},
         {"-p", "Relay", "-v", "socket://localhost:6631", "-L", "", "-P", ppd, "-D", "Relay", "-o",
          "printer-is-shared=false", "-E"}},
        {"tetherly relay", 1, {{"Name", "T"}, {"Address", "T"}, {"Backend", "TetPrnt"}}, {},
         {"-p", "T", "-v", "socket://localhost:6632", "-L", "Location", "-P", ppd, "-D", "T", "-o",
          "printer-is-shared=false", "-E"}},
        {"UPS mode", 5, {{"Name", "Mine"}, {"Address", "Mine"}, {"Backend", "dnssd://x/"}}, {{"UPS", true}},
         {"-p", "UPSThermalPrinter", "-v", "dnssd://x/", "-L", "Location", "-P", ppd, "-D", "UPSThermalPrinter", "-o",
          "printer-is-shared=false", "-E"}},
        {"bonjour queue of a printer another computer shares: the scheduler refuses its sharing option", 5,
         {{"Name", "Desk @ host"}, {"Address", "Desk @ host"}, {"Backend", "dnssd://Desk%20%40%20host._ipp._tcp.local/"}},
         {{"isShared", true}},
         {"-p", "Deskhost", "-v", "dnssd://Desk%20%40%20host._ipp._tcp.local/", "-L", "Location", "-P", ppd, "-D",
          "Desk @ host", "-E"}},
        {"raw mode bonjour", 5, {{"Name", "Raw One"}, {"Address", "Raw One"}, {"Backend", "dnssd://x/"}},
         {{"SalesForce", true}},
         {"-p", "ZEBRA", "-v", "dnssd://x/", "-L", "Location", "-D", "ZEBRA", "-o", "printer-is-shared=false", "-E"}},
        {"raw mode usb keeps its name", 1, {{"Name", "Raw One"}, {"Address", "Raw One"}, {"Backend", "usb://x"}},
         {{"SalesForce", true}},
         {"-p", "RawOne", "-v", "usb://x", "-L", "Location", "-D", "RawOne", "-o", "printer-is-shared=false", "-E"}},
        {"lpd queue path is percent-encoded", 2,
         {{"Name", "Q"}, {"Address", "[fe80::1]:515"}, {"QueueName", "a b/c?d#e"}}, {},
         {"-p", "Q", "-D", "Q", "-L", "Location", "-P", ppd, "-E", "-v", "lpd://[fe80::1]:515/a%20b/c%3Fd%23e"}},
    };
    for (const Case& c : cases) {
        // Needed for every row: planInstall writes into the record, and a flag such as UPS or
        // SalesForce left by one row would rename the queue of the next.
        resetRecord();
        for (const auto& [k, v] : c.record)
            UM::printerVars.setText(k, v);
        for (const auto& [k, v] : c.flags)
            UM::printerVars.setFlag(k, v);
        const UM::InstallPlan plan = UM::planInstall(c.kind);
        EXPECT_TRUE(plan.error.isEmpty()) << c.what << ": " << plan.error.toStdString();
        EXPECT_EQ(plan.arguments, c.arguments) << c.what << "\n got: " << plan.arguments.join(" | ").toStdString();
    }
}

// Planning is not free of side effects: planInstall changes UM::printerVars, and callers that read
// the record afterwards see the changed values.
TEST(InstallPlan, WritesBackWhatTheInstallationWrites)
{
    resetRecord();
    UM::printerVars.setText("Name", "Dock");
    UM::printerVars.setText("Address", "10.0.0.9");
    UM::printerVars.setText("QueueName", "letters");
    // The returned plan is dropped on purpose, since only the record is checked. For a raw socket
    // queue the word in QueueName is emptied, and the blank location is filled in.
    UM::planInstall(4);
    EXPECT_EQ(UM::printerVars.text("QueueName"), "");
    EXPECT_EQ(UM::printerVars.text("Location"), "Location");

    resetRecord();
    UM::printerVars.setText("Name", "Desk");
    UM::printerVars.setText("Address", "host");
    UM::planInstall(2);
    EXPECT_EQ(UM::printerVars.text("QueueName"), "Printer_0");
}

TEST(InstallPlan, RefusesWhatCannotBecomeAQueue)
{
    // For the network kinds the address becomes part of the device URI, so only a plain host or a
    // closed, well-formed IPv6 address in brackets may pass, with an optional port. Ports run from
    // 1 to 65535, which rules out host:0 and host:70000, and host:12ab is no number at all.
    // Blanks, slashes, line breaks, shell signs and a leading dash are refused too.
    const QStringList hostileAddresses{"", "host name", "a;touch x", "$(id)", "`id`", "host/path", "h\nx", "[::1",
                                       "[zz::1]", "host:0", "host:70000", "-oProxyCommand=x", "host:12ab"};
    for (const QString& address : hostileAddresses) {
        resetRecord();
        UM::printerVars.setText("Name", "Desk");
        UM::printerVars.setText("Address", address);
        // Kinds 1 and 5 are left out because they take their device from Backend and not from
        // Address.
        for (int kind : {2, 3, 4})
            EXPECT_FALSE(UM::planInstall(kind).error.isEmpty()) << address.toStdString() << " kind " << kind;
    }
    // The other side of the rule: without these, a check that refused every address would pass the
    // loop above.
    for (const char* address : {"printer", "printer.example.com", "192.168.1.20", "[fe80::1]", "[::1]:631", "h-1:9100"})
        EXPECT_TRUE(UM::isValidPrinterAddress(address)) << address;

    resetRecord();
    UM::printerVars.setText("Name", "   ");
    EXPECT_EQ(UM::planInstall(1).error, "You need to enter a printer name");
    // Not blank, but nothing in it can serve as a queue name. Address and Backend are filled in so
    // that the name is the only reason left to refuse.
    UM::printerVars.setText("Name", "-.:");
    UM::printerVars.setText("Address", "x");
    UM::printerVars.setText("Backend", "usb://x");
    EXPECT_FALSE(UM::planInstall(1).error.isEmpty());
}

// Runs the planned command line through a real shell with the program exchanged for printf, so
// that the shell itself shows how it splits the line.
TEST(InstallPlan, ShellLineKeepsEveryValueOneArgument)
{
    resetRecord();
    // The values hold what a shell would act on if the quoting failed: a single quote, a command
    // substitution, backquotes, a semicolon and a comment sign.
    UM::printerVars.setText("Name", "it's $(touch x) `y`");
    UM::printerVars.setText("Address", "x");
    UM::printerVars.setText("Location", "a'; rm -rf / #");
    UM::printerVars.setText("Backend", "usb://a b");
    const UM::InstallPlan plan = UM::planInstall(1);
    ASSERT_TRUE(plan.error.isEmpty());
    // The shell hands printf exactly the planned arguments back.
    QString line = plan.commandLine;
    // Only the first word, up to the first blank, is exchanged; the quoted arguments behind it
    // stay exactly as planned. This relies on the program's path having no blank in it.
    line.replace(0, line.indexOf(' '), "/usr/bin/printf '<%s>\\n'");
    const auto echoed = cv::CommandRunner::runShellLine(line);
    // printf uses its format again for each argument, so one bracketed line per argument is
    // expected. The location a'; rm -rf / # has to come back whole on a single line; a split or
    // joined argument would change the lines.
    QString expected;
    for (const QString& a : plan.arguments)
        expected += (a == "-E" || a.startsWith('-') ? "<" + a + ">\n" : "<" + a + ">\n");
    EXPECT_EQ(echoed.output, expected);
}

// ---- Test label picture ----------------------------------------------------

TEST(TestLabel, PictureGeometry)
{
    // Label width and height in inches, the resolution, and the expected picture in pixels. At 203
    // dpi a 4 x 6 label gives 4 * 203 = 812 by 6 * 203 = 1218.
    struct Case {
        double w, h;
        int dpi;
        int W, H;
    };
    for (const Case& c : QList<Case>{{4, 6, 203, 812, 1218}, {2, 1, 300, 600, 300}, {4, 6, 600, 2400, 3600}}) {
        int size = 0;
        // The font's pixel size comes back through the last argument, which lets the test measure
        // the same text again by itself.
        const QImage img = UM::makeTestLabel(c.w, c.h, c.dpi, &size);
        EXPECT_EQ(img.width(), c.W);
        EXPECT_EQ(img.height(), c.H);
        QFont f;
        f.setPixelSize(size);
        // The margin the text has to leave free, cut to whole pixels: 203 dpi gives 28, so on the
        // 812 pixel label the text may be at most 784 wide.
        const int m = int(c.dpi * 0.1388888888888889);
        EXPECT_LE(QFontMetrics(f).horizontalAdvance("Test Label"), c.W - m);
        f.setPixelSize(size + 1);
        // One size larger no longer fits: the text is as large as it can be.
        const QFontMetrics bigger(f);
        // Either limit may be the one that stops the growth: the width of the text on one line, or
        // the height of the text once it is wrapped to the picture's width.
        EXPECT_TRUE(bigger.horizontalAdvance("Test Label") > c.W - m
                    || bigger.boundingRect(QRect(0, 0, c.W, 0), Qt::TextWordWrap, "Test Label").height() > c.H - m);
    }
    int size = 0;
    // 0.05 inch at 203 dpi is 10.15, cut to 10 pixels, which is less than the margin of 28. No
    // size can fit, so the search has to stop at 1 and not run down to zero.
    const QImage tiny = UM::makeTestLabel(0.05, 0.05, 203, &size);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(tiny.width(), 10);
    EXPECT_EQ(UM::dpiFromText("203"), 203);
    // Of several resolutions the first number counts, and a text without a number gives 0.
    EXPECT_EQ(UM::dpiFromText("300 600"), 300);
    EXPECT_EQ(UM::dpiFromText("abc"), 0);
    // The text is compared blank for blank, including the ones at both ends, which keep the
    // options apart from whatever they are joined to.
    EXPECT_EQ(UM::testPrintOptions("w288h432"),
              " -o com.apple.print.PageToPaperMappingMediaName=w288h432  -o PageSize=w288h432  -o media=w288h432 ");
}

// ---- Against the private scheduler -----------------------------------------

class QueueOnScheduler : public ::testing::Test {
protected:
    // The order matters. The scheduler has to run before its address is exported, and the export
    // has to come before any client call, or that call would go to the machine's own scheduler.
    // PPDLoc is set last because resetRecord overwrites it with a path that does not exist.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_cupsd.start(&error)) << error.toStdString();
        m_cupsd.exportToEnvironment();
        ASSERT_TRUE(m_printer.start());
        m_shell = std::make_unique<cv::test::DirectShell>();
        cv::InstallHost::install(&m_host);
        // Sends temporary files to a folder of the test's own, so a scratch picture left behind
        // can be found by checking that the folder is empty.
        m_tmp = std::make_unique<cv::test::ScopedEnv>("TMPDIR", QFile::encodeName(m_scratch.path()));
        resetRecord();
        m_ppd = m_root.writeFile("gen.PPD", kPpd);
        UM::printerVars.setText("PPDLoc", m_ppd);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so it is unregistered before the fixture goes away
        // and nothing can call a destroyed object.
        cv::InstallHost::install(nullptr);
        m_shell.reset();
    }
    // Asks the scheduler what it stored for a queue. The output is a line of key=value pairs, with
    // single quotes around a value that has blanks in it, such as printer-location='Back office'.
    QString lpoptions(const QString& queue) const
    {
        return m_cupsd.client("/usr/bin/lpoptions", {"-p", queue}).output;
    }

    // Members are destroyed in reverse order, so the order here counts: m_tmp goes before the
    // m_scratch folder it names, and m_root outlasts the scheduler and the printer.
    cv::test::TempRoot m_root;
    cv::test::PrivateCupsd m_cupsd;
    cv::test::FakePrinter m_printer;
    cv::test::ScriptedDialogs m_dialogs;
    std::unique_ptr<cv::test::DirectShell> m_shell;
    RecordingHost m_host;
    QTemporaryDir m_scratch;
    std::unique_ptr<cv::test::ScopedEnv> m_tmp;
    QString m_ppd;
};

TEST_F(QueueOnScheduler, CreatesTheQueueWithItsUriDescriptionAndLocation)
{
    UM::printerVars.setText("Name", "Shipping Desk (2)");
    UM::printerVars.setText("Location", "Back office");
    // The fake printer listens on a port that is known only once it has started, so the port has
    // to travel inside the address.
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    ASSERT_TRUE(UM::Installprinter(4, false)) << m_dialogs.messages.join("\n").toStdString();
    const QString options = lpoptions("ShippingDesk2");
    EXPECT_TRUE(options.contains(QString("device-uri=socket://127.0.0.1:%1/").arg(m_printer.port())))
        << options.toStdString();
    EXPECT_TRUE(options.contains("printer-info='Shipping Desk (2)'")) << options.toStdString();
    EXPECT_TRUE(options.contains("printer-location='Back office'")) << options.toStdString();
    // A single 1 is the record of an installation without a test label. One that prints a label
    // leaves 2, 2, 0 instead.
    EXPECT_EQ(m_host.states, QList<int>{1});
    EXPECT_TRUE(m_dialogs.messages.isEmpty());
}

// A network queue is given no sharing option: a new one takes the
// scheduler's default and an installation over it keeps the sharing its
// administrator chose; a USB queue is made unshared every time.
TEST_F(QueueOnScheduler, NetworkQueuesKeepTheSchedulersSharing)
{
    auto shared = [&](const QString& queue) {
        const QString options = lpoptions(queue);
        // Checks first that the option is listed at all; otherwise a missing option would look the
        // same as an unshared queue.
        EXPECT_TRUE(options.contains("printer-is-shared=")) << options.toStdString();
        return options.contains("printer-is-shared=true");
    };
    struct Case {
        int kind;
        bool keepsSharing;
    };
    const Case cases[] = { { 4, true }, { 2, true }, { 1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        resetRecord();
        UM::printerVars.setText("PPDLoc", m_ppd);
        UM::printerVars.setText("Name", "Shared Desk");
        UM::printerVars.setText("Address", c.kind == 1 ? QString("Desk") : QString("127.0.0.1:%1").arg(m_printer.port()));
        // A USB queue takes its device from Backend. The fake printer's own address is used there,
        // so no USB device is needed.
        UM::printerVars.setText("Backend", c.kind == 1 ? m_printer.uri() : QString());
        ASSERT_TRUE(UM::Installprinter(c.kind, false)) << m_dialogs.messages.join("\n").toStdString();
        EXPECT_FALSE(shared("SharedDesk")); // the private scheduler's default
        // Plays the administrator who turns sharing on between two installations. The check after
        // it makes sure that a later false comes from the second installation and not from a
        // setting that never took effect.
        ASSERT_TRUE(m_cupsd.client("/usr/sbin/lpadmin", { "-p", "SharedDesk", "-o", "printer-is-shared=true" }).ok());
        ASSERT_TRUE(shared("SharedDesk"));
        ASSERT_TRUE(UM::Installprinter(c.kind, false)) << m_dialogs.messages.join("\n").toStdString();
        EXPECT_EQ(shared("SharedDesk"), c.keepsSharing);
        // Every round uses the same queue name. Left in place, a queue that kept its sharing would
        // fail the next round's check of the default.
        m_cupsd.client("/usr/sbin/lpadmin", { "-x", "SharedDesk" });
    }
}

TEST_F(QueueOnScheduler, LpadminFailureIsReportedAndNoTestLabelIsPrinted)
{
    UM::printerVars.setText("Name", "Broken");
    UM::printerVars.setText("Address", "Broken");
    // The scheduler has no backend for this scheme, so lpadmin refuses the device.
    UM::printerVars.setText("Backend", "nosuchscheme://x");
    EXPECT_FALSE(UM::Installprinter(1, true));
    // Stops the test here if there is no message, since first() may not be called on an empty
    // list.
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages.first().startsWith("An error occurred please check your settings and try again"));
    EXPECT_TRUE(m_dialogs.messages.first().contains("lpadmin")) << m_dialogs.messages.first().toStdString();
    // No status at all, not even the first 2 of a test label, although one was asked for.
    EXPECT_TRUE(m_host.states.isEmpty());
}

TEST_F(QueueOnScheduler, RefusedCredentialsLeaveTheStatusAlone)
{
    // Without stored credentials the administrator command cannot be authorised, so the
    // installation fails before a queue is made.
    cv::MainMod::credentials().forget();
    UM::printerVars.setText("Name", "Desk");
    UM::printerVars.setText("Address", "127.0.0.1");
    EXPECT_FALSE(UM::Installprinter(4, true));
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_EQ(m_dialogs.messages.first(), "An error occurred please check your settings and try again Code: 99 \r\r"
                                          "The administrator user name or password was incorrect.");
    EXPECT_TRUE(m_host.states.isEmpty());
}

TEST_F(QueueOnScheduler, RawTestLabelReachesThePrinterAndTheScratchPictureIsGone)
{
    UM::printerVars.setText("Name", "Raw Dock");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    // Raw mode gives the queue no PPD, so the picture reaches the printer as it was sent and the
    // job can be checked byte by byte.
    UM::printerVars.setFlag("SalesForce", true);
    UM::printerVars.setText("DPI", "203");
    // With one size there is nothing to ask: sizeAnswer stays unset, which would cancel the print
    // if the question came up.
    UM::sizes.append(cv::LabelSize("2 x 1", 2, 1, false));
    ASSERT_TRUE(UM::Installprinter(4, true)) << m_dialogs.messages.join("\n").toStdString();
    EXPECT_EQ(m_host.states, (QList<int>{2, 2, 0}));
    ASSERT_TRUE(m_printer.waitForJobs(1, 30000)) << m_cupsd.errorLog().toStdString();
    const QByteArray job = m_printer.finishedJobs().first();
    // FF D8 are the two bytes that open every JPEG file.
    EXPECT_TRUE(job.startsWith("\xFF\xD8")) << "a JPEG picture";
    EXPECT_TRUE(QDir(m_scratch.path()).isEmpty());
}

// The LPD road prints too, also when the scheduler runs as an ordinary
// account (its lpd backend is then a copy it may run).
TEST_F(QueueOnScheduler, LpdTestLabelReachesThePrinter)
{
    UM::printerVars.setText("Name", "Lpd Dock");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    UM::printerVars.setFlag("SalesForce", true);
    UM::printerVars.setText("DPI", "203");
    UM::sizes.append(cv::LabelSize("2 x 1", 2, 1, false));
    ASSERT_TRUE(UM::Installprinter(2, true)) << m_dialogs.messages.join("\n").toStdString();
    // In raw mode a network queue is called ZEBRA whatever name the record holds, so the options
    // are asked for under that name.
    EXPECT_TRUE(lpoptions("ZEBRA").contains(QString("device-uri=lpd://127.0.0.1:%1/").arg(m_printer.port())))
        << lpoptions("ZEBRA").toStdString();
    ASSERT_TRUE(m_printer.waitForJobs(1, 30000)) << m_cupsd.errorLog().toStdString();
    const QByteArray job = m_printer.finishedJobs().first();
    // An LPD client opens a job with the byte 2, the command to receive a print job. The picture
    // follows after the protocol's own lines, so it is searched for and not expected at the start.
    EXPECT_TRUE(job.startsWith("\x02")) << "an LPD job";
    EXPECT_TRUE(job.contains("\xFF\xD8\xFF")) << "with the JPEG picture";
}

TEST_F(QueueOnScheduler, OptionHeldSkipsTheTestLabel)
{
    m_host.option = true;
    UM::printerVars.setText("Name", "Desk");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    ASSERT_TRUE(UM::Installprinter(4, true));
    // The same record as an installation that was never asked for a label.
    EXPECT_EQ(m_host.states, QList<int>{1});
}

TEST_F(QueueOnScheduler, TestLabelSizeQuestionAndMissingInputs)
{
    UM::printerVars.setText("DPI", "203");
    // More than one size makes PrintTestLabel ask, with one row for each size in the order of this
    // list.
    UM::sizes = {cv::LabelSize("A", 2, 1, false), cv::LabelSize("B", 3, 1, false), cv::LabelSize("C", 4, 6, false)};
    m_host.sizeAnswer = 2;
    UM::PrintTestLabel("NoSuchQueue");
    EXPECT_EQ(m_host.askedRows, (QStringList{"A Test Label", "B Test Label", "C Test Label"}));
    // lpr refuses a queue the scheduler does not have: nothing was sent.
    EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent}));
    EXPECT_EQ(m_dialogs.messages, QStringList{"The test label was not sent."});

    // Escape on the size question: nothing sent, nothing asked.
    m_dialogs.messages.clear();
    m_host.states.clear();
    m_host.sizeAnswer = std::nullopt;
    UM::PrintTestLabel("NoSuchQueue");
    // The 2 is reported before the question is asked, so a cancelled print shows it as well.
    // Cancelling is the user's own choice, so it brings no message.
    EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent}));
    EXPECT_TRUE(m_dialogs.messages.isEmpty());

    // No sizes: a message, no crash, and nothing asked about a label never sent.
    m_host.states.clear();
    UM::clearSizes();
    UM::PrintTestLabel("NoSuchQueue");
    // The cancelled print above left the list empty, so this message belongs to the missing sizes.
    EXPECT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent}));

    // Extraction without a sample page: the chooser is offered; nothing chosen ends with a message.
    m_host.states.clear();
    // The size list is still empty here, yet the sample page is asked for: with this flag set, the
    // print works from a picture file and not from a label size.
    UM::printerVars.setFlag("extrac", true);
    UM::PrintTestLabel("NoSuchQueue");
    EXPECT_EQ(m_host.sampleAsked, 1);
    // The list was not cleared, so the second message is the one from this print.
    EXPECT_EQ(m_dialogs.messages.size(), 2);
    EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent}));
}

// A test label lpr does not take: refused (the queue takes no jobs), or no
// answer within the time bound (the scheduler is stopped). Nothing was sent,
// so nothing is asked about it; the user is told why, and nothing prints.
TEST_F(QueueOnScheduler, TestLabelLprDoesNotTakeAsksNothing)
{
    UM::printerVars.setText("Name", "Desk");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    UM::printerVars.setText("DPI", "203");
    ASSERT_TRUE(UM::Installprinter(4, false)) << m_dialogs.messages.join("\n").toStdString();
    UM::sizes = {cv::LabelSize("A", 2, 1, false)};
    // Cuts the wait for an answer to 1.5 seconds, so the round with the stopped scheduler ends
    // soon.
    const cv::test::ScopedEnv bound("CORVANTIS_SCHEDULER_TIME_LIMIT_MS", "1500");
    // One way for a print to fail: before brings the scheduler into that state and after takes it
    // out again. An ASSERT inside these functions leaves only the function it stands in, so after
    // still runs when before has failed.
    const struct {
        const char* road;
        std::function<void()> before, after;
        QString told, why; // the message, and what its explanation holds
    } roads[] = {
        { "refused",
            [this] { ASSERT_TRUE(m_cupsd.client("/usr/sbin/cupsreject", { "Desk" }).ok()); },
            [this] { ASSERT_TRUE(m_cupsd.client("/usr/sbin/cupsaccept", { "Desk" }).ok()); },
            "The test label was not sent.", "not accepting jobs" },
        { "no answer", [this] { ASSERT_TRUE(m_cupsd.setStopped(true)); },
            [this] { ASSERT_TRUE(m_cupsd.setStopped(false)); },
            "The print system did not answer. The test label was not sent.", "" },
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        // Cleared for each round, because the installation above has already reported its 1 and
        // the first round leaves its own entries.
        m_host.states.clear();
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
        r.before();
        UM::PrintTestLabel("Desk");
        // Undone right after the print, since the next round and the lpstat call below need a
        // scheduler that answers and a queue that takes jobs.
        r.after();
        EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent}));
        EXPECT_EQ(m_dialogs.messages.join('|').toStdString(), r.told.toStdString());
        // lpr's own words say why it refused.
        EXPECT_TRUE(m_dialogs.explanations.join(' ').contains(r.why)) << m_dialogs.explanations.join(' ').toStdString();
        EXPECT_TRUE(QDir(m_scratch.path()).isEmpty());
    }
    // Asks for finished jobs as well as waiting ones, so an empty answer means that no job was
    // ever accepted, not just that none is left.
    EXPECT_EQ(m_cupsd.client("/usr/bin/lpstat", { "-W", "all", "-o" }).output.trimmed(), QString());
    EXPECT_TRUE(m_printer.received().isEmpty());
}

namespace {

// Collects the warnings Qt prints while it lives.
class CollectedWarnings {
public:
    // Takes over Qt's message handler for the whole process. Messages of other kinds are dropped
    // while the object lives.
    CollectedWarnings()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                s_lines << text;
        });
    }
    // Puts the former handler back, so objects of this class have to end in the reverse order of
    // their making.
    ~CollectedWarnings() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function as handler, and such a lambda can capture nothing.
    // The lines are therefore shared, and a second object would clear those of the first.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

TEST_F(QueueOnScheduler, TestPrintsRemoveOnlyTheScratchPicturesTheyMade)
{
    // The extraction test prints the chosen sample page and makes no scratch
    // picture; the label-size test makes one and removes it.
    const QString sample = m_root.writeFile("sample.jpg", "not really a picture");
    UM::printerVars.setText("DPI", "203");
    UM::sizes = {cv::LabelSize("A", 2, 1, false)};
    // Made after the set-up, so that only warnings from the two prints are collected.
    const CollectedWarnings warnings;
    for (const bool extraction : {true, false}) {
        UM::printerVars.setFlag("extrac", extraction);
        // Set in both rounds: the label-size print has to leave the sample alone even though its
        // path is still known.
        UM::extractionImage = sample;
        UM::PrintTestLabel("NoSuchQueue");
    }
    // lpr refuses the queue the scheduler does not have: nothing sent, and
    // no other complaint.
    EXPECT_EQ(m_host.states, (QList<int>{2, kNotSent, 2, kNotSent}));
    // The sample belongs to the user. Deleting the printed file without asking who made it would
    // lose it.
    EXPECT_TRUE(QFile::exists(sample));
    EXPECT_TRUE(QDir(m_scratch.path()).isEmpty());
    EXPECT_EQ(m_dialogs.messages, QStringList(2, "The test label was not sent."))
        << m_dialogs.messages.join("\n").toStdString();
    // Catches an attempt to delete a picture that was never made, as Qt warns when it is told to
    // remove a file with an empty name.
    EXPECT_EQ(warnings.lines(), QStringList()) << warnings.lines().join("\n").toStdString();
}

TEST_F(QueueOnScheduler, StaleCopiesAreRemovedAndOthersKept)
{
    UM::printerVars.setText("Name", "Shipping Desk");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    ASSERT_TRUE(UM::Installprinter(4, false));

    const QString folder = cv::SystemPaths::instance().ppdFolder();
    QDir().mkpath(folder);
    // Two of the names differ only in case, so the count of six below needs a file system that
    // tells them apart.
    for (const char* name : {"ShippingDesk.PPD", "shippingdesk.ppd", "Gone.PPD", "AlsoGone.ppd", "notes.txt", ".ppd"})
        m_root.writeFile(QString("Library/Printers/Corvantis/PPDS/") + name, "x");

    // While the scheduler is down nothing is deleted.
    cv::test::ScopedEnv down("CUPS_SERVER", QFile::encodeName(m_scratch.path() + "/no-such-socket"));
    // No answer is not the same as no queues. Taken as an empty list, it would delete the copies
    // of queues that still exist.
    UM::RemoveOldPPDs();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(QueueOnScheduler, StaleCopiesAreRemovedWhenTheSchedulerAnswers)
{
    UM::printerVars.setText("Name", "Shipping Desk");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    ASSERT_TRUE(UM::Installprinter(4, false));
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    for (const char* name : {"ShippingDesk.PPD", "Gone.PPD", "AlsoGone.ppd", "notes.txt", ".ppd"})
        m_root.writeFile(QString("Library/Printers/Corvantis/PPDS/") + name, "x");
    UM::RemoveOldPPDs();
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The copy of the living queue stays. So does .ppd, which has no queue name before its ending,
    // and notes.txt, which is no PPD. AlsoGone.ppd is gone like Gone.PPD, so the ending counts in
    // either case.
    EXPECT_EQ(left, (QStringList{".ppd", "ShippingDesk.PPD", "notes.txt"}));

    // No queue at all: every copy goes.
    m_cupsd.client("/usr/sbin/lpadmin", {"-x", "ShippingDesk"});
    // Here the scheduler answers and its list is empty, which is what allows the last copy to be
    // deleted.
    UM::RemoveOldPPDs();
    left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, (QStringList{".ppd", "notes.txt"}));
}

// The wizard's road: generate the PPD, create the queue with it, print the
// test label through the driver's filter to the printer.
TEST_F(QueueOnScheduler, GeneratedPpdQueuePrintsATestLabelThroughTheFilter)
{
    // The Dymo edition reduces label sizes in its PPDs; this checks the default edition's.
    const cv::test::ScopedEdition edition("Datamax");
    UM::eol = "\r";
    UM::spe = "\"";
    UM::printerVars.setText("Name", "Shipping Desk");
    UM::printerVars.setText("Location", "Dock 4");
    UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
    UM::printerVars.setText("DPI", "203");
    UM::sizes.append(cv::LabelSize("4 x 6", 4, 6, false));
    UM::defaultSizeIndex = 0;
    QDir().mkpath(cv::SystemPaths::instance().ppdFolder());
    // Has to come before Installprinter: it writes the PPD and stores its path in PPDLoc, in place
    // of the fixture's test PPD, and lpadmin is then given that path.
    const cv::ppd::PpdWriteResult written = UM::MakePPD();
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(UM::printerVars.text("PPDLoc"), cv::SystemPaths::instance().ppdFolder() + "ShippingDesk.PPD");

    // The driver's filter, as the driver installation puts it in place.
    const QString filter = cv::SystemPaths::instance().filtersFolder() + UM::rasterName;
    // Stands in for the real filter. CUPS passes the file to print as the sixth argument, or the
    // data on standard input when there is none, so the script handles both and puts a mark in
    // front.
    ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(
        filter, "#!/bin/sh\nprintf 'FILTERED:'\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));

    ASSERT_TRUE(UM::Installprinter(4, true)) << m_dialogs.messages.join("\n").toStdString();
    const QString options = lpoptions("ShippingDesk");
    EXPECT_TRUE(options.contains("printer-info='Shipping Desk'")) << options.toStdString();
    EXPECT_TRUE(options.contains("printer-location='Dock 4'")) << options.toStdString();
    // The scheduler keeps the generated PPD as the queue's own.
    QFile queuePpd(m_cupsd.folder() + "/etc/ppd/ShippingDesk.ppd");
    ASSERT_TRUE(queuePpd.open(QIODevice::ReadOnly));
    // The page size is named in points, 72 to the inch: 4 x 6 inches gives 288 by 432.
    EXPECT_TRUE(queuePpd.readAll().contains("*DefaultPageSize: w288h432"));

    EXPECT_EQ(m_host.states, (QList<int>{2, 2, 0}));
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000)) << m_cupsd.errorLog().toStdString();
    // The mark at the start shows that the job went through the filter named in the generated PPD
    // and was not passed on raw.
    EXPECT_TRUE(m_printer.finishedJobs().first().startsWith("FILTERED:"));
    EXPECT_TRUE(QDir(m_scratch.path()).isEmpty()) << "the scratch picture is deleted";
}

// Every road that renames the queue: the PPD copy is named after the queue
// actually created, and names itself so (*PCFileName), so the clean-up at the
// next start keeps it and it reads back to the record it was made from.
TEST_F(QueueOnScheduler, PpdCopyNamesItsQueueOnEveryRoad)
{
    struct Mode {
        const char* name;
        bool ups;
        bool raw;
    };
    const Mode modes[] = { { "plain", false, false }, { "UPS", true, false }, { "raw", false, true } };
    const char* connections[] = { "USB", "TCP-IP LPR/LPD", "TCP-IP IPP", "TCP-IP RAW (Jet Direct)", "Bonjour" };
    const QString folder = cv::SystemPaths::instance().ppdFolder();
    QDir().mkpath(folder);
    // Runs all fifteen pairs of connection and mode. The kind counts from 1, hence the index kind
    // - 1 for its text. Queues stay in place between rounds, so the clean-up always finds those of
    // earlier rounds too.
    for (int kind = 1; kind <= 5; ++kind) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(connections[kind - 1]) + " " + mode.name);
            resetRecord();
            UM::printerVars.setText("Name", "Dock Printer (2)");
            UM::printerVars.setText("Location", "Dock");
            UM::printerVars.setText("DPI", "203");
            UM::printerVars.setText("Connection", connections[kind - 1]);
            UM::printerVars.setFlag("UPS", mode.ups);
            UM::printerVars.setFlag("SalesForce", mode.raw);
            if (kind == 1 || kind == 5) {
                UM::printerVars.setText("Address", "Dock Printer");
                UM::printerVars.setText("Backend", m_printer.uri());
            } else {
                UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
            }
            UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
            UM::defaultSizeIndex = 0;

            // Worked out before anything is made. The PPD's file name, the name inside it and the
            // plan's queue all have to agree with this one value.
            const QString queue = UM::installQueueName(kind);
            const cv::ppd::PpdWriteResult written = UM::MakePPD();
            ASSERT_TRUE(written.ok) << written.error.toStdString();
            EXPECT_EQ(written.path, folder + queue + ".PPD");
            // The PPD names itself as the file it is written to.
            QFile madePpd(written.path);
            ASSERT_TRUE(madePpd.open(QIODevice::ReadOnly));
            const QByteArray madeText = madePpd.readAll();
            EXPECT_TRUE(madeText.contains("*PCFileName: \"" + queue.toUtf8() + ".PPD\"\r")) << queue.toStdString();
            EXPECT_TRUE(madeText.contains("*% End of " + queue.toUtf8() + ".PPD\r")) << queue.toStdString();
            // A copy from before the installation, since reading the PPD back puts its values into
            // the same global record.
            const cv::PrinterVars made = UM::printerVars;
            ASSERT_TRUE(UM::Installprinter(kind, false)) << m_dialogs.messages.join("\n").toStdString();
            EXPECT_EQ(UM::planInstall(kind).queue, queue);
            EXPECT_TRUE(lpoptions(queue).contains("printer-info=")) << queue.toStdString();

            // Deletes any copy without a queue of its name, so a copy named after the wrong queue
            // would be gone at the next check.
            UM::RemoveOldPPDs(); // the next start
            ASSERT_TRUE(QFileInfo::exists(written.path)) << written.path.toStdString();
            ASSERT_EQ(cv::ppd::getprinteroptions(queue, {}, false), 0);
            // Every key the copy carries reads back as it was written.
            int compared = 0;
            for (const QString& key : made.keys()) {
                // PPDLoc and isInstalling are left out of the comparison, and so is any key that
                // the record read back does not have.
                if (key.compare("PPDLoc", Qt::CaseInsensitive) == 0
                    || key.compare("isInstalling", Qt::CaseInsensitive) == 0 || !UM::printerVars.hasKey(key))
                    continue;
                EXPECT_EQ(UM::printerVars.text(key), made.text(key)) << key.toStdString();
                ++compared;
            }
            // Keys that are missing are skipped above, so without this bound a copy that carried
            // almost nothing would pass. The keys named below must be there in any case.
            EXPECT_GT(compared, 50);
            for (const char* key : { "Name", "Connection", "Address", "Location", "UPS", "SalesForce" })
                EXPECT_TRUE(UM::printerVars.hasKey(key)) << key;
        }
    }
    // Fifteen rounds leave three files because the modes share queue names: UPS mode has one fixed
    // name, and raw mode has another for every kind but USB, which keeps the printer's own name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList { "DockPrinter2.PPD", "UPSThermalPrinter.PPD", "ZEBRA.PPD" }));
}
