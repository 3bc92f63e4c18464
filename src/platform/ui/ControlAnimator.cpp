/*
 * Queues control moves and runs them as one batch, either animated or at once. StartAnimation
 * takes the whole queue, so moves added later wait for the next start. Completion is reported
 * through AnimationFinished, with true coming only from Stop.
 */
#include "platform/ui/ControlAnimator.h"

#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

namespace cv {

void ControlAnimator::Move(QWidget* control, int left, int top)
{
    m_moves.append({ control, QPoint(left, top) });
}

QList<ControlAnimator::PendingMove> ControlAnimator::takeMoves()
{
    QList<PendingMove> moves;
    moves.swap(m_moves);
    return moves;
}

QtControlAnimator::QtControlAnimator(QObject* parent)
    : ControlAnimator(parent)
    , m_group(new QParallelAnimationGroup(this))
{
    connect(m_group, &QParallelAnimationGroup::finished, this, [this] { emit AnimationFinished(false); });
}

void QtControlAnimator::StartAnimation(int durationMs)
{
    // Stopping comes before the queue is taken, so moves that a directly connected
    // AnimationFinished handler queues still join this run.
    Stop();
    m_group->clear();
    const QList<PendingMove> moves = takeMoves();
    for (const PendingMove& m : moves) {
        // The QPointer is null when the control was deleted after its move was queued.
        if (!m.control)
            continue;
        auto* a = new QPropertyAnimation(m.control.data(), "pos", m_group);
        a->setStartValue(m.control->pos());
        a->setEndValue(m.target);
        a->setDuration(qMax(0, durationMs));
        a->setEasingCurve(QEasingCurve::Linear);
        m_group->addAnimation(a);
    }
    m_group->start();
}

void QtControlAnimator::Stop()
{
    if (m_group->state() != QAbstractAnimation::Stopped) {
        m_group->stop();
        // A group stopped early does not emit finished, so the interruption is reported here.
        emit AnimationFinished(true);
    }
}

bool QtControlAnimator::isRunning() const
{
    return m_group->state() == QAbstractAnimation::Running;
}

void InstantControlAnimator::StartAnimation(int durationMs)
{
    durations << durationMs;
    const QList<PendingMove> moves = takeMoves();
    for (const PendingMove& m : moves) {
        if (m.control)
            m.control->move(m.target);
    }
    emit AnimationFinished(false);
}

} // namespace cv
