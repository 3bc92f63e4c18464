#pragma once

#include "platform/ServiceDiscovery.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

namespace cv::BonjourModule {

class BonjourControl;

// An error of the service-discovery layer, with its status code.
class MacOSError : public std::runtime_error {
public:
    MacOSError(int code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
    {
    }
    int code() const { return m_code; }

private:
    int m_code;
};

// Use of a service that has no platform object behind it.
class NilObjectException : public std::logic_error {
public:
    NilObjectException()
        : std::logic_error("NilObjectException")
    {
    }
};

// One service: wraps the platform's service object and gives its name,
// type, domain, port, addresses and TXT record.
class BonjourService : public QObject {
    Q_OBJECT
public:
    // A service for resolving the named service; throws MacOSError (-50)
    // when the platform makes no object for it.
    BonjourService(const QString& name, const QString& type, const QString& domain);
    // A new service over an object the platform reported.
    static std::shared_ptr<BonjourService> CreateFromCocoaObject(const NetServiceRef& object);

    // "" (or 0) when no platform object is behind the service.
    QString Name() const;
    QString Type() const;
    QString Domain() const;
    int Port() const;
    // These need the platform object (NilObjectException without one).
    QStringList Addresses() const;
    const void* Handle() const;
    TxtRecord TXTRecord() const;
    void StopResolving();
    void Resolve(double timeoutSeconds);

    // Records a control that holds this service (weakly).
    void AddParent(BonjourControl* control);
    // The live controls holding it, most recently added first.
    QList<BonjourControl*> FindParents();

    const NetServiceRef& nsns() const { return m_nsns; }

signals:
    void ResolutionError(int code, int domain);
    void Resolved();
    void StoppedResolving();
    void TXTDataChanged();

private:
    BonjourService() = default;
    void setNsns(const NetServiceRef& object);
    void RegisterHandlers();
    const NetService& object() const;

    NetServiceRef m_nsns;
    QList<QPointer<BonjourControl>> ParentBonjourControls;
};

using BonjourServiceRef = std::shared_ptr<BonjourService>;

// A non-visual control that browses for services of one type in one domain,
// keeps one BonjourService per service reported and not withdrawn, and
// passes on what happens to them as its own signals.
class BonjourControl : public QObject {
    Q_OBJECT
public:
    explicit BonjourControl(QObject* parent = nullptr);
    ~BonjourControl() override;

    void BrowseBonjourServicesOfType(const QString& type, const QString& domain);
    bool DoesUseObject(const BonjourService& service) const;
    void ResolveBonjourService(const QString& name, const QString& type, const QString& domain, double timeoutSeconds);
    // The held service over the given platform object, or null; `remove`
    // drops it from the held services.
    BonjourServiceRef FindService(const NetServiceRef& object, bool remove);

    const QList<BonjourServiceRef>& services() const { return BSS; }
    int netServiceCount() const { return int(NetServices.size()); }

    // Its place on the window that holds it, in window coordinates. The
    // control draws nothing and takes no input, so it is never seen.
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& geometry) { m_geometry = geometry; }

signals:
    void BrowsingError(int code, int domain);
    void BrowsingStopped();
    void ServiceAdded(cv::BonjourModule::BonjourServiceRef service, bool moreComing);
    void ServiceRemoved(cv::BonjourModule::BonjourServiceRef service, bool moreComing);
    void ServiceResolutionError(cv::BonjourModule::BonjourServiceRef service, int code, int domain);
    void ServiceResolved(cv::BonjourModule::BonjourServiceRef service);
    void ServiceStoppedResolving(cv::BonjourModule::BonjourServiceRef service);
    void ServiceTXTRecordChanged(cv::BonjourModule::BonjourServiceRef service);

private:
    void RegisterServiceBrowser(NetServiceBrowser& browser);
    void RegisterBonjourService(const BonjourServiceRef& service);
    void Handle_ServiceAdded(const NetServiceRef& object, bool moreComing);
    void Handle_ServiceRemoved(const NetServiceRef& object, bool moreComing);

    QList<BonjourServiceRef> BSS;
    std::unique_ptr<NetServiceBrowser> NetBrowser;
    QList<NetServiceRef> NetServices;
    QRect m_geometry;
};

// Every control made, weakly; a control registers itself when made.
QList<QPointer<BonjourControl>>& BonjourControls();
void RegisterControl(BonjourControl* control);

} // namespace cv::BonjourModule

// Named values attached to any object without changing its class. Owners
// are held weakly; an owner's entry goes at the next access after it is gone.
namespace cv::AttachedPropertiesModule {

class PropertyDictionary {
public:
    void set(const QString& name, const QVariant& value); // names ignore letter case
    QVariant value(const QString& name) const;
    int size() const { return int(m_entries.size()); }

private:
    QList<QPair<QString, QVariant>> m_entries;
};

void Init();
void CleanUp();
// The owner's dictionary, made when `create` is set; else null.
PropertyDictionary* FindDictionaryForObject(QObject* owner, bool create);
void AttachedProperty(QObject* owner, const QString& name, const QVariant& value);
// Owners with an entry (for inspection).
int StorageSize();

} // namespace cv::AttachedPropertiesModule

Q_DECLARE_METATYPE(cv::BonjourModule::BonjourServiceRef)
