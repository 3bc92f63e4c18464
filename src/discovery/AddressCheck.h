#pragma once

#include <QString>

namespace cv {

// Results of one TCP connection test.
inline constexpr const char* kOpenTcpPort = "Open TCP Port";
inline constexpr const char* kSocketError = "Socket Error";
inline constexpr const char* kNoConnectionTimeout = "No connection "; // trailing blank: the time ran out
inline constexpr const char* kNoConnection = "No connection";

// Tips of the address check.
inline constexpr const char* kResponseReceived = " \u2714 Response Received";
inline constexpr const char* kProtocolNotSupported = "\u2717 This address does not support this protocol.";
inline constexpr const char* kNotConnected = "\u2717 No Response Received. This address is not connected.";

// The wait window's text while a check runs.
inline constexpr const char* kCheckingConnection = "Checking connection to printer\r\rPlease Wait";

inline constexpr int kAddressCheckTimeoutMs = 5000;

// Window1.checkconnection: one TCP connection to the address on the leading
// whole number of `port` (0 when there is none), given up after `timeoutMs`.
// The event loop runs while it waits.
QString checkconnection(const QString& address, const QString& port, int timeoutMs = kAddressCheckTimeoutMs);

// What the address check of a network form found: the tip text and whether
// the form shows the warning mark (the caller then refuses to go on).
struct AddressCheckResult {
    QString tip;
    bool warning = true;
    QString host;
    int port = 0;
    QString connectionResult;
};

// The host and the written port of an address field: "host", "host:port",
// an IPv6 address in brackets with or without ":port" ("[fe80::1]:9100"), or
// a bare IPv6 address (no port).
struct HostAndPort {
    QString host;
    QString port; // as written; empty when none
};
HostAndPort splitAddress(const QString& addressText);

// The port a queue for this address and protocol will print to: a port
// written after the address wins; otherwise the protocol's (9100 raw,
// 631 IPP, 515 LPD). Another protocol text: the written port, 0 without one.
int portForProtocol(const QString& addressText, const QString& protocolText);

// Window1.checkprinterip, on the values of the network form: the address
// field ("host" or "host:port") and the protocol menu's text.
AddressCheckResult checkprinterip(
    const QString& addressText, const QString& protocolText, int timeoutMs = kAddressCheckTimeoutMs);

} // namespace cv
