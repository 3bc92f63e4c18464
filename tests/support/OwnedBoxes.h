#pragma once
// Message boxes as the window system has them: which window a box belongs
// to, and which window is on top once it is answered.

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace cv::test {

// A box seen while it was up.
struct ShownBox {
    QString text; // its message, its line ends as blanks
    QPointer<QWidget> parentWindow; // the window of the box's parent widget
    QPointer<QWindow> transientFor; // what the window manager is told it belongs to
    bool seen = false;
};

// Runs `raise`, answers the first message box that comes up with its first
// button (OK), and tells what it was. A box that `raise` starts but that
// comes later (after a page load) is waited for up to `waitMs`.
inline ShownBox answerNextBox(const std::function<void()>& raise, int waitMs = 20000)
{
    ShownBox shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->buttons().isEmpty())
            return;
        poll.stop();
        shown.seen = true;
        shown.text = box->text().simplified();
        shown.parentWindow = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        shown.transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        box->buttons().first()->click();
    });
    poll.start();
    raise();
    (void)QTest::qWaitFor([&] { return shown.seen; }, waitMs);
    poll.stop();
    return shown;
}

// The top-level windows of the X server from the bottom up, as the window
// manager stacks them (_NET_CLIENT_LIST_STACKING), and the active one
// (_NET_ACTIVE_WINDOW). Empty without a window system.
inline QList<WId> rootWindows(const char* property)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), { QStringLiteral("-root"), QString::fromLatin1(property) });
    if (!xprop.waitForFinished(10000))
        return {};
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QList<WId> ids;
    const QString listed = out.section(QLatin1Char('#'), 1);
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(listed); it.hasNext();)
        ids << WId(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

inline QString windowName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What is wrong with `top` as the window the user works in: it is not the
// active window, or (under a window manager) the window manager does not
// have it active and above each of `below`. Empty when all is well; waits
// up to `waitMs` for the window system to settle.
inline QString notOnTop(QWidget* top, const QList<QWidget*>& below, int waitMs = 5000)
{
    QString fault;
    const auto check = [&] {
        fault.clear();
        if (QApplication::activeWindow() != top)
            fault = QStringLiteral("the active window is %1").arg(windowName(QApplication::activeWindow()));
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return fault.isEmpty();
        const QList<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
        if (active.value(0) != top->winId())
            fault += QStringLiteral("; the window manager has another window active");
        const QList<WId> stack = rootWindows("_NET_CLIENT_LIST_STACKING");
        for (QWidget* other : below) {
            if (other && other->isVisible() && stack.indexOf(other->winId()) > stack.indexOf(top->winId()))
                fault += QStringLiteral("; %1 is stacked over it").arg(windowName(other));
        }
        return fault.isEmpty();
    };
    (void)QTest::qWaitFor(check, waitMs);
    return fault;
}

} // namespace cv::test
