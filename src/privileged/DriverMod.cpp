#include "privileged/DriverMod.h"

#include "platform/Command.h"
#include "platform/DialogService.h"
#include "platform/LaunchAgent.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace cv::DriverMod {

QStringList fileErrors;

namespace {

InstallUi* g_ui = nullptr;

const SystemPaths& paths() { return SystemPaths::instance(); }

QString noSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(noSlash(path)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs one administrator command; done only when the credentials were
// accepted and the command exited with status 0.
bool secure(const QString& line)
{
    const CommandResult r = MainMod::doSecureShellResult(line);
    return !MainMod::isRefusal(r.output) && r.ok();
}

QString tool(Tool t) { return paths().tool(t); }

QString rootAdmin() { return paths().rootUser() + QLatin1Char(':') + paths().adminGroup(); }
QString rootWheel() { return paths().rootUser() + QLatin1Char(':') + paths().rootGroup(); }

// Mode command on one item; links are skipped (chmod would follow them).
bool setMode(const QString& path, const QString& mode, bool recursive)
{
    if (isLink(path))
        return true;
    return secure(tool(Tool::Chmod) + (recursive ? QStringLiteral(" -R ") : QStringLiteral(" ")) + mode
                  + QLatin1Char(' ') + shellQuote(noSlash(path)));
}

struct Part {
    const char* name;
    QString installed;    // compared, removed, owner and mode set
    QString source;
    QString destination;  // folder the source is copied into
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
QString runningBundle() { return QDir::cleanPath(resources() + QStringLiteral("/..")); }

Part partFor(const QString& name)
{
    const QString res = resources();
    const QString filter = UtilityMod::rasterName;
    const QString cupsCusb = paths().cupsBackend(QStringLiteral("cusb"));
    const QString cusb = paths().driverBackendFolder() + QStringLiteral("cusb");
    const QString filterPath = paths().filtersFolder() + filter;
    const QString framework = paths().frameworksFolder() + QStringLiteral("libhelp.dylib");
    const QString utility = paths().utilityFolder() + QFileInfo(runningBundle()).fileName();
    const QList<Part> parts{
        {"Backend Cups", cupsCusb, res + QStringLiteral("/Corvantis/Backend/cusb"), paths().cupsBackendFolder(),
         rootAdmin(), "Could not remove old cups cusb", "Could not copy updated cups cusb",
         "Could not set owner on cups cusb", QStringLiteral("Could not set perms on ") + cupsCusb},
        {"Backend", cusb, res + QStringLiteral("/Corvantis/Backend/cusb"), paths().driverBackendFolder(), rootAdmin(),
         "Could not remove old cusb", "Could not copy updated cusb", "Could not set owner on cusb",
         QStringLiteral("Could not set perms on ") + cusb},
        {"Filter", filterPath, res + QStringLiteral("/Corvantis/Filters/") + filter, paths().filtersFolder(),
         rootWheel(), "Could not remove old filter", "Could not copy updated filter", "Could not set owner on filter",
         QStringLiteral("Could not set perms on ") + filterPath},
        {"Framework", framework, res + QStringLiteral("/Corvantis/Frameworks/libhelp.dylib"),
         paths().frameworksFolder(), rootAdmin(), "Could not remove old framework",
         "Could not copy updated framework", "Could not set owner on framework",
         QStringLiteral("Could not set perms on Frameworks")},
        {"PDE", paths().pdeBundle(), res + QStringLiteral("/Corvantis/CorvantisPDE.bundle"), paths().driverFolder(),
         rootAdmin(), "Could not remove old PDE", "Could not copy updated PDE", "Could not set owner on PDE",
         QStringLiteral("Could not set perms on PDE")},
        {"Utility", utility, runningBundle(), paths().utilityFolder(), rootAdmin(), "Could not remove old Utility",
         "Could not copy updated Utility", "Could not set owner on Utility",
         QStringLiteral("Could not set perms on Utility")},
        {"Helper", paths().helperApp(), res + QStringLiteral("/Corvantis/Helpers/CvLibHelper.app"),
         paths().helpersFolder(), rootAdmin(), "Could not remove old helper", "Could not copy updated helper",
         "Could not set owner on Helper", QStringLiteral("Could not set perms on Helper")},
    };
    for (const Part& p : parts)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return p;
    return Part{nullptr, {}, {}, {}, {}, nullptr, nullptr, nullptr, {}};
}

void fail(const QString& text) { fileErrors.append(text); }

// The mode of an installed part. The USB backend runs as root under CUPS,
// which runs a backend as root only when others may not execute it.
QString modeFor(const Part& p)
{
    return QFileInfo(p.installed).fileName() == QLatin1String("cusb") ? QStringLiteral("744") : QStringLiteral("755");
}

// Owner and mode steps shared by the parts; a failed step is listed.
bool ownerAndMode(const QString& installed, const QString& owner, const QString& ownerText, const QString& modeText,
    const QString& mode = QStringLiteral("755"))
{
    if (isLink(installed)) {
        // Never change what a link points at; the link is not ours to fix.
        fail(ownerText);
        return false;
    }
    if (!MainMod::ShellSetOwner(noSlash(installed), owner)) {
        fail(ownerText);
        return false;
    }
    if (modeOf(installed) != mode && !setMode(installed, mode, true)) {
        fail(modeText);
        return false;
    }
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
    checkStandardPart(p);
}

void checkIcons()
{
    const QString installedFolder = paths().iconsFolder();
    const QString sourceFolder = resources() + QStringLiteral("/Corvantis/Icons/");
    QStringList names = QDir(sourceFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString installed = installedFolder + name;
        const QString source = sourceFolder + name;
        if (!checkNewer(installed, source))
            fail(QStringLiteral("Could not remove ") + installed);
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
        if (!QFile::copy(source, installed)) {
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

void setInstallUi(InstallUi* ui) { g_ui = ui; }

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
    static const QStringList names{
        QStringLiteral("Backend Cups"), QStringLiteral("Backend"), QStringLiteral("Filter"),
        QStringLiteral("Framework"),    QStringLiteral("Icons"),   QStringLiteral("PDE"),
        QStringLiteral("Utility"),      QStringLiteral("Helper"),  QStringLiteral("LaunchD"),
    };
    return names;
}

QString modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(noSlash(path)).constData(), &st) != 0)
        return {};
    return QString::number(st.st_mode & 07777, 8);
}

namespace {

bool sameFileBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        if (ca != fb.read(kChunk))
            return false;
    }
    return true;
}

// One item of a tree: a link (its target), a folder, or a file (its bytes).
bool sameItem(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (ia.isSymLink() || ib.isSymLink())
        return ia.isSymLink() && ib.isSymLink() && ia.symLinkTarget() == ib.symLinkTarget();
    if (ia.isDir() || ib.isDir())
        return ia.isDir() && ib.isDir();
    return sameFileBytes(a, b);
}

QStringList treeEntries(const QString& top)
{
    QStringList entries;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next().mid(top.size()));
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

bool sameContent(const QString& first, const QString& second)
{
    const QString a = noSlash(first);
    const QString b = noSlash(second);
    if (!sameItem(a, b))
        return false;
    if (!QFileInfo(a).isDir() || QFileInfo(a).isSymLink())
        return true;
    const QStringList entries = treeEntries(a);
    if (entries != treeEntries(b))
        return false;
    for (const QString& e : entries) {
        if (!sameItem(a + e, b + e))
            return false;
    }
    return true;
}

bool checkNewer(const QString& installed, const QString& source, bool asUser)
{
    if (!MainMod::NotNilAndExists(installed) && !isLink(installed))
        return true;
    // A missing source leaves the installed item as it is. Otherwise the
    // contents decide: names, links and bytes, compared directly (cheaper
    // than hashing both trees, and exact).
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
    UtilityMod::RemoveOldPPDs();
    InstallUi& ui = installUi();
    ui.showProgress(checkingText());
    for (const QString& name : partNames())
        checkDriverInstallation(name);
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
    const QList<Folder> first{
        {p.supportFolder(), "Could not create Application Support/Corvantis Folder"},
        {p.debugFolder(), "Could not create Application Support/Corvantis/Debug Folder"},
    };
    const QList<Folder> rest{
        {p.driverFolder(), "Could not create Printers/Corvantis Folder"},
        {p.driverBackendFolder(), "Could not create Printers/Corvantis/Backend/ Folder"},
        {p.filtersFolder(), "Could not create Printers/Corvantis/Filters/ Folder"},
        {p.frameworksFolder(), "Could not create Printers/Corvantis/Frameworks/ Folder"},
        {p.iconsFolder(), "Could not create Printers/Corvantis/Icons/ Folder"},
        {p.ppdFolder(), "Could not create Printers/Corvantis/PPDS/ Folder"},
        {p.utilityFolder(), "Could not create Printers/Corvantis/Utility/ Folder"},
        {p.helpersFolder(), "Could not create Corvantis/Helpers Folder"},
    };
    // The /Library tree does not exist on Linux, so the parents of the
    // driver's folders are made as well.
    auto make = [](const Folder& f) {
        if (MainMod::NotNilAndDoesntExist(f.path) && !isLink(f.path)
            && !secure(tool(Tool::Mkdir) + QStringLiteral(" -p ") + shellQuote(noSlash(f.path))))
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
