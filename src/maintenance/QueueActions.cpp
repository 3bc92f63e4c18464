#include "maintenance/QueueActions.h"

#include "platform/Command.h"
#include "platform/PrintSystem.h"
#include "platform/SystemPaths.h"
#include "ppd/QueueName.h"
#include "privileged/MainMod.h"
#include "queue/CupsState.h"

namespace cv::maintenance {

namespace {

// Runs one CUPS tool with administrator rights, within the print system's
// time bound. Empty when it worked, otherwise what went wrong.
QString runAdmin(Tool tool, const QStringList& arguments)
{
    const QString program = SystemPaths::instance().tool(tool);
    const CommandResult result = MainMod::doPrintSystemCommand(shellJoin(QStringList { program } + arguments));
    if (MainMod::isRefusal(result.output))
        return QString::fromLatin1(MainMod::kRefusalText);
    if (result.ok())
        return {};
    if (result.timedOut)
        return result.output;
    const QString name = program.section(QLatin1Char('/'), -1);
    const QString detail = result.output.trimmed();
    return detail.isEmpty() ? name + QStringLiteral(" failed (status %1).").arg(result.exitCode)
                            : name + QStringLiteral(": ") + detail;
}

ActionResult done(const QString& error)
{
    return { error.isEmpty(), error };
}

bool schedulerHas(const QString& queue, bool* answered)
{
    const auto names = CupsState::queueNames();
    *answered = names.has_value();
    return names && names->contains(queueNameKey(queue));
}

// How a deletion that failed after its first steps left the queue.
struct QueueStopped {
    bool refusing = false; // it refuses new jobs
    bool paused = false; // it prints none
};

// What the user is told of the queue after a deletion that failed: whether it
// is installed, whether it takes and prints jobs, and how to let it print
// again. The PPD copy is never touched by a deletion: its settings are kept.
QString leftAfterDelete(const QString& queue, bool answered, bool stillThere, const QueueStopped& stopped)
{
    const QString removed = QStringLiteral("The printer's saved options were removed");
    if (answered && !stillThere)
        return removed + QStringLiteral(", and the print system no longer lists the printer.");
    const QString installed = answered ? QStringLiteral(", but the printer is still installed")
                                       : QStringLiteral(", and the printer may still be installed");
    if (!stopped.refusing && !stopped.paused)
        return removed + installed + QStringLiteral(".");
    QStringList state;
    QStringList commands;
    if (stopped.paused) {
        state << QStringLiteral("paused");
        commands << QStringLiteral("cupsenable ") + queue;
    }
    if (stopped.refusing) {
        state << QStringLiteral("not accepting jobs");
        commands << QStringLiteral("cupsaccept ") + queue;
    }
    return removed + installed + QStringLiteral(", ") + state.join(QStringLiteral(" and "))
        + QStringLiteral(": it was stopped for the deletion and could not be started again.\r\r")
        + (answered ? QStringLiteral("Delete") : QStringLiteral("Once the print system answers, delete"))
        + QStringLiteral(" the printer again in the Maintenance tab, or let it print again with the commands ")
        + commands.join(QStringLiteral(" and ")) + QStringLiteral(", run as an administrator.");
}

QString ordinal(int n)
{
    static const char* const suffix[] = { "th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th" };
    const int lastTwo = n % 100;
    return QString::number(n) + QLatin1String(lastTwo >= 11 && lastTwo <= 13 ? "th" : suffix[n % 10]);
}

} // namespace

ActionResult deleteQueue(const QString& queue)
{
    if (queue.isEmpty())
        return done(QStringLiteral("No printer is chosen."));
    // One time bound for the whole deletion: once a step gets no answer, the
    // steps after it do not run, and the user is told how the queue is left.
    const PrintSystem::Action action;
    QString error = runAdmin(Tool::Lpoptions, { QStringLiteral("-x"), queue });
    if (!error.isEmpty())
        return done(error + QStringLiteral("\r\rThe printer was not changed."));
    // What the steps before the deletion left: the queue refuses new jobs
    // (cupsreject), it is paused (cupsdisable). A step that got no answer
    // may have been done.
    QueueStopped stopped;
    error = runAdmin(Tool::Cupsreject, { queue });
    stopped.refusing = error.isEmpty() || PrintSystem::Action::silent();
    if (error.isEmpty()) {
        error = runAdmin(Tool::Cupsdisable, { queue });
        stopped.paused = error.isEmpty() || PrintSystem::Action::silent();
    }
    if (error.isEmpty())
        error = runAdmin(Tool::Lpadmin, { QStringLiteral("-x"), queue });

    bool answered = false;
    const bool stillThere = schedulerHas(queue, &answered);
    if (error.isEmpty() && answered && !stillThere)
        return done({});
    if (error.isEmpty())
        error = answered ? QStringLiteral("The print system still lists the printer.")
                         : QStringLiteral("The print system did not answer, so the deletion could not be checked.");
    if (stillThere || !answered) {
        // Let the queue take and print jobs again, as it did before (not
        // tried when the print system has stopped answering).
        if (stopped.refusing && runAdmin(Tool::Cupsaccept, { queue }).isEmpty())
            stopped.refusing = false;
        if (stopped.paused && runAdmin(Tool::Cupsenable, { queue }).isEmpty())
            stopped.paused = false;
    }
    return done(error + QStringLiteral("\r\r") + leftAfterDelete(queue, answered, stillThere, stopped));
}

ActionResult cancelJob(const QString& queue, const QString& job)
{
    bool number = false;
    job.toInt(&number);
    if (!number)
        return done(QStringLiteral("The job number is not valid."));
    return done(runAdmin(Tool::Lprm, { QStringLiteral("-P"), queue, job }));
}

ActionResult cancelAllJobs(const QString& queue)
{
    return done(runAdmin(Tool::Lprm, { QStringLiteral("-P"), queue, QStringLiteral("-") }));
}

ActionResult setQueuePaused(const QString& queue, bool paused)
{
    return done(runAdmin(paused ? Tool::Cupsdisable : Tool::Cupsenable, { queue }));
}

ViewerState readViewerState(const QString& queue)
{
    ViewerState out;
    out.headings = { QStringLiteral("Rank"), QStringLiteral("Owner"), QStringLiteral("Job"), QStringLiteral("File"),
        QStringLiteral("Total") };
    const CupsState::QueueRead read = CupsState::readQueue(queue);
    if (!read.answered) {
        out.statusText = QStringLiteral("The print system does not answer");
        out.gpaused = 1;
        return out;
    }
    if (!read.found) {
        out.statusText = QStringLiteral("queue not found");
        out.gpaused = 1;
        return out;
    }
    out.found = true;
    const CupsState::Queue& q = read.queue;
    if (q.offline()) {
        out.statusText = QStringLiteral("The printer is not connected");
        out.gpaused = 1;
    } else if (q.stopped()) {
        out.statusText = QStringLiteral("The printer is paused");
        out.gpaused = 1;
    } else if (q.state == 3) {
        out.statusText = QStringLiteral("The printer is ready to print");
    } else {
        out.statusText = QStringLiteral("The printer is printing");
    }
    if (read.jobs.isEmpty())
        return out;
    out.headings = { QStringLiteral("Rank"), QStringLiteral("Owner"), QStringLiteral("Job"), QStringLiteral("File(s)"),
        QStringLiteral("Total Size") };
    int rank = 1;
    for (const CupsState::Job& job : read.jobs) {
        const QString rankText = job.state == 5 ? QStringLiteral("active") : ordinal(rank);
        ++rank;
        const QString title = job.title.isEmpty() ? QStringLiteral("(stdin)") : job.title;
        out.rows.append({ rankText, job.owner, QString::number(job.id), title,
            QStringLiteral("%1 bytes").arg(job.kiloBytes * 1024) });
    }
    return out;
}

} // namespace cv::maintenance
