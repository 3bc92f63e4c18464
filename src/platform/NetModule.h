#pragma once

// What the network module (a plug-in built over Qt Network, loaded on first
// use) gives the core: web requests and TCP connection checks. Shared by the
// core and the module, so it uses Qt Core types only.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace cv {

// The outcome of one GET.
struct HttpAnswer {
    bool ok = false; // a whole 2xx answer within the limits
    int status = 0; // the HTTP status, 0 without one
    QByteArray body; // empty unless ok
    bool timedOut = false;
    bool tooLarge = false;
};

// One GET in flight. Deleting it stops the request; its callback is then
// never called.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
};

// The connections of a run of requests (a web session). Deleting it closes
// them and stops every request made through it; delete the requests first
// or after, as suits.
class HttpSession {
public:
    virtual ~HttpSession() = default;

    // GETs `url`, following no redirect (a redirect is no answer). Given up
    // after `timeoutMs` (timedOut), and stopped as soon as the body passes
    // `maxBytes` (tooLarge). `done` runs once, from the event loop, unless
    // the request or the session is deleted first. The caller owns the
    // request.
    virtual HttpRequest* get(
        const QUrl& url, int timeoutMs, qint64 maxBytes, std::function<void(const HttpAnswer&)> done)
        = 0;
};

class NetModule {
public:
    virtual ~NetModule() = default;

    // A new session, on the calling thread; the caller owns it.
    virtual HttpSession* newSession() = 0;

    enum class TcpOutcome {
        Connected,
        Failed, // the connection or the name lookup failed
        TimedOut,
        NotConnected, // the wait ended otherwise
    };
    // Connects to `host` (a name or an address) on `port`, waiting at most
    // `timeoutMs` in a local event loop that takes no user input.
    virtual TcpOutcome connectTcp(const QString& host, quint16 port, int timeoutMs) = 0;
};

// The module's one exported function: its single NetModule, which lives as
// long as the process. The name carries the version of this interface
// (raised whenever NetModule changes), so a module of another version is
// refused when it loads.
using NetModuleFunction = NetModule* (*)();
#define CV_NET_MODULE_SYMBOL "cvNetModule2"

// The module, loaded on the first call; null, with the reason logged once,
// when it cannot be loaded.
NetModule* netModule();

} // namespace cv
