#include "privileged/DriverMod.h"

#include "platform/Command.h"
#include "platform/DialogService.h"
#include "platform/LaunchAgent.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QByteArrayList>
#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::DriverMod {

QStringList fileErrors;

namespace {

InstallUi* g_ui = nullptr;

const SystemPaths& paths()
{
    return SystemPaths::instance();
}

QString noSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool isLink(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(noSlash(path)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(noSlash(path));
}

// The names inside a folder (without "." and ".."), sorted; false when the
// folder cannot be read.
bool folderNames(const QByteArray& folder, QByteArrayList& names)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        names.append(QByteArray(n));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

QByteArray linkTarget(const QByteArray& path, const struct stat& st)
{
    QByteArray target(qMax<qsizetype>(st.st_size, 255) + 1, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
    return n < 0 ? QByteArray() : target.left(n);
}

// Two items agree when they are of the same kind throughout: links with the
// same target, files of the same size and modification time (to the
// nanosecond; the copy keeps it), folders with the same names whose items
// agree. Never follows a link, never reads a file.
bool sameByStat(const QByteArray& a, const QByteArray& b)
{
    struct stat sa { };
    struct stat sb { };
    if (::lstat(a.constData(), &sa) != 0 || ::lstat(b.constData(), &sb) != 0)
        return false;
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT))
        return false;
    if (S_ISLNK(sa.st_mode))
        return linkTarget(a, sa) == linkTarget(b, sb);
    if (S_ISREG(sa.st_mode))
        return sa.st_size == sb.st_size && sa.st_mtim.tv_sec == sb.st_mtim.tv_sec
            && sa.st_mtim.tv_nsec == sb.st_mtim.tv_nsec;
    if (!S_ISDIR(sa.st_mode))
        return true;
    QByteArrayList na;
    QByteArrayList nb;
    if (!folderNames(a, na) || !folderNames(b, nb) || na != nb)
        return false;
    for (const QByteArray& n : std::as_const(na))
        if (!sameByStat(a + '/' + n, b + '/' + n))
            return false;
    return true;
}

struct Ids {
    uid_t uid = 0;
    gid_t gid = 0;
    bool known = false;
};

// "user:group" as numbers, looked up once per run.
Ids idsOf(const QString& owner)
{
    static QHash<QString, Ids> cache;
    const auto found = cache.constFind(owner);
    if (found != cache.constEnd())
        return *found;
    Ids ids;
    const qsizetype colon = owner.indexOf(QLatin1Char(':'));
    const QByteArray userName = owner.left(colon).toLocal8Bit();
    const QByteArray groupName = colon < 0 ? QByteArray() : owner.mid(colon + 1).toLocal8Bit();
    const struct passwd* pw = ::getpwnam(userName.constData());
    const struct group* gr = colon < 0 ? nullptr : ::getgrnam(groupName.constData());
    if (pw && gr) {
        ids.uid = pw->pw_uid;
        ids.gid = gr->gr_gid;
        ids.known = true;
    }
    cache.insert(owner, ids);
    return ids;
}

bool ownedBy(const QByteArray& path, const Ids& ids)
{
    struct stat st { };
    if (::lstat(path.constData(), &st) != 0 || st.st_uid != ids.uid || st.st_gid != ids.gid)
        return false;
    if (!S_ISDIR(st.st_mode))
        return true;
    QByteArrayList names;
    if (!folderNames(path, names))
        return false;
    for (const QByteArray& n : std::as_const(names))
        if (!ownedBy(path + '/' + n, ids))
            return false;
    return true;
}

// True when the item and everything in it (links themselves, not what they
// point at) already has `owner`, so the recursive owner command would change
// nothing. Anything that cannot be read counts as "not yet".
bool ownedThroughout(const QString& path, const QString& owner)
{
    const Ids ids = idsOf(owner);
    return ids.known && ownedBy(encoded(path), ids);
}

// The outermost folder that `mkdir -p path` makes: the folders it makes as
// root belong to root:wheel (on "/" they do already; under a private root
// whose owner stands in for root they are given that owner).
QString firstMissing(const QString& path)
{
    QString made = noSlash(path);
    for (QString up = QFileInfo(made).path(); up != made && !QFileInfo::exists(up) && !isLink(up);
         up = QFileInfo(up).path())
        made = up;
    return made;
}

// Runs one administrator command; done only when the credentials were
// accepted and the command exited with status 0.
bool secure(const QString& line)
{
    const CommandResult r = MainMod::doSecureShellResult(line);
    return !MainMod::isRefusal(r.output) && r.ok();
}

QString tool(Tool t)
{
    return paths().tool(t);
}

QString rootAdmin()
{
    return paths().rootUser() + QLatin1Char(':') + paths().adminGroup();
}
QString rootWheel()
{
    return paths().rootUser() + QLatin1Char(':') + paths().rootGroup();
}

// Mode command on one item; links are skipped (chmod would follow them).
bool setMode(const QString& path, const QString& mode, bool recursive)
{
    if (isLink(path))
        return true;
    return secure(tool(Tool::Chmod) + (recursive ? QStringLiteral(" -R ") : QStringLiteral(" ")) + mode
        + QLatin1Char(' ') + shellQuote(noSlash(path)));
}

void fail(const QString& text)
{
    fileErrors.append(text);
}

// The lock of the queues' PPD copies (see QueueLock): a file of root and the
// printer-admin group with mode 0660, so that no other account can hold it.
// Anything else at its name (a link, a file others may open or with a second
// name) is replaced. The driver folder it lies in is root's alone.
void makeQueueLock()
{
    const QString lock = paths().queueLockFile();
    const QString folder = paths().driverFolder();
    if (!QFileInfo(noSlash(folder)).isDir() || isLink(folder))
        return;
    const Ids ids = idsOf(rootAdmin());
    struct stat st { };
    if (ids.known && ::lstat(encoded(lock).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ids.uid
        && st.st_gid == ids.gid && (st.st_mode & 07777) == 0660 && st.st_nlink == 1)
        return;
    // noclobber: the new file is made where no entry is, never through a link.
    const QString quoted = shellQuote(lock);
    const QString line = tool(Tool::Rm) + QStringLiteral(" -f ") + quoted
        + QStringLiteral(" && (umask 117 && set -C && : > ") + quoted + QStringLiteral(") && ") + tool(Tool::Chown)
        + QLatin1Char(' ') + shellQuote(rootAdmin()) + QLatin1Char(' ') + quoted + QStringLiteral(" && ")
        + tool(Tool::Chmod) + QStringLiteral(" 660 ") + quoted;
    if (!secure(line))
        fail(QStringLiteral("Could not create Printers/Corvantis/PPDS.lock"));
}

struct Part {
    const char* name;
    QString installed; // compared, removed, owner and mode set
    QString source;
    QString destination; // folder the source is copied into
    QString owner;
    const char* removeText;
    const char* copyText;
    const char* ownerText;
    QString modeText;
};

QString resources()
{
    QString r = UtilityMod::reasourcesLoc();
    return noSlash(r);
}

// The running application bundle: the folder that holds bin/ and Resources/.
QString runningBundle()
{
    return QDir::cleanPath(resources() + QStringLiteral("/.."));
}

Part partFor(const QString& name)
{
    const QString res = resources();
    const QString filter = UtilityMod::rasterName;
    const QString cupsCusb = paths().cupsBackend(QStringLiteral("cusb"));
    const QString cusb = paths().driverBackendFolder() + QStringLiteral("cusb");
    const QString filterPath = paths().filtersFolder() + filter;
    const QString framework = paths().frameworksFolder() + QStringLiteral("libhelp.dylib");
    const QString utility = paths().utilityFolder() + QFileInfo(runningBundle()).fileName();
    const QList<Part> parts {
        { "Backend Cups", cupsCusb, res + QStringLiteral("/Corvantis/Backend/cusb"), paths().cupsBackendFolder(),
            rootAdmin(), "Could not remove old cups cusb", "Could not copy updated cups cusb",
            "Could not set owner on cups cusb", QStringLiteral("Could not set perms on ") + cupsCusb },
        { "Backend", cusb, res + QStringLiteral("/Corvantis/Backend/cusb"), paths().driverBackendFolder(), rootAdmin(),
            "Could not remove old cusb", "Could not copy updated cusb", "Could not set owner on cusb",
            QStringLiteral("Could not set perms on ") + cusb },
        { "Filter", filterPath, res + QStringLiteral("/Corvantis/Filters/") + filter, paths().filtersFolder(),
            rootWheel(), "Could not remove old filter", "Could not copy updated filter",
            "Could not set owner on filter", QStringLiteral("Could not set perms on ") + filterPath },
        { "Framework", framework, res + QStringLiteral("/Corvantis/Frameworks/libhelp.dylib"),
            paths().frameworksFolder(), rootAdmin(), "Could not remove old framework",
            "Could not copy updated framework", "Could not set owner on framework",
            QStringLiteral("Could not set perms on Frameworks") },
        { "PDE", paths().pdeBundle(), res + QStringLiteral("/Corvantis/CorvantisPDE.bundle"), paths().driverFolder(),
            rootAdmin(), "Could not remove old PDE", "Could not copy updated PDE", "Could not set owner on PDE",
            QStringLiteral("Could not set perms on PDE") },
        { "Utility", utility, runningBundle(), paths().utilityFolder(), rootAdmin(), "Could not remove old Utility",
            "Could not copy updated Utility", "Could not set owner on Utility",
            QStringLiteral("Could not set perms on Utility") },
        { "Helper", paths().helperApp(), res + QStringLiteral("/Corvantis/Helpers/CvLibHelper.app"),
            paths().helpersFolder(), rootAdmin(), "Could not remove old helper", "Could not copy updated helper",
            "Could not set owner on Helper", QStringLiteral("Could not set perms on Helper") },
    };
    for (const Part& p : parts)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return p;
    return Part { nullptr, {}, {}, {}, {}, nullptr, nullptr, nullptr, {} };
}

// The mode of an installed part. The USB backend runs as root under CUPS,
// which runs a backend as root only when others may not execute it.
QString modeFor(const Part& p)
{
    return QFileInfo(p.installed).fileName() == QLatin1String("cusb") ? QStringLiteral("744") : QStringLiteral("755");
}

// Owner and mode steps shared by the parts. Both are read first (lstat, as
// the user); a command runs only for what must change. A failed owner step is
// listed; a failed mode step shows its message and the checks go on.
bool ownerAndMode(const QString& installed, const QString& owner, const QString& ownerText, const QString& modeText,
    const QString& mode = QStringLiteral("755"))
{
    if (isLink(installed)) {
        // Never change what a link points at; the link is not ours to fix.
        qInfo().noquote() << "Driver parts: skipping" << installed << "(a symbolic link)";
        return true;
    }
    if (!ownedThroughout(installed, owner) && !MainMod::ShellSetOwner(noSlash(installed), owner)) {
        fail(ownerText);
        return false;
    }
    installUi().keepAlive();
    if (modeOf(installed) != mode && !setMode(installed, mode, true)) {
        DialogService::instance().message(modeText);
        return false;
    }
    installUi().keepAlive();
    return true;
}

void checkStandardPart(const Part& p)
{
    if (!checkNewer(p.installed, p.source)) {
        fail(QLatin1String(p.removeText));
        return;
    }
    if (!QFileInfo::exists(p.installed) && !isLink(p.installed)) {
        if (!MainMod::ShellCopy(p.source, p.destination)) {
            fail(QLatin1String(p.copyText));
            return;
        }
    }
    ownerAndMode(p.installed, p.owner, QLatin1String(p.ownerText), p.modeText, modeFor(p));
}

void checkUtility()
{
    const Part p = partFor(QStringLiteral("Utility"));
    // Running from the installed copy: nothing to do, not even owner and mode.
    if (QDir::cleanPath(p.installed).compare(QDir::cleanPath(p.source), Qt::CaseInsensitive) == 0)
        return;
    // Installed under a shared prefix (/usr, /usr/local), the folder above
    // Resources/ holds far more than the utility: it is never copied.
    if (!isDedicatedBundle(p.source)) {
        qInfo().noquote() << "Driver parts: the utility does not run from a bundle folder of its own (" << p.source
                          << "); the Utility part is skipped.";
        return;
    }
    checkStandardPart(p);
}

void checkIcons()
{
    const QString installedFolder = paths().iconsFolder();
    const QString sourceFolder = resources() + QStringLiteral("/Corvantis/Icons/");
    if (isLink(installedFolder)) {
        // Copying into it would write wherever the link points.
        qInfo().noquote() << "Driver parts: skipping" << installedFolder << "(a symbolic link)";
        return;
    }
    QStringList names
        = QDir(sourceFolder)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString installed = installedFolder + name;
        const QString source = sourceFolder + name;
        if (!checkNewer(installed, source))
            fail(QStringLiteral("Could not remove ") + installed);
        installUi().keepAlive();
        if (!QFileInfo::exists(installed) && !isLink(installed)) {
            if (!MainMod::ShellCopy(source, installedFolder)) {
                fail(QStringLiteral("Could not copy ") + name);
                return;
            }
        }
    }
    ownerAndMode(installedFolder, rootAdmin(), QStringLiteral("Could not set owner on Icons"),
        QStringLiteral("Could not set perms on ") + installedFolder);
}

// A copy made as the user, with the source's modification time (as cp -p
// keeps it), so the next start finds it unchanged.
bool copyKeepingTime(const QString& source, const QString& target)
{
    struct stat st { };
    if (!QFile::copy(source, target) || ::lstat(encoded(source).constData(), &st) != 0)
        return false;
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    return ::utimensat(AT_FDCWD, encoded(target).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool removeAsUser(const QString& path)
{
    if (isLink(path) || QFileInfo(path).isFile())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

void checkLaunchAgent()
{
    LaunchAgent& agent = LaunchAgent::instance();
    const QString label = LaunchAgent::helperLabel();
    const QString installed = paths().launchAgentFolder() + LaunchAgent::agentFileName(label);
    const QString source = resources() + QStringLiteral("/Corvantis/") + LaunchAgent::agentFileName(label);
    agent.stop(label);
    agent.unload(installed);
    if (!checkNewer(installed, source, true)) {
        fail(QStringLiteral("Could not remove old launcher"));
        return;
    }
    if (!QFileInfo::exists(installed) && !isLink(installed)) {
        // The agent lives in the user's home: it is written as the user.
        QDir().mkpath(paths().launchAgentFolder());
        if (!copyKeepingTime(source, installed)) {
            fail(QStringLiteral("Could not copy updated launcher"));
            return;
        }
    }
    agent.load(installed);
    agent.start(label);
}

} // namespace

void InstallUi::quit()
{
    std::fflush(nullptr);
    QCoreApplication::exit(0);
    std::_Exit(0);
}

void setInstallUi(InstallUi* ui)
{
    g_ui = ui;
}

InstallUi& installUi()
{
    static InstallUi headless;
    return g_ui ? *g_ui : headless;
}

QString checkingText()
{
    return QStringLiteral("Checking Installation") + UtilityMod::eol + UtilityMod::eol + QStringLiteral("Please Wait");
}

QString updatingText()
{
    return QStringLiteral("Installing Updated Driver") + UtilityMod::eol + UtilityMod::eol
        + QStringLiteral("Please Wait");
}

const QStringList& partNames()
{
    static const QStringList names {
        QStringLiteral("Backend Cups"),
        QStringLiteral("Backend"),
        QStringLiteral("Filter"),
        QStringLiteral("Framework"),
        QStringLiteral("Icons"),
        QStringLiteral("PDE"),
        QStringLiteral("Utility"),
        QStringLiteral("Helper"),
        QStringLiteral("LaunchD"),
    };
    return names;
}

QString modeOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(noSlash(path)).constData(), &st) != 0)
        return {};
    return QString::number(st.st_mode & 07777, 8);
}

bool sameContent(const QString& first, const QString& second)
{
    return sameByStat(encoded(first), encoded(second));
}

bool isDedicatedBundle(const QString& folder)
{
    if (isLink(folder) || !SystemPaths::isBundleFolder(folder))
        return false;
    QByteArrayList names;
    return folderNames(encoded(folder), names) && names == QByteArrayList { "Resources", "bin" };
}

bool checkNewer(const QString& installed, const QString& source, bool asUser)
{
    if (!MainMod::NotNilAndExists(installed) && !isLink(installed))
        return true;
    // A missing source leaves the installed item as it is. Otherwise the
    // dates decide (one lstat walk of both trees, see sameContent).
    if ((!QFileInfo::exists(source) && !isLink(source)) || sameContent(installed, source))
        return true;
    installUi().setProgressText(updatingText());
    if (asUser)
        return removeAsUser(noSlash(installed));
    return MainMod::ShellRemove(noSlash(installed));
}

void checkDriverInstallation(const QString& partName)
{
    if (partName.compare(QLatin1String("Icons"), Qt::CaseInsensitive) == 0)
        return checkIcons();
    if (partName.compare(QLatin1String("LaunchD"), Qt::CaseInsensitive) == 0)
        return checkLaunchAgent();
    if (partName.compare(QLatin1String("Utility"), Qt::CaseInsensitive) == 0)
        return checkUtility();
    const Part p = partFor(partName);
    if (p.name)
        checkStandardPart(p);
}

void installDriverParts()
{
    fileErrors.clear();
    // Rebuilds cut short are finished or undone before anything reads a copy.
    UtilityMod::settleRebuilds();
    UtilityMod::RemoveOldPPDs();
    InstallUi& ui = installUi();
    ui.showProgress(checkingText());
    ui.keepAlive();
    for (const QString& name : partNames()) {
        checkDriverInstallation(name);
        ui.keepAlive();
    }
    ui.closeProgress();
    if (!fileErrors.isEmpty()) {
        ui.showErrors(fileErrors);
        ui.quit();
    }
}

void makeFolders()
{
    struct Folder {
        QString path;
        const char* failure;
    };
    const SystemPaths& p = paths();
    const QList<Folder> first {
        { p.supportFolder(), "Could not create Application Support/Corvantis Folder" },
        { p.debugFolder(), "Could not create Application Support/Corvantis/Debug Folder" },
    };
    const QList<Folder> rest {
        { p.driverFolder(), "Could not create Printers/Corvantis Folder" },
        { p.driverBackendFolder(), "Could not create Printers/Corvantis/Backend/ Folder" },
        { p.filtersFolder(), "Could not create Printers/Corvantis/Filters/ Folder" },
        { p.frameworksFolder(), "Could not create Printers/Corvantis/Frameworks/ Folder" },
        { p.iconsFolder(), "Could not create Printers/Corvantis/Icons/ Folder" },
        { p.ppdFolder(), "Could not create Printers/Corvantis/PPDS/ Folder" },
        { p.utilityFolder(), "Could not create Printers/Corvantis/Utility/ Folder" },
        { p.helpersFolder(), "Could not create Corvantis/Helpers Folder" },
    };
    // The /Library tree does not exist on Linux, so the parents of the
    // driver's folders are made as well.
    auto make = [](const Folder& f) {
        if (!MainMod::NotNilAndDoesntExist(f.path) || isLink(f.path))
            return;
        const QString made = firstMissing(f.path);
        if (!secure(tool(Tool::Mkdir) + QStringLiteral(" -p ") + shellQuote(noSlash(f.path))))
            fail(QLatin1String(f.failure));
        else if (!ownedThroughout(made, rootWheel()) && !MainMod::ShellSetOwner(made, rootWheel()))
            fail(QLatin1String(f.failure));
    };
    for (const Folder& f : first)
        make(f);

    // The support folder stays writable by root alone; its Debug folder is
    // the one place where other users' processes (the filter) write, so it
    // is shared like a temporary folder (sticky bit). Links are left alone.
    const QString support = p.supportFolder();
    const QString debug = p.debugFolder();
    const bool supportOk = isLink(support) || modeOf(support) == QLatin1String("755");
    const bool debugOk = isLink(debug) || modeOf(debug) == QLatin1String("1777");
    if (!supportOk || !debugOk) {
        if (!setMode(support, QStringLiteral("755"), false) || !setMode(debug, QStringLiteral("1777"), false)) {
            DialogService::instance().message(QStringLiteral("Could not set perms on App Support"));
            return;
        }
    }

    for (const Folder& f : rest)
        make(f);
    makeQueueLock();
    // The user's own agent folder is made as the user.
    const QString agents = p.launchAgentFolder();
    if (MainMod::NotNilAndDoesntExist(agents) && !QDir().mkpath(agents))
        fail(QStringLiteral("Could not create LaunchAgents Folder"));
}

void enableWriting(const QString& folder)
{
    if (!MainMod::NotNilAndExists(folder) || isLink(folder))
        return;
    MainMod::Credentials& c = MainMod::credentials();
    if (c.currentUser.isEmpty())
        c.currentUser = MainMod::getUser();
    const QString user = c.currentUser;
    const QString group = paths().adminGroup();
    const QFileInfo info(noSlash(folder));
    if (info.owner().compare(user, Qt::CaseInsensitive) != 0 || info.group().compare(group, Qt::CaseInsensitive) != 0) {
        if (!MainMod::ShellSetOwner(noSlash(folder), user + QLatin1Char(':') + group))
            DialogService::instance().message(QStringLiteral("Could not set owner on ") + folder);
    }
    if (modeOf(folder) != QLatin1String("775") && !setMode(folder, QStringLiteral("775"), true))
        DialogService::instance().message(QStringLiteral("Could not set perms on ") + folder);
}

} // namespace cv::DriverMod
