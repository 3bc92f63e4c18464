#pragma once
// Where windows lie as the user sees them: waiting for a window manager's
// moves to end, and the controls of a window that another window's frame
// lies over.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QWidget>

namespace cv::test {

// Waits for the window manager's moves: until the windows' frames have
// stayed as they are for a while (at most 10 s).
inline void settle(const QList<QPointer<QWidget>>& windows)
{
    const auto frames = [&] {
        QList<QRect> out;
        for (const QPointer<QWidget>& w : windows)
            out << (w ? w->frameGeometry() : QRect());
        return out;
    };
    QList<QRect> last = frames();
    QElapsedTimer still, total;
    still.start();
    total.start();
    while (still.elapsed() < 400 && total.elapsed() < 10000) {
        QTest::qWait(20);
        if (const QList<QRect> now = frames(); now != last) {
            last = now;
            still.restart();
        }
    }
}

// A control of a window and what shows of it on the screen.
struct ShownControl {
    const QWidget* control;
    QRect shown;
};

// The controls of `window` that show (buttons, check boxes, fields, menus,
// sliders, dials, spin boxes) and that `frame` lies over, each with what
// shows of it: its rectangle within its parents and its window.
inline QList<ShownControl> controlsUnder(const QRect& frame, const QWidget* window)
{
    QList<ShownControl> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w)
            && !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSlider*>(w)
            && !qobject_cast<const QAbstractSpinBox*>(w))
            continue;
        QRect r(w->mapToGlobal(QPoint()), w->size());
        for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            r &= QRect(p->mapToGlobal(QPoint()), p->size());
        if (r.intersects(frame))
            out << ShownControl { w, r };
    }
    return out;
}

} // namespace cv::test
