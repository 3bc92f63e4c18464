#include "TempRoot.h"

#include "platform/SystemPaths.h"

#include <gtest/gtest.h>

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
    for (const auto& [name, path] : p.all()) {
        if (name == "root" || name.startsWith("tool.") || name.endsWith("Group") || name == "resourcesFolder"
            || name == "cupsBackendFolder" || name == "launchAgentFolder")
            continue;
        EXPECT_TRUE(path.startsWith(root.path() + "/")) << name.toStdString() << " = " << path.toStdString();
    }
}

TEST(SystemPaths, OverridesFromTheEnvironment)
{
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
