#include "platform/Command.h"

#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace cv {

QString shellQuote(const QString& argument)
{
    QString out;
    out.reserve(argument.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : argument) {
        if (c == QLatin1Char('\''))
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString shellJoin(const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& a : arguments)
        quoted.append(shellQuote(a));
    return quoted.join(QLatin1Char(' '));
}

namespace {

int g_responsiveWaits = 0;

// Waits for the process to end, at most `timeoutMs` (-1: no limit), with the
// event loop running. False when the time ran out.
bool waitResponsively(QProcess& process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0)
        deadline.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

bool waitsResponsively()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return g_responsiveWaits > 0 && app && QThread::currentThread() == app->thread();
}

} // namespace

ResponsiveWait::ResponsiveWait()
{
    ++g_responsiveWaits;
}
ResponsiveWait::~ResponsiveWait()
{
    --g_responsiveWaits;
}
bool ResponsiveWait::active()
{
    return waitsResponsively();
}

CommandResult CommandRunner::run(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    CommandResult result;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : options.removeFromEnvironment)
        env.remove(key);
    if (options.cLocale) {
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANGUAGE"));
    }
    const QStringList extraKeys = options.extraEnvironment.keys();
    for (const QString& key : extraKeys)
        env.insert(key, options.extraEnvironment.value(key));
    process.setProcessEnvironment(env);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    process.setProcessChannelMode(options.mergeErrors ? QProcess::MergedChannels : QProcess::SeparateChannels);

    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(options.timeoutMs)) {
        result.output = process.errorString();
        return result;
    }
    result.started = true;
    if (!options.input.isEmpty())
        process.write(options.input);
    process.closeWriteChannel();

    const bool finished = waitsResponsively() ? waitResponsively(process, options.timeoutMs)
                                              : process.waitForFinished(options.timeoutMs);
    if (!finished) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(2000);
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (!options.mergeErrors)
        result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    if (!result.timedOut)
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

CommandResult CommandRunner::runShellLine(const QString& line, const RunOptions& options)
{
    return run(SystemPaths::instance().tool(Tool::Sh), {QStringLiteral("-c"), line}, options);
}

} // namespace cv
