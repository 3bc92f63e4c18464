#include "platform/ui/FullDrag.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace cv {

bool SystemWindowMover::startMove(QWidget* window)
{
    if (!window)
        return false;
    QWindow* handle = window->window()->windowHandle();
    return handle && handle->startSystemMove();
}

namespace {

WindowMover* g_mover = nullptr;

WindowMover& mover()
{
    static SystemWindowMover system;
    return g_mover ? *g_mover : system;
}

// One per window: sees the presses that reach the window because no control
// took them.
class BackgroundDrag : public QObject {
public:
    explicit BackgroundDrag(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("cvFullDrag"));
        window->installEventFilter(this);
    }

    DragRules rules;
    bool movable = true;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A press only arms the move: a click or a tap on the background
            // must leave the window where it is.
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton)
                return false;
            QWidget* pressed = m_window->childAt(press->position().toPoint());
            if (!pressed)
                pressed = m_window;
            m_armed = movable && rules.pressStartsMove(pressed, m_window);
            m_pressedAt = press->globalPosition().toPoint();
            return m_armed;
        }
        case QEvent::MouseMove: {
            // The move starts once the pointer, the button still held, has
            // left the drag threshold.
            auto* move = static_cast<QMouseEvent*>(event);
            if (!m_armed || !(move->buttons() & Qt::LeftButton)) {
                m_armed = false;
                return false;
            }
            if ((move->globalPosition().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
                return true;
            m_armed = false;
            return movable && mover().startMove(m_window);
        }
        case QEvent::MouseButtonRelease:
            if (!m_armed)
                return false;
            m_armed = false;
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    bool m_armed = false; // a press on the background, button still held
    QPoint m_pressedAt; // where that press was, in global coordinates
};

BackgroundDrag* dragOf(QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    auto* drag = window->findChild<BackgroundDrag*>(QStringLiteral("cvFullDrag"), Qt::FindDirectChildrenOnly);
    if (!drag && create)
        drag = new BackgroundDrag(window);
    return drag;
}

} // namespace

namespace FullDrag {

void setMover(WindowMover* m) { g_mover = m; }

void setMovable(QWidget* window, bool movable)
{
    if (BackgroundDrag* drag = dragOf(window, movable))
        drag->movable = movable;
}

void applyRectControlBlocker(QWidget* control)
{
    if (!control)
        return;
    // The press stays with the control: it never travels on to the window.
    control->setAttribute(Qt::WA_NoMousePropagation, true);
    if (BackgroundDrag* drag = dragOf(control->window(), true))
        drag->rules.protect(control);
}

void applyToWindow(QWidget* window, const QList<QWidget*>& controls)
{
    setMovable(window, true);
    for (qsizetype i = 0; i < controls.size(); ++i)
        applyRectControlBlocker(controls.at(i));
}

bool pressStartsMove(QWidget* window, QWidget* pressed)
{
    BackgroundDrag* drag = dragOf(window, false);
    return drag && drag->movable && drag->rules.pressStartsMove(pressed, window);
}

} // namespace FullDrag

} // namespace cv
