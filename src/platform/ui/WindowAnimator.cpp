#include "platform/ui/WindowAnimator.h"

#include <QVariantAnimation>
#include <QWidget>

namespace cv {

void setWindowHeight(QWidget* window, int height)
{
    if (!window)
        return;
    window->setFixedSize(window->width(), height);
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
    stop();
    m_window = window;
    if (!window)
        return;
    if (durationMs <= 0 || window->height() == height) {
        setWindowHeight(window, height);
        emit finished(true);
        return;
    }
    m_animation->setStartValue(window->height());
    m_animation->setEndValue(height);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

void QtWindowAnimator::stop()
{
    if (m_animation->state() == QAbstractAnimation::Running) {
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
