/*
 * Turns environment variables and a compiled-in platform table into the paths, tool locations and
 * owner names the utility works with. The constructor reads the root, backend, resources and sudo
 * settings once, and most getters only join fixed names onto those stored strings. The per-user
 * folders instead read their XDG variables at each call. One shared object serves instance() until
 * reload() replaces it, which ends the life of references taken earlier.
 */
#include "platform/SystemPaths.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <memory>
#include <tuple>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace cv {

namespace {

// The platform table: every fact that differs between Linux and macOS.
struct PlatformTable {
    // Folder entries in this table end with "/", since file names are appended to them directly;
    // entries for single programs are whole paths.
    const char* cupsBackendFolder;
    const char* adminGroup;
    const char* rootGroup;
    const char* binFolder;   // chmod, mkdir, rm, cp, sh
    // Kept apart from binFolder because macOS has chown in /usr/sbin, while chmod and the others
    // there are in /bin.
    const char* chown;
    const char* sudo;
    const char* systemctl;
    const char* cupsBin;     // lp, lpr, lpq, lpstat, lprm, lpoptions, cupstestppd
    const char* cupsSbin;    // lpadmin, cupsenable, cupsdisable, cupsreject, cupsaccept
    const char* fileManagerOpener; // shows a folder in the file manager
    const char* timeout;     // runs a command with a time limit
};

#if defined(Q_OS_MACOS)
constexpr PlatformTable kPlatform{"/usr/libexec/cups/backend/", "admin", "wheel", "/bin/", "/usr/sbin/chown",
                                  "/usr/bin/sudo", "/bin/launchctl", "/usr/bin/", "/usr/sbin/", "/usr/bin/open",
                                  "/usr/local/bin/timeout"};
#else
constexpr PlatformTable kPlatform{"/usr/lib/cups/backend/", "lpadmin", "root", "/bin/", "/bin/chown",
                                  "/usr/bin/sudo", "/bin/systemctl", "/usr/bin/", "/usr/sbin/", "/usr/bin/xdg-open",
                                  "/usr/bin/timeout"};
#endif

// The designed layout, relative to the root.
constexpr const char* kDriverFolder = "/Library/Printers/Corvantis/";
constexpr const char* kSupportFolder = "/Library/Application Support/Corvantis/";
constexpr const char* kInternetPlugin = "/Library/Internet Plug-Ins/CorvantisUPSPlugIn.plugin";

// The running program's own file, as the kernel names it.
constexpr const char* kSelfExecutable = "/proc/self/exe";

// The pointer lives inside a function so that it is set up at the first call, even one made while
// other static objects are still being initialised.
std::unique_ptr<SystemPaths>& holder()
{
    static std::unique_ptr<SystemPaths> p;
    return p;
}

QString withSlash(QString s)
{
    // Adds a slash only where it is missing, so "/a" and "/a/" both give "/a/". An empty string
    // would become "/", so callers replace empty settings first.
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

// The owner of a private root (of its nearest existing folder when it is not
// made yet): user and group names, or their numbers when the system has no
// name for them. Empty when it belongs to root or cannot be read.
QPair<QString, QString> privateRootOwner(const QString& root)
{
    QString folder = root;
    struct stat st { };
    // Climbs until a folder can be read: for /srv/box/new with only /srv present, it tries
    // /srv/box/new, then /srv/box, and takes the owner of /srv. Whatever makes stat fail, not just
    // a missing folder, moves the search one level up.
    while (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        const QString parent = QFileInfo(folder).absolutePath();
        // The parent of "/" is "/" itself, so this ends the climb when not even the top can be
        // read.
        if (parent == folder)
            return {};
        folder = parent;
    }
    // An empty pair makes ownersStandIn() false, which leaves the platform's own user and group
    // names in force.
    if (st.st_uid == 0)
        return {};
    const struct passwd* pw = ::getpwuid(st.st_uid);
    const struct group* gr = ::getgrgid(st.st_gid);
    // User and group fall back separately: an account 1000 without a name gives "1000" while its
    // group may still have one. chown accepts either form.
    return { pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid),
        gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid) };
}

} // namespace

const SystemPaths& SystemPaths::instance()
{
    auto& p = holder();
    // Built here rather than in holder(), so that the environment is read at the first request for
    // a path and reload() can replace the object.
    if (!p)
        p = std::make_unique<SystemPaths>();
    return *p;
}

void SystemPaths::reload()
{
    // The new object is complete before the old one is destroyed. A reference from instance() must
    // not be kept across this call; ask for it again afterwards.
    holder() = std::make_unique<SystemPaths>();
}

SystemPaths::SystemPaths()
{
    QString root = qEnvironmentVariable("CORVANTIS_ROOT");
    if (root.isEmpty())
        root = QStringLiteral("/");
    // A relative root is taken from the current folder, and the result has no trailing slash
    // unless it is "/" itself: "/tmp/x/../box/" becomes "/tmp/box". underRoot() relies on this
    // when it joins the two parts.
    root = QDir::cleanPath(QDir(root).absolutePath());
    m_root = root;
    if (root != QLatin1String("/"))
        std::tie(m_standInUser, m_standInGroup) = privateRootOwner(root);

    const QString backend = qEnvironmentVariable("CORVANTIS_CUPS_BACKEND_DIR");
    // The slash matters because cupsBackend() appends the backend's name with nothing in between.
    m_backendFolder = backend.isEmpty() ? QString::fromLatin1(kPlatform.cupsBackendFolder)
                                        : withSlash(QDir(backend).absolutePath());

    QString res = qEnvironmentVariable("CORVANTIS_RESOURCES");
    if (res.isEmpty()) {
        // applicationDirPath() needs an application object; without one the current folder is
        // used. As instance() keeps the result, a first call made before the application object
        // exists fixes that choice until reload().
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        // An executable in /opt/cv/bin gives /opt/cv/Resources.
        res = QDir::cleanPath(exeDir + QStringLiteral("/../Resources"));
    }
    m_resources = withSlash(QDir(res).absolutePath());

    const QString sudo = qEnvironmentVariable("CORVANTIS_SUDO");
    // The override is kept exactly as given, unlike the folders above, which are made absolute.
    m_sudo = sudo.isEmpty() ? QString::fromLatin1(kPlatform.sudo) : sudo;
}

QString SystemPaths::executableFolder()
{
    // The link is read through /proc, so on a system without it, such as macOS, the target is
    // empty and so is the answer.
    const QString exe = QFile::symLinkTarget(QString::fromLatin1(kSelfExecutable));
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

bool SystemPaths::isBundleFolder(const QString& folder)
{
    // The marker just has to exist; its content is not read. The folder may end in "/..", as
    // moduleFolders() passes it, because the file system resolves that step.
    return QFileInfo::exists(folder + QStringLiteral("/Resources/") + QStringLiteral(CV_BUNDLE_MARKER));
}

QString SystemPaths::underRoot(const QString& absolute) const
{
    // Joining onto "/" would give "//Library/...", so the path is returned as it is. Otherwise it
    // must begin with "/": "/tmp/box" and "/Library/Printers/Corvantis/" give
    // "/tmp/box/Library/Printers/Corvantis/".
    if (m_root == QLatin1String("/"))
        return absolute;
    return m_root + absolute;
}

// The trailing slash comes from the constant and the getters below depend on it; without it,
// filtersFolder() would end in "CorvantisFilters/".
QString SystemPaths::driverFolder() const { return underRoot(QString::fromLatin1(kDriverFolder)); }
QString SystemPaths::driverBackendFolder() const { return driverFolder() + QStringLiteral("Backend/"); }
QString SystemPaths::filtersFolder() const { return driverFolder() + QStringLiteral("Filters/"); }
QString SystemPaths::frameworksFolder() const { return driverFolder() + QStringLiteral("Frameworks/"); }
QString SystemPaths::iconsFolder() const { return driverFolder() + QStringLiteral("Icons/"); }
QString SystemPaths::ppdFolder() const { return driverFolder() + QStringLiteral("PPDS/"); }
QString SystemPaths::queueLockFile() const { return driverFolder() + QStringLiteral("PPDS.lock"); }
QString SystemPaths::utilityFolder() const { return driverFolder() + QStringLiteral("Utility/"); }
QString SystemPaths::pdeBundle() const { return driverFolder() + QStringLiteral("CorvantisPDE.bundle"); }
QString SystemPaths::supportFolder() const { return underRoot(QString::fromLatin1(kSupportFolder)); }
QString SystemPaths::debugFolder() const { return supportFolder() + QStringLiteral("Debug/"); }
QString SystemPaths::helpersFolder() const { return supportFolder() + QStringLiteral("Helpers/"); }
QString SystemPaths::helperApp() const { return helpersFolder() + QStringLiteral("CvLibHelper.app"); }
QString SystemPaths::internetPlugin() const { return underRoot(QString::fromLatin1(kInternetPlugin)); }

// A private root does not move this folder; only its own environment variable does.
QString SystemPaths::cupsBackendFolder() const { return m_backendFolder; }
QString SystemPaths::cupsBackend(const QString& name) const { return m_backendFolder + name; }

QString SystemPaths::resourcesFolder() const { return m_resources; }
QString SystemPaths::resource(const QString& name) const { return m_resources + name; }

QString SystemPaths::launchAgentFolder() const
{
    // Read at each call, so a change shows without reload(). The folder belongs to the user and is
    // not placed under the root.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return withSlash(config) + QStringLiteral("systemd/user/");
}

QString SystemPaths::userDataFolder() const
{
    // Works as in launchAgentFolder(): with XDG_DATA_HOME set to "/data/u" the result is
    // "/data/u/Corvantis/", with or without a slash at the end of the variable.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return withSlash(data) + QStringLiteral("Corvantis/");
}

QString SystemPaths::userCatalogue() const { return userDataFolder() + QStringLiteral("printersDB"); }

QString SystemPaths::tool(Tool t) const
{
    const QString bin = QString::fromLatin1(kPlatform.binFolder);
    const QString cupsBin = QString::fromLatin1(kPlatform.cupsBin);
    const QString cupsSbin = QString::fromLatin1(kPlatform.cupsSbin);
    // There is no default label, so a compiler that checks switches over enums can point out a
    // Tool added without a path.
    switch (t) {
    case Tool::Sh: return bin + QStringLiteral("sh");
    case Tool::Chmod: return bin + QStringLiteral("chmod");
    case Tool::Chown: return QString::fromLatin1(kPlatform.chown);
    case Tool::Mkdir: return bin + QStringLiteral("mkdir");
    case Tool::Rm: return bin + QStringLiteral("rm");
    case Tool::Cp: return bin + QStringLiteral("cp");
    // The one tool whose path can come from the environment, through the constructor.
    case Tool::Sudo: return m_sudo;
    // On macOS this is launchctl, which does not take systemctl's arguments.
    case Tool::Systemctl: return QString::fromLatin1(kPlatform.systemctl);
    case Tool::Lpadmin: return cupsSbin + QStringLiteral("lpadmin");
    case Tool::Lpoptions: return cupsBin + QStringLiteral("lpoptions");
    case Tool::Lpr: return cupsBin + QStringLiteral("lpr");
    case Tool::Lprm: return cupsBin + QStringLiteral("lprm");
    case Tool::Lpq: return cupsBin + QStringLiteral("lpq");
    case Tool::Lpstat: return cupsBin + QStringLiteral("lpstat");
    case Tool::Cupsreject: return cupsSbin + QStringLiteral("cupsreject");
    case Tool::Cupsenable: return cupsSbin + QStringLiteral("cupsenable");
    case Tool::Cupsdisable: return cupsSbin + QStringLiteral("cupsdisable");
    case Tool::Cupstestppd: return cupsBin + QStringLiteral("cupstestppd");
    case Tool::Cupsaccept: return cupsSbin + QStringLiteral("cupsaccept");
    case Tool::XdgOpen: return QString::fromLatin1(kPlatform.fileManagerOpener);
    case Tool::Timeout: return QString::fromLatin1(kPlatform.timeout);
    }
    // Reached only by a value outside the enum; the caller then gets an empty path.
    return {};
}

QString SystemPaths::adminGroup() const
{
    // When an ordinary account stands in, this and rootGroup() return the same group, so the two
    // cannot be told apart there.
    return ownersStandIn() ? m_standInGroup : QString::fromLatin1(kPlatform.adminGroup);
}
QString SystemPaths::rootGroup() const
{
    return ownersStandIn() ? m_standInGroup : QString::fromLatin1(kPlatform.rootGroup);
}
QString SystemPaths::rootUser() const { return ownersStandIn() ? m_standInUser : QStringLiteral("root"); }

QList<QPair<QString, QString>> SystemPaths::all() const
{
    // A list of pairs keeps this order for display. The values come from the getters, so they show
    // the root and overrides in force now; the last three are account names, not paths.
    QList<QPair<QString, QString>> out{
        {QStringLiteral("root"), root()},
        {QStringLiteral("driverFolder"), driverFolder()},
        {QStringLiteral("driverBackendFolder"), driverBackendFolder()},
        {QStringLiteral("filtersFolder"), filtersFolder()},
        {QStringLiteral("frameworksFolder"), frameworksFolder()},
        {QStringLiteral("iconsFolder"), iconsFolder()},
        {QStringLiteral("ppdFolder"), ppdFolder()},
        {QStringLiteral("queueLockFile"), queueLockFile()},
        {QStringLiteral("utilityFolder"), utilityFolder()},
        {QStringLiteral("pdeBundle"), pdeBundle()},
        {QStringLiteral("supportFolder"), supportFolder()},
        {QStringLiteral("debugFolder"), debugFolder()},
        {QStringLiteral("helpersFolder"), helpersFolder()},
        {QStringLiteral("helperApp"), helperApp()},
        {QStringLiteral("internetPlugin"), internetPlugin()},
        {QStringLiteral("cupsBackendFolder"), cupsBackendFolder()},
        {QStringLiteral("resourcesFolder"), resourcesFolder()},
        {QStringLiteral("launchAgentFolder"), launchAgentFolder()},
        {QStringLiteral("adminGroup"), adminGroup()},
        {QStringLiteral("rootGroup"), rootGroup()},
        {QStringLiteral("rootUser"), rootUser()},
    };
    // The names are written by hand because C++ enum values carry none; a new Tool shows up here
    // only when it is added to this list.
    const QList<QPair<const char*, Tool>> tools{
        {"sh", Tool::Sh}, {"chmod", Tool::Chmod}, {"chown", Tool::Chown}, {"mkdir", Tool::Mkdir},
        {"rm", Tool::Rm}, {"cp", Tool::Cp}, {"sudo", Tool::Sudo}, {"systemctl", Tool::Systemctl},
        {"lpadmin", Tool::Lpadmin}, {"lpoptions", Tool::Lpoptions}, {"lpr", Tool::Lpr}, {"lprm", Tool::Lprm},
        {"lpq", Tool::Lpq}, {"lpstat", Tool::Lpstat}, {"cupsreject", Tool::Cupsreject},
        {"cupsenable", Tool::Cupsenable}, {"cupsdisable", Tool::Cupsdisable}, {"cupstestppd", Tool::Cupstestppd},
        {"cupsaccept", Tool::Cupsaccept}, {"xdg-open", Tool::XdgOpen},
    };
    // Going through tool() lets an override appear too: "tool.sudo" shows the path that would
    // really be run.
    for (const auto& [name, t] : tools)
        out.append({QStringLiteral("tool.") + QLatin1String(name), tool(t)});
    return out;
}

} // namespace cv
