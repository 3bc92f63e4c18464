#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariant>

class QParallelAnimationGroup;
class QWidget;

namespace cv {

// Moves controls inside their parents over a time, together, on a linear
// curve, without blocking. Moves are queued with Move and run by
// StartAnimation; starting while a run is going stops that run first.
// AnimationFinished tells whether the run was stopped before its end (true)
// or ran to it (false). `Tag` is the caller's value, set before a run and
// read back in the finished handler.
class ControlAnimator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Queues a move of `control` to `left`, `top` in its parent.
    void Move(QWidget* control, int left, int top);
    virtual void StartAnimation(int durationMs) = 0;
    virtual void Stop() = 0;
    virtual bool isRunning() const = 0;

    QVariant Tag;

signals:
    void AnimationFinished(bool stopped);

protected:
    struct PendingMove {
        QPointer<QWidget> control;
        QPoint target;
    };
    QList<PendingMove> takeMoves();

private:
    QList<PendingMove> m_moves;
};

// The real one: one property animation per control, run as a group.
class QtControlAnimator : public ControlAnimator {
    Q_OBJECT
public:
    explicit QtControlAnimator(QObject* parent = nullptr);
    void StartAnimation(int durationMs) override;
    void Stop() override;
    bool isRunning() const override;

private:
    QParallelAnimationGroup* m_group = nullptr;
};

// Test double: applies the moves at once and reports a run to the end,
// before StartAnimation returns; records each duration asked for.
class InstantControlAnimator : public ControlAnimator {
    Q_OBJECT
public:
    using ControlAnimator::ControlAnimator;
    void StartAnimation(int durationMs) override;
    void Stop() override { }
    bool isRunning() const override { return false; }

    QList<int> durations;
};

} // namespace cv
