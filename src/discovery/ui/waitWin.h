#pragma once

#include "discovery/AddressCheck.h"

#include <QWidget>

#include <optional>

class QProgressBar;

namespace cv {

class Label;
class RectangleShape;

// The small frameless window that asks the user to wait while a network
// printer's port is tested: a white body with the message `mainLbl` and an
// indeterminate bar, two header lines on top. One window per check: made
// new, shown, closed (and deleted) when the check is done.
class waitWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 454;
    static constexpr int kHeight = 120;

    // Visible from its creation on, centred over `over` (or the active
    // window when none is given).
    explicit waitWin(QWidget* over = nullptr);

    RectangleShape* Rectangle1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    Label* mainLbl = nullptr;
    RectangleShape* Rectangle2 = nullptr;
    RectangleShape* Rectangle3 = nullptr;
};

// The address check of a network form with the wait window: makes a new
// waitWin over `over` with "Checking connection to printer", a blank line and
// "Please Wait", shows it, runs the TCP test (the event loop keeps running,
// so the window paints and its bar moves; the user's input waits until the
// test is over), then closes the window. A check asked for while another one
// runs is not started: nullopt.
std::optional<AddressCheckResult> checkWithWaitWindow(
    QWidget* over, const QString& addressText, const QString& protocolText, int timeoutMs = kAddressCheckTimeoutMs);

// True while a check of checkWithWaitWindow runs.
bool addressCheckRunning();

} // namespace cv
