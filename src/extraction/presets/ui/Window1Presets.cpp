/*
 * Fills the main window's printing-from list from the stored presets, or reports that the database
 * did not open.
 */
#include "extraction/presets/ExtractionPresets.h"
#include "mainwindow/ui/Window1.h"
#include "platform/DialogService.h"

#include <QTreeWidgetItem>

namespace cv {

void Window1::loadPrintFromList()
{
    if (!extraction::loadPresets(extractions)) {
        DialogService::instance().message(QStringLiteral("Could Not Open Database"));
        return;
    }
    // Rows are appended; the list is not cleared first.
    for (const QString& row : extraction::printFromRows(extractions))
        printFromLst->addTopLevelItem(new QTreeWidgetItem(QStringList { row }));
}

} // namespace cv
