#pragma once

#include "mainwindow/DragRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace cv {

// Starts moving a window through the window system's own move request.
class WindowMover {
public:
    virtual ~WindowMover() = default;
    virtual bool startMove(QWidget* window) = 0;
};

// Asks the window system (QWindow::startSystemMove).
class SystemWindowMover : public WindowMover {
public:
    bool startMove(QWidget* window) override;
};

// Test double: records the windows it was asked to move.
class RecordingWindowMover : public WindowMover {
public:
    bool startMove(QWidget* window) override
    {
        moved.append(window);
        return true;
    }
    QList<QPointer<QWidget>> moved;
};

// Moving a window by dragging its background. A press that no control takes
// and that lands on the window's background starts a move once the pointer,
// the button held, has left the drag threshold (QApplication::startDragDistance); a press on a
// protected control never does, and the control keeps its own mouse handling.
namespace FullDrag {

// Makes `window` movable by its background and protects each control of the
// list (null entries are passed over).
void applyToWindow(QWidget* window, const QList<QWidget*>& controls);
// Turns moving by the background on or off; null is passed over.
void setMovable(QWidget* window, bool movable);
// Protects one control; null is passed over.
void applyRectControlBlocker(QWidget* control);

// The mover in use (default: the window system); nullptr restores it. Not owned.
void setMover(WindowMover* mover);

// Whether a press on `pressed` would move `window` now (movable and not protected).
bool pressStartsMove(QWidget* window, QWidget* pressed);

} // namespace FullDrag

} // namespace cv
