#pragma once

#include "discovery/Bonjour.h"

#include <QString>

#include <functional>

namespace cv {

class PrinterMenu;

// The main window's handlers of its Bonjour control (`BonjourControl1`):
// a found service is resolved, a resolved one becomes an available printer
// and the wizard's printer list is rebuilt. The other events do nothing.
namespace BonjourPrinters {

inline constexpr double kResolveTimeoutSeconds = 20.0;

// "dnssd://<name>._riousbprint._tcp.local./<resource path>", both parts
// percent-encoded (the path keeps its "/").
QString deviceUri(const QString& serviceName, const QString& resourcePath);

void BonjourControl1_ServiceAdded(const BonjourModule::BonjourServiceRef& service, bool moreComing);
// True when the list was rebuilt.
bool BonjourControl1_ServiceResolved(const BonjourModule::BonjourServiceRef& service, PrinterMenu& printerPop);

// Connects the handlers above to a control. `printerPop` gives the list a
// resolved service rebuilds (asked then, so it may be made late); `rebuilt`,
// when given, runs after each rebuild.
void connectHandlers(BonjourModule::BonjourControl& control, std::function<PrinterMenu*()> printerPop,
    std::function<void()> rebuilt = {});

} // namespace BonjourPrinters

} // namespace cv
