#pragma once

#include "maintenance/PrinterCommands.h"

#include <QString>

namespace cv {

class MaintenanceView;

// The maintenance tab's logic without widgets: the installed-queue list, the
// chosen queue, its internal name, deletion, uninstalling the driver, the
// printer-language commands and the queue viewer's filling. Window1's
// handlers call one method each.
class MaintenanceController {
public:
    explicit MaintenanceController(MaintenanceView& view);

    // Rebuilds the queue list and selects the row chosen before (or the first).
    void fillprintmenu();
    // "Refresh List": rebuilds behind the wheel and selects the first row.
    void refrBtn_Action();
    // A change of the queue menu's selection.
    void port_Change();

    void maintIntNameBtn_Action();
    void maintDelBtn_Action();
    void uninstBtn_Action();
    void unCompBtn_Action();

    void maintCalibrateBtn_Action();
    void maintResetPrinterBtn_Action();
    void sendBtn_Action();

    void maintQueueBtn_Action();

    // The Option group: debug mode, the pause and the delay and chunk size.
    void debugChk_Open();
    void debugChk_Action(bool checked);
    void pauseSaveBtn_Action();
    void delChunkSaveBtn_Action();

    // Adjusting the chosen queue in a window, then rebuilding it.
    void maintAdjDefBtn_Action();
    void maintAdjExtracBtn_Action();
    void maintAdjPageBtn_Action();

    void maintExportBtn_Action();
    void maintImportBtn_Action();
    void maintTestBtn_Action();

private:
    // A queue row is selected (not the no-printers row).
    bool queueChosen() const;
    void sendPrinterCommand(const QByteArray& bytes, const QString& nothingToSend);
    bool printerChosenForCommand();
    // Reads the chosen queue back; false (with the read-back's message) when
    // its copy is missing or empty.
    bool readChosenQueue();
    // Rebuilds the chosen queue from the record behind the loading sheet.
    bool rebuildBehindLoader(bool printTest);
    // The common road of the adjust buttons around `runWindow`.
    bool adjust(bool checkChosen, bool (MaintenanceView::*runWindow)());

    MaintenanceView& m_view;
};

} // namespace cv
