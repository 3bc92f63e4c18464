// The application object: decimal comma, documents handed over by the
// system, the support folder, captions, the unhandled-exception message, the
// document types, the pictures and the main window's utility methods.
#include "app/AppState.h"
#include "app/FileTypes.h"
#include "app/MainWindowHost.h"
#include "app/PictureTable.h"
#include "app/Pictures.h"
#include "app/UnhandledException.h"
#include "app/WindowUtils.h"
#include "platform/Command.h"
#include "platform/ModifierSource.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <stdexcept>

using namespace cv;

namespace {

// Calls the application object and its helpers directly and compares the results with literal
// values, mostly from small case tables. App(), the UtilityMod values, the installed
// PrivilegedShell, SystemPaths and the picture cache are shared by the whole process, so several
// tests clear such state first or reset it at the end. Two fakes take the place of the
// surroundings: RecordingShell logs each command line and still runs it, so its effect on disk can
// be checked, while TabHost only logs calls, so their order can be compared.
TEST(AppOpen, DecimalCommaFollowsTheLocale)
{
    EXPECT_EQ(AppState::decimalCommaFor(QLocale(QLocale::German, QLocale::Germany)), 1);
    EXPECT_EQ(AppState::decimalCommaFor(QLocale(QLocale::French, QLocale::France)), 1);
    EXPECT_EQ(AppState::decimalCommaFor(QLocale(QLocale::English, QLocale::UnitedStates)), 0);
    EXPECT_EQ(AppState::decimalCommaFor(QLocale::c()), 0);
}

TEST(AppOpen, SetsTheRunValues)
{
    test::TempRoot root;
    // Emptied first, so that the value checked below can only have come from Event_Open() and not
    // from an earlier test.
    App().msupportLoc.clear();
    App().Event_Open();
    // Code 13 is the carriage return and code 34 the double quote.
    EXPECT_EQ(UtilityMod::eol, QString(QChar(13)));
    EXPECT_EQ(UtilityMod::spe, QString(QChar(34)));
    EXPECT_EQ(App().msupportLoc, SystemPaths::instance().supportFolder());
    // Nothing is created by the open handler.
    EXPECT_FALSE(QFileInfo::exists(SystemPaths::instance().supportFolder()));
    App().msupportLoc.clear();
}

// Each case starts with extractionImage set to a known path, so a refused document must leave that
// path in place. The refusals differ in cause: d.png exists with the wrong ending, missing.pdf is
// not there, and folder.pdf is a directory.
TEST(AppOpenDocument, TakesExistingPdfsInAnyLetterCase)
{
    QTemporaryDir dir;
    const QString before = QStringLiteral("/earlier/sample.pdf");
    struct Case {
        const char* file;
        bool create;
        bool taken;
    } cases[] = {
        {"a.PDF", true, true}, {"b.pdf", true, true}, {"c.PdF", true, true},
        {"d.png", true, false}, {"missing.pdf", false, false}, {"folder.pdf", false, false},
    };
    // This one exists and has the right ending, so a check of name and existence alone would take
    // it.
    QDir(dir.path()).mkdir("folder.pdf");
    QStringList handed;
    // The lambda refers to the local list while App() outlives the test, so the sink has to be
    // removed before the test returns.
    App().extractionCanvasSink = [&](const QString& f) { handed << f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        // The files are created empty: a document is taken by its name and by being a file, not by
        // its content.
        if (c.create) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        UtilityMod::extractionImage = before;
        EXPECT_EQ(App().OpenDocument(path), c.taken);
        EXPECT_EQ(UtilityMod::extractionImage, c.taken ? path : before);
    }
    EXPECT_EQ(handed.size(), 3);
    // With the extraction window closed, only the sample changes.
    App().extractionCanvasSink = nullptr;
    EXPECT_TRUE(App().OpenDocument(dir.filePath("b.pdf")));
    // Still three: the last document was accepted, but there was no sink to hand it to.
    EXPECT_EQ(handed.size(), 3);
    UtilityMod::extractionImage.clear();
}

// run() passes on the line alone and ignores its other two arguments, so commands run as the
// account that runs the tests. check() accepts any credentials.
struct RecordingShell final : PrivilegedShell {
    QStringList lines;
    CommandResult check(const QString&, const QString&) override { return ok(); }
    CommandResult run(const QString& line, const QString&, const QString&) override
    {
        lines << line;
        return CommandRunner::runShellLine(line);
    }
    static CommandResult ok()
    {
        CommandResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    }
};

// The support folder's tests: a recording administrator shell with
// credentials held, undone when the test ends, however it ends.
class AppSupportLoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrivilegedShell::install(&shell);
        MainMod::credentials().userName = QStringLiteral("me");
        MainMod::credentials().userPass = QStringLiteral("pw");
    }
    // The shell is a member of the fixture, so its pointer must be withdrawn before the fixture is
    // destroyed.
    void TearDown() override
    {
        PrivilegedShell::install(nullptr);
        MainMod::credentials() = MainMod::Credentials();
        App().msupportLoc.clear();
    }
    // The support folder's parent under the private root.
    static void makeParent() { QDir().mkpath(SystemPaths::instance().underRoot("/Library/Application Support")); }
    RecordingShell shell;
};

// Under a private root of an ordinary account, the folder made as root is
// given to that account.
TEST_F(AppSupportLoc, UnderAUsersRootTheFolderIsTheUsers)
{
    test::TempRoot root;
    // Run as root, the private root would belong to root as well, and the ownership checks below
    // could not tell whether the folder was given away.
    if (::geteuid() == 0) { // the commands run as root: the root folder of another account
        ASSERT_EQ(::chown(QFile::encodeName(root.path()).constData(), 65534, 65534), 0);
    }
    SystemPaths::reload();
    const SystemPaths& p = SystemPaths::instance();
    makeParent();
    App().setSupportLoc(p.supportFolder());
    EXPECT_EQ(App().supportLoc(), p.supportFolder());
    // The support folder's path ends in a separator, which is cut off to name the directory
    // itself.
    const QFileInfo made(p.supportFolder().chopped(1));
    EXPECT_TRUE(made.isDir());
    EXPECT_EQ(made.ownerId(), QFileInfo(root.path()).ownerId());
    EXPECT_EQ(made.groupId(), QFileInfo(root.path()).groupId());
}

TEST_F(AppSupportLoc, RecreatesAMissingFolderWithAdministratorRights)
{
    test::TempRoot root;
    const SystemPaths& p = SystemPaths::instance();
    makeParent();

    App().setSupportLoc(p.supportFolder());
    EXPECT_EQ(App().supportLoc(), p.supportFolder());
    EXPECT_TRUE(QFileInfo(p.supportFolder()).isDir());
    QString folder = p.supportFolder();
    folder.chop(1);
    // The list is compared whole: mkdir comes first because chmod needs the folder to exist, and
    // any further command would fail the test. The path contains a space, in "Application
    // Support", hence the quoting.
    EXPECT_EQ(shell.lines, QStringList({p.tool(Tool::Mkdir) + " " + shellQuote(folder),
                                        p.tool(Tool::Chmod) + " -R 755 " + shellQuote(folder)}));
    EXPECT_EQ(DriverMod::modeOf(folder), "755");

    // Present: no command.
    shell.lines.clear();
    EXPECT_EQ(App().supportLoc(), p.supportFolder());
    EXPECT_TRUE(shell.lines.isEmpty());

    // Deleted while the program runs: made again.
    QDir(folder).removeRecursively();
    EXPECT_EQ(App().supportLoc(), p.supportFolder());
    // Counted from the clear() above, since reading the present folder added nothing: mkdir and
    // chmod once more.
    EXPECT_EQ(shell.lines.size(), 2);
    EXPECT_TRUE(QFileInfo(folder).isDir());

}

TEST(AppCaptions, DefaultsWithoutTranslation)
{
    EXPECT_EQ(AppState::backText(), "Back");
    EXPECT_EQ(AppState::cancelText(), "Cancel");
    // A German language code still gives the English word when there is no translation.
    EXPECT_EQ(AppState::closeText(QStringLiteral("de")), "Close");
    EXPECT_EQ(AppState::doneText(), "Done");
    EXPECT_EQ(AppState::saveText(), "Save");
}

TEST(AppActivation, FollowsTheApplicationAndRedraws)
{
    int redraws = 0;
    App().redrawFrontWindow = [&] { ++redraws; };
    App().Deactivate();
    EXPECT_FALSE(App().isActive);
    App().Activate();
    EXPECT_TRUE(App().isActive);
    // One redraw for Deactivate() and one for Activate().
    EXPECT_EQ(redraws, 2);
    App().redrawFrontWindow = nullptr;
}

TEST(UnhandledExceptionHandler, MessageIsTypeBlankLineAndFrames)
{
    // Without frames the text still ends in the blank line. With frames they are joined by line
    // ends and none follows the last, so "T" with f1 and f2 gives "T\n\nf1\nf2".
    EXPECT_EQ(UnhandledException::format("std::runtime_error", {}), "std::runtime_error\n\n");
    EXPECT_EQ(UnhandledException::format("T", {"f1", "f2"}), "T\n\nf1\nf2");

    test::ScriptedDialogs dialogs;
    // The pointer keeps the exception alive after the catch block, so typeName() and report() can
    // still find its type.
    std::exception_ptr e;
    try {
        throw std::out_of_range("index");
    } catch (...) {
        e = std::current_exception();
    }
    EXPECT_EQ(UnhandledException::typeName(e), "std::out_of_range");
    EXPECT_TRUE(UnhandledException::typeName(nullptr).isEmpty());
    const QStringList frames = UnhandledException::callStack();
    EXPECT_FALSE(frames.isEmpty());
    // The same frames are passed in and compared below; a second callStack() call could return
    // different ones.
    UnhandledException::report(e, frames);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], "std::out_of_range\n\n" + frames.join('\n'));
    // No exception, no message.
    UnhandledException::report(nullptr, frames);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST(FileTypesTest, PrinterPrefsOffersTheThreeForms)
{
    const auto& t = FileTypes::PrinterPrefs();
    EXPECT_EQ(t.Name, "Printer Prefs");
    EXPECT_EQ(t.extensionList(), QStringList({"PPrf", "pprf", "PPRF"}));
    // The filter is the name followed by the extensions in list order, each with "*." before it.
    EXPECT_EQ(t.filterText(), "Printer Prefs (*.PPrf *.pprf *.PPRF)");
    EXPECT_FALSE(t.Imported);
    EXPECT_TRUE(t.UTI.endsWith(".pprf"));
    EXPECT_TRUE(FileTypes::PDF().Imported);
    EXPECT_EQ(FileTypes::PDF().extensionList(), QStringList({"pdf"}));
}

TEST(Pictures, EveryPictureLoadsWithItsSizeAndIsTheSameObject)
{
    // Makes the first lookup of each picture load its file instead of returning what an earlier
    // test cached.
    Pictures::clearCache();
    EXPECT_EQ(PictureTable::kCount, 29);
    for (const auto& e : PictureTable::kEntries) {
        SCOPED_TRACE(e.name);
        const QPixmap p = Pictures::picture(QString::fromLatin1(e.name));
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.size(), QSize(e.width, e.height));
        // A second lookup must return the very same picture, not another load with equal pixels.
        EXPECT_TRUE(Pictures::same(p, Pictures::picture(QString::fromLatin1(e.name))));
    }
    EXPECT_TRUE(Pictures::same(Pictures::exclaim(), Pictures::exclaim()));
    EXPECT_FALSE(Pictures::same(Pictures::exclaim(), Pictures::tick()));
    EXPECT_TRUE(Pictures::picture("noSuchPicture").isNull());
}

TEST(Pictures, MissingFileGivesNothingAndIsTriedAgain)
{
    QTemporaryDir dir;
    // The order matters: the variable is set before reload() reads it, and the cache is emptied so
    // that a tick loaded from the usual folder is not returned.
    test::ScopedEnv resources("CORVANTIS_RESOURCES", QFile::encodeName(dir.path() + "/"));
    SystemPaths::reload();
    Pictures::clearCache();
    EXPECT_TRUE(Pictures::tick().isNull());
    EXPECT_TRUE(Pictures::tick().isNull());
    // A file that cannot be decoded gives nothing either.
    QFile bad(dir.filePath("tick.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    EXPECT_TRUE(Pictures::tick().isNull());
    // Once the file is there, the next call loads it.
    QFile::remove(dir.filePath("tick.png"));
    QImage img(25, 25, QImage::Format_ARGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(dir.filePath("tick.png")));
    const QPixmap loaded = Pictures::tick();
    EXPECT_FALSE(loaded.isNull());
    EXPECT_TRUE(Pictures::same(loaded, Pictures::tick()));
    // Keeps the green square from being served to later tests.
    Pictures::clearCache();
    SystemPaths::reload();
}

TEST(WindowUtilsTest, IsValidURL)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", false},
        {"http://", false},
        {"HTTP://", false},
        {"https://example.com/path", true},
        {"HTTPS://Example.COM", true},
        {"abc%20def", true},
        {"abc%00def", true},
        {"abc%zzdef", false},
        {"abc%0g", false},
        {"abc%2g", true},
        {"abc%", false},
        {"host\\share", true},
        {"a~b_c-d.e", true},
        {"ftp://example.com", false},
        {"example.com:80", false},
        {"example.com/?q=1", false},
        {"a#b", false},
        {"a b", false},
        {"me@example.com", false},
        {"caf\u00e9", false},
    };
    // Decoding as UTF-8 makes the two bytes of the accented letter one character again.
    for (const Case& c : cases)
        EXPECT_EQ(WindowUtils::isValidURL(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// The starting modes cover bits to add (0644, 0700), a set-user-ID bit to drop (04755) and a file
// that is already right (0755).
TEST(WindowUtilsTest, SetpermGivesMode755)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int mode;
    } cases[] = {{"a", 0644}, {"b", 04755}, {"c", 0755}, {"d", 0700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Set explicitly, because a new file's mode depends on the process's umask.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        EXPECT_EQ(WindowUtils::setperm(path), 0);
        EXPECT_EQ(DriverMod::modeOf(path), "755");
    }
}

// Only the tab, wizard, debug and height calls are logged; the other overrides leave no trace in
// the list.
struct TabHost final : MainWindowHost {
    QStringList calls;
    QObject* mainWindowObject() override { return nullptr; }
    void makeMovableByBackground() override {}
    void setHeightNow(int) override {}
    void animateHeight(int h) override { calls << QString("animate %1").arg(h); }
    void createLoader() override {}
    void setHeaderTexts(const QString&, const QString&) override {}
    void showTabPanelPage(int p) override { calls << QString("tab %1").arg(p); }
    void showMainInterface() override {}
    void showWizardPage(int p) override { calls << QString("wizard %1").arg(p); }
    void loadPrintFromList() override {}
    void setDebugControlsVisible(bool v) override { calls << QString("debug %1").arg(v); }
    bool bindSharingSocket() override { return true; }
};

// Tab 0 also returns to wizard page 0. On tab 2 the Alt key shows the debug controls and makes the
// window 30 taller, 490 against 460. Tab 1 only changes the page, even with Alt held.
TEST(WindowUtilsTest, Dotabs)
{
    struct Case {
        int index;
        Qt::KeyboardModifiers keys;
        QStringList calls;
    } cases[] = {
        {0, Qt::NoModifier, {"tab 0", "wizard 0", "animate 320"}},
        {2, Qt::AltModifier, {"tab 2", "debug 1", "animate 490"}},
        {2, Qt::NoModifier, {"tab 2", "debug 0", "animate 460"}},
        {1, Qt::AltModifier, {"tab 1"}},
    };
    for (const Case& c : cases) {
        TabHost host;
        HeldModifiers keys(c.keys);
        WindowUtils::dotabs(host, c.index, keys);
        EXPECT_EQ(host.calls, c.calls) << c.index;
    }
}

} // namespace
