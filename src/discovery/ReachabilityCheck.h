#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace cv {

// Tips of the reachability check.
inline constexpr const char* kReachableTip = " \u2714 Response Received";
inline constexpr const char* kUnreachableTip = "\u2717 No Response Received";

// The object of the printer's model name in the SNMP tree of many network
// printers, read with the community "public" over SNMP version 1.
inline constexpr const char* kModelObject = "1.3.6.1.4.1.11.2.3.9.1.1.7.0";

struct ReachabilityResult {
    bool reachable = false; // the address answered a ping and the port took a connection
    QString tip;
    // The model name the printer gave over SNMP, when it gave one.
    std::optional<QString> modelName;
};

// The number of packets a ping received: the leading number after
// "transmitted," in its summary; 0 when there is none.
int pingPacketsReceived(const QString& pingOutput);

// The model name in an SNMP reply for the edition whose make is `driverType`:
// of its fields at ";" (the second to the last), the last one whose first five
// characters read "MODEL" (any letter case) that names a printer of the
// edition. Most editions take the text after the field's first ":". The
// Corvantis edition names only a field holding "TTP245C", as "Kestrove 4";
// the Kestrove 5 edition only a field holding "METAPACE L-42" or
// "METAPACE L-43", as "Kestrove 5" (letter case ignored). nullopt when no
// field names one. `perField` runs once per field.
std::optional<QString> modelNameOf(
    const QString& snmpOutput, const QString& driverType, const std::function<void()>& perField = {});

// The reachability check of an address field ("host" or "host:port"; the
// port is 515 when none is written): one ping (`ping -c 1 -w 5`), when it is
// answered a TCP connection to the port, then the model name over SNMP when
// `snmpwalk` is installed. Each program runs as the user with its argument
// vector, the address one argument of it; an address that begins with "-"
// is not asked for at all. `yield` runs between the steps. The model name is
// the one the edition `driverType` gives (modelNameOf).
ReachabilityResult checkReachability(
    const QString& addressText, const QString& driverType, const std::function<void()>& yield = {});

} // namespace cv
