#pragma once

#include "platform/Command.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// The one time bound of calls to the print system: a request to the
// scheduler over IPP, or one of its command-line tools (lpadmin, lpr, lprm,
// lpoptions, cupsaccept and the others), run as the user or with
// administrator rights. Past it the call is ended (a tool with its whole
// process group), the user is told that the print system did not answer,
// and nothing is changed.
//
// A user's action (an install, an import, a delete, a pause, a test label, a
// rebuild) makes several calls, and has one bound for all of them: while a
// PrintSystem::Action lives, each call may take only what is left of it, and
// once one call got no answer the action is silent: every later call in it
// gets "no answer" at once, without running, so the action ends within one
// bound. A call outside any action has a bound of its own.
namespace cv::PrintSystem {

// The bound in milliseconds: the build setting CV_SCHEDULER_TIME_LIMIT_MS, or
// the environment variable CORVANTIS_SCHEDULER_TIME_LIMIT_MS when it holds a
// positive number.
int timeLimitMs();

// What the user is told when a call ran past the bound, or found no
// scheduler at all: "The print system did not answer."
QString silenceText();

// One action of the user on the print system, for as long as the object
// lives on this thread. Actions nest: an action started inside another is a
// part of it (its calls share the outer one's bound). The bound counts the
// time the calls wait for the print system, not the time the user takes to
// answer a question in between.
class Action {
public:
    Action();
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // True when a call of the current action got no answer (false outside
    // any action).
    static bool silent();

private:
    friend class Call;
    friend void tellNoAnswer(const QString&);
    static Action* current();

    Action* m_outer = nullptr; // the action this one is part of, if any
    qint64 m_spentMs = 0; // time its calls have waited so far
    bool m_silent = false;
    bool m_told = false; // the user was told that the print system did not answer
};

// One call to the print system. Inside an action it may take only what is
// left of the action's bound, and it does not run at all once the action is
// silent (or its bound is used up); the time it took counts against the
// action's bound when it ends.
class Call {
public:
    Call();
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // The call must not run: count it as a call that got no answer.
    bool skipped() const { return m_skipped; }
    // The time it may take, in milliseconds (at least 1).
    int timeLimitMs() const { return m_limitMs; }
    // The moment it ends, answered or not.
    QDeadlineTimer deadline() const { return m_deadline; }
    // It got no answer within its time: the action it belongs to is silent.
    void noAnswer();

private:
    Action* m_action = nullptr;
    QElapsedTimer m_clock;
    QDeadlineTimer m_deadline;
    int m_limitMs = 1;
    bool m_skipped = false;
};

// Runs a CUPS tool as the user (lpr, lprm and the others) as one call: within
// the call's time, or not at all when the action is silent (`timedOut` set,
// `started` false). `options.timeoutMs` is replaced by the call's time.
CommandResult runTool(const QString& program, const QStringList& arguments, RunOptions options = {});

// Tells the user that the print system did not answer, followed by `state`
// (what is as it was, what is not). Within one action the user is told once:
// a later call that finds the action silent says nothing more.
void tellNoAnswer(const QString& state);

} // namespace cv::PrintSystem
