/*
 * Holds menu rows and the selected index, and emits changed after each edit, once both already
 * have their new values.
 */
#include "discovery/PrinterMenu.h"

#include <QStringList>

namespace cv {

void PrinterMenu::removeAllRows()
{
    m_rows.clear();
    m_selected = -1;
    emit changed();
}

void PrinterMenu::addRow(const QString& text, UtilityMod::AvailablePrinterRef record)
{
    m_rows.append({ text, std::move(record) });
    emit changed();
}

void PrinterMenu::select(int index)
{
    // An index outside the rows selects none, so text() and selectedRecord() need only test for -1
    // before calling at().
    m_selected = (index >= 0 && index < m_rows.size()) ? index : -1;
    emit changed();
}

QStringList PrinterMenu::texts() const
{
    QStringList out;
    for (const Row& r : m_rows)
        out.append(r.text);
    return out;
}

QString PrinterMenu::text() const
{
    return m_selected >= 0 ? m_rows.at(m_selected).text : QString();
}

UtilityMod::AvailablePrinterRef PrinterMenu::selectedRecord() const
{
    return m_selected >= 0 ? m_rows.at(m_selected).record : nullptr;
}

} // namespace cv
