#pragma once

#include "discovery/AvailablePrinter.h"

#include <QString>

namespace cv::UtilityMod {

// Replaces UtilityMod::AvailablePrinters with the USB printers found now:
// the driver's own backend `cusb` (run with administrator rights) and the
// system's `usb` backend (run as the user, at most kSystemUsbTimeoutMs),
// merged by USB key. True when at least one printer was found.
bool GetAvailableUSBPrinters();
// Replaces UtilityMod::AvailablePrinters with the Bonjour printers that the
// CUPS `dnssd` backend lists now. True when at least one was found.
bool GetAvailableBonjourPrinters();
// The edition's renames of discovered printer names.
QString ReplaceCorvantisNames(const QString& s);

} // namespace cv::UtilityMod

namespace cv::discovery {

inline constexpr int kSystemUsbTimeoutMs = 1000;

// The listings themselves, as the discovery operations run them.
QString ownUsbListing(); // <CUPS backend folder>/cusb, privileged
QString systemUsbListing(); // <CUPS backend folder>/usb, as the user, time-limited
QString dnssdListing(); // <CUPS backend folder>/dnssd, privileged

// The readers of the listings: fill `into` from backend output.
void readUsbListings(const QString& ownOutput, const QString& systemOutput, UtilityMod::AvailablePrinterMap& into);
void readBonjourListing(const QString& output, UtilityMod::AvailablePrinterMap& into);

// The renames for a given edition (ReplaceCorvantisNames uses the running one).
QString replaceNamesForEdition(const QString& s, const QString& driverType);

} // namespace cv::discovery
