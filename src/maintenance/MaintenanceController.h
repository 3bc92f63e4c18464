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

private:
    // A queue row is selected (not the no-printers row).
    bool queueChosen() const;
    void sendPrinterCommand(const QByteArray& bytes, const QString& nothingToSend);
    bool printerChosenForCommand();

    MaintenanceView& m_view;
};

} // namespace cv
