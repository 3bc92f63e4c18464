// The service-discovery layer on Avahi: the client runs on the Qt event loop
// through a small poll adapter, so every callback arrives on the main thread.
#include "platform/ServiceDiscovery.h"

#if defined(CV_HAVE_AVAHI)

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/AvahiLibrary.h"

#include <avahi-common/watch.h>

// ---- poll adapter: Avahi's watches and timeouts on Qt's event loop ---------

struct AvahiWatch {
    int fd = -1;
    // What watchGetEvents answers: the event last delivered, not the set being waited for.
    AvahiWatchEvent lastEvent = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    QPointer<QSocketNotifier> readNotifier;
    QPointer<QSocketNotifier> writeNotifier;
};

struct AvahiTimeout {
    QPointer<QTimer> timer;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
};

namespace {

// The event is stored before the callback runs, because the callback may ask for it through
// watchGetEvents. Nothing touches w afterwards, since the callback may have freed the watch.
void watchFire(AvahiWatch* w, AvahiWatchEvent event)
{
    w->lastEvent = event;
    w->callback(w, w->fd, event, w->userdata);
}

void watchSet(AvahiWatch* w, AvahiWatchEvent events)
{
    if (w->readNotifier)
        w->readNotifier->setEnabled(events & AVAHI_WATCH_IN);
    if (w->writeNotifier)
        w->writeNotifier->setEnabled(events & AVAHI_WATCH_OUT);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback, void* userdata)
{
    auto* w = new AvahiWatch;
    w->fd = fd;
    w->callback = callback;
    w->userdata = userdata;
    w->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    w->writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(w->readNotifier.data(), &QSocketNotifier::activated, [w] { watchFire(w, AVAHI_WATCH_IN); });
    QObject::connect(w->writeNotifier.data(), &QSocketNotifier::activated, [w] { watchFire(w, AVAHI_WATCH_OUT); });
    // A new QSocketNotifier starts enabled, so the direction not asked for has to be switched off
    // here. A write notifier left on would fire again and again while the socket has room.
    watchSet(w, events);
    return w;
}

void watchUpdate(AvahiWatch* w, AvahiWatchEvent events)
{
    watchSet(w, events);
}

AvahiWatchEvent watchGetEvents(AvahiWatch* w)
{
    return w->lastEvent;
}

void watchFree(AvahiWatch* w)
{
    // The notifier may be delivering the signal that led here.
    for (QSocketNotifier* n : { w->readNotifier.data(), w->writeNotifier.data() }) {
        if (n) {
            // Disabling and disconnecting work at once, so no later activation reaches the lambda
            // with the deleted w. Only the notifier object itself waits for the event loop.
            n->setEnabled(false);
            QObject::disconnect(n, nullptr, nullptr, nullptr);
            n->deleteLater();
        }
    }
    delete w;
}

// Arms or re-arms the timer for the absolute time tv; a null tv disarms it but keeps the timeout
// for a later update.
void timeoutSet(AvahiTimeout* t, const struct timeval* tv)
{
    if (!tv) {
        t->timer->stop();
        return;
    }
    const AvahiUsec age = cv::avahi().avahi_age(tv); // negative while tv lies ahead
    // Microseconds are rounded up to milliseconds so that the timer is not set short of its time:
    // 1500 µs ahead gives an age of -1500 and (1500 + 999) / 1000 = 2 ms. A time already past
    // gives 0, which fires on the next pass of the event loop.
    const qint64 ms = age >= 0 ? 0 : qint64((-age + 999) / 1000);
    // QTimer takes an int, so a longer wait is capped at the largest one instead of overflowing.
    t->timer->start(int(qMin<qint64>(ms, 0x7fffffff)));
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback, void* userdata)
{
    auto* t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer;
    // A timeout fires once and then rests until timeoutUpdate arms it again; the object lives on
    // until timeoutFree.
    t->timer->setSingleShot(true);
    QObject::connect(t->timer.data(), &QTimer::timeout, [t] { t->callback(t, t->userdata); });
    timeoutSet(t, tv);
    return t;
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv)
{
    timeoutSet(t, tv);
}

// May be called from inside the timer's own timeout signal, so the QTimer is deleted later while t
// goes at once. The disconnect keeps the lambda from running with the deleted t.
void timeoutFree(AvahiTimeout* t)
{
    if (t->timer) {
        t->timer->stop();
        QObject::disconnect(t->timer.data(), nullptr, nullptr, nullptr);
        t->timer->deleteLater();
    }
    delete t;
}

const AvahiPoll* qtPoll()
{
    // Static because the client goes on using this table after avahi_client_new returns. The
    // entries are positional and must follow the member order of AvahiPoll.
    static const AvahiPoll poll { nullptr, watchNew, watchUpdate, watchGetEvents, watchFree, timeoutNew, timeoutUpdate,
        timeoutFree };
    return &poll;
}

} // namespace

namespace cv {

namespace {

// One Avahi client for the run.
class AvahiContext {
public:
    AvahiContext()
    {
        // Null when no daemon can be reached (no system bus) or Avahi is not
        // installed: every browse and resolve then reports an error.
        if (!avahiLibrary())
            return;
        int error = 0;
        // AVAHI_CLIENT_NO_FAIL lets the client be created while the daemon is not running and wait
        // for it to appear.
        m_client
            = avahi().avahi_client_new(qtPoll(), AVAHI_CLIENT_NO_FAIL, &AvahiContext::clientCallback, this, &error);
    }
    ~AvahiContext()
    {
        if (m_client)
            avahi().avahi_client_free(m_client);
    }
    AvahiClient* client() const { return m_client; }
    // Without a client there is no errno to ask for, and perhaps no loaded library either, so a
    // fixed code stands for both cases.
    int lastError() const { return m_client ? avahi().avahi_client_errno(m_client) : AVAHI_ERR_NO_DAEMON; }

private:
    static void clientCallback(AvahiClient*, AvahiClientState, void*) { }
    AvahiClient* m_client = nullptr;
};

std::shared_ptr<AvahiContext>& sharedContext()
{
    static std::shared_ptr<AvahiContext> c;
    return c;
}

// The run's Avahi client. It is let go while the application object is being
// destroyed, before its event dispatcher goes: the client's watches and timers
// are Qt objects, which must not outlive it.
std::shared_ptr<AvahiContext> context()
{
    if (!QCoreApplication::instance())
        return std::make_shared<AvahiContext>(); // nothing to tie it to: lives as long as its users
    std::shared_ptr<AvahiContext>& c = sharedContext();
    if (!c) {
        c = std::make_shared<AvahiContext>();
        // A post routine is a plain function pointer, so the lambda captures nothing and reaches
        // the pointer through sharedContext(). After the reset the next call of context() creates
        // a client again and registers a new routine with it.
        qAddPostRoutine([] { sharedContext().reset(); });
    }
    return c;
}

QString errorText(int code)
{
    return avahiLibrary() ? QString::fromUtf8(avahi().avahi_strerror(code))
                          : QStringLiteral("Avahi could not be loaded");
}

// Copies the list into a TxtRecord without taking ownership; a null list gives an empty record.
TxtRecord txtFromList(AvahiStringList* list)
{
    TxtRecord txt;
    for (AvahiStringList* l = list; l; l = avahi().avahi_string_list_get_next(l)) {
        char* key = nullptr;
        char* value = nullptr;
        size_t size = 0;
        if (avahi().avahi_string_list_get_pair(l, &key, &value, &size) == 0) {
            // An entry "a=1" gives key a with value 1, while a bare "a" has a null value and is
            // stored with a null string. The size is passed on so that a zero byte within a value
            // does not cut it short.
            txt.set(QString::fromUtf8(key), value ? QString::fromUtf8(value, qsizetype(size)) : QString());
            // Both strings were allocated by Avahi for this call and must go back through its own
            // allocator.
            avahi().avahi_free(key);
            avahi().avahi_free(value);
        }
    }
    return txt;
}

// One service, identified by name, type and domain on an interface and protocol. resolve() fills
// in the port, address and TXT record through a short-lived resolver, while startMonitoring()
// keeps a record browser open that refreshes the TXT record. Both handles carry this object as
// userdata, so they must be freed before it goes.
class AvahiNetService final : public NetService {
public:
    AvahiNetService(std::shared_ptr<AvahiContext> ctx, AvahiIfIndex iface, AvahiProtocol protocol, QString name,
        QString type, QString domain)
        : m_ctx(std::move(ctx))
        , m_iface(iface)
        , m_protocol(protocol)
        , m_name(std::move(name))
        , m_type(std::move(type))
        , m_domain(std::move(domain))
    {
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [this] {
            // The resolver goes before the signal, so a slot may call resolve() again without its
            // new attempt being torn down here.
            freeResolver();
            emit didNotResolve(AVAHI_ERR_TIMEOUT, 0);
        });
    }
    ~AvahiNetService() override
    {
        freeResolver();
        freeMonitor();
    }

    QString name() const override { return m_name; }
    QString type() const override { return m_type; }
    QString domain() const override { return m_domain; }
    int port() const override { return m_port; }
    QStringList addresses() const override { return m_addresses; }
    TxtRecord txtRecord() const override { return m_txt; }

    // A call during a running attempt drops that attempt without a signal and starts over.
    void resolve(double timeoutSeconds) override
    {
        freeResolver();
        if (m_ctx->client())
            m_resolver = avahi().avahi_service_resolver_new(m_ctx->client(), m_iface, m_protocol,
                m_name.toUtf8().constData(), m_type.toUtf8().constData(), m_domain.toUtf8().constData(),
                AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), &resolverCallback, this);
        if (!m_resolver) {
            const int code = m_ctx->lastError();
            // The failure is reported from the event loop, after resolve() has returned, as a real
            // answer would be. The code is captured now because the client's errno can change by
            // then, and this as context cancels the call if the service is destroyed first.
            QTimer::singleShot(0, this, [this, code] { emit didNotResolve(code, 0); });
            return;
        }
        // Seconds become milliseconds, so 5.0 gives 5000; negative values become 0 and the upper
        // bound keeps the conversion within int.
        m_timeout.start(int(qBound(0.0, timeoutSeconds * 1000.0, 2.0e9)));
    }

    // Emits didStop even when nothing was running; an interrupted resolve gets no didNotResolve.
    void stop() override
    {
        freeResolver();
        freeMonitor();
        emit didStop();
    }

    void startMonitoring() override
    {
        if (m_monitor || !m_ctx->client())
            return;
        // The full name of the TXT record to watch, such as Office._ipp._tcp.local from Office,
        // _ipp._tcp and local. The join escapes special characters in the name and fails on
        // invalid parts, in which case no monitoring starts.
        char full[AVAHI_DOMAIN_NAME_MAX];
        if (avahi().avahi_service_name_join(full, sizeof full, m_name.toUtf8().constData(), m_type.toUtf8().constData(),
                m_domain.toUtf8().constData())
            < 0)
            return;
        m_monitor = avahi().avahi_record_browser_new(m_ctx->client(), m_iface, m_protocol, full, AVAHI_DNS_CLASS_IN,
            AVAHI_DNS_TYPE_TXT, AvahiLookupFlags(0), &recordCallback, this);
    }

private:
    // Ends the attempt together with its time limit. The pointer is cleared, so repeated calls
    // from the callbacks, stop() and the destructor do no harm.
    void freeResolver()
    {
        m_timeout.stop();
        if (m_resolver) {
            avahi().avahi_service_resolver_free(m_resolver);
            m_resolver = nullptr;
        }
    }
    void freeMonitor()
    {
        if (m_monitor) {
            avahi().avahi_record_browser_free(m_monitor);
            m_monitor = nullptr;
        }
    }

    // Either outcome ends the resolver, so one resolve() yields at most one answer.
    static void resolverCallback(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
        const char*, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
        AvahiStringList* txt, AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiNetService*>(userdata);
        if (event == AVAHI_RESOLVER_FOUND) {
            if (address) {
                char text[AVAHI_ADDRESS_STR_MAX];
                avahi().avahi_address_snprint(text, sizeof text, address);
                // Replaces the list, so it holds just the address of the latest answer.
                self->m_addresses = { QString::fromLatin1(text) };
            }
            self->m_port = port;
            // The list belongs to Avahi and is valid only during the callback, so it is copied
            // before the resolver is freed.
            self->m_txt = txtFromList(txt);
            self->freeResolver();
            emit self->didResolve();
        } else {
            // Read before freeResolver(), whose library call could change the client's errno.
            const int code = self->m_ctx->lastError();
            self->freeResolver();
            emit self->didNotResolve(code, 0);
        }
    }

    static void recordCallback(AvahiRecordBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, const char*,
        uint16_t, uint16_t, const void* rdata, size_t size, AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiNetService*>(userdata);
        // Removals are ignored, so the last known record stays in place until a new one arrives.
        if (event != AVAHI_BROWSER_NEW || !rdata)
            return;
        AvahiStringList* list = nullptr;
        if (avahi().avahi_string_list_parse(rdata, size, &list) < 0)
            return;
        TxtRecord txt = txtFromList(list);
        avahi().avahi_string_list_free(list);
        // The browser also reports the record that resolve() may already have delivered; listeners
        // hear only of a real change.
        if (txt == self->m_txt)
            return;
        self->m_txt = txt;
        emit self->didUpdateTXTRecord();
    }

    // Keeps the client alive as long as this service, because the resolver and monitor belong to
    // it.
    std::shared_ptr<AvahiContext> m_ctx;
    AvahiIfIndex m_iface;
    AvahiProtocol m_protocol;
    QString m_name, m_type, m_domain;
    int m_port = 0;
    QStringList m_addresses;
    TxtRecord m_txt;
    AvahiServiceResolver* m_resolver = nullptr;
    AvahiRecordBrowser* m_monitor = nullptr;
    QTimer m_timeout;
};

// Runs one search at a time and turns Avahi's browse events into service objects. Each object
// found is remembered in m_services, so that its removal is announced with the same object as its
// arrival.
class AvahiBrowser final : public NetServiceBrowser {
public:
    explicit AvahiBrowser(std::shared_ptr<AvahiContext> ctx)
        : m_ctx(std::move(ctx))
    {
    }
    ~AvahiBrowser() override
    {
        if (m_browser)
            avahi().avahi_service_browser_free(m_browser);
    }

    void searchForServicesOfType(const QString& type, const QString& domain) override
    {
        if (m_browser)
            avahi().avahi_service_browser_free(m_browser);
        m_browser = nullptr;
        // Kept in a variable so that its bytes outlive the call below. An empty domain is passed
        // as null, which lets Avahi choose its default domain.
        const QByteArray d = domain.toUtf8();
        if (m_ctx->client())
            m_browser = avahi().avahi_service_browser_new(m_ctx->client(), AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                type.toUtf8().constData(), d.isEmpty() ? nullptr : d.constData(), AvahiLookupFlags(0), &browseCallback,
                this);
        if (!m_browser) {
            const int code = m_ctx->lastError();
            // Told apart from "no printers" in the log; the list shows as usual.
            qInfo().noquote() << "Bonjour browsing for" << type << "is not possible:" << errorText(code);
            // Deferred for the same reason as in AvahiNetService::resolve(): the caller is not
            // signalled from within its own call.
            QTimer::singleShot(0, this, [this, code] { emit searchError(code, 0); });
        }
    }

private:
    // Interface and protocol are part of the key because Avahi announces a service once for each
    // of them; Office on interface 2 over IPv4 gives 2|0|Office|_ipp._tcp|local. The three strings
    // go into a single arg() call so that a name containing %1 is not taken for a placeholder.
    static QString keyOf(
        AvahiIfIndex iface, AvahiProtocol protocol, const char* name, const char* type, const char* domain)
    {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(iface)
            .arg(protocol)
            .arg(QString::fromUtf8(name), QString::fromUtf8(type), QString::fromUtf8(domain));
    }

    static void browseCallback(AvahiServiceBrowser*, AvahiIfIndex iface, AvahiProtocol protocol,
        AvahiBrowserEvent event, const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
        void* userdata)
    {
        auto* self = static_cast<AvahiBrowser*>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW: {
            auto service = std::make_shared<AvahiNetService>(self->m_ctx, iface, protocol, QString::fromUtf8(name),
                QString::fromUtf8(type), QString::fromUtf8(domain));
            self->m_services.insert(keyOf(iface, protocol, name, type, domain), service);
            emit self->serviceAdded(service, false);
            break;
        }
        case AVAHI_BROWSER_REMOVE: {
            const QString key = keyOf(iface, protocol, name, type, domain);
            // take() removes the entry, and the local reference keeps the service alive while the
            // signal is delivered. A service that was not remembered is built afresh, so that
            // listeners still get its name, type and domain.
            NetServiceRef service = self->m_services.take(key);
            if (!service)
                service = std::make_shared<AvahiNetService>(self->m_ctx, iface, protocol, QString::fromUtf8(name),
                    QString::fromUtf8(type), QString::fromUtf8(domain));
            emit self->serviceRemoved(service, false);
            break;
        }
        case AVAHI_BROWSER_FAILURE:
            qInfo().noquote() << "Bonjour browsing failed:" << avahi().avahi_strerror(self->m_ctx->lastError());
            emit self->searchError(self->m_ctx->lastError(), 0);
            break;
        // These mark a pause, not the end: the browser stays open and later arrivals are still
        // announced.
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        }
    }

    std::shared_ptr<AvahiContext> m_ctx;
    AvahiServiceBrowser* m_browser = nullptr;
    QHash<QString, NetServiceRef> m_services;
};

class AvahiServiceDiscovery final : public ServiceDiscovery {
public:
    // The client is first created here or in initForResolving(), not when the discovery object is
    // made.
    std::unique_ptr<NetServiceBrowser> newBrowser() override { return std::make_unique<AvahiBrowser>(context()); }
    NetServiceRef initForResolving(const QString& name, const QString& type, const QString& domain) override
    {
        // An empty domain is let through; only name and type are required. The unspecified
        // interface and protocol below let the service be resolved on any of them.
        if (name.isEmpty() || type.isEmpty())
            return nullptr;
        return std::make_shared<AvahiNetService>(context(), AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, name, type, domain);
    }
};

} // namespace

std::unique_ptr<ServiceDiscovery> makePlatformServiceDiscovery()
{
    return std::make_unique<AvahiServiceDiscovery>();
}

} // namespace cv

#else

namespace cv {

namespace {

// Without a platform backend nothing is ever found.
class NoServiceBrowser final : public NetServiceBrowser {
public:
    // Emits nothing, not even searchError, so the search simply stays empty.
    void searchForServicesOfType(const QString&, const QString&) override { }
};

class NoServiceDiscovery final : public ServiceDiscovery {
public:
    std::unique_ptr<NetServiceBrowser> newBrowser() override { return std::make_unique<NoServiceBrowser>(); }
    // Null is also what the Avahi version returns for an empty name or type, so callers have to
    // handle it in either build.
    NetServiceRef initForResolving(const QString&, const QString&, const QString&) override { return nullptr; }
};

} // namespace

std::unique_ptr<ServiceDiscovery> makePlatformServiceDiscovery()
{
    return std::make_unique<NoServiceDiscovery>();
}

} // namespace cv

#endif
