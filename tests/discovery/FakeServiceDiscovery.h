/*
 * Replaces the program's service discovery for as long as a FakeServiceDiscovery lives: its
 * constructor installs it and its destructor clears the installed instance. Code under test asks
 * it for a browser and starts a search, and the test then reaches that same browser through the
 * `browser` pointer and announces or withdraws services by signal. Services only note what they
 * are asked to do, so a resolve stays open until the test answers it with resolved() or
 * notResolved().
 */
#pragma once
// A service-discovery layer for tests: the test decides what is found,
// withdrawn, resolved and changed. Nothing touches the network.
#include "platform/ServiceDiscovery.h"

#include <QPointer>

namespace cv::test {

class FakeNetService final : public NetService {
public:
    FakeNetService(QString name, QString type, QString domain)
        : m_name(std::move(name))
        , m_type(std::move(type))
        , m_domain(std::move(domain))
    {
    }

    QString name() const override { return m_name; }
    QString type() const override { return m_type; }
    QString domain() const override { return m_domain; }
    int port() const override { return m_port; }
    QStringList addresses() const override { return m_addresses; }
    TxtRecord txtRecord() const override { return txt; }

    void resolve(double timeoutSeconds) override { resolveTimeouts.append(timeoutSeconds); }
    void stop() override
    {
        // Counted before the signal, so a slot that looks at `stops` already sees this call.
        ++stops;
        emit didStop();
    }
    void startMonitoring() override { monitoring = true; }

    // What the platform would report.
    void resolved(int port, const QString& address)
    {
        // Port and address are set before the signal because slots read them back through port()
        // and addresses(). The address replaces the earlier list.
        m_port = port;
        m_addresses = { address };
        emit didResolve();
    }
    void notResolved(int code) { emit didNotResolve(code, 10); }
    void txtChanged(const TxtRecord& record)
    {
        txt = record;
        emit didUpdateTXTRecord();
    }

    TxtRecord txt;
    QList<double> resolveTimeouts;
    int stops = 0;
    bool monitoring = false;

private:
    QString m_name, m_type, m_domain;
    int m_port = 0;
    QStringList m_addresses;
};

class FakeBrowser final : public NetServiceBrowser {
public:
    void searchForServicesOfType(const QString& t, const QString& d) override
    {
        // add() builds its services from these two, so a search has to start before add() is
        // called, or they carry an empty type and domain.
        type = t;
        domain = d;
    }
    std::shared_ptr<FakeNetService> add(const QString& name, bool moreComing = false)
    {
        auto s = std::make_shared<FakeNetService>(name, type, domain);
        emit serviceAdded(s, moreComing);
        return s;
    }
    void remove(const NetServiceRef& s, bool moreComing = false) { emit serviceRemoved(s, moreComing); }
    void remove(const QString& name, const QString& t, const QString& d)
    {
        // A new object with the same name, type and domain: a receiver that compares pointers will
        // not recognise it.
        emit serviceRemoved(std::make_shared<FakeNetService>(name, t, d), false);
    }
    QString type, domain;
};

class FakeServiceDiscovery final : public ServiceDiscovery {
public:
    FakeServiceDiscovery() { install(this); }
    ~FakeServiceDiscovery() override { install(nullptr); }

    std::unique_ptr<NetServiceBrowser> newBrowser() override
    {
        auto b = std::make_unique<FakeBrowser>();
        // The caller owns the browser. The QPointer turns null once it is destroyed, and a later
        // newBrowser() call replaces it.
        browser = b.get();
        ++browsersMade;
        return b;
    }
    NetServiceRef initForResolving(const QString& name, const QString& type, const QString& domain) override
    {
        if (name.isEmpty())
            return nullptr;
        auto s = std::make_shared<FakeNetService>(name, type, domain);
        madeForResolving.append(s);
        return s;
    }

    QPointer<FakeBrowser> browser;
    int browsersMade = 0;
    QList<std::shared_ptr<FakeNetService>> madeForResolving;
};

} // namespace cv::test
