/*
 * Removes the driver's installed files one by one with administrator rights, and opens folders in
 * the desktop's file manager. uninstallDriver() walks the list from uninstallItems(), checks how
 * each path is reached, runs rm on it through MainMod and then looks at the path again. A failed
 * item is noted and the loop goes on, so one failure does not keep the rest in place.
 */
#include "maintenance/Uninstall.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cv::maintenance {

namespace {

// A lone "/" stays as it is, while "/a/b//" becomes "/a/b". With a trailing slash, absolutePath()
// would give the item itself instead of its parent, and rm would not see a link as a link.
QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The folder the item lives in, reached without a symbolic link between the
// anchor (the root, or the CUPS backend folder) and the item.
bool reachedWithoutLinks(const QString& item, const QString& anchor)
{
    const QString parent = QFileInfo(item).absolutePath();
    const QString anchorPath = withoutSlash(QDir::cleanPath(anchor));
    if (parent != anchorPath && !parent.startsWith(anchorPath + QLatin1Char('/')))
        return false;
    const QString realAnchor = QFileInfo(anchorPath).canonicalFilePath();
    const QString realParent = QFileInfo(parent).canonicalFilePath();
    if (realAnchor.isEmpty() || realParent.isEmpty())
        return true; // nothing there: nothing to remove
    // The anchor may itself be a link, since its real path is the base of the comparison. With /a
    // leading to /x, the parent /a/b must resolve to /x/b; a link at b gives another path and the
    // item is refused.
    return realParent == QDir::cleanPath(realAnchor + parent.mid(anchorPath.size()));
}

} // namespace

QStringList uninstallItems()
{
    const auto& paths = SystemPaths::instance();
    return { withoutSlash(paths.cupsBackend(QStringLiteral("cusb"))), withoutSlash(paths.internetPlugin()),
        withoutSlash(paths.cupsBackend(QStringLiteral("cserial"))), withoutSlash(paths.debugFolder()),
        withoutSlash(paths.driverFolder()) };
}

QStringList uninstallDriver()
{
    const auto& paths = SystemPaths::instance();
    QStringList failed;
    const QStringList items = uninstallItems();
    for (const QString& item : items) {
        const QFileInfo info(item);
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too.
        if (!info.exists() && !info.isSymLink())
            continue;
        const bool backend = item.startsWith(withoutSlash(paths.cupsBackendFolder()) + QLatin1Char('/'));
        if (!reachedWithoutLinks(item, backend ? paths.cupsBackendFolder() : paths.root())) {
            failed.append(item);
            continue;
        }
        const CommandResult result = MainMod::doSecureShellResult(
            shellJoin({ paths.tool(Tool::Rm), QStringLiteral("-rf"), QStringLiteral("--"), item }));
        // A new QFileInfo, because `info` may still hold what it read before the removal.
        const QFileInfo after(item);
        if (MainMod::isRefusal(result.output) || !result.ok() || after.exists() || after.isSymLink())
            failed.append(item);
    }
    return failed;
}

void showFolder(const QString& folder)
{
    const QString opener = SystemPaths::instance().tool(Tool::XdgOpen);
    if (!QFileInfo(opener).isExecutable())
        return;
    RunOptions options;
    options.timeoutMs = 10000;
    options.cLocale = false;
    CommandRunner::run(opener, { folder }, options);
}

void revealUtilityFolder()
{
    showFolder(QCoreApplication::applicationDirPath());
}

} // namespace cv::maintenance
