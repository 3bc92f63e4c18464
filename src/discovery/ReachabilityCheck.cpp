#include "discovery/ReachabilityCheck.h"

#include "discovery/AddressCheck.h"
#include "discovery/DeviceLines.h"
#include "platform/Command.h"

#include <QStandardPaths>

namespace cv {

namespace {

// A ping waits at most 5 s for its reply; the SNMP walk gives up on its own
// after its retries. Neither may hold the window longer than this.
constexpr int kToolTimeLimitMs = 15000;

std::optional<QString> runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return std::nullopt;
    RunOptions options;
    options.timeoutMs = kToolTimeLimitMs;
    options.keepPainting = true;
    return CommandRunner::run(program, arguments, options).output;
}

} // namespace

int pingPacketsReceived(const QString& pingOutput)
{
    const qsizetype at = pingOutput.indexOf(QLatin1String("transmitted,"));
    if (at < 0)
        return 0;
    const QString rest = pingOutput.mid(at + qsizetype(sizeof "transmitted,") - 1).trimmed();
    int received = 0;
    for (const QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || received > 100000)
            break;
        received = received * 10 + (c.unicode() - '0');
    }
    return received;
}

namespace {

bool sameMake(const QString& driverType, const char* make)
{
    return driverType.compare(QLatin1String(make), Qt::CaseInsensitive) == 0;
}

bool holds(const QString& field, const char* text)
{
    return field.contains(QLatin1String(text), Qt::CaseInsensitive);
}

// The name a model field gives in the edition `driverType`; nullopt where the
// edition leaves the name field alone.
std::optional<QString> nameOfModelField(const QString& field, const QString& driverType)
{
    // The maker's own editions name only their own printers, by the maker's names.
    if (sameMake(driverType, "Corvantis")) {
        if (holds(field, "TTP245C"))
            return QStringLiteral("Kestrove 4");
        return std::nullopt;
    }
    if (sameMake(driverType, "Kestrove 5")) {
        if (holds(field, "METAPACE L-42") || holds(field, "METAPACE L-43"))
            return QStringLiteral("Kestrove 5");
        return std::nullopt;
    }
    return DeviceLines::separatorField(field, QStringLiteral(":"), 2);
}

} // namespace

std::optional<QString> modelNameOf(
    const QString& snmpOutput, const QString& driverType, const std::function<void()>& perField)
{
    std::optional<QString> name;
    const QStringList fields = snmpOutput.split(QLatin1Char(';'));
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        if (field.left(5).compare(QLatin1String("MODEL"), Qt::CaseInsensitive) == 0) {
            if (std::optional<QString> given = nameOfModelField(field, driverType))
                name = std::move(given);
        }
        if (perField)
            perField();
    }
    return name;
}

ReachabilityResult checkReachability(
    const QString& addressText, const QString& driverType, const std::function<void()>& yield)
{
    ReachabilityResult result;
    result.tip = QString::fromUtf8(kUnreachableTip);
    const HostAndPort address = splitAddress(addressText);
    // An address that reads as an option of the tools is no address.
    if (address.host.startsWith(QLatin1Char('-')))
        return result;
    const QString port = address.port.isEmpty() ? QStringLiteral("515") : address.port;

    const std::optional<QString> ping = runTool(QStringLiteral("ping"),
        { QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-w"), QStringLiteral("5"), address.host });
    if (yield)
        yield();
    if (ping && pingPacketsReceived(*ping) > 0 && checkconnection(address.host, port) == QLatin1String(kOpenTcpPort)) {
        result.reachable = true;
        result.tip = QString::fromUtf8(kReachableTip);
    }
    if (yield)
        yield();

    const std::optional<QString> snmp = runTool(QStringLiteral("snmpwalk"),
        { QStringLiteral("-Os"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-v"),
            QStringLiteral("1"), address.host, QString::fromLatin1(kModelObject) });
    if (snmp && !snmp->isEmpty())
        result.modelName = modelNameOf(*snmp, driverType, yield);
    return result;
}

} // namespace cv
