/*
 * Tests whether a printer address accepts a TCP connection and turns the outcome into a tip for
 * the form. checkprinterip splits the typed address, picks the port from it or from the protocol,
 * passes both to checkconnection and maps the returned text to a tip and a warning flag. Outcomes
 * travel as the text constants of the header, so their wording is part of the contract.
 */
#include "discovery/AddressCheck.h"

#include "discovery/DeviceLines.h"

#include "platform/NetModule.h"

namespace cv {

namespace {

// Reads digits up to the first other character: "9100 raw" gives 9100, "raw" gives 0. A seventh
// digit makes the result 0, leading zeros included, which keeps the sum far from overflowing an
// int.
int leadingNumber(const QString& text)
{
    int value = 0;
    int digits = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit() || c.digitValue() < 0)
            break;
        value = value * 10 + c.digitValue();
        if (++digits > 6)
            return 0;
    }
    return value;
}

} // namespace

QString checkconnection(const QString& address, const QString& port, int timeoutMs)
{
    const int portNumber = leadingNumber(port);
    // The range check comes before the cast to quint16, which would otherwise wrap 65537 to 1.
    if (portNumber <= 0 || portNumber > 65535)
        return QString::fromLatin1(kSocketError);
    NetModule* net = netModule();
    if (!net)
        return QString::fromLatin1(kSocketError);
    switch (net->connectTcp(address, quint16(portNumber), timeoutMs)) {
    case NetModule::TcpOutcome::Connected:
        return QString::fromLatin1(kOpenTcpPort);
    case NetModule::TcpOutcome::Failed:
        return QString::fromLatin1(kSocketError);
    // This text differs from the one for NotConnected only by its trailing blank, so trimming the
    // result would merge the two cases.
    case NetModule::TcpOutcome::TimedOut:
        return QString::fromLatin1(kNoConnectionTimeout);
    case NetModule::TcpOutcome::NotConnected:
        break;
    }
    return QString::fromLatin1(kNoConnection);
}

HostAndPort splitAddress(const QString& addressText)
{
    const QString text = addressText.trimmed();
    HostAndPort out;
    if (text.startsWith(QLatin1Char('['))) {
        // "[fe80::1]" or "[fe80::1]:9100": the brackets hold an IPv6 address.
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        // For "[fe80::1]:9100" the bracket closes at index 8, giving host "fe80::1" and port
        // "9100". Without a closing bracket the text falls through to the colon rules below.
        if (close > 0) {
            out.host = text.mid(1, close - 1).trimmed();
            const QString rest = text.mid(close + 1);
            if (rest.startsWith(QLatin1Char(':')))
                out.port = rest.mid(1).trimmed();
            return out;
        }
    }
    if (text.count(QLatin1Char(':')) > 1) {
        // A bare IPv6 address carries no port.
        out.host = text;
        return out;
    }
    out.host = DeviceLines::separatorField(text, QStringLiteral(":"), 1).trimmed();
    out.port = DeviceLines::separatorField(text, QStringLiteral(":"), 2).trimmed();
    return out;
}

int portForProtocol(const QString& addressText, const QString& protocolText)
{
    // A written port wins even when it is not a number: "host:abc" gives 0, not the protocol's
    // port, and checkconnection then reports a socket error.
    const QString typed = splitAddress(addressText).port;
    if (!typed.isEmpty())
        return leadingNumber(typed);
    const auto is
        = [&](const char* name) { return protocolText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("HP Jet Direct - RAW") || is("Zebra Print Server"))
        return 9100;
    if (is("IPP-Internet Printing Protocol"))
        return 631;
    if (is("TCP-IP LPR/LPD"))
        return 515;
    return 0;
}

AddressCheckResult checkprinterip(const QString& addressText, const QString& protocolText, int timeoutMs)
{
    AddressCheckResult r;
    r.host = splitAddress(addressText).host;
    r.port = portForProtocol(addressText, protocolText);
    // Port 0, from an unknown protocol without a written port, also ends as a socket error and so
    // gets the "does not support" tip.
    r.connectionResult = checkconnection(r.host, QString::number(r.port), timeoutMs);
    if (r.connectionResult.contains(QLatin1String(kOpenTcpPort), Qt::CaseInsensitive)) {
        r.tip = QString::fromUtf8(kResponseReceived);
        // The flag starts as true and is cleared only here, so other outcomes keep the warning.
        r.warning = false;
    } else if (r.connectionResult.contains(QLatin1String(kSocketError), Qt::CaseInsensitive)) {
        r.tip = QString::fromUtf8(kProtocolNotSupported);
    } else {
        r.tip = QString::fromUtf8(kNotConnected);
    }
    return r;
}

} // namespace cv
