/*
 * Turns services found over Bonjour into rows of a printer menu. A found service is only asked to
 * resolve; its record is built when the control later signals ServiceResolved, because the TXT
 * record is read at that point. Records go into the shared UtilityMod::AvailablePrinters, and the
 * menu is refilled from that whole collection, not from the new service alone.
 */
#include "discovery/BonjourPrinters.h"

#include "discovery/AvailablePrinter.h"
#include "discovery/PrinterMenu.h"

#include <QUrl>

namespace cv::BonjourPrinters {

using BonjourModule::BonjourControl;
using BonjourModule::BonjourServiceRef;

QString deviceUri(const QString& serviceName, const QString& resourcePath)
{
    return QStringLiteral("dnssd://") + QString::fromLatin1(QUrl::toPercentEncoding(serviceName))
        + QStringLiteral("._riousbprint._tcp.local./")
        + QString::fromLatin1(QUrl::toPercentEncoding(resourcePath, QByteArrayLiteral("/")));
}

void BonjourControl1_ServiceAdded(const BonjourServiceRef& service, bool /*moreComing*/)
{
    if (service)
        service->Resolve(kResolveTimeoutSeconds);
}

bool BonjourControl1_ServiceResolved(const BonjourServiceRef& service, PrinterMenu& printerPop)
{
    // TXTRecord() throws NilObjectException without a platform object, so this test has to come
    // first.
    if (!service || !service->nsns())
        return false;
    const TxtRecord txt = service->TXTRecord();
    auto record = std::make_shared<UtilityMod::AvailablePrinter>();
    record->Name = service->Name();
    record->Serial = txt.value(QStringLiteral("rp"));
    record->Location = txt.value(QStringLiteral("note"));
    record->BonjourBackend = deviceUri(record->Name, record->Serial);
    UtilityMod::AvailablePrinters.insert(record->BonjourBackend, record);

    printerPop.removeAllRows();
    for (const auto& r : UtilityMod::AvailablePrinters.values())
        printerPop.addRow(r->Name + QStringLiteral(" - Using Bonjour"), r);
    // Each rebuild moves the selection back to the first row.
    printerPop.select(0);
    return true;
}

void connectHandlers(BonjourControl& control, std::function<PrinterMenu*()> printerPop, std::function<void()> rebuilt)
{
    QObject::connect(&control, &BonjourControl::ServiceAdded, &control, &BonjourControl1_ServiceAdded);
    QObject::connect(&control, &BonjourControl::ServiceResolved, &control,
        [printerPop = std::move(printerPop), rebuilt = std::move(rebuilt)](const BonjourServiceRef& s) {
            PrinterMenu* menu = printerPop ? printerPop() : nullptr;
            // Without a menu the service is not recorded either, since the handler that stores it
            // is skipped.
            if (menu && BonjourControl1_ServiceResolved(s, *menu) && rebuilt)
                rebuilt();
        });
    // ServiceRemoved, ServiceResolutionError, ServiceStoppedResolving,
    // BrowsingStopped and BrowsingError are ignored: a record stays listed
    // until the next rebuild or discovery.
}

} // namespace cv::BonjourPrinters
