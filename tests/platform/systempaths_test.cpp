/*
 * Checks the paths, tools and account names that SystemPaths reports, by default and with
 * environment variables that move them. Each test puts its scoped object in place before it asks
 * for the instance, so the answers are those for that test's settings. The last test also changes
 * who owns a temporary folder on disk, because the names that stand in for root are taken from the
 * owner of the root folder.
 */
#include "TempRoot.h"

#include "platform/SystemPaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using cv::SystemPaths;

TEST(SystemPaths, DefaultRootKeepsTheDesignedLayout)
{
    cv::test::ScopedEnv noRoot("CORVANTIS_ROOT", QByteArray());
    const SystemPaths& p = SystemPaths::instance();
    EXPECT_EQ(p.root(), "/");
    EXPECT_EQ(p.ppdFolder(), "/Library/Printers/Corvantis/PPDS/");
    EXPECT_EQ(p.supportFolder(), "/Library/Application Support/Corvantis/");
    EXPECT_EQ(p.debugFolder(), "/Library/Application Support/Corvantis/Debug/");
    EXPECT_EQ(p.helperApp(), "/Library/Application Support/Corvantis/Helpers/CvLibHelper.app");
}

TEST(SystemPaths, EveryDriverPathLivesUnderTheRoot)
{
    cv::test::TempRoot root;
    const SystemPaths& p = SystemPaths::instance();
    EXPECT_EQ(p.root(), root.path());
    EXPECT_EQ(p.ppdFolder(), root("/Library/Printers/Corvantis/PPDS/"));
    EXPECT_EQ(p.filtersFolder(), root("/Library/Printers/Corvantis/Filters/"));
    EXPECT_EQ(p.internetPlugin(), root("/Library/Internet Plug-Ins/CorvantisUPSPlugIn.plugin"));
    // Goes through the whole table, so a path added later is checked too. Names skipped below are
    // tools, accounts, groups and folders that need not lie under a private root; a new entry of
    // that kind has to be added to the condition.
    for (const auto& [name, path] : p.all()) {
        if (name == "root" || name.startsWith("tool.") || name.endsWith("Group") || name == "rootUser"
            || name == "resourcesFolder" || name == "cupsBackendFolder" || name == "launchAgentFolder")
            continue;
        // The added slash matters: without it, a sibling such as "/tmp/ab" would pass as lying
        // under "/tmp/a".
        EXPECT_TRUE(path.startsWith(root.path() + "/")) << name.toStdString() << " = " << path.toStdString();
    }
}

TEST(SystemPaths, OverridesFromTheEnvironment)
{
    // Both folders are given without a trailing slash, yet the results below must have exactly one
    // before the file name.
    cv::test::ScopedEnv backends("CORVANTIS_CUPS_BACKEND_DIR", "/tmp/some-backends");
    cv::test::ScopedEnv resources("CORVANTIS_RESOURCES", "/tmp/res");
    const SystemPaths& p = SystemPaths::instance();
    EXPECT_EQ(p.cupsBackend("cusb"), "/tmp/some-backends/cusb");
    EXPECT_EQ(p.resource("zpl.ppd"), "/tmp/res/zpl.ppd");
}

TEST(SystemPaths, PlatformFacts)
{
    cv::test::ScopedEnv noBackends("CORVANTIS_CUPS_BACKEND_DIR", QByteArray());
    const SystemPaths& p = SystemPaths::instance();
    EXPECT_EQ(p.cupsBackendFolder(), "/usr/lib/cups/backend/");
    EXPECT_EQ(p.adminGroup(), "lpadmin");
    EXPECT_EQ(p.rootGroup(), "root");
    EXPECT_EQ(p.tool(cv::Tool::Chown), "/bin/chown");
    EXPECT_EQ(p.tool(cv::Tool::Lpadmin), "/usr/sbin/lpadmin");
}

// Under a private root that belongs to an ordinary account, that account and
// its group stand in for root and both groups; under "/" or a root-owned
// private root the platform's names hold.
TEST(SystemPaths, APrivateRootsOwnerStandsInForRoot)
{
    cv::test::TempRoot root;
    const QByteArray folder = QFile::encodeName(root.path());
    // Only root may give a folder away. Run by an ordinary account, the test needs no change,
    // since the temporary folder is already that account's.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0); // an ordinary account's folder
    }
    struct stat st { };
    ASSERT_EQ(::stat(folder.constData(), &st), 0);
    const QString user = QString::fromLocal8Bit(::getpwuid(st.st_uid)->pw_name);
    const QString group = QString::fromLocal8Bit(::getgrgid(st.st_gid)->gr_name);
    // The owner may have changed after the root was set up, so the paths are read afresh before
    // the checks.
    SystemPaths::reload();
    // The second root does not exist and has no owner of its own; the expected names are those of
    // the existing folder above it.
    for (const QByteArray& at : { folder, folder + "/not/made/yet" }) {
        cv::test::ScopedEnv rootAt("CORVANTIS_ROOT", at);
        const SystemPaths& p = SystemPaths::instance();
        EXPECT_TRUE(p.ownersStandIn()) << at.constData();
        EXPECT_EQ(p.rootUser(), user);
        EXPECT_EQ(p.rootGroup(), group);
        EXPECT_EQ(p.adminGroup(), group);
    }
    struct Case {
        QByteArray root;
        bool asRootOnly;
    };
    for (const Case& c : { Case { "/", false }, Case { folder, true } }) {
        if (c.asRootOnly) {
            // Handing the folder back to root needs root's rights, so an ordinary account checks
            // only the "/" case.
            if (::geteuid() != 0)
                continue;
            ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
        }
        cv::test::ScopedEnv rootAt("CORVANTIS_ROOT", c.root);
        const SystemPaths& p = SystemPaths::instance();
        EXPECT_FALSE(p.ownersStandIn()) << c.root.constData();
        EXPECT_EQ(p.rootUser(), "root");
        EXPECT_EQ(p.rootGroup(), "root");
        EXPECT_EQ(p.adminGroup(), "lpadmin");
    }
}
