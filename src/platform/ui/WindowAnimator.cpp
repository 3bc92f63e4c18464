/*
 * Keeps a window at a fixed size and changes its height at once or over time. Callers pass content
 * heights; setWindowHeight adds the band, which is kept as a property on the window, and the
 * animator's steps go through it.
 */
#include "platform/ui/WindowAnimator.h"

#include <QVariantAnimation>
#include <QWidget>

namespace cv {

namespace {
constexpr const char* kBandProperty = "cvWindowBand";
} // namespace

int windowBand(const QWidget* window)
{
    return window ? window->property(kBandProperty).toInt() : 0;
}

void setWindowBand(QWidget* window, int band, QWidget* keep)
{
    if (!window)
        return;
    const int old = windowBand(window);
    const int content = window->height() - old;
    // Growing the band from 0 to 22 on a window 400 high moves the children down 22 and makes the
    // window 422 high.
    const int shift = band - old;
    for (QObject* o : window->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && child != keep && !child->isWindow())
            child->move(child->x(), child->y() + shift);
    }
    // Stored before setWindowHeight runs, which reads it to work out the full height.
    window->setProperty(kBandProperty, band);
    setWindowHeight(window, content);
}

void setWindowHeight(QWidget* window, int height)
{
    if (!window)
        return;
    window->setFixedSize(window->width(), height + windowBand(window));
}

QtWindowAnimator::QtWindowAnimator(QObject* parent)
    : WindowAnimator(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_window)
            setWindowHeight(m_window, v.toInt());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { emit finished(true); });
}

void QtWindowAnimator::animateHeight(QWidget* window, int height, int durationMs)
{
    // Ends a running change first, so its finished(false) goes out before m_window names the new
    // window.
    stop();
    m_window = window;
    if (!window)
        return;
    const int current = window->height() - windowBand(window);
    if (durationMs <= 0 || current == height) {
        setWindowHeight(window, height);
        emit finished(true);
        return;
    }
    m_animation->setStartValue(current);
    m_animation->setEndValue(height);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

void QtWindowAnimator::stop()
{
    if (m_animation->state() == QAbstractAnimation::Running) {
        // A QVariantAnimation stopped early does not emit its own finished signal, so
        // finished(false) is sent here.
        m_animation->stop();
        emit finished(false);
    }
}

bool QtWindowAnimator::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void InstantWindowAnimator::animateHeight(QWidget* window, int height, int durationMs)
{
    requested << height;
    lastDurationMs = durationMs;
    setWindowHeight(window, height);
    emit finished(true);
}

} // namespace cv
