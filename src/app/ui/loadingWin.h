#pragma once

#include <QDialog>

class QLabel;

namespace cv {

class ProgressWheel;

// The busy sheet "Updating Printer Settings" / "Please Wait" with a spinning
// wheel. One instance, made by the start-up sequence and kept hidden in
// Window1.loader; users show it with ShowWithin, start `loader`, work, stop
// the wheel and Hide it.
class loadingWin : public QDialog {
    Q_OBJECT
public:
    explicit loadingWin(QWidget* parent = nullptr);

    // Shows the window as a non-modal sheet of `parent` and lets it paint.
    void ShowWithin(QWidget* parent);
    void Hide() { hide(); }
    // Shows (with its wheel turning) or hides the loading window of `window`
    // (its `loader`, or its "loader" property); does nothing without one.
    static void showOver(QWidget* window, QDialog* loader, bool shown);

    ProgressWheel* loader = nullptr;
    QLabel* Label1 = nullptr;

    static constexpr int kWidth = 348;
    static constexpr int kHeight = 110;

public slots:
    void reject() override {}  // Escape does not close it
};

} // namespace cv
