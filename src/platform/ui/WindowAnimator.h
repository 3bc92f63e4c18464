#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class QVariantAnimation;
class QWidget;

namespace cv {

// A band a window keeps above its designed content (the menu bar shown inside
// the window where the platform has no global one). Heights given to
// setWindowHeight and the animators are the content's; the window is taller
// by the band. 0 unless set.
int windowBand(const QWidget* window);
// Moves the window's children (except `keep`) down by the growth of the band
// and makes the window that much taller, so the content keeps its geometry.
void setWindowBand(QWidget* window, int band, QWidget* keep = nullptr);
// Sets a window's content height at once (width kept, fixed so the user
// cannot resize; the window is taller by its band).
void setWindowHeight(QWidget* window, int height);

// Changes a window's height over a time, on a linear curve, without blocking;
// the width and the top edge stay where they are. A new change of the same
// animator stops the running one first. Finished reports whether the change
// ran to its end (true) or was stopped (false); `tag` is the caller's value,
// read back in the finished handler.
class WindowAnimator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void animateHeight(QWidget* window, int height, int durationMs) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    QVariant tag;

signals:
    void finished(bool ended);
};

// The real one: a QVariantAnimation driving the window's fixed height.
class QtWindowAnimator : public WindowAnimator {
    Q_OBJECT
public:
    explicit QtWindowAnimator(QObject* parent = nullptr);
    void animateHeight(QWidget* window, int height, int durationMs) override;
    void stop() override;
    bool isRunning() const override;

private:
    QVariantAnimation* m_animation = nullptr;
    QPointer<QWidget> m_window;
};

// Test double: sets the height at once and records every request.
class InstantWindowAnimator : public WindowAnimator {
    Q_OBJECT
public:
    using WindowAnimator::WindowAnimator;
    void animateHeight(QWidget* window, int height, int durationMs) override;
    void stop() override {}
    bool isRunning() const override { return false; }

    QList<int> requested;       // heights asked for, in order
    int lastDurationMs = -1;
};

} // namespace cv
