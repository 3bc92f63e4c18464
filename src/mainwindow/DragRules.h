#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace cv {

// Whether a mouse press on a window's background starts moving the window:
// yes on the window and anything inside it, except on a protected control or
// anything inside one (a press there belongs to the control).
class DragRules {
public:
    // Protects a control; null is passed over.
    void protect(QObject* control);
    int protectedCount() const;

    // `pressed`: the object under the press; `window`: the window to move.
    bool pressStartsMove(const QObject* pressed, const QObject* window) const;

private:
    QList<QPointer<QObject>> m_protected;
};

} // namespace cv
