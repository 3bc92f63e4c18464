/*
 * Connects the maintenance logic to the main window: the logic knows only the MaintenanceView
 * interface, and this class answers it from Window1's controls and fields. Values are read at the
 * moment of the call, so an answer shows what the user has typed or chosen by then. The setters
 * work directly on the same controls.
 */
#pragma once

#include "maintenance/MaintenanceView.h"

#include <functional>

namespace cv {

// A forward declaration is enough here, as the class holds only a reference; the source file
// includes the full type.
class Window1;

// The maintenance tab's view over the main window's controls.
class Window1MaintenanceView final : public MaintenanceView {
public:
    explicit Window1MaintenanceView(Window1& window)
        : m_window(window)
    {
    }

    void setQueueRows(const QList<maintenance::QueueRow>& rows) override;
    void setNoPrintersRow() override;
    int queueRowCount() const override;
    int selectedQueueRow() const override;
    void selectQueueRow(int row) override;
    QString queueMenuText() const override;
    // The queue stored with the chosen row, not its visible text; empty when no row is chosen.
    QString queueMenuTag() const override;
    void setQueueMenuEnabled(bool enabled) override;
    void setListBusy(bool busy) override;

    void setQueueButtonsEnabled(bool enabled) override;
    void setCalibrateEnabled(bool enabled) override;
    void setResetEnabled(bool enabled) override;
    bool maintenanceTabShown() const override;
    void setOptionFields(const QString& delay, const QString& chunk, const QString& pause) override;
    QString sendText() const override;
    void setLoadingShown(bool shown) override;

    QString gport() const override;
    QString gname() const override;
    void setChosenQueue(const QString& gport, const QString& gname) override;

    void showMessagePage(const QString& text) override;
    // A `pixelSize` of 0 keeps the present font size.
    void setMessagePageText(const QString& text, int pixelSize = 0) override;
    void finishMessagePage() override;
    void quitApplication() override;

    QString pauseText() const override;
    QString delayText() const override;
    QString chunkText() const override;
    void setDebugChecked(bool checked) override;

    bool runAdvancedSettings() override;
    bool runExtractionWindow() override;
    bool runSizeEditor() override;
    void restoreTabHeight() override;

    // Returns an empty string when the user cancels, as does chooseImportFile().
    QString chooseExportFile(const QString& suggestedName) override;
    QString chooseImportFile() override;
    // Where the export and import dialogs start: the folder of the last file
    // chosen in either, else the user's documents folder, else the home folder.
    static QString fileDialogFolder();
    void revealFile(const QString& path) override;
    void showConnectionChooser() override;

    void setFromTest(bool fromTest) override;
    void runEventsFor(int ms) override;

    void showQueueViewer(
        const QString& cport, const QString& displayName, const maintenance::ViewerState& state) override;

private:
    // Empties the menu, lets `fill` add the new rows with signals blocked, and leaves no row
    // selected.
    void replaceRows(const std::function<void()>& fill);

    // Not owned. The window must outlive the view, which holds because Window1 keeps the view in a
    // member of its own.
    Window1& m_window;
};

} // namespace cv
