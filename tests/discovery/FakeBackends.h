#pragma once
// Fake CUPS backends in a private folder (CORVANTIS_CUPS_BACKEND_DIR points
// at it), and a privileged shell that runs lines as the test user and
// records them, so discovery runs end to end without root or real devices.
#include "platform/Command.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace cv::test {

class RecordingShell final : public PrivilegedShell {
public:
    RecordingShell()
    {
        install(this);
        auto& c = MainMod::credentials();
        m_saved = c;
        c.userName = QStringLiteral("tester");
        c.userPass = QStringLiteral("secret");
    }
    ~RecordingShell() override
    {
        install(nullptr);
        MainMod::credentials() = m_saved;
    }
    CommandResult check(const QString&, const QString&) override
    {
        return CommandRunner::runShellLine(QStringLiteral("true"));
    }
    CommandResult run(const QString& line, const QString&, const QString&) override
    {
        lines.append(line);
        return CommandRunner::runShellLine(line);
    }
    QStringList lines;

private:
    MainMod::Credentials m_saved;
};

class FakeBackends {
public:
    FakeBackends()
        : m_bundleCusb(qEnvironmentVariable("CORVANTIS_RESOURCES") + QStringLiteral("/Corvantis/Backend/cusb"))
        , m_env("CORVANTIS_CUPS_BACKEND_DIR", m_dir.path().toUtf8())
        , m_resources("CORVANTIS_RESOURCES", (m_dir.path() + QStringLiteral("/Resources")).toUtf8())
    {
        SystemPaths::reload();
        UtilityMod::resetCaches();
    }
    ~FakeBackends()
    {
        SystemPaths::reload();
        UtilityMod::resetCaches();
    }

    // A backend that prints `output` as it is (bytes) and exits, or, with
    // `sleepSeconds`, then sleeps. Anyone may run it unless `mode` says
    // otherwise (0744: only root, as CUPS sees it).
    void write(const QString& name, const QByteArray& output, int sleepSeconds = 0, unsigned mode = 0755)
    {
        const QString dataPath = m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".out");
        QFile data(dataPath);
        data.open(QIODevice::WriteOnly);
        data.write(output);
        data.close();
        QByteArray script = "#!/bin/sh\ncat " + shellQuote(dataPath).toUtf8() + "\n";
        if (sleepSeconds > 0)
            script += "exec sleep " + QByteArray::number(sleepSeconds) + "\n";
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(script);
        f.close();
        f.close();
        ::chmod(QFile::encodeName(f.fileName()).constData(), mode);
    }
    // Puts the driver's own backend from the build's bundle in place.
    void writeDriverBackend()
    {
        QFile::remove(path(QStringLiteral("cusb")));
        QFile::copy(m_bundleCusb, path(QStringLiteral("cusb")));
        ::chmod(QFile::encodeName(path(QStringLiteral("cusb"))).constData(), 0755);
    }
    // The driver's own backend is run from the bundle's resources, the
    // others from the CUPS backend folder.
    QString path(const QString& name) const
    {
        if (name == QLatin1String("cusb")) {
            const QString folder = m_dir.path() + QStringLiteral("/Resources/Corvantis/Backend");
            QDir().mkpath(folder);
            return folder + QStringLiteral("/cusb");
        }
        return m_dir.path() + QLatin1Char('/') + name;
    }

private:
    QString m_bundleCusb;
    QTemporaryDir m_dir;
    ScopedEnv m_env;
    ScopedEnv m_resources;
};

} // namespace cv::test
