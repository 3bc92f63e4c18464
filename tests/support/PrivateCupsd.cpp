/*
 * Runs a scheduler of its own from a folder of its own, so that queues and jobs can be tried
 * without touching the system's CUPS. start() calls prepare() to build the folder tree, the linked
 * programs, the stubs and the two configuration files, launches cupsd on them, and polls with
 * lpstat until it answers. Clients find it through the socket path in clientEnvironment(), used by
 * client() or put into this process by exportToEnvironment(). stop(), also called by the
 * destructor, ends the process and removes the folder if it was a temporary one made here.
 */
#include "PrivateCupsd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::test {

namespace {

constexpr const char* kSystemCupsLib = "/usr/lib/cups";
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsData = "/usr/share/cups";

// Backends that would look at real devices or the network.
const QStringList kSkippedBackends{QStringLiteral("usb"), QStringLiteral("dnssd"), QStringLiteral("snmp"), QStringLiteral("mdns"),
                                   QStringLiteral("cusb")};

// Network backends that only root may run (mode 0744 on Debian). A
// scheduler run by an ordinary account runs every backend as that account,
// so it gets a copy of its own, which it may run. The dnssd backend, when
// asked for, is copied the same way: the scheduler refuses a queue whose
// backend it cannot run ("Bad device-uri scheme").
const QStringList kRootOnlyNetworkBackends { QStringLiteral("lpd") };

// CUPS runs a backend without arguments to list devices, and with a sixth argument when the job is
// in a file rather than on standard input. The input is read to its end so that the filter before
// it does not meet a closed pipe.
const QByteArray kStubCusb = R"(#!/bin/sh
# Stand-in for the driver's USB backend: lists no devices, swallows jobs.
if [ $# -eq 0 ]; then
  exit 0
fi
if [ -n "$6" ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
exit 0
)";

// With exec, cat takes the shell's place, so its exit status and any signal sent to the filter are
// direct.
const QByteArray kStubFilter = R"(#!/bin/sh
# Stand-in for the driver's raster filter: passes its input through.
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
)";

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

// Links each entry separately, so that single names can be left out and filled with something
// else. A missing `from` lists nothing and counts as success; a name already present in `to` makes
// the link, and so the call, fail.
bool linkEntries(const QString& from, const QString& to, const QStringList& skip)
{
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        if (skip.contains(name))
            continue;
        if (!QFile::link(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace

PrivateCupsd::PrivateCupsd()
    : PrivateCupsd(Options{})
{
}

PrivateCupsd::PrivateCupsd(Options options)
    : m_options(std::move(options))
{
}

PrivateCupsd::~PrivateCupsd()
{
    stop();
}

// The old file is removed first because it may be a link: opening it for writing would follow the
// link and overwrite its target.
bool PrivateCupsd::writeExecutable(const QString& path, const QByteArray& script, unsigned mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!writeText(path, script))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Builds everything cupsd needs before it is launched. The order matters: links come first, then
// the copies and stubs that take the place of some of them, then the configuration that names the
// folders. The first failure ends it and is told through `error`, which may be null.
bool PrivateCupsd::prepare(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_options.folder.isEmpty()) {
        // Short, because the socket path must fit in sockaddr_un.
        QByteArray tmpl = "/tmp/cvcups-XXXXXX";
        // mkdtemp() replaces the X characters in `tmpl` itself, so the buffer holds the real path
        // afterwards.
        if (!::mkdtemp(tmpl.data()))
            return fail(QStringLiteral("cannot make a temporary folder"));
        m_folder = QFile::decodeName(tmpl);
        m_ownFolder = true;
    } else {
        m_folder = QDir(m_options.folder).absolutePath();
        // A folder given by the caller is wiped at each start, so no queue, job or log of an
        // earlier run is left. It is not marked as own, so stop() does not delete it.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }
    // cupsd's children run as lp and must reach the programs below.
    ::chmod(QFile::encodeName(m_folder).constData(), 0755);

    const QDir dir(m_folder);
    for (const char* sub : {"etc", "etc/ppd", "spool", "spool/tmp", "cache", "run", "log", "home"})
        dir.mkpath(QLatin1String(sub));

    const QString lib = QString::fromLatin1(kSystemCupsLib);
    const QString bin = serverBin();
    const QStringList libEntries = QDir(lib).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : libEntries) {
        // These two become real folders, because single programs inside them are replaced; the
        // other folders are linked whole.
        if (entry == QLatin1String("backend") || entry == QLatin1String("filter"))
            continue;
        QDir().mkpath(bin);
        if (!QFile::link(lib + QLatin1Char('/') + entry, bin + QLatin1Char('/') + entry))
            return fail(QStringLiteral("cannot link %1").arg(entry));
    }
    // The system keeps some backends in backend-available and links the
    // enabled ones; take both.
    QStringList skipped = kSkippedBackends;
    if (m_options.dnssdBackend)
        skipped.removeAll(QStringLiteral("dnssd"));
    if (!linkEntries(lib + QStringLiteral("/backend"), bin + QStringLiteral("/backend"), skipped))
        return fail(QStringLiteral("cannot link the backends"));
    const QString available = lib + QStringLiteral("/backend-available");
    const QStringList extra = QDir(available).entryList(QDir::Files);
    for (const QString& name : extra) {
        const QString target = bin + QStringLiteral("/backend/") + name;
        // A backend already linked from the backend folder is kept, since a second link of that
        // name could not be made.
        if (!skipped.contains(name) && !QFileInfo::exists(target))
            QFile::link(available + QLatin1Char('/') + name, target);
    }
    // Checked after both folders were searched, so a missing backend is told here and not later as
    // a refused queue.
    if (m_options.dnssdBackend && !QFileInfo::exists(bin + QStringLiteral("/backend/dnssd")))
        return fail(QStringLiteral("the system has no dnssd backend (Debian package cups)"));
    const bool asRoot = ::geteuid() == 0;
    if (!asRoot) {
        QStringList rootOnly = kRootOnlyNetworkBackends;
        if (m_options.dnssdBackend)
            rootOnly << QStringLiteral("dnssd");
        for (const QString& name : rootOnly) {
            const QString system = lib + QStringLiteral("/backend/") + name;
            const QString own = bin + QStringLiteral("/backend/") + name;
            // Nothing to do when the system lacks the backend or this account may already run it:
            // the link made above is then enough.
            if (!QFileInfo::exists(system) || ::access(QFile::encodeName(system).constData(), X_OK) == 0)
                continue;
            // The link has to go first, because QFile::copy() does not overwrite an existing name.
            QFile::remove(own);
            if (!QFile::copy(system, own) || ::chmod(QFile::encodeName(own).constData(), 0755) != 0)
                return fail(QStringLiteral("cannot copy the %1 backend").arg(name));
        }
    }
    if (!linkEntries(lib + QStringLiteral("/filter"), bin + QStringLiteral("/filter"), {m_options.stubFilterName}))
        return fail(QStringLiteral("cannot link the filters"));
    // The links above left out both names, so these scripts are the only programs that queues
    // using them can reach.
    if (!writeExecutable(bin + QStringLiteral("/backend/cusb"), kStubCusb)
        || !writeExecutable(bin + QStringLiteral("/filter/") + m_options.stubFilterName, kStubFilter))
        return fail(QStringLiteral("cannot write the stub backend and filter"));

    QByteArray files;
    // Only root can switch to another account; otherwise the scheduler and its children keep the
    // caller's.
    if (asRoot)
        files += "User lp\nGroup lp\nSystemGroup root lpadmin\n";
    // Each path for state, spool, cache and logs lies under m_folder; only the data files come
    // from the system.
    files += "ServerRoot " + QFile::encodeName(m_folder) + "/etc\n";
    files += "ServerBin " + QFile::encodeName(bin) + "\n";
    files += QByteArray("DataDir ") + kCupsData + "\n";
    files += "RequestRoot " + QFile::encodeName(m_folder) + "/spool\n";
    files += "TempDir " + QFile::encodeName(m_folder) + "/spool/tmp\n";
    files += "StateDir " + QFile::encodeName(m_folder) + "/run\n";
    files += "CacheDir " + QFile::encodeName(m_folder) + "/cache\n";
    files += "AccessLog " + QFile::encodeName(m_folder) + "/log/access_log\n";
    files += "ErrorLog " + QFile::encodeName(m_folder) + "/log/error_log\n";
    files += "PageLog " + QFile::encodeName(m_folder) + "/log/page_log\n";
    files += "LogFilePerm 0644\nFileDevice No\nSandboxing Relaxed\n";

    QByteArray conf;
    // A size of 0 turns log rotation off, so errorLog() finds the whole run in one file.
    conf += "LogLevel debug\nMaxLogSize 0\n";
    // The socket is the only address listened on, so no TCP port is taken and a system scheduler
    // can run beside this one.
    conf += "Listen " + QFile::encodeName(socketPath()) + "\n";
    conf += "Browsing No\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n";
    conf += "DefaultAuthType None\n";
    // Finished jobs can still be queried, while their documents are dropped.
    conf += "PreserveJobFiles No\nPreserveJobHistory Yes\n";
    conf += "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    // Each operation is allowed without a password and job details are not hidden, so tests can
    // add queues and read jobs from an ordinary account.
    conf += "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
            "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";

    if (!writeText(m_folder + QStringLiteral("/etc/cups-files.conf"), files)
        || !writeText(m_folder + QStringLiteral("/etc/cupsd.conf"), conf))
        return fail(QStringLiteral("cannot write the configuration"));
    return true;
}

// Calling it while the scheduler runs changes nothing and returns true. Otherwise the folder is
// prepared anew, and true means that lpstat has had an answer. On failure no process is left
// behind.
bool PrivateCupsd::start(QString* error)
{
    if (isRunning())
        return true;
    if (!prepare(error))
        return false;

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Holds what cupsd prints itself, both channels together, such as complaints made before
    // error_log is open.
    m_process->setStandardOutputFile(m_folder + QStringLiteral("/log/cupsd.out"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_process->setProcessEnvironment(env);
    // The scheduler never outlives the test or sandbox that started it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f cupsd stays in the foreground, so the process held here is the scheduler itself and
    // its id can be signalled.
    m_process->start(QString::fromLatin1(kCupsd),
                     {QStringLiteral("-f"), QStringLiteral("-c"), m_folder + QStringLiteral("/etc/cupsd.conf"),
                      QStringLiteral("-s"), m_folder + QStringLiteral("/etc/cups-files.conf")});
    if (!m_process->waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("cupsd did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    if (!waitUntilReady(20000)) {
        // The log is read before stop(), which may delete the folder it lies in.
        if (error)
            *error = QStringLiteral("cupsd is not answering; its log:\n") + errorLog();
        stop();
        return false;
    }
    return true;
}

// Needs m_process to be set. A limit of 20000 gives at most 400 rounds of 50 ms; the time lpstat
// takes is not counted, so the real wait can be longer. A scheduler that has ended stops the wait
// early.
bool PrivateCupsd::waitUntilReady(int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (m_process->state() == QProcess::NotRunning)
            return false;
        // The socket file alone is not enough, so lpstat has to get through as well. Its reply
        // "scheduler is not running" does not contain the text looked for.
        if (QFileInfo::exists(socketPath())) {
            const CommandResult r = client(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-r")});
            if (r.output.contains(QLatin1String("scheduler is running")))
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Freezes or resumes the scheduler. While frozen it still counts as running and its socket stays
// in place, but requests get no answer.
bool PrivateCupsd::setStopped(bool stopped)
{
    // processId() is 0 once the scheduler has gone, and kill(0) would signal
    // this whole process group: only a running scheduler is signalled.
    if (!isRunning() || m_process->processId() <= 0)
        return false;
    return ::kill(pid_t(m_process->processId()), stopped ? SIGSTOP : SIGCONT) == 0;
}

// Can be called repeatedly, and also after a failed start, when only the folder may be left to
// remove.
void PrivateCupsd::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            // A frozen process would not act on SIGTERM until continued, and the wait below would
            // run its full 10 seconds.
            setStopped(false);
            m_process->terminate();
            if (!m_process->waitForFinished(10000)) {
                m_process->kill();
                m_process->waitForFinished(2000);
            }
        }
        m_process.reset();
    }
    // Setting CV_KEEP_CUPSD to a non-empty value keeps the temporary folder, with its logs and
    // configuration, for a look afterwards.
    if (m_ownFolder && !m_folder.isEmpty() && qEnvironmentVariableIsEmpty("CV_KEEP_CUPSD")) {
        QDir(m_folder).removeRecursively();
        m_folder.clear();
        m_ownFolder = false;
    }
}

// A process still starting counts as running too.
bool PrivateCupsd::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

// Empty when the log cannot be read, for example before the first start.
QString PrivateCupsd::errorLog() const
{
    QFile f(m_folder + QStringLiteral("/log/error_log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}

// Holds just the variables that differ, to be laid over another environment. CUPS_SERVER takes a
// socket path as well as a host name, and the separate HOME keeps the user's own CUPS settings
// out. LC_ALL keeps the replies in English, which waitUntilReady() relies on.
QProcessEnvironment PrivateCupsd::clientEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    env.insert(QStringLiteral("HOME"), m_folder + QStringLiteral("/home"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return env;
}

// Changes this whole process and what it starts later, so that libcups calls made here reach the
// private scheduler. The values stay set after stop().
void PrivateCupsd::exportToEnvironment() const
{
    const QProcessEnvironment env = clientEnvironment();
    const QStringList keys = env.keys();
    for (const QString& key : keys)
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
}

// The time limit ends a client that waits on a frozen scheduler after 30 seconds.
CommandResult PrivateCupsd::client(const QString& program, const QStringList& arguments) const
{
    RunOptions options;
    options.extraEnvironment = clientEnvironment();
    options.timeoutMs = 30000;
    return CommandRunner::run(program, arguments, options);
}

} // namespace cv::test
