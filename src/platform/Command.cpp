/*
 * Runs external programs in two ways that share one environment setup. CommandRunner::run starts a
 * process, feeds it the input, waits for its end and returns output and exit status; the wait
 * blocks or turns an event loop, depending on the options and on live ResponsiveWait objects.
 * runInBackground queues the command instead, and the end of one process starts the next from its
 * signal handler. The quoting helpers build text that is fit for runShellLine.
 */
#include "platform/Command.h"
#include "platform/BackgroundCommand.h"

#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QQueue>
#include <QThread>
#include <QTimer>

namespace cv {

namespace {

// Applies removals first, then the C locale, then the extra variables, so the later step wins: an
// LC_ALL in extraEnvironment replaces C, and a key both removed and added ends up set.
QProcessEnvironment environmentFor(const RunOptions& options)
{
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
    return env;
}

// The commands of runInBackground, one QProcess at a time.
struct BackgroundQueue {
    struct Item {
        QString program;
        QStringList arguments;
        RunOptions options;
    };
    QQueue<Item> waiting;
    QPointer<QProcess> running;

    void next()
    {
        if (running || waiting.isEmpty())
            return;
        const Item item = waiting.dequeue();
        auto* p = new QProcess(QCoreApplication::instance());
        p->setProcessEnvironment(environmentFor(item.options));
        if (!item.options.workingDirectory.isEmpty())
            p->setWorkingDirectory(item.options.workingDirectory);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        // Set before start(), because a failure to start may be signalled from within that call,
        // and done must then find and clear it.
        running = p;
        // Clears running before next(), which would otherwise return at once, and defers the
        // deletion because this runs inside one of p's own signals.
        auto done = [this, p] {
            if (running == p)
                running = nullptr;
            p->deleteLater();
            next();
        };
        QObject::connect(p, &QProcess::finished, p, done);
        // A program that fails to start emits no finished signal, so the queue has to move on from
        // here. A crash emits both signals, so it is left to the finished handler.
        QObject::connect(p, &QProcess::errorOccurred, p, [p, done](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                done();
            else if (e == QProcess::Timedout)
                p->kill();
        });
        // With p as its context the timer dies with the process object; the kill leads to finished
        // and so to the next command.
        if (item.options.timeoutMs > 0)
            QTimer::singleShot(item.options.timeoutMs, p, [p] { p->kill(); });
        p->start(item.program, item.arguments, QIODevice::ReadWrite);
        if (!item.options.input.isEmpty())
            p->write(item.options.input);
        p->closeWriteChannel();
    }
};

BackgroundQueue& backgroundQueue()
{
    static BackgroundQueue queue;
    return queue;
}

} // namespace

// An inner quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
// An empty argument becomes '' and so still counts as one.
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

// A count, not a flag: with two nested scopes, the end of the inner one leaves 1 and waits stay
// responsive.
int g_responsiveWaits = 0;

// Waits for the process to end, at most `timeoutMs` (-1: no limit), with the
// event loop running. False when the time ran out.
bool waitResponsively(QProcess& process, int timeoutMs)
{
    // A process that has already ended sends no further finished signal, so the loop would run to
    // the deadline, or forever with -1.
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
    process.setProcessEnvironment(environmentFor(options));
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
    // Gives the command its end of input; one that reads to the end would otherwise wait until the
    // time limit.
    process.closeWriteChannel();

    const bool finished = (options.keepPainting || waitsResponsively())
        ? waitResponsively(process, options.timeoutMs)
        : process.waitForFinished(options.timeoutMs);
    if (!finished) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(2000);
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (!options.mergeErrors)
        result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    // A timed-out command keeps the initial -1 and a crashed one gets -1, so neither can pass for
    // a real exit status.
    if (!result.timedOut)
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

CommandResult CommandRunner::runShellLine(const QString& line, const RunOptions& options)
{
    return run(SystemPaths::instance().tool(Tool::Sh), { QStringLiteral("-c"), line }, options);
}

} // namespace cv

namespace cv {

void runInBackground(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    backgroundQueue().waiting.enqueue({ program, arguments, options });
    backgroundQueue().next();
}

int backgroundPending()
{
    const BackgroundQueue& q = backgroundQueue();
    return int(q.waiting.size()) + (q.running ? 1 : 0);
}

} // namespace cv
