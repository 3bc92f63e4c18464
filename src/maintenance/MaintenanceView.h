#pragma once

#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"

#include <QList>
#include <QString>

namespace cv {

// What the maintenance tab's logic needs of the window that shows it. The
// main window implements it over its widgets; tests may implement it with
// plain values. Every call runs on the main thread.
class MaintenanceView {
public:
    virtual ~MaintenanceView() = default;

    // ---- The queue menu --------------------------------------------------
    // Replaces the rows; the selection is cleared (which runs the change
    // handling with no row selected).
    virtual void setQueueRows(const QList<maintenance::QueueRow>& rows) = 0;
    // Shows the single row "No Printers Found Using Corvantis Thermal Driver".
    virtual void setNoPrintersRow() = 0;
    virtual int queueRowCount() const = 0;
    // The selected row (-1 none); selecting runs the change handling.
    virtual int selectedQueueRow() const = 0;
    virtual void selectQueueRow(int row) = 0;
    // The selected row's text and tag (empty without a selection).
    virtual QString queueMenuText() const = 0;
    virtual QString queueMenuTag() const = 0;
    virtual void setQueueMenuEnabled(bool enabled) = 0;
    // The wheel beside the menu, and the Refresh button it stands in for.
    virtual void setListBusy(bool busy) = 0;

    // ---- Buttons and fields ------------------------------------------------
    // The eleven buttons that need a chosen queue.
    virtual void setQueueButtonsEnabled(bool enabled) = 0;
    virtual void setCalibrateEnabled(bool enabled) = 0;
    virtual void setResetEnabled(bool enabled) = 0;
    virtual bool maintenanceTabShown() const = 0;
    virtual void setOptionFields(const QString& delay, const QString& chunk, const QString& pause) = 0;
    virtual QString sendText() const = 0;
    // The loading sheet over the window while a command is sent.
    virtual void setLoadingShown(bool shown) = 0;

    // ---- The chosen queue --------------------------------------------------
    virtual QString gport() const = 0;
    virtual QString gname() const = 0;
    virtual void setChosenQueue(const QString& gport, const QString& gname) = 0;

    // ---- Uninstall's message page ------------------------------------------
    // Shows the full-window page (290 high) with its text and turning wheel.
    virtual void showMessagePage(const QString& text) = 0;
    virtual void setMessagePageText(const QString& text, int pixelSize = 0) = 0;
    // Stops and hides the wheel, then shows and enables "OK".
    virtual void finishMessagePage() = 0;
    virtual void quitApplication() = 0;

    // ---- The Option group -------------------------------------------------
    virtual QString pauseText() const = 0;
    virtual QString delayText() const = 0;
    virtual QString chunkText() const = 0;
    // Sets the debug box without running its change handling.
    virtual void setDebugChecked(bool checked) = 0;

    // ---- The adjust windows ------------------------------------------------
    // Each shows its window modally over the settings read back into the
    // record and returns true when the window was saved (Window1.retval 0).
    virtual bool runAdvancedSettings() = 0;
    virtual bool runExtractionWindow() = 0;
    virtual bool runSizeEditor() = 0;
    // Brings the window back to the tab's normal height (animated).
    virtual void restoreTabHeight() = 0;

    // ---- Export and import -------------------------------------------------
    // The save dialog (Documents, the suggested name); empty when cancelled.
    virtual QString chooseExportFile(const QString& suggestedName) = 0;
    // The open dialog for a settings file; empty when cancelled.
    virtual QString chooseImportFile() = 0;
    virtual void revealFile(const QString& path) = 0;
    // The connection chooser, which leads into installing a new queue.
    virtual void showConnectionChooser() = 0;

    // ---- Test print ----------------------------------------------------------
    // Window1.fromTest: the test-print page returns to this tab.
    virtual void setFromTest(bool fromTest) = 0;
    // Lets the event loop run for `ms` milliseconds.
    virtual void runEventsFor(int ms) = 0;

    // ---- The queue viewer ----------------------------------------------------
    // Reaches the viewer (opening it when it is not open) and shows `state`
    // of the queue `cport` titled with `displayName`.
    virtual void showQueueViewer(
        const QString& cport, const QString& displayName, const maintenance::ViewerState& state)
        = 0;
};

} // namespace cv
