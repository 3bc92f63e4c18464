#include "platform/LaunchAgent.h"

#include "platform/BackgroundCommand.h"
#include "platform/SystemPaths.h"

#include <QFileInfo>

#include <unistd.h>

namespace cv {

namespace {

LaunchAgent* g_agent = nullptr;

// Whether the user's service manager can be reached at all. Without one
// (no login session, a container) every systemctl call would only fail, and
// slowly, so none is made.
bool userManagerReachable()
{
    static const bool reachable = [] {
        QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            runtime = QStringLiteral("/run/user/") + QString::number(::getuid());
        return QFileInfo::exists(runtime + QStringLiteral("/systemd/private"))
            || QFileInfo::exists(runtime + QStringLiteral("/bus"));
    }();
    return reachable;
}

void systemctl(const QStringList& args)
{
    if (!userManagerReachable())
        return;
    RunOptions o;
    o.timeoutMs = 15000;
    QStringList all { QStringLiteral("--user") };
    all += args;
    // Outcomes are ignored, so start-up does not wait for the service
    // manager: the calls run in order in the background.
    runInBackground(SystemPaths::instance().tool(Tool::Systemctl), all, o);
}

QString unitOf(const QString& label)
{
    return LaunchAgent::agentFileName(label);
}

} // namespace

LaunchAgent& LaunchAgent::instance()
{
    static SystemdUserAgent platformAgent;
    return g_agent ? *g_agent : platformAgent;
}

void LaunchAgent::install(LaunchAgent* agent)
{
    g_agent = agent;
}

QString LaunchAgent::helperLabel()
{
    return QStringLiteral("com.corvantis.driver.helper");
}

QString LaunchAgent::agentFileName(const QString& label)
{
    return label + QStringLiteral(".service");
}

void SystemdUserAgent::stop(const QString& label)
{
    systemctl({ QStringLiteral("stop"), unitOf(label) });
}

void SystemdUserAgent::unload(const QString& agentFile)
{
    systemctl({ QStringLiteral("disable"), QFileInfo(agentFile).fileName() });
}

void SystemdUserAgent::load(const QString& agentFile)
{
    systemctl({ QStringLiteral("daemon-reload") });
    systemctl({ QStringLiteral("enable"), QFileInfo(agentFile).fileName() });
}

void SystemdUserAgent::start(const QString& label)
{
    systemctl({ QStringLiteral("start"), unitOf(label) });
}

} // namespace cv
