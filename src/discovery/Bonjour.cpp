/*
 * Wraps network services and their browser in objects that pass events on as signals, and keeps
 * named properties for arbitrary QObjects. A BonjourControl browses, wraps each service it is told
 * about, holds it in BSS and re-emits its signals with the service attached. Services point back
 * to their controls only weakly. The attached properties live in one shared store, whose entries
 * are dropped once their owner is gone.
 */
#include "discovery/Bonjour.h"

namespace cv::BonjourModule {

// ---- the service ----------------------------------------------------------

BonjourService::BonjourService(const QString& name, const QString& type, const QString& domain)
{
    // A null result means that the name, type or domain was not accepted, and construction fails
    // with an exception. ResolveBonjourService returns silently in the same case.
    NetServiceRef object = ServiceDiscovery::instance().initForResolving(name, type, domain);
    if (!object)
        throw MacOSError(-50, QStringLiteral("Impossible to create an instance of BonjourService. Parameter error."));
    setNsns(object);
}

std::shared_ptr<BonjourService> BonjourService::CreateFromCocoaObject(const NetServiceRef& object)
{
    std::shared_ptr<BonjourService> service(new BonjourService());
    service->setNsns(object);
    return service;
}

// Rejects null, so a service that got its object here has one to work with, and hooks up the
// handlers at once.
void BonjourService::setNsns(const NetServiceRef& object)
{
    if (!object)
        throw NilObjectException();
    m_nsns = object;
    RegisterHandlers();
}

// Each connection uses this service as its context, so Qt drops it when the service is destroyed
// and the captured pointer cannot outlive it.
void BonjourService::RegisterHandlers()
{
    NetService* o = m_nsns.get();
    connect(o, &NetService::didResolve, this, [this] {
        // Resolved goes out before monitoring starts, so directly connected slots have handled it
        // before monitoring can report TXT changes.
        emit Resolved();
        if (m_nsns)
            m_nsns->startMonitoring();
    });
    connect(o, &NetService::didNotResolve, this, [this](int code, int domain) { emit ResolutionError(code, domain); });
    connect(o, &NetService::didStop, this, [this] { emit StoppedResolving(); });
    connect(o, &NetService::didUpdateTXTRecord, this, [this] { emit TXTDataChanged(); });
}

// The strict way to the object. Addresses, Handle, TXTRecord, Resolve and StopResolving go through
// it and throw without an object, while Name, Type, Domain and Port return an empty string or 0.
const NetService& BonjourService::object() const
{
    if (!m_nsns)
        throw NilObjectException();
    return *m_nsns;
}

QString BonjourService::Name() const
{
    return m_nsns ? m_nsns->name() : QString();
}
QString BonjourService::Type() const
{
    return m_nsns ? m_nsns->type() : QString();
}
QString BonjourService::Domain() const
{
    return m_nsns ? m_nsns->domain() : QString();
}
int BonjourService::Port() const
{
    return m_nsns ? m_nsns->port() : 0;
}
QStringList BonjourService::Addresses() const
{
    return object().addresses();
}
const void* BonjourService::Handle() const
{
    return &object();
}
TxtRecord BonjourService::TXTRecord() const
{
    return object().txtRecord();
}

void BonjourService::StopResolving()
{
    // Called only for its check: it throws before the pointer is used on the next line. Resolve
    // does the same.
    object();
    m_nsns->stop();
}

void BonjourService::Resolve(double timeoutSeconds)
{
    object();
    m_nsns->resolve(timeoutSeconds);
}

void BonjourService::AddParent(BonjourControl* control)
{
    if (control)
        ParentBonjourControls.append(QPointer<BonjourControl>(control));
}

// Drops controls that no longer exist while collecting the others. Walking backwards keeps the
// remaining indexes valid after a removal and returns the latest parent first: A, a deleted one, C
// gives C, A.
QList<BonjourControl*> BonjourService::FindParents()
{
    QList<BonjourControl*> out;
    for (qsizetype i = ParentBonjourControls.size() - 1; i >= 0; --i) {
        if (ParentBonjourControls[i].isNull())
            ParentBonjourControls.removeAt(i);
        else
            out.append(ParentBonjourControls[i].data());
    }
    return out;
}

// ---- the control ----------------------------------------------------------

QList<QPointer<BonjourControl>>& BonjourControls()
{
    static QList<QPointer<BonjourControl>> controls;
    return controls;
}

// Enters a control once and sweeps out deleted ones on the way. A null control just triggers the
// sweep.
void RegisterControl(BonjourControl* control)
{
    auto& list = BonjourControls();
    bool found = false;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].isNull())
            list.removeAt(i);
        else if (list[i].data() == control)
            found = true;
    }
    if (!found && control)
        list.append(QPointer<BonjourControl>(control));
}

BonjourControl::BonjourControl(QObject* parent)
    : QObject(parent)
{
    RegisterControl(this);
}

// Nothing is unregistered here: the QPointer in the list turns null, and the next RegisterControl
// removes it.
BonjourControl::~BonjourControl() = default;

void BonjourControl::BrowseBonjourServicesOfType(const QString& type, const QString& domain)
{
    // A later browse replaces the browser of an earlier one.
    NetBrowser = ServiceDiscovery::instance().newBrowser();
    if (!NetBrowser)
        return;
    // Connected before the search starts, so that early results are not missed. Services already
    // in BSS from an earlier browse stay there.
    RegisterServiceBrowser(*NetBrowser);
    NetBrowser->searchForServicesOfType(type, domain);
}

void BonjourControl::RegisterServiceBrowser(NetServiceBrowser& browser)
{
    connect(&browser, &NetServiceBrowser::serviceAdded, this, &BonjourControl::Handle_ServiceAdded);
    connect(&browser, &NetServiceBrowser::serviceRemoved, this, &BonjourControl::Handle_ServiceRemoved);
    connect(&browser, &NetServiceBrowser::searchError, this, &BonjourControl::BrowsingError);
    connect(&browser, &NetServiceBrowser::searchStopped, this, &BonjourControl::BrowsingStopped);
}

void BonjourControl::RegisterBonjourService(const BonjourServiceRef& service)
{
    BSS.append(service);
    service->AddParent(this);
    // The lambdas are stored in connections of the service itself. A shared pointer captured there
    // would keep the service alive forever, so they hold a weak one and lock it just for the
    // signal.
    const std::weak_ptr<BonjourService> weak = service;
    connect(service.get(), &BonjourService::Resolved, this, [this, weak] {
        if (auto s = weak.lock())
            emit ServiceResolved(s);
    });
    connect(service.get(), &BonjourService::ResolutionError, this, [this, weak](int code, int domain) {
        if (auto s = weak.lock())
            emit ServiceResolutionError(s, code, domain);
    });
    connect(service.get(), &BonjourService::StoppedResolving, this, [this, weak] {
        if (auto s = weak.lock())
            emit ServiceStoppedResolving(s);
    });
    connect(service.get(), &BonjourService::TXTDataChanged, this, [this, weak] {
        if (auto s = weak.lock())
            emit ServiceTXTRecordChanged(s);
    });
}

void BonjourControl::Handle_ServiceAdded(const NetServiceRef& object, bool moreComing)
{
    if (!object)
        return;
    BonjourServiceRef service = BonjourService::CreateFromCocoaObject(object);
    // Registered before the signal, so a slot of ServiceAdded already finds the service through
    // FindService or DoesUseObject.
    RegisterBonjourService(service);
    emit ServiceAdded(service, moreComing);
}

void BonjourControl::Handle_ServiceRemoved(const NetServiceRef& object, bool moreComing)
{
    if (!object)
        return;
    // Matching goes by name, type and domain without regard to case, so the removal may arrive
    // with a different object than the addition did. Only the first match is removed.
    const QString name = object->name();
    const QString type = object->type();
    const QString domain = object->domain();
    for (qsizetype i = 0; i < BSS.size(); ++i) {
        const BonjourServiceRef s = BSS[i];
        if (s->Name().compare(name, Qt::CaseInsensitive) == 0 && s->Type().compare(type, Qt::CaseInsensitive) == 0
            && s->Domain().compare(domain, Qt::CaseInsensitive) == 0) {
            emit ServiceRemoved(s, moreComing); // still held while the event runs
            // Removed by value and not by index, because a slot of the signal may have changed BSS
            // and shifted the positions.
            BSS.removeOne(s);
            return;
        }
    }
}

bool BonjourControl::DoesUseObject(const BonjourService& service) const
{
    // Without this check, two services that both lack an object would count as the same.
    if (!service.nsns())
        return false;
    for (const BonjourServiceRef& s : BSS) {
        if (s->nsns() == service.nsns())
            return true;
    }
    return false;
}

// Compares object identity, unlike Handle_ServiceRemoved. With `remove` the service leaves BSS,
// and the returned reference keeps it alive for the caller.
BonjourServiceRef BonjourControl::FindService(const NetServiceRef& object, bool remove)
{
    for (qsizetype i = 0; i < BSS.size(); ++i) {
        if (BSS[i]->nsns() == object) {
            BonjourServiceRef found = BSS[i];
            if (remove)
                BSS.removeAt(i);
            return found;
        }
    }
    return nullptr;
}

void BonjourControl::ResolveBonjourService(
    const QString& name, const QString& type, const QString& domain, double timeoutSeconds)
{
    NetServiceRef object = ServiceDiscovery::instance().initForResolving(name, type, domain);
    if (!object)
        return;
    // The list holds a reference beyond this call, as the local one ends with it. The control is
    // attached before resolve, so it can be read from the object as soon as events arrive.
    NetServices.append(object);
    AttachedPropertiesModule::AttachedProperty(
        object.get(), QStringLiteral("ParentBonjourControl"), QVariant::fromValue<QObject*>(this));
    object->resolve(timeoutSeconds);
}

} // namespace cv::BonjourModule

namespace cv::AttachedPropertiesModule {

namespace {

// The QPointer shows when the owner has been destroyed. Entries are held by shared_ptr so that
// their addresses, and the dictionary pointers handed out, survive changes to the list.
struct Entry {
    QPointer<QObject> owner;
    PropertyDictionary properties;
};

// Unset until Init runs, which CleanUp sees to on first use.
std::optional<QList<std::shared_ptr<Entry>>>& Storage()
{
    static std::optional<QList<std::shared_ptr<Entry>>> storage;
    return storage;
}

} // namespace

// A name that differs only in case replaces the value and keeps the first spelling.
void PropertyDictionary::set(const QString& name, const QVariant& value)
{
    for (auto& e : m_entries) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    m_entries.append({ name, value });
}

QVariant PropertyDictionary::value(const QString& name) const
{
    for (const auto& e : m_entries) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return e.second;
    }
    // An invalid QVariant stands for a missing name.
    return {};
}

// Replaces the whole store, which drops the properties of living owners too and invalidates
// dictionary pointers handed out before.
void Init()
{
    Storage() = QList<std::shared_ptr<Entry>>();
}

void CleanUp()
{
    auto& storage = Storage();
    if (!storage) {
        Init();
        return;
    }
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (qsizetype i = storage->size() - 1; i >= 0; --i) {
        if ((*storage)[i]->owner.isNull())
            storage->removeAt(i);
    }
}

PropertyDictionary* FindDictionaryForObject(QObject* owner, bool create)
{
    // Must come first: it creates the store if needed, so the dereference below is valid, and it
    // removes entries of destroyed owners. The returned pointer stays valid until its owner is
    // gone and a later call cleans up, or until Init.
    CleanUp();
    auto& storage = *Storage();
    for (const auto& entry : storage) {
        if (entry->owner.data() == owner && owner)
            return &entry->properties;
    }
    if (!create || !owner)
        return nullptr;
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    storage.append(entry);
    return &entry->properties;
}

// A null owner gets no dictionary, so the value is dropped silently.
void AttachedProperty(QObject* owner, const QString& name, const QVariant& value)
{
    if (PropertyDictionary* d = FindDictionaryForObject(owner, true))
        d->set(name, value);
}

// May still count owners destroyed since the last CleanUp, as it does not clean up itself.
int StorageSize()
{
    return Storage() ? int(Storage()->size()) : 0;
}

} // namespace cv::AttachedPropertiesModule
