#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace cv {

// A DNS-SD TXT record: keys compare without regard to letter case, and a
// key that the record lacks reads as empty.
class TxtRecord {
public:
    void set(const QString& key, const QString& value);
    bool hasKey(const QString& key) const;
    QString value(const QString& key) const;
    QStringList keys() const;
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool operator==(const TxtRecord& other) const { return m_entries == other.m_entries; }

private:
    QList<QPair<QString, QString>> m_entries;
};

// One service of the platform's service discovery, found by a browser or
// made for resolving a named service. Its events arrive on the main thread.
class NetService : public QObject {
    Q_OBJECT
public:
    virtual QString name() const = 0;
    virtual QString type() const = 0;
    virtual QString domain() const = 0;
    virtual int port() const = 0; // 0 until resolved
    virtual QStringList addresses() const = 0; // resolved addresses as text
    virtual TxtRecord txtRecord() const = 0; // empty when there is none

    // Starts resolving; the outcome comes later as didResolve or didNotResolve.
    virtual void resolve(double timeoutSeconds) = 0;
    // Ends the current activity (resolving, monitoring).
    virtual void stop() = 0;
    // Reports later changes of the TXT record through didUpdateTXTRecord.
    virtual void startMonitoring() = 0;

signals:
    void didResolve();
    void didNotResolve(int code, int domain);
    void didStop();
    void didUpdateTXTRecord();
};

using NetServiceRef = std::shared_ptr<NetService>;

// A search for services of one type in one domain. A withdrawn service is
// reported with the same object that reported it found.
class NetServiceBrowser : public QObject {
    Q_OBJECT
public:
    // Returns at once; the search reports through the signals below.
    virtual void searchForServicesOfType(const QString& type, const QString& domain) = 0;

signals:
    void serviceAdded(cv::NetServiceRef service, bool moreComing);
    void serviceRemoved(cv::NetServiceRef service, bool moreComing);
    void searchError(int code, int domain);
    void searchStopped();
};

// The service-discovery layer: Avahi on Linux; tests install a double.
class ServiceDiscovery {
public:
    virtual ~ServiceDiscovery() = default;

    virtual std::unique_ptr<NetServiceBrowser> newBrowser() = 0;
    // A service object for resolving the named service; null when none can be made.
    virtual NetServiceRef initForResolving(const QString& name, const QString& type, const QString& domain) = 0;

    // The layer in use; never null.
    static ServiceDiscovery& instance();
    // Installs a layer (not owned); nullptr restores the platform's.
    static void install(ServiceDiscovery* discovery);
};

// The platform's layer (defined by the backend in use).
std::unique_ptr<ServiceDiscovery> makePlatformServiceDiscovery();

} // namespace cv

Q_DECLARE_METATYPE(cv::NetServiceRef)
