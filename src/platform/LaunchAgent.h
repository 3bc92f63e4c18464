#pragma once

#include <QString>

namespace cv {

// Starts and stops the driver helper's background agent, as the user who runs
// the program (never with administrator rights). Outcomes are not reported:
// the driver installation ignores them.
class LaunchAgent {
public:
    virtual ~LaunchAgent() = default;

    virtual void stop(const QString& label) = 0;
    virtual void unload(const QString& agentFile) = 0;
    virtual void load(const QString& agentFile) = 0;
    virtual void start(const QString& label) = 0;

    // The agent layer in use; never null. Without an installed one, the
    // platform's (systemd user units on Linux).
    static LaunchAgent& instance();
    // Installs a layer (not owned); nullptr restores the default.
    static void install(LaunchAgent* agent);

    // The helper's label and the file name of its agent description.
    static QString helperLabel();
    static QString agentFileName(const QString& label);
};

// systemd user units, run with `systemctl --user`: the unit is named after the
// label; stop/start act on it, unload disables it, load re-reads the unit
// folder and enables it.
class SystemdUserAgent final : public LaunchAgent {
public:
    void stop(const QString& label) override;
    void unload(const QString& agentFile) override;
    void load(const QString& agentFile) override;
    void start(const QString& label) override;
};

} // namespace cv
