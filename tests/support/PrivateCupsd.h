#pragma once

#include "platform/Command.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace cv::test {

// A CUPS scheduler of our own: configuration, spool, logs and a unix socket in
// a private folder, so tests and the sandbox never touch the machine's CUPS.
// Its ServerBin links to the system's CUPS programs, except that the backends
// that look at real hardware or the network (usb, dnssd, snmp) are left out
// (dnssd may be asked for, see Options) and
// a stub `cusb` backend and a stub raster filter are added. Run by an
// ordinary account, the scheduler runs as that account: network backends
// that only root may run (lpd) are then copies it may run.
class PrivateCupsd {
public:
    struct Options {
        // Where to keep the scheduler's files; empty: a fresh temporary folder
        // that is removed when the scheduler stops.
        QString folder;
        // File name of the stub raster filter placed in ServerBin/filter.
        QString stubFilterName = QStringLiteral("rastertocorvantis");
        // Lists the system's dnssd backend in ServerBin, so that the scheduler
        // takes a dnssd:// queue. No job may be sent to such a queue.
        bool dnssdBackend = false;
    };

    PrivateCupsd();
    explicit PrivateCupsd(Options options);
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the scheduler and waits until `lpstat -r` says it is running.
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const;
    // Stops the scheduler where it is (SIGSTOP), so it takes connections
    // into its queue but answers none, or lets it go on (SIGCONT). stop()
    // lets a stopped scheduler go on before it ends it.
    bool setStopped(bool stopped);

    QString folder() const { return m_folder; }
    QString socketPath() const { return m_folder + QStringLiteral("/sock"); }
    QString serverBin() const { return m_folder + QStringLiteral("/bin"); }
    QString errorLog() const;

    // CUPS_SERVER, HOME and LC_ALL for clients of this scheduler.
    QProcessEnvironment clientEnvironment() const;
    // Puts clientEnvironment() into this process's environment, so every
    // command the code under test runs talks to this scheduler.
    void exportToEnvironment() const;

    // Runs a CUPS client program against this scheduler.
    CommandResult client(const QString& program, const QStringList& arguments) const;

    // Writes an executable stub (owned by the running user, mode 755 unless
    // given; cupsd runs a backend of mode 700 or 744 as root).
    static bool writeExecutable(const QString& path, const QByteArray& script, unsigned mode = 0755);

private:
    bool prepare(QString* error);
    bool waitUntilReady(int timeoutMs);

    Options m_options;
    QString m_folder;
    bool m_ownFolder = false;
    std::unique_ptr<QProcess> m_process;
};

} // namespace cv::test
