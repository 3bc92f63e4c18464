// The main window's start-up sequence, run headless against a recording main
// window and a fake privileged layer that records every administrator line
// and runs it as the test user inside a private root.
#include "app/AppState.h"
#include "app/MainWindowHost.h"
#include "app/StartupSequence.h"
#include "platform/Command.h"
#include "platform/LaunchAgent.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace cv;

namespace {

// Each override appends a short tag to `calls`, so a test can compare the whole run of window
// calls with one string list. mainWindowObject() is the exception: it leaves no entry, so asking
// for the window never shows up in the order.
struct RecordingHost final : MainWindowHost {
    QObject window;
    QStringList calls;
    QString title, makeLine;
    bool bound = false;

    QObject* mainWindowObject() override { return &window; }
    void makeMovableByBackground() override { calls << "drag"; }
    // The value is part of the tag, so "height 310" and "animate 320" check the kind of call, its
    // place in the order and its argument at once.
    void setHeightNow(int h) override { calls << QString("height %1").arg(h); }
    void animateHeight(int h) override { calls << QString("animate %1").arg(h); }
    void createLoader() override { calls << "loader"; }
    void setHeaderTexts(const QString& t, const QString& m) override
    {
        title = t;
        makeLine = m;
        calls << "header";
    }
    void showTabPanelPage(int p) override { calls << QString("tab %1").arg(p); }
    void showMainInterface() override { calls << "mainInterface"; }
    void showWizardPage(int p) override { calls << QString("wizard %1").arg(p); }
    void loadPrintFromList() override { calls << "printFrom"; }
    void setDebugControlsVisible(bool v) override { calls << QString("debug %1").arg(v); }
    // Opens no real socket and reports success. `bound` lets the table check that this last step
    // was reached only in the runs that finish.
    bool bindSharingSocket() override
    {
        calls << "socket";
        bound = true;
        return true;
    }
};

// Records every line; runs it as the test user unless `fails` says no.
struct FakeShell final : PrivilegedShell {
    QStringList lines;
    // Left empty, it makes no line fail. run() tests it before the call because calling an empty
    // std::function throws.
    std::function<bool(const QString&)> fails;
    // Accepts every name and password and adds nothing to `lines`, so an empty `lines` means that
    // no command was run, not that no password was checked.
    CommandResult check(const QString&, const QString&) override
    {
        CommandResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    }
    // The line is stored before the failure test, so a refused line is recorded too. A refused
    // line is not executed at all: the caller gets exit code 1 and the output "failed". The
    // account arguments are dropped, so other lines run with the rights of the test process.
    CommandResult run(const QString& line, const QString&, const QString&) override
    {
        lines << line;
        if (fails && fails(line)) {
            CommandResult r;
            r.started = true;
            r.exitCode = 1;
            r.output = QStringLiteral("failed");
            return r;
        }
        return CommandRunner::runShellLine(line);
    }
};

// quit() only counts, so the test process lives on after the installer asks to quit and can still
// check what happened.
struct RecordingUi final : DriverMod::InstallUi {
    QStringList errors;
    int quits = 0;
    void showErrors(const QStringList& e) override { errors = e; }
    void quit() override { ++quits; }
};

// Swallows the four agent requests, so a run of the sequence starts and stops no agent through
// this interface.
struct NullAgent final : LaunchAgent {
    void stop(const QString&) override {}
    void unload(const QString&) override {}
    void load(const QString&) override {}
    void start(const QString&) override {}
};

// NotExpected also covers a prompt that appears by mistake: the credentials stay as they are and
// the count in `prompts` gives it away.
enum class Prompt { NotExpected, Accept, Cancel };

// The real services, with the prompt replaced by what the user does.
struct Services final : StartupServices {
    Prompt prompt = Prompt::NotExpected;
    int prompts = 0;
    // The answer travels through the shared MainMod::credentials(), not through a return value.
    // Accept fills in the name and password; Cancel leaves both alone and sets only `quiter`.
    void showAdminPrompt() override
    {
        ++prompts;
        MainMod::Credentials& c = MainMod::credentials();
        if (prompt == Prompt::Accept) {
            c.userName = UserAccounts::loginName();
            c.userPass = QStringLiteral("pw");
        } else if (prompt == Prompt::Cancel) {
            c.quiter = true;
        }
    }
};

// A private root with the fake privileged layer, the recording windows and
// the real start-up services.
struct World {
    // The member order matters. The root comes first because the overrides below build their
    // values from it, and members are destroyed in reverse, so the environment is restored before
    // the root goes. The table test also unpacks the members by position.
    test::TempRoot root;
    test::ScopedEnv backends{"CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(root("/usr/lib/cups/backend"))};
    test::ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(root("/home/.config"))};
    // Points CUPS clients at a socket inside the root that nothing here creates, so they do not
    // reach the scheduler of the machine running the tests.
    test::ScopedEnv cups{"CUPS_SERVER", QFile::encodeName(root("/no-scheduler.sock"))};
    test::ScriptedDialogs dialogs;
    FakeShell shell;
    RecordingUi ui;
    NullAgent agent;
    RecordingHost host;
    Services services;

    // The environment overrides are already in force here, since members are initialised before
    // the constructor body. The installed pointers refer to members of this object, which is why
    // the destructor has to take them out again.
    World()
    {
        QDir().mkpath(root("/usr/lib/cups/backend"));
        SystemPaths::reload();
        UtilityMod::resetCaches();
        PrivilegedShell::install(&shell);
        DriverMod::setInstallUi(&ui);
        LaunchAgent::install(&agent);
        MainMod::credentials() = MainMod::Credentials();
        App().msupportLoc.clear();
    }
    // The body runs before any member is destroyed, so the global pointers to the shell, the error
    // window, the agent and the host's window are cleared while those objects still exist.
    ~World()
    {
        PrivilegedShell::install(nullptr);
        DriverMod::setInstallUi(nullptr);
        LaunchAgent::install(nullptr);
        MainMod::credentials() = MainMod::Credentials();
        UtilityMod::MainWindow = nullptr;
        App().msupportLoc.clear();
        SystemPaths::reload();
        UtilityMod::resetCaches();
    }
    // Leaves the same name and password that an accepted prompt would, for tests in which the
    // prompt must not appear.
    void holdCredentials()
    {
        MainMod::credentials().userName = UserAccounts::loginName();
        MainMod::credentials().userPass = QStringLiteral("pw");
    }
};

// `held` puts credentials in place before the run, and `failCopies` makes the copy lines fail.
// `lastStep` is the last entry of stepsRun(), whether the run finished or stopped there.
struct Case {
    const char* name;
    bool held;
    Prompt prompt;
    bool failCopies;
    bool expectDone;
    const char* lastStep;
};

// Inheriting World gives each TEST_F a fresh one and lets the test bodies use its members by name.
class Startup : public ::testing::Test, protected World {};

TEST(StartupSequenceTable, Runs)
{
    const Case cases[] = {
        {"credentials held: no prompt", true, Prompt::NotExpected, false, true, "socket"},
        {"prompt accepted", false, Prompt::Accept, false, true, "socket"},
        {"Cancel at the prompt", false, Prompt::Cancel, false, false, "prompt"},
        {"driver failures", true, Prompt::NotExpected, true, false, "driverParts"},
    };
    // One test body runs all the cases, so each builds its own World; its destructor resets the
    // shared state before the next case starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The names bind by position and must match World's data members in number and order.
        // Adding a member to World means adding a name here.
        auto& [root, backends, config, cups, dialogs, shell, ui, agent, host, services] = w;
        (void)root;
        services.prompt = c.prompt;
        if (c.held)
            w.holdCredentials();
        // Only lines with these flags fail; the others still run, so the run gets as far as the
        // driver parts before it stops.
        if (c.failCopies)
            shell.fails = [](const QString& line) { return line.contains(" -R -p -f "); };

        StartupSequence seq(host, services);
        EXPECT_EQ(seq.run(), c.expectDone);
        // A stopped run ends its list with the step that stopped it: "prompt" after Cancel,
        // "driverParts" after failed copies.
        EXPECT_EQ(seq.stepsRun().last(), QString::fromLatin1(c.lastStep));
        EXPECT_EQ(services.prompts, c.prompt == Prompt::NotExpected ? 0 : 1);
        // Checked in all four cases, the cancelled one included, so the window and its header must
        // be set before the prompt.
        EXPECT_EQ(UtilityMod::MainWindow.data(), &host.window);
        EXPECT_EQ(host.title, "Corvantis Thermal Printer Utility");
        EXPECT_EQ(host.makeLine, "For " + App().driverType);
        EXPECT_EQ(host.bound, c.expectDone);

        if (c.prompt == Prompt::Cancel) {
            // Nothing privileged ran and nothing after the prompt happened.
            EXPECT_TRUE(shell.lines.isEmpty()) << shell.lines.join('\n').toStdString();
            EXPECT_FALSE(host.calls.contains("tab 0"));
            EXPECT_FALSE(QFileInfo::exists(SystemPaths::instance().driverFolder()));
        }
        if (c.failCopies) {
            EXPECT_FALSE(ui.errors.isEmpty());
            // The collected errors lead to exactly one request to quit, however many lines failed.
            EXPECT_EQ(ui.quits, 1);
            EXPECT_FALSE(host.calls.contains("mainInterface"));
        }
        if (c.expectDone) {
            // The folders and the driver parts are in place, in this order of steps.
            EXPECT_TRUE(QFileInfo(SystemPaths::instance().debugFolder()).isDir());
            EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
            // The exact list also rules out extra calls, such as a "debug" entry. The prompt and
            // the driver steps are missing from it because they go through the services and the
            // shell, not the host.
            const QStringList expected{"drag", "height 310", "loader", "header", "tab 0", "mainInterface",
                                       "wizard 0", "animate 320", "printFrom", "socket"};
            EXPECT_EQ(host.calls, expected);
            EXPECT_EQ(UtilityMod::printerVars.size() > 0, true);
        }
    }
}

// The steps list has "mainWindow" but the host's calls do not, because handing out the window
// object leaves no tag. The header is not set yet at this point.
TEST_F(Startup, QuitRequestedBeforeTheWindowOpenedStopsAfterRecordingTheWindow)
{
    MainMod::credentials().quiter = true;
    StartupSequence seq(host, services);
    EXPECT_FALSE(seq.run());
    EXPECT_EQ(seq.stepsRun(), QStringList({"drag", "mainWindow"}));
    EXPECT_EQ(host.calls, QStringList({"drag"}));
    EXPECT_EQ(UtilityMod::MainWindow.data(), &host.window);
    EXPECT_TRUE(shell.lines.isEmpty());
}

TEST_F(Startup, DebugFolderOnlyNon755ItemsChangeAndLinksAreLeftAlone)
{
    holdCredentials();
    // Names are appended to this path directly, as in `debug + "link"`, so it has to end with a
    // slash.
    const QString debug = SystemPaths::instance().debugFolder();
    const QString a = root.writeFile(QString("/Library/Application Support/Corvantis/Debug/a"), "a", 0644);
    const QString b = root.writeFile(QString("/Library/Application Support/Corvantis/Debug/b it's"), "b", 0755);
    // Mode 0600 makes a followed link visible: a chmod through the link would turn it into 755.
    const QString outside = root.writeFile("/outside", "secret", 0600);
    ASSERT_TRUE(QFile::link(outside, debug + "link"));

    StartupSequence::fixDebugPermissions(services);

    EXPECT_EQ(DriverMod::modeOf(a), "755");
    EXPECT_EQ(DriverMod::modeOf(b), "755");
    EXPECT_EQ(DriverMod::modeOf(outside), "600");
    EXPECT_TRUE(QFileInfo(debug + "link").isSymLink());
    // Three items but one line: "a" has mode 644 and needs the change, "b it's" is 755 already,
    // and the link is skipped.
    ASSERT_EQ(shell.lines.size(), 1) << shell.lines.join('\n').toStdString();
    EXPECT_EQ(shell.lines[0].toStdString(),
              (SystemPaths::instance().tool(Tool::Chmod) + " -R 755 " + shellQuote(QDir::cleanPath(a))).toStdString());
}

// Credentials are held and the parent folder exists, so the missing Debug folder is the only
// reason for running nothing.
TEST_F(Startup, MissingDebugFolderSkipsTheStep)
{
    holdCredentials();
    QDir().mkpath(SystemPaths::instance().supportFolder());
    StartupSequence::fixDebugPermissions(services);
    EXPECT_TRUE(shell.lines.isEmpty());
}

} // namespace
