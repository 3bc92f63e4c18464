#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace cv::UtilityMod {

// One printer found by discovery: the device URIs of its routes, its display
// name and location, and the USB key. Records are shared: the dictionary and
// every list row that shows the printer hold the same record.
class AvailablePrinter {
public:
    QString AppleBackend; // "usb:" URI of the system's USB backend
    QString BonjourBackend; // "dnssd:" URI
    QString Location;
    QString Name;
    QString CorvantisBackend; // "cusb:" URI of the driver's own USB backend
    QString TetherlyBackend; // "socket://" URI of a printer shared through Tetherly
    QString Serial; // USB key (text after "location=" or "serial=")
};

using AvailablePrinterRef = std::shared_ptr<AvailablePrinter>;

// The dictionary of discovered printers: insertion-ordered, keys compared
// without regard to letter case.
class AvailablePrinterMap {
public:
    bool hasKey(const QString& key) const { return indexOf(key) >= 0; }
    // The record under the key, or null.
    AvailablePrinterRef value(const QString& key) const;
    // Stores the record, replacing one under an equal key (in its place).
    void insert(const QString& key, AvailablePrinterRef record);
    // Stores the record only when no equal key is present; true when stored.
    bool insertIfAbsent(const QString& key, AvailablePrinterRef record);

    QList<AvailablePrinterRef> values() const;
    QStringList keys() const;
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

private:
    int indexOf(const QString& key) const;
    QList<std::pair<QString, AvailablePrinterRef>> m_entries;
};

// The printers of the last discovery. Each discovery replaces it with a new,
// empty dictionary; before the first one it is empty.
extern AvailablePrinterMap AvailablePrinters;

} // namespace cv::UtilityMod

Q_DECLARE_METATYPE(cv::UtilityMod::AvailablePrinterRef)
