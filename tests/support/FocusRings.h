#pragma once
// The focus ring as the user sees it: read from what the window shows on the
// screen (under a window manager, the screen the X server shows), compared
// with the control's picture without the focus.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace cv::test {

// Whether `with` shows a ring that `without` does not: pixels in the main
// window's blue that were not there without the focus, enclosing a box all
// round (at least its edge's worth of them, the corners aside, where the
// window's own blue may show through).
inline bool ringAdded(const QImage& with, const QImage& without)
{
    const QRgb blue = qRgb(0x32, 0x7B, 0xBC);
    if (with.size() != without.size())
        return false;
    QRect box;
    int count = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) == blue && without.pixel(x, y) != blue) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    return box.width() >= 10 && box.height() >= 10 && count >= 2 * (box.width() + box.height()) - 8;
}

// The picture of `control` as its window shows it on the screen.
inline QImage shownOnScreen(QWidget* control)
{
    QWidget* window = control->window();
    const QRect area(control->mapTo(window, QPoint()), control->size());
    return window->screen()
        ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether the focus on `control` (which has it, from the keyboard) shows on
// the screen as the ring: waits up to `waitMs` for the window to draw it.
inline bool ringShown(QWidget* control, int waitMs = 5000)
{
    control->clearFocus();
    const QImage without = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([&] { return ringAdded(shownOnScreen(control), without); }, waitMs);
}

inline QString controlName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Tab from `start` through its window until the focus comes to a stop it
// was at before (at most `most` stops). Every stop: its name, with
// " (no ring)" where the focus does not show.
inline QStringList tabStopsAndRings(QWidget* start, int most = 80)
{
    QStringList stops;
    QList<QWidget*> visited;
    start->setFocus(Qt::TabFocusReason);
    // As a Tab key leaves the window: the focus shown as moved from the keyboard.
    start->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QApplication::focusWidget() != start)
        return { controlName(start) + QStringLiteral(" (takes no focus)") };
    visited << start;
    stops << controlName(start) + (ringShown(start) ? QString() : QStringLiteral(" (no ring)"));
    for (int i = 0; i < most; ++i) {
        QWidget* from = QApplication::focusWidget();
        if (!from)
            return stops << QStringLiteral("(the focus is gone)");
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        if (!stop)
            return stops << QStringLiteral("(the focus is gone)");
        if (visited.contains(stop))
            return stops;
        visited << stop;
        const bool ringed = ringShown(stop);
        stops << controlName(stop) + (ringed ? QString() : QStringLiteral(" (no ring)"));
    }
    return stops << QStringLiteral("(the chain does not come back)");
}

// The stops of `stops` that show no ring, and where the chain went wrong.
inline QStringList withoutRing(const QStringList& stops)
{
    QStringList faults;
    for (const QString& s : stops)
        if (s.endsWith(QLatin1Char(')')))
            faults << s;
    return faults;
}

} // namespace cv::test
