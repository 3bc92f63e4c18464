#include "DevCommand.h"

#include "FakePrinter.h"
#include "PrivateCupsd.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <signal.h>

namespace {

volatile sig_atomic_t g_childPid = 0;

// Passes a termination request on to the program; the sandbox then stops
// once the program has ended.
void forwardSignal(int signal)
{
    if (g_childPid > 0)
        ::kill(static_cast<pid_t>(g_childPid), signal);
}

// The sandbox's USB label printer: a stand-in for the system's `usb` backend
// that lists one printer with a usb: device URI and hands a job for it to the
// socket backend aimed at the fake printer. So the wizard's plain USB road
// (the driver's `cusb`, which wraps `usb`) lists it and prints to the fake
// printer.
QByteArray sandboxUsbBackend(const QString& socketBackend, const QString& printerUri)
{
    // The line the system's usb backend writes for a device: class, URI, make
    // and model, description, IEEE 1284 device id, location. The name carries
    // the location after "@", as a shared printer's does.
    const QByteArray line = "direct usb://Zebra/GK420d?serial=CVSANDBOX1"
                            " \"Zebra GK420d@Sandbox desk\" \"Sandbox USB label printer (usb: stand-in)\""
                            " \"MFG:Zebra;MDL:GK420d;CMD:ZPL;\" \"\"";
    return "#!/bin/sh\n# Sandbox stand-in for the usb backend: lists one printer, prints to the fake one.\n"
           "if [ $# -eq 0 ]; then\n  echo '"
        + line
        + "'\n  exit 0\nfi\n"
          "DEVICE_URI="
        + cv::shellQuote(printerUri).toUtf8()
        + "\nexport DEVICE_URI\n"
          "exec "
        + cv::shellQuote(socketBackend).toUtf8() + " \"$@\"\n";
}

// What the utility installs into the backend folder itself (with
// administrator rights): kept from one start to the next, so it is not
// installed again each time.
const QString kInstalledBackend = QStringLiteral("cusb");

// Fills `folder` with the backends the utility lists devices with: links to
// the private cupsd's backends, except `usb`, which is the sandbox's stand-in.
bool writeBackendFolder(const QString& folder, const QString& cupsdBackends, const QByteArray& usb)
{
    if (!QDir().mkpath(folder))
        return false;
    QDir old(folder);
    for (const QFileInfo& entry : old.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == kInstalledBackend)
            continue;
        if (entry.isDir() && !entry.isSymLink() ? !QDir(entry.filePath()).removeRecursively()
                                                : !QFile::remove(entry.filePath()))
            return false;
    }
    const QDir source(cupsdBackends);
    for (const QString& name : source.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("usb") || name == kInstalledBackend)
            continue;
        const QFileInfo entry(source.filePath(name));
        const QString target = entry.isSymLink() ? entry.symLinkTarget() : entry.absoluteFilePath();
        if (!QFile::link(target, folder + QLatin1Char('/') + name))
            return false;
    }
    return cv::test::PrivateCupsd::writeExecutable(folder + QStringLiteral("/usb"), usb);
}

// The scheduler's own USB backends: the driver's `cusb` from the bundle
// (wrapping `usb`) and the stand-in `usb` beside it.
bool writeSchedulerUsbBackends(const QString& cupsdBackends, const QByteArray& usb)
{
    QFile wrapper(cv::SystemPaths::instance().resource(QStringLiteral("Corvantis/Backend/cusb")));
    if (!wrapper.open(QIODevice::ReadOnly))
        return false;
    return cv::test::PrivateCupsd::writeExecutable(cupsdBackends + QStringLiteral("/cusb"), wrapper.readAll())
        && cv::test::PrivateCupsd::writeExecutable(cupsdBackends + QStringLiteral("/usb"), usb);
}

// Runs a program inside the developers' sandbox: a private root folder, a
// private cupsd and a fake network printer on loopback. Everything is stopped
// when the program ends.
int runSandbox(const QStringList& argsIn)
{
    QStringList args = argsIn;
    QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../sandbox"));
    while (!args.isEmpty() && args.first() != QLatin1String("--")) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--folder") && !args.isEmpty()) {
            folder = QDir(args.takeFirst()).absolutePath();
        } else {
            cv::dev::err() << "cv-dev sandbox: unknown option " << opt << '\n';
            return 2;
        }
    }
    if (!args.isEmpty())
        args.removeFirst();
    if (args.isEmpty()) {
        cv::dev::err() << "cv-dev sandbox: name the program to run after --\n";
        return 2;
    }

    const QString root = folder + QStringLiteral("/root");
    const QString home = folder + QStringLiteral("/home");
    QDir().mkpath(root);
    QDir().mkpath(home);

    cv::test::PrivateCupsd::Options options;
    options.folder = folder + QStringLiteral("/cupsd");
    cv::test::PrivateCupsd cupsd(options);
    QString error;
    if (!cupsd.start(&error)) {
        cv::dev::err() << "cv-dev sandbox: " << error << '\n';
        return 1;
    }
    cv::test::FakePrinter printer;
    if (!printer.start()) {
        cv::dev::err() << "cv-dev sandbox: cannot start the fake printer\n";
        return 1;
    }
    const QString printerLog = folder + QStringLiteral("/printer.log");
    printer.setLogFile(printerLog);
    const QString backends = folder + QStringLiteral("/backend");
    const QString cupsdBackends = cupsd.serverBin() + QStringLiteral("/backend");
    const QByteArray usb = sandboxUsbBackend(cupsdBackends + QStringLiteral("/socket"), printer.uri());
    if (!writeBackendFolder(backends, cupsdBackends, usb) || !writeSchedulerUsbBackends(cupsdBackends, usb)) {
        cv::dev::err() << "cv-dev sandbox: cannot set up the backend folder " << backends << '\n';
        return 1;
    }

    auto& out = cv::dev::out();
    out << "Sandbox:\n"
        << "  root folder   " << root << '\n'
        << "  cupsd socket  " << cupsd.socketPath() << " (CUPS_SERVER)\n"
        << "  fake printer  127.0.0.1:" << printer.port()
        << " (type this address on the network page; what it receives is appended to " << printerLog << ")\n"
        << "  USB printer   \"Zebra GK420d\" listed by " << backends << "/usb (and by the driver's cusb,\n"
        << "                which wraps it), sending to the fake printer\n";
    out.flush();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment cupsEnv = cupsd.clientEnvironment();
    for (const QString& key : cupsEnv.keys())
        env.insert(key, cupsEnv.value(key));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("CORVANTIS_ROOT"), root);
    env.insert(QStringLiteral("CORVANTIS_CUPS_BACKEND_DIR"), backends);
    env.insert(QStringLiteral("CORVANTIS_SANDBOX_PRINTER"), printer.uri());
    env.remove(QStringLiteral("LC_ALL"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    const QString program = args.takeFirst();
    child.start(program, args);
    if (!child.waitForStarted(10000)) {
        cv::dev::err() << "cv-dev sandbox: cannot run " << program << ": " << child.errorString() << '\n';
        return 1;
    }
    // Ctrl-C reaches the program through the terminal; a termination request
    // to the sandbox is passed on. Either way the sandbox cleans up after it.
    g_childPid = static_cast<sig_atomic_t>(child.processId());
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, forwardSignal);
    std::signal(SIGHUP, forwardSignal);
    child.waitForFinished(-1);
    const int status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;

    printer.stop();
    cupsd.stop();
    out << "Sandbox stopped.\n";
    return status;
}

} // namespace

CV_DEV_COMMAND("sandbox", "[--folder DIR] -- PROGRAM [ARGS]",
    "Runs PROGRAM with a private root, a private cupsd and a fake printer on loopback.", runSandbox);
