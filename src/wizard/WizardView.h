#pragma once

#include "discovery/AddressCheck.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cv {

// The wizard's controls that its handlers read and write, by name.
enum class WizardControl {
    // page 3
    connectionPop,
    // page 4: printer list (its rows live in WizardController::printerPop)
    printerPop,
    collected,
    nextBtn4,
    // page 4: network form
    PopupMenu5,
    EditField5,
    EditField6,
    StaticText20,
    CheckBox1,
    valIPCanv,
    // page 5
    printerModelPop,
    // pages 7, 8, 13
    EditField3,
    EditField4,
    nameFld2,
    // pages 19, 20, 10, 18
    labeltypepop,
    ditherpop,
    courierPop,
    courierPop1,
    // page 17: printers of the system's USB backend
    printerPop1,
    // page 15
    checkingInstallLbl1,
    printInstallSpin,
    didPrintBtn,
    didNotPrintBtn,
};

// What the wizard's logic needs of the window that shows it. The main window
// implements it over its widgets; tests implement it with plain values. Every
// call runs on the main thread.
class WizardView {
public:
    virtual ~WizardView() = default;

    // ---- Pages ----------------------------------------------------------
    // The value of the wizard's page panel.
    virtual int page() const = 0;
    // Assigns the page panel's value; a change runs the page entry
    // (WizardController::PagePanel3_Change) before this returns.
    virtual void showPage(int page) = 0;
    // The page of the inner panel on page 4 (0 list, 1 network form).
    virtual int printerPanelPage() const = 0;
    virtual void setPrinterPanelPage(int page) = 0;
    // The top edge of the wizard's page panel in the window.
    virtual int panelTop() const = 0;
    // Resizes the window to `height` over 0.2 s, without waiting.
    virtual void animateHeight(int height) = 0;

    // ---- Controls ---------------------------------------------------------
    virtual QString text(WizardControl control) const = 0;
    virtual void setText(WizardControl control, const QString& text) = 0;
    virtual bool isShown(WizardControl control) const = 0;
    virtual void setShown(WizardControl control, bool shown) = 0;
    // Removes the tick or warning of the last address check.
    virtual void clearAddressVerdict() {}
    // Draws what changed now, before the handler goes on to long work.
    virtual void paintNow() {}
    virtual void setEnabled(WizardControl control, bool enabled) = 0;
    virtual bool isChecked(WizardControl control) const = 0;
    // Pop-up menus: the chosen row (-1 none) and its text.
    virtual int selectedRow(WizardControl popup) const = 0;
    virtual QString selectedText(WizardControl popup) const = 0;
    // Chooses a row without running its change handling (the caller runs it).
    virtual void selectRow(WizardControl popup, int row) = 0;
    // Replaces a pop-up's rows (no row chosen afterwards).
    virtual void setRows(WizardControl popup, const QStringList& rows) = 0;
    // The spinning wheel of page 15: turning or standing.
    virtual void setSpinning(bool spinning) = 0;
    // The address check of the network form (a TCP connection to the
    // protocol's port, with a wait window); nullopt when it was not run
    // because another check is running.
    virtual std::optional<AddressCheckResult> runAddressCheck(const QString& address, const QString& protocol) = 0;
    // The verdict of the address check on `valIPCanv`: the check mark, or
    // the warning mark when `warning`, with the tip as its help text.
    virtual void showAddressVerdict(bool warning, const QString& tip) = 0;

    // ---- Windows ----------------------------------------------------------
    // The resolution and language windows as sheets; return once closed.
    virtual void showResolutionWindow() = 0;
    virtual void showLanguageWindow() = 0;
    // The shared yes/no window with `question`; true only for "yes".
    virtual bool askYesNo(const QString& question) = 0;
    // The loading window as a sheet with its wheel turning, or hidden.
    virtual void showLoader(bool shown) = 0;
    // The label-size page's list and menu back to the edition's standard
    // sizes (the start page's reset).
    virtual void resetSizePage() = 0;
    // Ends the program with exit status 0.
    virtual void quit() = 0;
    // Chooses the Install tab in the tab bar, keeping the wizard's page and
    // the settings record.
    virtual void showInstallTab() = 0;

    // ---- Cross-window values of the main window -----------------------------
    virtual bool fromTest() const = 0;
    virtual void setFromTest(bool fromTest) = 0;
    virtual int tries() const = 0;
    virtual void setTries(int tries) = 0;
};

} // namespace cv
