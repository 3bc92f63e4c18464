#pragma once

#include "platform/DialogService.h"

class QWidget;

namespace cv {

// The dialog service on Qt message boxes. Each box is a child of the window
// that asks it, so the window manager keeps that window, and no other, under
// the box and gives it back the focus when the box closes.
class WidgetDialogs final : public DialogService {
public:
    // The main window: the owner of a box that no window asks and that comes
    // while no modal window is up.
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    void message(const QString& text, const QString& explanation = {}, QWidget* owner = nullptr) override;
    int ask(const Question& question) override;

    // The window a box belongs to: the window of `asked` while it shows;
    // else the modal window the user is held in (the one shown last); else
    // `main`.
    static QWidget* ownerFor(QWidget* asked, QWidget* main);

private:
    QWidget* m_parent = nullptr;
};

} // namespace cv
