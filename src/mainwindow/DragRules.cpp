/*
 * Walks from the pressed object up through its parents until it meets a protected control, which
 * refuses the move, or the window, which allows it.
 */
#include "mainwindow/DragRules.h"

namespace cv {

void DragRules::protect(QObject* control)
{
    if (control)
        m_protected.append(control);
}

int DragRules::protectedCount() const
{
    int n = 0;
    // A deleted control leaves a null QPointer in the list and is not counted.
    for (const auto& p : m_protected)
        n += p ? 1 : 0;
    return n;
}

bool DragRules::pressStartsMove(const QObject* pressed, const QObject* window) const
{
    if (!pressed || !window)
        return false;
    bool insideWindow = false;
    for (const QObject* o = pressed; o; o = o->parent()) {
        for (const auto& p : m_protected) {
            if (p && p.data() == o)
                return false;
        }
        if (o == window) {
            insideWindow = true;
            break;
        }
    }
    return insideWindow;
}

} // namespace cv
