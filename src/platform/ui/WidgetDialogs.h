#pragma once

#include "platform/DialogService.h"

class QWidget;

namespace cv {

// The dialog service on Qt message boxes, modal over the main window.
class WidgetDialogs final : public DialogService {
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }
    void message(const QString& text, const QString& explanation = {}) override;
    int ask(const Question& question) override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace cv
