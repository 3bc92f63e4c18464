#pragma once

#include "discovery/Bonjour.h"

#include <QString>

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
void BonjourControl1_ServiceResolved(const BonjourModule::BonjourServiceRef& service, PrinterMenu& printerPop);

// Connects the handlers above to a control, with the list they rebuild.
void connectHandlers(BonjourModule::BonjourControl& control, PrinterMenu& printerPop);

} // namespace BonjourPrinters

} // namespace cv
