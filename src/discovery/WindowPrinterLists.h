#pragma once

#include "discovery/PrinterMenu.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace cv {

// The main window's hidden four-column scratch table of listed devices.
struct BackendTable {
    using Row = std::array<QString, 4>;
    QList<Row> rows;
};

// The printer lists that the main window fills straight into controls handed
// in by the caller, beside the shared discovery dictionary. The main window
// owns one and gives it its hidden table and its pop-up `printerPop1`.
class WindowPrinterLists {
public:
    // `ListBox2` of the main window.
    BackendTable ListBox2;
    // The main window's `printerPop1`: a USB list for it always names the
    // system's backend.
    const PrinterMenu* printerPop1 = nullptr;
    // Whether the Control key is held now.
    std::function<bool()> controlKeyDown;

    // Fills `menu` with the Bonjour printers the dnssd backend lists now,
    // one row per accepted line, each carrying its printer's record. True
    // when `menu` ends with a row. Without a menu: a message, false.
    bool getbackendsbonjour(PrinterMenu* menu);
    // Fills `menu` and/or `list` with the USB printers of the driver's own
    // backend, completed by the system backend's lines of the same key.
    bool getbackends(PrinterMenu* menu, PrinterMenu* list);

    // The same, on given backend output (the methods above run the backends).
    bool readBonjourRows(const QString& dnssdOutput, PrinterMenu& menu);
    bool fillUsbRows(const QString& ownOutput, const QString& systemOutput, PrinterMenu* menu, PrinterMenu* list);
};

} // namespace cv
