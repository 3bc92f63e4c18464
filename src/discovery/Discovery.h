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
// Every backend listing ends after this long (the setting
// CORVANTIS_BACKEND_TIME_LIMIT_MS overrides it); the devices listed until
// then count.
inline constexpr int kBackendTimeLimitMs = 20000;
int backendTimeLimitMs();

// True when only root may run the backend (as CUPS sees it: root-owned and not
// executable by others), or the user cannot run it: it then runs with
// administrator rights.
bool runsOnlyAsRoot(const QString& backendPath);

// The listings themselves, as the discovery operations run them. Each waits
// with the event loop turning and ends its backend at the time limit.
QString ownUsbListing(); // <resources>/Corvantis/Backend/cusb, privileged
QString systemUsbListing(); // <CUPS backend folder>/usb, as the user unless root-only, at most 1 s
QString dnssdListing(); // <CUPS backend folder>/dnssd, privileged

// The readers of the listings: fill `into` from backend output.
void readUsbListings(const QString& ownOutput, const QString& systemOutput, UtilityMod::AvailablePrinterMap& into);
void readBonjourListing(const QString& output, UtilityMod::AvailablePrinterMap& into);

// The renames for a given edition (ReplaceCorvantisNames uses the running one).
QString replaceNamesForEdition(const QString& s, const QString& driverType);

} // namespace cv::discovery
