#include "discovery/Discovery.h"

#include "app/AppState.h"
#include "discovery/DeviceLines.h"
#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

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

int backendTimeLimitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("CORVANTIS_BACKEND_TIME_LIMIT_MS", &ok);
    return ok && ms > 0 ? ms : kBackendTimeLimitMs;
}

bool runsOnlyAsRoot(const QString& backendPath)
{
    struct stat st;
    const QByteArray path = QFile::encodeName(backendPath);
    if (::stat(path.constData(), &st) != 0)
        return false; // nothing to run: running it as the user finds nothing either
    // CUPS runs a backend that neither group nor others may execute (0700, 0744) as root.
    return (st.st_uid == 0 && !(st.st_mode & (S_IXGRP | S_IXOTH))) || ::access(path.constData(), X_OK) != 0;
}

namespace {

QString backendName(const QString& backendPath)
{
    return QFileInfo(backendPath).fileName();
}

void logTimeLimit(const QString& backendPath, int limitMs)
{
    qInfo().noquote() << "The" << backendName(backendPath) << "backend was ended after" << limitMs
                      << "ms; the devices it listed until then are used.";
}

// A backend run with administrator rights and a time limit; `environment`
// (already quoted assignments) goes before it. When the shell could not run
// the backend at all (missing or not executable), its complaint names the
// backend's path ("…/cusb: not found") and must not be read as a listing.
QString privilegedListing(const QString& backendPath, int limitMs, const QString& environment = {})
{
    const QString line = (environment.isEmpty() ? QString() : environment + QLatin1Char(' ')) + shellQuote(backendPath);
    const CommandResult r = MainMod::doSecureShellResult(line, limitMs);
    if (r.exitCode == 126 || r.exitCode == 127)
        return {};
    if (r.timedOut)
        logTimeLimit(backendPath, limitMs);
    return r.output;
}

// A backend run as the user when it may, else with administrator rights.
QString listing(const QString& backendPath, int limitMs)
{
    if (runsOnlyAsRoot(backendPath))
        return privilegedListing(backendPath, limitMs);
    RunOptions options;
    options.timeoutMs = limitMs;
    const CommandResult r = CommandRunner::run(backendPath, {}, options);
    if (r.timedOut)
        logTimeLimit(backendPath, limitMs);
    // A backend that runs out of time gives what it printed so far.
    return r.started ? r.output : QString();
}

} // namespace

QString ownUsbListing()
{
    ResponsiveWait responsive;
    // The copy carried in the bundle, not the installed one. It wraps the
    // system's usb backend, which it finds in the CUPS backend folder given.
    const QString folder = SystemPaths::instance().cupsBackendFolder();
    return privilegedListing(UtilityMod::reasourcesLoc() + QStringLiteral("Corvantis/Backend/cusb"),
        backendTimeLimitMs(), QStringLiteral("CORVANTIS_CUPS_BACKEND_DIR=") + shellQuote(folder));
}

QString systemUsbListing()
{
    ResponsiveWait responsive;
    return listing(SystemPaths::instance().cupsBackend(QStringLiteral("usb")),
        std::min(kSystemUsbTimeoutMs, backendTimeLimitMs()));
}

QString dnssdListing()
{
    ResponsiveWait responsive;
    const QString output
        = privilegedListing(SystemPaths::instance().cupsBackend(QStringLiteral("dnssd")), backendTimeLimitMs());
    // The backend's own words when Avahi is out of reach: then "no printers"
    // means "no daemon", which the log tells apart.
    if (output.contains(QLatin1String("Unable to create Avahi client"), Qt::CaseInsensitive))
        qInfo().noquote() << "The dnssd backend cannot reach the Avahi daemon: no Bonjour printer can be listed.";
    return output;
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
