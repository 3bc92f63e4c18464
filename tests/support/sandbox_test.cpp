// The developers' sandbox (cv-dev sandbox): what the utility installed into
// its backend folder stays from one start to the next, and the network roads
// that need a root-only backend work for whoever runs it.
#include "platform/Command.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Runs a shell line inside the sandbox kept in `folder`.
cv::CommandResult inSandbox(const QString& folder, const QString& line)
{
    cv::RunOptions options;
    options.timeoutMs = 120000;
    return cv::CommandRunner::run(CV_BUNDLE_BIN "/cv-dev",
        { QStringLiteral("sandbox"), QStringLiteral("--folder"), folder, QStringLiteral("--"),
            QStringLiteral("/bin/sh"), QStringLiteral("-c"), line },
        options);
}

struct Stamp {
    ino_t inode = 0;
    timespec changed {};
    bool operator==(const Stamp& o) const
    {
        return inode == o.inode && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return { st.st_ino, st.st_ctim };
}

} // namespace

TEST(Sandbox, TheInstalledUsbBackendIsKeptAcrossStarts)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/sandbox");
    // The utility installs the driver's cusb into the backend folder it is
    // given, as it does into the system's.
    const QString install = QStringLiteral(
        "[ -e \"$CORVANTIS_CUPS_BACKEND_DIR/cusb\" ] || { echo installed > \"$CORVANTIS_CUPS_BACKEND_DIR/cusb\"; "
        "chmod 744 \"$CORVANTIS_CUPS_BACKEND_DIR/cusb\"; }; cat \"$CORVANTIS_CUPS_BACKEND_DIR/cusb\"");
    const cv::CommandResult first = inSandbox(folder, install);
    ASSERT_TRUE(first.ok()) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("\ninstalled\n"))) << first.output.toStdString();
    const QString cusb = folder + QStringLiteral("/backend/cusb");
    const Stamp before = stampOf(cusb);
    ASSERT_NE(before.inode, ino_t(0));

    const cv::CommandResult second = inSandbox(folder, install);
    ASSERT_TRUE(second.ok()) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("\ninstalled\n"))) << second.output.toStdString();
    EXPECT_TRUE(stampOf(cusb) == before) << "the installed backend was replaced";
    // The rest of the folder is laid anew: the stand-in usb backend is there.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/backend/usb")).isExecutable());
}

// The LPD road: the scheduler accepts an lpd: queue, also when it runs as an
// ordinary account (the system's lpd backend may be run by root only).
TEST(Sandbox, TheSchedulerTakesAnLpdQueue)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/lpd")))
        GTEST_SKIP() << "the system has no lpd backend";
    QTemporaryDir dir;
    const cv::CommandResult r = inSandbox(dir.path() + QStringLiteral("/sandbox"),
        QStringLiteral("LC_ALL=C /usr/sbin/lpadmin -p LpdDock -E -v lpd://127.0.0.1:1/dock 2>&1 && "
                       "LC_ALL=C /usr/bin/lpstat -v LpdDock"));
    ASSERT_TRUE(r.ok()) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("lpd://127.0.0.1:1/dock"))) << r.output.toStdString();
}
