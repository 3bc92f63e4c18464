#include "platform/Command.h"

#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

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

    bool finished = false;
    if (options.keepPainting && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QElapsedTimer clock;
        clock.start();
        while (!finished && clock.elapsed() < options.timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            finished = process.waitForFinished(int(qMin<qint64>(30, options.timeoutMs - clock.elapsed())));
        }
    } else {
        finished = process.waitForFinished(options.timeoutMs);
    }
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
