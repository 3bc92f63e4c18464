#include "platform/PrintSystem.h"

#include "BuildConfig.h"
#include "platform/DialogService.h"

#include <QtGlobal>

#include <algorithm>

namespace cv::PrintSystem {

namespace {

// The outermost action of this thread; a call on another thread belongs to
// none of this thread's actions.
thread_local Action* t_action = nullptr;

} // namespace

int timeLimitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("CORVANTIS_SCHEDULER_TIME_LIMIT_MS", &ok);
    return ok && ms > 0 ? ms : CV_SCHEDULER_TIME_LIMIT_MS;
}

QString silenceText()
{
    return QStringLiteral("The print system did not answer.");
}

// ---- Action ---------------------------------------------------------------------

Action::Action()
    : m_outer(t_action)
{
    if (!m_outer)
        t_action = this;
}

Action::~Action()
{
    if (!m_outer)
        t_action = nullptr;
}

Action* Action::current()
{
    return t_action;
}

bool Action::silent()
{
    const Action* action = current();
    return action && action->m_silent;
}

// ---- Call -----------------------------------------------------------------------

Call::Call()
    : m_action(Action::current())
{
    m_clock.start();
    qint64 limit = PrintSystem::timeLimitMs();
    if (m_action) {
        limit -= m_action->m_spentMs;
        // A bound used up by the calls before is no time left to wait.
        if (m_action->m_silent || limit <= 0) {
            m_action->m_silent = true;
            m_skipped = true;
        }
    }
    m_limitMs = int(std::clamp<qint64>(limit, 1, PrintSystem::timeLimitMs()));
    m_deadline = QDeadlineTimer(m_skipped ? 0 : m_limitMs);
}

Call::~Call()
{
    if (m_action && !m_skipped)
        m_action->m_spentMs += m_clock.elapsed();
}

void Call::noAnswer()
{
    if (m_action)
        m_action->m_silent = true;
}

// ---- Running a tool as the user -------------------------------------------------

CommandResult runTool(const QString& program, const QStringList& arguments, RunOptions options)
{
    Call call;
    if (call.skipped()) {
        CommandResult none;
        none.timedOut = true;
        none.output = silenceText();
        return none;
    }
    options.timeoutMs = call.timeLimitMs();
    CommandResult result = CommandRunner::run(program, arguments, options);
    if (result.timedOut)
        call.noAnswer();
    return result;
}

// ---- Telling the user -------------------------------------------------------------

void tellNoAnswer(const QString& state)
{
    Action* action = Action::current();
    if (action && action->m_told)
        return;
    if (action)
        action->m_told = true;
    DialogService::instance().message(state.isEmpty() ? silenceText() : silenceText() + QLatin1Char(' ') + state);
}

} // namespace cv::PrintSystem
