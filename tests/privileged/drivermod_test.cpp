/*
 * Exercises the installer that copies driver parts from a bundle into the system folders with
 * administrator rights. Each test gets a private root, a small made-up bundle, a fake sudo that
 * logs its calls, and recorders for the windows and the launch agent. The usual path is
 * makeFolders, then installDriverParts; a test then alters the bundle or the installed files, runs
 * them again and compares content, owners, modes, messages and the sudo log. Paths, caches and
 * credentials are shared state, so SetUp fills them and TearDown puts them back after the
 * environment has changed. Several tests hold the installer to one rule: what is already right
 * costs no privileged command.
 */
#include "BuildConfig.h"
#include "platform/LaunchAgent.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include "FakeSudo.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace cv;

namespace {

const QString kPassword = QStringLiteral("pw");
const QString kFilter = QStringLiteral("rastertocorvantisZP");

// Keeps what the installer would have shown. `open` follows the progress sheet, so a test can see
// that it was closed at the end, and `texts` takes the opening text as well as later changes.
struct RecordingUi final : DriverMod::InstallUi {
    QStringList texts; // every text the sheet showed, in order
    QStringList errors;
    int quits = 0;
    bool open = false;
    void showProgress(const QString& t) override
    {
        open = true;
        texts << t;
    }
    void setProgressText(const QString& t) override { texts << t; }
    void closeProgress() override { open = false; }
    void showErrors(const QStringList& e) override { errors = e; }
    void quit() override { ++quits; }
};

// All four calls go into one list so that their order can be compared. Unit paths are cut to the
// file name, which keeps the private root out of the expected values.
struct RecordingAgent final : LaunchAgent {
    QStringList calls;
    void stop(const QString& l) override { calls << "stop " + l; }
    void unload(const QString& f) override { calls << "unload " + QFileInfo(f).fileName(); }
    void load(const QString& f) override { calls << "load " + QFileInfo(f).fileName(); }
    void start(const QString& l) override { calls << "start " + l; }
};

// A private root, a fake bundle, the fake sudo and recording windows.
class DriverInstall : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the environment values below are made
    // from `root`, so it has to stay first.
    test::TempRoot root;
    test::ScopedEnv backends { "CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(root("/usr/lib/cups/backend")) };
    test::ScopedEnv config { "XDG_CONFIG_HOME", QFile::encodeName(root("/home/.config")) };
    // The CUPS client library takes its server from this variable. The tests create no socket at
    // this path, so a scheduler running on the machine is not contacted.
    test::ScopedEnv cups { "CUPS_SERVER", QFile::encodeName(root("/no-scheduler.sock")) };
    // Held by pointer because useBundle replaces it in the middle of a test, when the bundle moves
    // to another place.
    std::unique_ptr<test::ScopedEnv> resourcesEnv;
    test::FakeSudo sudo { kPassword };
    test::ScriptedDialogs dialogs;
    RecordingUi ui;
    RecordingAgent agent;
    QString bundle;

    void SetUp() override
    {
        // The CUPS backend folder belongs to the system and is not among the folders the tests
        // expect makeFolders to create, so it has to exist beforehand.
        QDir().mkpath(root("/usr/lib/cups/backend"));
        useBundle(root("/App/bundle"));
        UtilityMod::rasterName = kFilter;
        // The credentials are filled in directly, as the password prompt would leave them after a
        // success, so no test here has to open it.
        MainMod::credentials().userName = UserAccounts::loginName();
        MainMod::credentials().userPass = kPassword;
        DriverMod::setInstallUi(&ui);
        LaunchAgent::install(&agent);
    }
    void TearDown() override
    {
        DriverMod::setInstallUi(nullptr);
        LaunchAgent::install(nullptr);
        MainMod::credentials().forget();
        // The variable goes first, so that the reload after it no longer picks up this test's
        // bundle path.
        resourcesEnv.reset();
        SystemPaths::reload();
        UtilityMod::resetCaches();
    }

    void makeBundle(const QString& at)
    {
        const QString c = at + "/Resources/Corvantis/";
        auto write = [](const QString& path, const QByteArray& content, int mode = 0755) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(content);
            f.close();
            // Qt's flags have one hex digit each for owner, current user, group and others. So
            // 0x7555 gives the file mode 0755 and 0x6444 gives 0644; the same notation is used
            // throughout these tests.
            QFile::setPermissions(path, mode == 0755 ? QFile::Permissions(0x7555) : QFile::Permissions(0x6444));
        };
        write(at + "/bin/corvantis-utility", "#!/bin/sh\n");
        write(at + "/Resources/" CV_BUNDLE_MARKER, "bundle\n", 0644);
        write(c + "Backend/cusb", "#!/bin/sh\nexit 0\n");
        write(c + "Filters/" + kFilter, "filter v1\n");
        write(c + "Frameworks/libhelp.dylib", "lib v1\n", 0644);
        write(c + "Icons/a.icns", "icon a\n", 0644);
        write(c + "Icons/b.icns", "icon b\n", 0644);
        // A dot file among the icons, there to show that the installer does not copy it.
        write(c + "Icons/.hidden", "hidden\n", 0644);
        write(c + "CorvantisPDE.bundle/Contents/Info.plist", "pde\n", 0644);
        write(c + "Helpers/CvLibHelper.app/Contents/MacOS/CvLibHelper", "#!/bin/sh\n");
        write(c + LaunchAgent::agentFileName(LaunchAgent::helperLabel()), "[Unit]\n", 0644);
    }
    void useBundle(const QString& at)
    {
        bundle = at;
        makeBundle(at);
        // Ends the old setting before the new one is built. A plain assignment would build the new
        // one first and destroy the old one afterwards, so whatever the old one puts back would
        // replace the new value.
        resourcesEnv.reset();
        resourcesEnv = std::make_unique<test::ScopedEnv>("CORVANTIS_RESOURCES", QFile::encodeName(at + "/Resources"));
        // Paths and caches still hold the former bundle until they are rebuilt. References to
        // SystemPaths taken before this call should not be used after it.
        SystemPaths::reload();
        UtilityMod::resetCaches();
    }
    QString source(const QString& rel) const { return bundle + "/Resources/Corvantis/" + rel; }

    // The nine installed items, in part order.
    QStringList installedItems() const
    {
        // The USB backend counts twice, once in the CUPS folder and once in the driver's own. The
        // utility entry assumes a bundle folder named "bundle", as SetUp makes it, and the launch
        // agent has to stay last because another test fetches it with last().
        const SystemPaths& p = SystemPaths::instance();
        return { p.cupsBackend("cusb"), p.driverBackendFolder() + "cusb", p.filtersFolder() + kFilter,
            p.frameworksFolder() + "libhelp.dylib", p.iconsFolder() + "a.icns", p.pdeBundle(),
            p.utilityFolder() + "bundle", p.helperApp(),
            p.launchAgentFolder() + LaunchAgent::agentFileName(LaunchAgent::helperLabel()) };
    }
    // The administrator lines run since `from` (the fake sudo's log).
    QStringList commandsSince(int from) const
    {
        QStringList out;
        const QStringList calls = sudo.calls();
        // `from` is the size of the log noted earlier. Calls ending in -v only check the password
        // and run nothing, so they are not counted as commands.
        for (int i = from; i < calls.size(); ++i)
            if (!calls[i].endsWith(" -v"))
                out << calls[i];
        return out;
    }
    static int count(const QStringList& lines, const QString& what)
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(what) ? 1 : 0;
        return n;
    }
    void start()
    {
        // The folders come first because the parts are copied into them and a copy into a missing
        // folder fails.
        DriverMod::makeFolders();
        DriverMod::installDriverParts();
    }
};

// Only root can give a file to another account (to make an owner wrong).
bool canGiveAway()
{
    return ::geteuid() == 0;
}

// A file that cannot be opened gives an empty string, so a missing part shows up as a failed
// comparison with the expected content.
QString text(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST_F(DriverInstall, FreshInstallThenUnchangedRunCopiesNothing)
{
    start();
    EXPECT_EQ(ui.errors, QStringList());
    EXPECT_EQ(ui.quits, 0);
    EXPECT_FALSE(ui.open);
    EXPECT_EQ(ui.texts, QStringList { DriverMod::checkingText() }); // missing parts are no update
    for (const QString& item : installedItems())
        EXPECT_TRUE(QFileInfo::exists(item)) << item.toStdString();
    const SystemPaths& p = SystemPaths::instance();
    EXPECT_FALSE(QFileInfo::exists(p.iconsFolder() + ".hidden"));
    // CUPS runs the USB backend as root only when others may not execute it.
    EXPECT_EQ(DriverMod::modeOf(p.cupsBackend("cusb")), "744");
    EXPECT_EQ(DriverMod::modeOf(p.driverBackendFolder() + "cusb"), "744");
    // The library has mode 0644 in the bundle, so 755 here shows that the installer sets the mode
    // itself and does not just keep the source's.
    EXPECT_EQ(DriverMod::modeOf(p.frameworksFolder() + "libhelp.dylib"), "755");
    EXPECT_EQ(QFileInfo(p.driverBackendFolder() + "cusb").group(), p.adminGroup());
    EXPECT_EQ(QFileInfo(p.filtersFolder() + kFilter).group(), p.rootGroup());
    EXPECT_EQ(DriverMod::modeOf(p.supportFolder()), "755");
    // Everyone may write here, and the leading 1 is the sticky bit, which lets users remove only
    // their own files.
    EXPECT_EQ(DriverMod::modeOf(p.debugFolder()), "1777");
    EXPECT_EQ(agent.calls.size(), 4);

    // Everything in place: owners and modes are read, not set again; the
    // privileged layer is not called at all.
    const int before = sudo.calls().size();
    ui.texts.clear();
    agent.calls.clear();
    start();
    // Compares the raw log, not commandsSince, so even a lone password check with -v would fail
    // this.
    EXPECT_EQ(sudo.calls().mid(before), QStringList());
    EXPECT_EQ(ui.texts, QStringList { DriverMod::checkingText() });
    const QString label = LaunchAgent::helperLabel();
    const QString unit = LaunchAgent::agentFileName(label);
    // The agent is restarted on an unchanged run too, and the old unit is stopped and unloaded
    // before the new one is loaded and started.
    EXPECT_EQ(agent.calls, (QStringList { "stop " + label, "unload " + unit, "load " + unit, "start " + label }));
}

// Under a private root that belongs to an ordinary account (a sandbox run by
// a user), what the install makes with administrator rights takes that
// account as owner, so the user can delete all of it.
TEST_F(DriverInstall, UnderAUsersRootEverythingMadeBelongsToTheUser)
{
    if (::geteuid() == 0) { // the commands run as root: the root folder of another account
        // When the tests run as root, the private root would belong to root and no owner would be
        // stood in for. Giving the folder to another id brings about the case that an ordinary
        // user has from the start.
        ASSERT_EQ(::chown(QFile::encodeName(root.path()).constData(), 65534, 65534), 0);
    }
    // SetUp built the paths before the owner changed, so they are built again to notice it.
    SystemPaths::reload();
    const SystemPaths& p = SystemPaths::instance();
    ASSERT_TRUE(p.ownersStandIn());
    start();
    EXPECT_EQ(ui.errors, QStringList());
    QStringList items { p.cupsBackend("cusb"), root("/Library") };
    // Hidden adds the dot files, and System adds entries Qt otherwise leaves out, such as broken
    // links, so that nothing the install made escapes the check.
    QDirIterator it(root("/Library"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        items << it.next();
    // Guards against a walk that finds next to nothing, after which the loop below would pass
    // without having checked much.
    EXPECT_GT(items.size(), 20);
    for (const QString& item : std::as_const(items)) {
        struct stat st { };
        // lstat looks at a link itself, not at its target, so the owner compared is that of the
        // entry the install made.
        ASSERT_EQ(::lstat(QFile::encodeName(item).constData(), &st), 0) << item.toStdString();
        const QFileInfo rootInfo(root.path());
        EXPECT_EQ(st.st_uid, rootInfo.ownerId()) << item.toStdString();
        EXPECT_EQ(st.st_gid, rootInfo.groupId()) << item.toStdString();
    }
    EXPECT_EQ(DriverMod::modeOf(p.debugFolder()), "1777");
}

TEST_F(DriverInstall, ChangedPartsAreReplacedAndModesRepaired)
{
    start();
    const SystemPaths& p = SystemPaths::instance();
    struct Change {
        const char* what;
        std::function<void()> change;
        // Left empty in the cases that do not check the progress texts: the launch agent and the
        // mode changed by hand.
        QString installed;
        std::function<bool()> check;
    };
    const QList<Change> changes {
        { "framework content",
            [&] {
                // The file is closed, and its content written out, when the lambda returns, which
                // is before start() compares the parts.
                QFile f(source("Frameworks/libhelp.dylib"));
                f.open(QIODevice::WriteOnly);
                f.write("lib v2 longer\n");
            },
            p.frameworksFolder() + "libhelp.dylib",
            [&] { return text(p.frameworksFolder() + "libhelp.dylib") == "lib v2 longer\n"; } },
        { "same size, other bytes",
            [&] {
                // "filter v1" and "filter v2" with their newlines are both 10 bytes long, so the
                // size cannot give the change away.
                QFile f(source("Filters/" + kFilter));
                f.open(QIODevice::WriteOnly);
                f.write("filter v2\n");
            },
            p.filtersFolder() + kFilter, [&] { return text(p.filtersFolder() + kFilter) == "filter v2\n"; } },
        { "file inside a bundle",
            [&] {
                // No existing file changes here; the difference is only a new name inside the
                // folder.
                QFile f(source("CorvantisPDE.bundle/Contents/New"));
                f.open(QIODevice::WriteOnly);
                f.write("x");
            },
            p.pdeBundle(), [&] { return QFile::exists(p.pdeBundle() + "/Contents/New"); } },
        { "launch agent",
            [&] {
                QFile f(source(LaunchAgent::agentFileName(LaunchAgent::helperLabel())));
                f.open(QIODevice::WriteOnly);
                f.write("[Unit]\n#2\n");
            },
            QString(), [&] { return text(installedItems().last()) == "[Unit]\n#2\n"; } },
        { "mode changed by hand", [&] { QFile::setPermissions(p.helperApp(), QFile::Permissions(0x7000)); }, QString(),
            [&] { return DriverMod::modeOf(p.helperApp()) == "755"; } },
    };
    // The cases share one installation and run in order, each starting from what the one before it
    // left repaired.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        ui.texts.clear();
        start();
        EXPECT_TRUE(c.check());
        EXPECT_EQ(ui.errors, QStringList());
        if (!c.installed.isEmpty()) {
            // (the utility's own copy holds the bundle, so it is updated too)
            ASSERT_GE(ui.texts.size(), 2);
            EXPECT_EQ(ui.texts.first(), DriverMod::checkingText());
            // The sheet opens with the checking text and changes to the updating text once an
            // installed part has to be replaced.
            EXPECT_EQ(ui.texts.last(), DriverMod::updatingText());
        }
    }
}

TEST_F(DriverInstall, FailuresAreListedInPartOrderAndQuit)
{
    // Runs before the damage and not again after it, since it would create the missing framework
    // folder anew and hide the failure.
    DriverMod::makeFolders();
    const SystemPaths& p = SystemPaths::instance();
    // The helper cannot be copied (missing in the bundle); the framework
    // folder is gone, so its copy fails.
    QDir(source("Helpers")).removeRecursively();
    QDir(p.frameworksFolder()).removeRecursively();
    DriverMod::installDriverParts();
    // The helper was damaged first but is listed second, so the order comes from the parts. Two
    // failures still lead to a single quit.
    EXPECT_EQ(ui.errors, (QStringList { "Could not copy updated framework", "Could not copy updated helper" }));
    EXPECT_EQ(ui.quits, 1);
    EXPECT_EQ(DriverMod::fileErrors, ui.errors);
    // Every other part is still in place.
    for (const QString& item : installedItems())
        if (!item.contains("Frameworks") && !item.contains("Helpers")) {
            EXPECT_TRUE(QFileInfo::exists(item)) << item.toStdString();
        }
}

TEST_F(DriverInstall, PlantedLinkIsReplacedNotFollowed)
{
    DriverMod::makeFolders();
    // A link where the backend belongs: its target keeps its owner and mode.
    const QString target = root("/elsewhere");
    QFile t(target);
    t.open(QIODevice::WriteOnly);
    t.close();
    // This is mode 0600. Had the installer set the backend's 744 through the link, the change
    // would show on this file.
    QFile::setPermissions(target, QFile::Permissions(0x6000));
    QFile::link(target, SystemPaths::instance().driverBackendFolder() + "cusb");
    DriverMod::installDriverParts();
    EXPECT_EQ(DriverMod::modeOf(target), "600");
    // The link differed from the source, so it was replaced by the real part.
    EXPECT_FALSE(QFileInfo(SystemPaths::instance().driverBackendFolder() + "cusb").isSymLink());
    EXPECT_EQ(ui.errors, QStringList());
}

TEST_F(DriverInstall, RunningFromTheInstalledCopySkipsTheUtility)
{
    DriverMod::makeFolders();
    // The running bundle now lies exactly where the utility would be installed, so source and
    // destination are the same folder. Replacing a part means rm and then cp, which here would
    // remove the source before it could be copied.
    useBundle(SystemPaths::instance().utilityFolder() + "bundle");
    // Mode 0700 serves as a mark: any attempt to put the folder's mode right would change it.
    QFile::setPermissions(bundle, QFile::Permissions(0x7000));
    const int before = sudo.calls().size();
    DriverMod::installDriverParts();
    EXPECT_EQ(ui.errors, QStringList());
    const QStringList lines = commandsSince(before);
    // The closing quote limits the match to the folder itself. Paths below it do appear in the
    // log, because the other parts are copied from there.
    EXPECT_EQ(count(lines, "Utility/bundle'"), 0) << lines.join("\n").toStdString(); // never named itself
    EXPECT_EQ(DriverMod::modeOf(bundle), "700"); // not touched
}

TEST_F(DriverInstall, DebugFolderLinksAreLeftAlone)
{
    DriverMod::makeFolders();
    const SystemPaths& p = SystemPaths::instance();
    const QString target = root("/victim");
    QFile t(target);
    t.open(QIODevice::WriteOnly);
    t.close();
    QFile::setPermissions(target, QFile::Permissions(0x6000));
    // Any account can create names in the debug folder, which has mode 1777, so the installer has
    // to cope with links it did not make.
    ASSERT_TRUE(QFile::link(target, p.debugFolder() + "planted"));
    // A loose support folder is put right; the link is not followed.
    QFile::setPermissions(p.supportFolder(), QFile::Permissions(0x7777));
    start();
    EXPECT_EQ(DriverMod::modeOf(p.supportFolder()), "755");
    EXPECT_EQ(DriverMod::modeOf(p.debugFolder()), "1777");
    EXPECT_EQ(DriverMod::modeOf(target), "600");
    EXPECT_TRUE(QFileInfo(p.debugFolder() + "planted").isSymLink());
}

TEST_F(DriverInstall, MakeFoldersAndEnableWriting)
{
    DriverMod::makeFolders();
    const SystemPaths& p = SystemPaths::instance();
    for (const QString& f : { p.supportFolder(), p.debugFolder(), p.driverFolder(), p.driverBackendFolder(),
             p.filtersFolder(), p.frameworksFolder(), p.iconsFolder(), p.ppdFolder(), p.utilityFolder(),
             p.helpersFolder(), p.launchAgentFolder() })
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    int before = sudo.calls().size();
    // The second call finds all folders with the right owner and mode and therefore has nothing to
    // run.
    DriverMod::makeFolders();
    EXPECT_EQ(commandsSince(before), QStringList()); // complete: no command

    // enableWriting: missing folder: nothing; a root folder with 755: owner
    // (unless the user already owns it, as under a root the user owns) then mode.
    before = sudo.calls().size();
    DriverMod::enableWriting(root("/no/such/folder"));
    EXPECT_EQ(commandsSince(before), QStringList());
    QFile::setPermissions(p.ppdFolder(), QFile::Permissions(0x7555));
    // Worked out before the call, because enableWriting changes the very owner and group it reads.
    // Both have to match for the chown to be left out.
    const bool ownerRight = QFileInfo(p.ppdFolder()).owner() == UserAccounts::loginName()
        && QFileInfo(p.ppdFolder()).group() == p.adminGroup();
    DriverMod::enableWriting(p.ppdFolder());
    QStringList lines = commandsSince(before);
    // One command, the chmod, when owner and group were already right; otherwise a chown comes
    // before it.
    ASSERT_EQ(lines.size(), ownerRight ? 1 : 2);
    if (!ownerRight) {
        // Takes the chown off the list, so that the chmod is the first line in both cases.
        EXPECT_TRUE(lines.takeFirst().contains("chown"));
    }
    EXPECT_TRUE(lines.first().contains("chmod"));
    EXPECT_EQ(QFileInfo(p.ppdFolder()).group(), p.adminGroup());
    // From 755 to 775: the group gains the right to write, others do not.
    EXPECT_EQ(DriverMod::modeOf(p.ppdFolder()), "775");
    before = sudo.calls().size();
    DriverMod::enableWriting(p.ppdFolder());
    EXPECT_EQ(commandsSince(before), QStringList());
    EXPECT_EQ(dialogs.messages, QStringList());
}

// The lock of the PPD copies is made with the folders: a file of root and
// the printer group (here the accounts the private root's owner stands in
// for), mode 0660, one name. A link or a file others may open at its name is
// replaced, never followed; a right one is left alone.
TEST_F(DriverInstall, QueueLockIsMadeAsAFileOfRootAndThePrinterGroup)
{
    DriverMod::makeFolders();
    const SystemPaths& p = SystemPaths::instance();
    const QString lock = p.queueLockFile();
    const passwd* pw = ::getpwnam(p.rootUser().toLocal8Bit().constData());
    const group* gr = ::getgrnam(p.adminGroup().toLocal8Bit().constData());
    ASSERT_TRUE(pw && gr);
    // The ids are copied out at once, since getpwnam and getgrnam return static storage that a
    // later lookup may overwrite.
    const uid_t uid = pw->pw_uid;
    const gid_t gid = gr->gr_gid;
    // Called after each repair. lstat makes a link fail the regular-file check, the mask 07777
    // also catches set-id and sticky bits, and a link count of 1 means that no second name leads
    // to the same file.
    auto expectLockFile = [&] {
        struct stat st { };
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(st.st_nlink, 1u);
    };
    expectLockFile();
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty()) << DriverMod::fileErrors.join('|').toStdString();

    // The content and the mode 0644 are there to be noticed: writing through the link, or setting
    // 0660 through it, would alter one of them.
    const QString target = root.writeFile("elsewhere/target", "keep\n", 0644);
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QFile::link(target, lock));
    DriverMod::makeFolders();
    expectLockFile();
    EXPECT_EQ(DriverMod::modeOf(target), "644");
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), "keep\n");

    // With 0666 the lock would be open to every account, so the next makeFolders has to bring it
    // back to 0660.
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0666), 0);
    DriverMod::makeFolders();
    expectLockFile();
    const int before = sudo.calls().size();
    DriverMod::makeFolders();
    EXPECT_EQ(commandsSince(before), QStringList());
}

// A sudo rule that allows only some commands (the print tools, say) refuses
// every administrator command of the install. The user is told so once, in
// plain words, before any other message; never that the password was wrong.
TEST_F(DriverInstall, ARuleThatDoesNotAllowTheCommandsIsToldOnceFirst)
{
    // The password is still the right one, so the refusals below come from the rule alone.
    sudo.restrictRule();
    DriverMod::makeFolders();
    DriverMod::installDriverParts();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.first(), PrivilegedShell::ruleRefusesText());
    // One message covers both calls above: commands refused while making the folders and later
    // ones for the parts do not repeat it.
    EXPECT_EQ(dialogs.messages.count(PrivilegedShell::ruleRefusesText()), 1)
        << dialogs.messages.join('|').toStdString();
    EXPECT_FALSE(dialogs.messages.join('|').contains(PrivilegedShell::refusalText()));
    EXPECT_EQ(ui.quits, 1);
}

namespace {

// Sets a file's modification time (seconds and nanoseconds) without following links.
void setTime(const QString& path, const timespec& t)
{
    // utimensat expects the access time first and the modification time second; both get the same
    // value.
    const timespec times[2] = { t, t };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// If the file cannot be looked up, the zeroed struct gives a time of 0 and no failure is reported
// here.
timespec timeOf(const QString& path)
{
    struct stat st { };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // gtest's ASSERT macros return from the function they stand in, so this helper has to return
    // void, and the calling test goes on after a failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

TEST_F(DriverInstall, EachDifferenceIsFoundByDateSizeNameOwnerOrModeAndPutRight)
{
    start();
    const SystemPaths& p = SystemPaths::instance();
    const QString filter = p.filtersFolder() + kFilter;
    const QString framework = p.frameworksFolder() + "libhelp.dylib";
    // The copy keeps the bundle's owner: root's when run by root (then the
    // part's group is set), the user's, which stands in for root, otherwise.
    const QStringList copied = p.ownersStandIn() ? QStringList { "/rm ", "/cp " }
                                                 : QStringList { "/rm ", "/cp ", "chown" };
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList commands; // the kinds of privileged commands expected, in order
        std::function<bool()> check;
    };
    const QList<Case> cases {
        { "same size and second, other nanosecond",
            [&] {
                timespec t = timeOf(filter);
                // Moves the time by one nanosecond within the same second. The remainder keeps the
                // value in range: 999999999 becomes 0, where 1000000000 would not be accepted as a
                // nanosecond count.
                t.tv_nsec = (t.tv_nsec + 1) % 1000000000;
                setTime(source("Filters/" + kFilter), t);
            },
            { "/rm ", "/cp " }, // the copy keeps the owner, root's, which the filter has
            [&] { return timeOf(filter).tv_nsec == timeOf(source("Filters/" + kFilter)).tv_nsec; } },
        { "other size, same time",
            [&] {
                // The time is noted before the rewrite and set again after it, which leaves only
                // the size to differ: 7 bytes before, 18 after.
                const timespec t = timeOf(source("Frameworks/libhelp.dylib"));
                writeFile(source("Frameworks/libhelp.dylib"), "lib v1 but longer\n");
                setTime(source("Frameworks/libhelp.dylib"), t);
            },
            copied, [&] { return text(framework) == "lib v1 but longer\n"; } },
        { "a file added to a bundle", [&] { writeFile(source("CorvantisPDE.bundle/Contents/Added"), "new\n"); },
            copied, [&] { return QFile::exists(p.pdeBundle() + "/Contents/Added"); } },
        { "a file removed from a bundle", [&] { QFile::remove(source("CorvantisPDE.bundle/Contents/Added")); },
            copied, [&] { return !QFile::exists(p.pdeBundle() + "/Contents/Added"); } },
        { "wrong owner deep inside a bundle",
            [&] {
                // Only a file deep in the helper app changes hands. The app folder keeps its right
                // owner, so looking at the top level alone would miss it.
                ASSERT_EQ(::lchown(QFile::encodeName(p.helperApp() + "/Contents/MacOS/CvLibHelper").constData(), 65534,
                              65534),
                    0);
            },
            { "chown" },
            [&] { return QFileInfo(p.helperApp() + "/Contents/MacOS/CvLibHelper").owner() == p.rootUser(); } },
        { "wrong mode", [&] { QFile::setPermissions(framework, QFile::Permissions(0x7000)); }, { "chmod" },
            [&] { return DriverMod::modeOf(framework) == "755"; } },
    };
    // The order matters: the case that removes a file from the bundle needs the one before it to
    // have added that file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the case whose sole command is chown needs root to prepare it. Cases that merely
        // end in chown still run.
        if (c.commands == QStringList { "chown" } && !canGiveAway())
            continue;
        c.change();
        const int before = sudo.calls().size();
        start();
        EXPECT_EQ(ui.errors, QStringList());
        EXPECT_TRUE(c.check());
        // Reduces each logged line to the kind of command it holds, so the comparison does not
        // depend on paths or quoting.
        QStringList kinds;
        for (const QString& line : commandsSince(before))
            for (const char* kind : { "/rm ", "/cp ", "chown", "chmod" })
                if (line.contains(QLatin1String(kind)))
                    kinds << kind;
        // The utility's own copy holds the changed bundle too: only the first
        // part's commands are compared.
        EXPECT_EQ(kinds.mid(0, c.commands.size()), c.commands) << kinds.join(", ").toStdString();
        // Once put right, the next start calls the privileged layer no more.
        const int after = sudo.calls().size();
        start();
        EXPECT_EQ(sudo.calls().mid(after), QStringList());
    }
}

TEST_F(DriverInstall, UtilityIsCopiedOnlyFromABundleFolderOfItsOwn)
{
    DriverMod::makeFolders();
    // (useBundle rebuilds SystemPaths: the instance is fetched each time)
    auto utilityEntries = [] {
        return QDir(SystemPaths::instance().utilityFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    // Installed under a prefix: bin/ and Resources/ beside lib/ and share/.
    useBundle(root("/usr"));
    // makeBundle has put the marker under /usr as well, so the marker alone does not make a bundle
    // folder dedicated; the neighbours lib/ and share/ rule it out.
    QDir().mkpath(root("/usr/lib/other"));
    QDir().mkpath(root("/usr/share/doc"));
    EXPECT_FALSE(DriverMod::isDedicatedBundle(root("/usr")));
    DriverMod::installDriverParts();
    EXPECT_EQ(ui.errors, QStringList());
    // Treating /usr as the bundle would have copied the whole prefix into the utility folder.
    EXPECT_EQ(utilityEntries(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(SystemPaths::instance().helperApp())); // the other parts as usual

    // A bundle folder without the build's marker is not ours either.
    useBundle(root("/Apps/unmarked"));
    QFile::remove(bundle + "/Resources/" CV_BUNDLE_MARKER);
    EXPECT_FALSE(DriverMod::isDedicatedBundle(bundle));
    DriverMod::installDriverParts();
    EXPECT_EQ(utilityEntries(), QStringList());

    useBundle(root("/Apps/own"));
    EXPECT_TRUE(DriverMod::isDedicatedBundle(bundle));
    DriverMod::installDriverParts();
    // The copy takes the name of the bundle's own folder, "own" here, and brings the marker along.
    EXPECT_TRUE(QFileInfo::exists(SystemPaths::instance().utilityFolder() + "own/Resources/" CV_BUNDLE_MARKER));
    EXPECT_EQ(ui.errors, QStringList());
}

namespace {

// Runs lines as the test user, except those containing `failing`.
struct FailingShell final : PrivilegedShell {
    QString failing;
    // Runs `true`, so every password check succeeds and only the chosen command can fail.
    CommandResult check(const QString&, const QString&) override { return CommandRunner::runShellLine("true"); }
    CommandResult run(const QString& line, const QString&, const QString&) override
    {
        // A matching line is replaced by one that prints a word and exits with 1; the real command
        // is not run, so the wrong mode or owner stays.
        if (line.contains(failing))
            return CommandRunner::runShellLine("echo failed; exit 1");
        return CommandRunner::runShellLine(line);
    }
};

} // namespace

TEST_F(DriverInstall, ModeFailureShowsItsMessageAndGoesOnOwnerFailureIsListedOnce)
{
    // The full install goes through the fake sudo first. With the failing shell put in afterwards,
    // each case meets only the one difference it makes itself.
    start();
    const SystemPaths& p = SystemPaths::instance();
    FailingShell shell;
    PrivilegedShell::install(&shell);
    struct Case {
        const char* failing;
        std::function<void()> change;
        QStringList messages;
        QStringList errors;
        int quits;
    };
    const QList<Case> cases {
        { "chmod", [&] { QFile::setPermissions(p.helperApp(), QFile::Permissions(0x7000)); },
            { "Could not set perms on Helper" }, {}, 0 },
        { "chown", [&] { ::lchown(QFile::encodeName(p.pdeBundle()).constData(), 65534, 65534); }, {},
            { "Could not set owner on PDE" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // An ordinary account cannot give the file away, so the owner would stay right and there
        // would be no chown to fail.
        if (c.failing == QLatin1String("chown") && !canGiveAway())
            continue;
        shell.failing = c.failing;
        c.change();
        // The recorders are shared by the cases, so they are emptied to keep one case's messages
        // out of the next comparison.
        dialogs.messages.clear();
        ui.errors.clear();
        ui.quits = 0;
        DriverMod::installDriverParts();
        // A failed mode appears as a message and the install goes on without quitting. A failed
        // owner shows no message but is listed among the errors and leads to one quit.
        EXPECT_EQ(dialogs.messages, c.messages);
        EXPECT_EQ(ui.errors, c.errors);
        EXPECT_EQ(ui.quits, c.quits);
    }
    // The shell is a local of this test, so the pointer to it has to be withdrawn before it goes
    // out of scope.
    PrivilegedShell::install(nullptr);
}

TEST_F(DriverInstall, LinkedIconsFolderIsSkippedNotWrittenThrough)
{
    DriverMod::makeFolders();
    const SystemPaths& p = SystemPaths::instance();
    const QString elsewhere = root("/elsewhere-icons");
    QDir().mkpath(elsewhere);
    QDir(p.iconsFolder()).removeRecursively();
    // The folder path ends in a slash. It is cut off because a link cannot be created under such a
    // name, and looking it up with the slash would lead to the target and not to the link.
    ASSERT_TRUE(QFile::link(elsewhere, p.iconsFolder().chopped(1)));
    DriverMod::installDriverParts();
    // Skipping the icons counts as neither an error nor a reason to quit.
    EXPECT_EQ(ui.errors, QStringList());
    EXPECT_EQ(ui.quits, 0);
    // The target folder stays empty and the link stays a link: the installer neither copies
    // through it nor puts a real folder in its place.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(QFileInfo(p.iconsFolder().chopped(1)).isSymLink());
}
