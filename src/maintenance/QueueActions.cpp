#include "maintenance/QueueActions.h"

#include "platform/Command.h"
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
    QString error = runAdmin(Tool::Lpoptions, { QStringLiteral("-x"), queue });
    if (!error.isEmpty())
        return done(error + QStringLiteral("\r\rThe printer was not changed."));
    const QString halfDone
        = QStringLiteral("\r\rThe printer's saved options were removed, but the printer is still installed.");
    error = runAdmin(Tool::Cupsreject, { queue });
    if (!error.isEmpty())
        return done(error + halfDone);
    error = runAdmin(Tool::Cupsdisable, { queue });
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
        // Let the queue take and print jobs again, as it did before.
        runAdmin(Tool::Cupsaccept, { queue });
        runAdmin(Tool::Cupsenable, { queue });
    }
    return done(error + halfDone);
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
