#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace cv {

// Tools the utility runs. Their absolute paths differ per platform and live
// only in SystemPaths.
enum class Tool {
    Sh, Chmod, Chown, Mkdir, Rm, Cp, Sudo, Systemctl,
    Lpadmin, Lpoptions, Lpr, Lprm, Lpq, Lpstat, Cupsreject, Cupsenable, Cupsdisable, Cupstestppd,
    Cupsaccept, XdgOpen,
    Timeout, // runs a command with a time limit (coreutils)
};

// Builds every absolute path the utility uses. The driver's own folders keep
// their designed locations under a root folder ("/" by default, the
// environment variable CORVANTIS_ROOT otherwise), so a sandbox or a test can
// move the whole installation into a private folder.
class SystemPaths {
public:
    // The process-wide instance, built from the environment on first use.
    static const SystemPaths& instance();
    // Re-reads the environment (tests change CORVANTIS_ROOT between cases).
    static void reload();

    SystemPaths();

    // The folder of the running executable, links resolved; empty when the
    // system does not tell. Needs no application object.
    static QString executableFolder();
    // A folder laid out as the utility's bundle: its Resources folder holds
    // the bundle marker the build writes.
    static bool isBundleFolder(const QString& folder);

    QString root() const { return m_root; }
    // An absolute path of the designed layout, placed under the root.
    QString underRoot(const QString& absolute) const;

    // Driver folders, each ending with "/".
    QString driverFolder() const;       // /Library/Printers/Corvantis/
    QString driverBackendFolder() const;
    QString filtersFolder() const;
    QString frameworksFolder() const;
    QString iconsFolder() const;
    QString ppdFolder() const;          // /Library/Printers/Corvantis/PPDS/
    // The lock of the PPD copies (see QueueLock), beside their folder in the
    // driver folder, which only root may write into.
    QString queueLockFile() const;      // /Library/Printers/Corvantis/PPDS.lock
    QString utilityFolder() const;
    QString pdeBundle() const;          // no trailing "/"
    QString supportFolder() const;      // /Library/Application Support/Corvantis/
    QString debugFolder() const;
    QString helpersFolder() const;
    QString helperApp() const;          // no trailing "/"
    QString internetPlugin() const;     // no trailing "/"

    // CUPS backends: the platform's folder, or CORVANTIS_CUPS_BACKEND_DIR.
    QString cupsBackendFolder() const;  // ends with "/"
    QString cupsBackend(const QString& name) const;

    // The bundle's resources: <executable folder>/../Resources, or CORVANTIS_RESOURCES.
    QString resourcesFolder() const;    // ends with "/"
    QString resource(const QString& name) const;

    // The user's systemd unit folder, where the helper's launch agent lives.
    QString launchAgentFolder() const;
    // The user's own data folder of the utility (XDG_DATA_HOME, else
    // ~/.local/share, then "Corvantis/"): what the user may write, such as the
    // preset-authoring copy of the catalogue.
    QString userDataFolder() const;     // ends with "/"
    // The user's writable copy of the catalogue database; read first when it exists.
    QString userCatalogue() const;

    QString tool(Tool t) const;
    // Owners of the driver's parts. Under a private root that belongs to an
    // ordinary account (a sandbox or a test run by a user), that account and
    // its group stand in for the super user and both groups: what is made
    // there with administrator rights stays the user's to delete. Under "/",
    // or a private root that belongs to root, they are the platform's.
    // Group of printer administrators ("admin" in the original design).
    QString adminGroup() const;
    // Group of the super user ("wheel" in the original design).
    QString rootGroup() const;
    QString rootUser() const;
    // True when the private root's owner stands in for root (see above).
    bool ownersStandIn() const { return !m_standInUser.isEmpty(); }

    // Every path above with a short name, for diagnostics.
    QList<QPair<QString, QString>> all() const;

private:
    QString m_root;
    QString m_backendFolder;
    QString m_resources;
    QString m_sudo;
    QString m_standInUser;
    QString m_standInGroup;
};

} // namespace cv
