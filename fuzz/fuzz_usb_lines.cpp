// fuzz-dict: devicelines
//
// The device lines of the driver's USB backend and of the system's, as the
// discovery dictionary and the main window's USB lists read them. The input
// is the driver backend's output, a NUL, then the system backend's output.
#include "FuzzSupport.h"

#include "discovery/Discovery.h"
#include "discovery/PrinterMenu.h"
#include "discovery/WindowPrinterLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QString> out = cv::fuzz::texts(data, size, 2);
    cv::UtilityMod::AvailablePrinterMap found;
    cv::discovery::readUsbListings(out.at(0), out.at(1), found);

    cv::WindowPrinterLists lists;
    cv::PrinterMenu menu;
    cv::PrinterMenu list;
    const bool any = lists.fillUsbRows(out.at(0), out.at(1), &menu, &list);
    cv::fuzz::require(menu.rowCount() == lists.ListBox2.rows.size() && list.rowCount() == menu.rowCount());
    cv::fuzz::require(any == (menu.rowCount() > 0));
    return 0;
}
