#include "discovery/Discovery.h"

#include "app/AppState.h"
#include "discovery/DeviceLines.h"
#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

namespace cv::discovery {

using UtilityMod::AvailablePrinter;
using UtilityMod::AvailablePrinterMap;
using UtilityMod::AvailablePrinterRef;
namespace dl = DeviceLines;

QString replaceNamesForEdition(const QString& s, const QString& driverType)
{
    if (driverType.compare(QLatin1String("Kestrove 5"), Qt::CaseInsensitive) != 0)
        return s;
    // Longer names first, so "L-42DT" never leaves its "T" behind.
    static const char* const kNames[] = { "METAPACE L-42DT", "METAPACE L-42T", "METAPACE L-42D", "METAPACE L-43DT",
        "METAPACE L-43T", "METAPACE L-43D" };
    QString out = s;
    for (const char* name : kNames)
        out.replace(QLatin1String(name), QStringLiteral("Kestrove 5"), Qt::CaseInsensitive);
    return out;
}

namespace {

// A backend run with administrator rights. When the shell could not run the
// backend at all (missing or not executable), its complaint names the
// backend's path ("…/cusb: not found") and must not be read as a listing.
QString privilegedListing(const QString& backendPath)
{
    const CommandResult r = MainMod::doSecureShellResult(shellQuote(backendPath));
    if (r.exitCode == 126 || r.exitCode == 127)
        return {};
    return r.output;
}

} // namespace

QString ownUsbListing()
{
    // The copy carried in the bundle, not the installed one.
    return privilegedListing(UtilityMod::reasourcesLoc() + QStringLiteral("Corvantis/Backend/cusb"));
}

QString systemUsbListing()
{
    RunOptions options;
    options.timeoutMs = kSystemUsbTimeoutMs;
    options.keepPainting = true; // "Collecting printers please wait..." stays drawn
    // A backend that runs out of time gives what it printed so far.
    const CommandResult r = CommandRunner::run(SystemPaths::instance().cupsBackend(QStringLiteral("usb")), {}, options);
    return r.started ? r.output : QString();
}

QString dnssdListing()
{
    return privilegedListing(SystemPaths::instance().cupsBackend(QStringLiteral("dnssd")));
}

namespace {

// Backends write their diagnostics as "DEBUG:" lines (merged into the
// output); such a line never lists a device, even when it quotes a URI.
bool debugLine(const QString& line)
{
    return dl::startsWithNoCase(line, QStringLiteral("DEBUG:"));
}

bool skippedUri(const QString& uri)
{
    return dl::startsWithNoCase(uri, QStringLiteral("DEBUG:"))
        || uri.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0;
}

// Steps shared by both USB listings: name from the make-and-model, renamed
// and cleaned, else from the device id; then split at "@" (untrimmed).
void nameUsbRecord(AvailablePrinter& record, const QString& line)
{
    QString name = dl::cleanName(UtilityMod::ReplaceCorvantisNames(dl::quoteField(line, 2)));
    if (name.isEmpty() || name.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0)
        name = dl::makeAndModel(line);
    const auto parts = dl::splitAtSign(name);
    record.Name = parts.name;
    record.Location = parts.location;
}

} // namespace

void readUsbListings(const QString& ownOutput, const QString& systemOutput, AvailablePrinterMap& into)
{
    if (!ownOutput.isEmpty()) {
        for (const QString& line : dl::splitLines(ownOutput)) {
            if (!line.contains(QLatin1String("cusb:"), Qt::CaseInsensitive) || debugLine(line))
                continue;
            auto record = std::make_shared<AvailablePrinter>();
            record->CorvantisBackend = dl::blankField(line, 2);
            if (skippedUri(record->CorvantisBackend))
                continue;
            record->Serial = dl::usbKey(record->CorvantisBackend);
            nameUsbRecord(*record, line);
            into.insert(record->Serial, record);
        }
    }
    if (!systemOutput.isEmpty()) {
        for (const QString& line : dl::splitLines(systemOutput)) {
            if (!line.contains(QLatin1String("usb:"), Qt::CaseInsensitive) || debugLine(line))
                continue;
            const QString uri = dl::blankField(line, 2);
            if (skippedUri(uri))
                continue;
            const QString key = dl::usbKey(uri);
            AvailablePrinterRef record = into.value(key);
            if (!record) {
                record = std::make_shared<AvailablePrinter>();
                record->Serial = key;
            }
            record->AppleBackend = uri;
            nameUsbRecord(*record, line);
            into.insert(record->Serial, record);
        }
    }
}

void readBonjourListing(const QString& output, AvailablePrinterMap& into)
{
    if (output.isEmpty())
        return;
    for (const QString& line : dl::splitLines(output)) {
        if (!dl::startsWithNoCase(line, QStringLiteral("network"))
            || !line.contains(QLatin1String("dnssd:"), Qt::CaseInsensitive))
            continue;
        auto record = std::make_shared<AvailablePrinter>();
        record->BonjourBackend = dl::blankField(line, 2);
        if (dl::startsWithNoCase(record->BonjourBackend, QStringLiteral("DEBUG"))
            || record->BonjourBackend.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0)
            continue;
        const QString name = dl::cleanName(UtilityMod::ReplaceCorvantisNames(dl::quoteField(line, 4)));
        const auto parts = dl::splitAtSign(name);
        record->Name = parts.name.trimmed();
        record->Location = parts.location.trimmed();
        into.insert(record->BonjourBackend, record);
    }
}

} // namespace cv::discovery

namespace cv::UtilityMod {

QString ReplaceCorvantisNames(const QString& s)
{
    return discovery::replaceNamesForEdition(s, App().driverType);
}

bool GetAvailableUSBPrinters()
{
    AvailablePrinters = AvailablePrinterMap();
    const QString own = discovery::ownUsbListing();
    const QString system = discovery::systemUsbListing();
    discovery::readUsbListings(own, system, AvailablePrinters);
    return !AvailablePrinters.isEmpty();
}

bool GetAvailableBonjourPrinters()
{
    AvailablePrinters = AvailablePrinterMap();
    discovery::readBonjourListing(discovery::dnssdListing(), AvailablePrinters);
    return !AvailablePrinters.isEmpty();
}

} // namespace cv::UtilityMod
