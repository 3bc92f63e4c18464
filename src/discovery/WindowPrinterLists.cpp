/*
 * Turns the text listings of printer backends into rows of the caller's menus, with an
 * AvailablePrinter record behind each row. The two getbackends methods fetch the listings and pass
 * them to readBonjourRows or fillUsbRows, which also accept text directly. USB devices are first
 * gathered in ListBox2, joined there by key with the system's lines, and only then copied to the
 * controls. A control that ends up empty makes the result false; otherwise its first row is
 * selected.
 */
#include "discovery/WindowPrinterLists.h"

#include "discovery/DeviceLines.h"
#include "discovery/Discovery.h"
#include "platform/DialogService.h"

#include <QHash>
#include <QPair>
#include <QSet>

namespace cv {

namespace dl = DeviceLines;
using UtilityMod::AvailablePrinter;

bool WindowPrinterLists::getbackendsbonjour(PrinterMenu* menu)
{
    if (!menu) {
        DialogService::instance().message(QStringLiteral("An error has occured"));
        return false;
    }
    menu->removeAllRows();
    return readBonjourRows(discovery::dnssdListing(), *menu);
}

// Rows are appended, and the result looks at the whole menu, so a caller that wants only this
// listing has to empty the menu first, as getbackendsbonjour does.
bool WindowPrinterLists::readBonjourRows(const QString& dnssdOutput, PrinterMenu& menu)
{
    if (!dnssdOutput.isEmpty()) {
        QSet<QString> listed; // a printer published under two service types is listed once
        for (const QString& line : dl::splitLines(dnssdOutput)) {
            if (!line.contains(QLatin1String("dnssd:"), Qt::CaseInsensitive))
                continue;
            const QString uri = dl::blankField(line, 2);
            // Letter case is ignored here, and the first line with a given URI supplies the name.
            if (listed.contains(uri.toLower()))
                continue;
            listed.insert(uri.toLower());
            auto record = std::make_shared<AvailablePrinter>();
            record->BonjourBackend = uri;
            record->Name = dl::quoteField(line, 4).trimmed();
            ListBox2.rows.append({ record->BonjourBackend, QString(), QString(), QString() });
            menu.addRow(record->Name + QStringLiteral(" - Using Bonjour"), record);
        }
    }
    if (menu.rowCount() == 0)
        return false;
    menu.select(0);
    return true;
}

bool WindowPrinterLists::getbackends(PrinterMenu* menu, PrinterMenu* list)
{
    const QString own = discovery::ownUsbListing();
    const QString system = discovery::systemUsbListing();
    return fillUsbRows(own, system, menu, list);
}

namespace {

// URI, key and name of one USB line; false when the line is skipped.
bool readUsbLine(const QString& line, QString& uri, QString& key, QString& name)
{
    // The URI is written before the test, so the output arguments mean something only when the
    // result is true.
    uri = dl::blankField(line, 2);
    if (dl::startsWithNoCase(line, QStringLiteral("DEBUG:")) || dl::startsWithNoCase(uri, QStringLiteral("DEBUG:")))
        return false;
    key = dl::usbKey(uri);
    name = dl::cleanName(UtilityMod::ReplaceCorvantisNames(dl::quoteField(line, 2)));
    return true;
}

} // namespace

bool WindowPrinterLists::fillUsbRows(
    const QString& ownOutput, const QString& systemOutput, PrinterMenu* menu, PrinterMenu* list)
{
    if (menu)
        menu->removeAllRows();
    if (list)
        list->removeAllRows();
    ListBox2.rows.clear();

    QString uri, key, name;
    if (!ownOutput.isEmpty()) {
        for (const QString& line : dl::splitLines(ownOutput)) {
            // Columns are the own backend's URI, the name, the system's URI (empty until the join
            // below) and the key.
            if (line.contains(QLatin1String("cusb:"), Qt::CaseInsensitive) && readUsbLine(line, uri, key, name))
                ListBox2.rows.append({ uri, name, QString(), key });
        }
    }
    if (!systemOutput.isEmpty()) {
        // Each row takes the URI and name of the last system line with its key
        // (letter case ignored): one pass over the lines, one over the rows.
        QHash<QString, QPair<QString, QString>> lastByKey;
        // A later insert replaces an earlier one: if keys "AB1" and "ab1" both occur, the second
        // line supplies URI and name. System lines whose key has no row in the table add nothing.
        for (const QString& line : dl::splitLines(systemOutput)) {
            if (line.contains(QLatin1String("usb:"), Qt::CaseInsensitive) && readUsbLine(line, uri, key, name))
                lastByKey.insert(key.toCaseFolded(), { uri, name });
        }
        for (BackendTable::Row& row : ListBox2.rows) {
            const auto found = lastByKey.constFind(row[3].toCaseFolded());
            if (found != lastByKey.constEnd()) {
                row[2] = found->first;
                row[1] = found->second;
            }
        }
    }

    // This choice changes only the visible label; the record carries both URIs either way.
    const bool apple = (controlKeyDown && controlKeyDown()) || (menu && menu == printerPop1);
    const QString label = apple ? QStringLiteral("Apple") : QStringLiteral("Corvantis");
    for (const BackendTable::Row& row : ListBox2.rows) {
        auto record = std::make_shared<AvailablePrinter>();
        record->CorvantisBackend = row[0];
        record->Name = row[1];
        record->AppleBackend = row[2];
        record->Serial = row[3];
        const QString text = row[1] + QStringLiteral(" - Using ") + label + QStringLiteral(" USB Backend");
        if (menu)
            menu->addRow(text, record);
        if (list)
            list->addRow(text, record);
    }

    // With neither control given, the result is true even when nothing was listed.
    if (menu) {
        if (menu->rowCount() == 0)
            return false;
        menu->select(0);
    }
    if (list) {
        if (list->rowCount() == 0)
            return false;
        list->select(0);
        list->setFocus();
    }
    return true;
}

} // namespace cv
