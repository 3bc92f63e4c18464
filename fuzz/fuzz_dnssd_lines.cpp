// fuzz-dict: devicelines
//
// The dnssd backend's device lines, as the discovery dictionary and the
// Bonjour pop-up list read them.
#include "FuzzSupport.h"

#include "discovery/Discovery.h"
#include "discovery/PrinterMenu.h"
#include "discovery/WindowPrinterLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString output = cv::fuzz::text(data, size);
    cv::UtilityMod::AvailablePrinterMap found;
    cv::discovery::readBonjourListing(output, found);

    cv::WindowPrinterLists lists;
    cv::PrinterMenu menu;
    const bool any = lists.readBonjourRows(output, menu);
    cv::fuzz::require(any == (menu.rowCount() > 0));
    cv::fuzz::require(!any || menu.selectedIndex() == 0);
    return 0;
}
