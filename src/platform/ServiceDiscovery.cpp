/*
 * Keeps TXT records as lists in insertion order, searched from the front, and gives out the
 * discovery layer in use. An installed layer wins over the platform's, which is made on the first
 * call that finds none installed and then kept.
 */
#include "platform/ServiceDiscovery.h"

namespace cv {

void TxtRecord::set(const QString& key, const QString& value)
{
    for (auto& e : m_entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the value changes: after "Note", setting "note" keeps the spelling "Note" and
            // its place in keys().
            e.second = value;
            return;
        }
    }
    m_entries.append({ key, value });
}

bool TxtRecord::hasKey(const QString& key) const
{
    for (const auto& e : m_entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TxtRecord::value(const QString& key) const
{
    for (const auto& e : m_entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    }
    return {};
}

QStringList TxtRecord::keys() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out.append(e.first);
    return out;
}

namespace {

ServiceDiscovery*& installed()
{
    static ServiceDiscovery* p = nullptr;
    return p;
}

} // namespace

ServiceDiscovery& ServiceDiscovery::instance()
{
    if (installed())
        return *installed();
    static std::unique_ptr<ServiceDiscovery> platform = makePlatformServiceDiscovery();
    return *platform;
}

void ServiceDiscovery::install(ServiceDiscovery* discovery)
{
    // A platform layer already made stays alive, so nullptr brings back that same object.
    installed() = discovery;
}

} // namespace cv
