/*
 * Keeps the discovered printers in a list of key and record pairs, which preserves the order of
 * insertion. Lookup and insertion go through indexOf, a linear search that ignores case, so "USB1"
 * and "usb1" name one entry.
 */
#include "discovery/AvailablePrinter.h"

#include <QStringList>

namespace cv::UtilityMod {

AvailablePrinterMap AvailablePrinters;

int AvailablePrinterMap::indexOf(const QString& key) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

AvailablePrinterRef AvailablePrinterMap::value(const QString& key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : m_entries[i].second;
}

// Replacing keeps the position and the first spelling of the key; only the record changes.
void AvailablePrinterMap::insert(const QString& key, AvailablePrinterRef record)
{
    const int i = indexOf(key);
    if (i < 0)
        m_entries.append({ key, std::move(record) });
    else
        m_entries[i].second = std::move(record);
}

bool AvailablePrinterMap::insertIfAbsent(const QString& key, AvailablePrinterRef record)
{
    if (indexOf(key) >= 0)
        return false;
    m_entries.append({ key, std::move(record) });
    return true;
}

// The list is a copy, but its records are shared with the map, so editing one shows in both.
QList<AvailablePrinterRef> AvailablePrinterMap::values() const
{
    QList<AvailablePrinterRef> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries)
        out.append(e.second);
    return out;
}

QStringList AvailablePrinterMap::keys() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out.append(e.first);
    return out;
}

} // namespace cv::UtilityMod
