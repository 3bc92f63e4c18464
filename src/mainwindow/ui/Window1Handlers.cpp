// Handlers of the main window's controls, named control_event. The tab bar's
// handlers and the open handlers whose rows the layout gives are here; the
// others are filled in by the subsystems named above each group.
#include "mainwindow/ui/Window1.h"

#include "advanced/ui/advancedSettings.h"
#include "app/Pictures.h"
#include "extraction/presets/ui/PresetWindows.h"
#include "maintenance/MaintenanceController.h"
#include "mainwindow/ui/DesignFont.h"
#include "mainwindow/WindowHeights.h"
#include "platform/DialogService.h"
#include "platform/ModifierSource.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

namespace cv {

namespace {

// Tells the window when the Option key goes down in any of its widgets.
class OptionKeyWatch final : public QObject {
public:
    // The window is passed as the QObject parent, so Qt deletes the watch together with the
    // window. Nothing else frees it, because watchOptionKey keeps no pointer.
    explicit OptionKeyWatch(Window1* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    // Sits on the application object, so it sees events before their receivers do. One key press
    // can come through several times, since Qt offers an ignored key event to the parent widgets
    // in turn. That does no harm, because optionKeyPressed acts only while the option group is
    // hidden.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes first because the cast to QKeyEvent is valid only for key events,
        // and because it lets the great mass of other events through at little cost.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto* widget = qobject_cast<QWidget*>(watched);
            // Qt reports the Mac's Option key as Key_Alt. Auto-repeat is left out so that a held
            // key counts once. The widget is null when the watched object is not a QWidget, such
            // as the native window object, and the window() test keeps out keys pressed in dialogs
            // and other top-level windows.
            if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && widget && widget->window() == m_window)
                m_window->optionKeyPressed();
        }
        // False lets the event travel on, so the Option key keeps its normal effect in the focused
        // control.
        return false;
    }

private:
    // Not owned; the window owns this object.
    Window1* m_window;
};

} // namespace

// Call it once per window, with the application object already in place: a second call would
// install a second filter that reports the same presses again.
void Window1::watchOptionKey()
{
    qApp->installEventFilter(new OptionKeyWatch(this));
}

// ---- Tab bar -------------------------------------------------------------------

void Window1::MainTabs_Open()
{
    // The count must agree with the two rows of the icon table and the two captions in
    // MainTabs_CellPaint, and with the indexes 0 and 1 that MainTabs_SelectionChanged tests.
    MainTabs->setItemCount(2); // Install, Maintenance
}

// Paints one tab, taking the painter's whole device as that tab's cell with its origin at 0,0. The
// order matters: background, icon, edges, then caption, each lying over what came before.
void Window1::MainTabs_CellPaint(QPainter* g, int index)
{
    // Device pixels are turned into logical ones, the units the painter draws in. A device 736 by
    // 80 pixels at a ratio of 2 gives a cell 368 by 40.
    const qreal ratio = g->device()->devicePixelRatioF();
    const int width = int(g->device()->width() / ratio);
    const int height = int(g->device()->height() / ratio);
    const int s = MainTabs->selectedCell();
    const int n = MainTabs->itemCount();
    const bool selected = index == s;
    // The right-hand separator is left out on the last tab and on the tab just before the selected
    // one, whose own left edge takes its place. With two tabs and the first selected, tab 0 draws
    // it (0 < 1 and 0 is not -1); with the second selected, tab 0 leaves it out (0 equals 1 - 1)
    // and tab 1 draws its left edge instead.
    const bool separator = index < n - 1 && index != s - 1;

    const QFont font = designFont(12);
    g->setFont(font);

    // An unselected tab gets no fill, so whatever lies beneath it shows through.
    if (selected)
        g->fillRect(0, 0, width, height, QColor(0xFA, 0xFA, 0xFA));

    static const char* const icons[2][2] = { { "Add", "AddOn" }, { "Maintenance", "MaintenanceOn" } };
    // The row is the tab and the column its state. The range test keeps an index without a table
    // row from reading past the array; such a tab is drawn without icon or caption.
    if (index >= 0 && index < 2) {
        const QPixmap icon = picture(QString::fromLatin1(icons[index][selected ? 1 : 0]));
        if (!icon.isNull())
            g->drawPixmap(QRect(15, 5, 30, 30), icon);
    }

    // One-pixel edges, filled as rows and columns (a translucent pen stroke
    // costs milliseconds at the first paint); the faint ones at 20 %.
    const QColor edge(40, 44, 49);
    // An alpha of 51 out of 255 is the 20 % named above.
    const QColor faintEdge(40, 44, 49, 51);
    g->fillRect(0, 0, width, 1, edge);
    if (!selected)
        g->fillRect(0, height - 1, width, 1, faintEdge);
    // The selected tab gets no bottom line in the step before this one, which leaves it open
    // towards the page below.
    if (separator)
        g->fillRect(width - 1, 0, 1, height, faintEdge);
    if (selected && index > 0)
        g->fillRect(0, 0, 1, height, faintEdge);
    // A faint white column directly inside the dark one gives the separator a light side; at a
    // width of 368 they are columns 366 and 367.
    if (separator)
        g->fillRect(width - 2, 0, 1, height, QColor(0xFF, 0xFF, 0xFF, 51));

    g->setPen(selected ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const QString caption = index == 0 ? QStringLiteral("Install")
        : index == 1                   ? QStringLiteral("Maintenance")
                                       : QString();
    // drawText places text by its baseline, so the ascent is added to the top of the centred line.
    // In a cell 368 by 40, a caption 68 wide with a height of 16 and an ascent of 12 starts at x =
    // 150 with its baseline at y = 12 + 12 = 24.
    const QFontMetricsF metrics(font);
    const int x = int((width - metrics.horizontalAdvance(caption)) / 2.0);
    const int y = int((height - metrics.height()) / 2.0 + metrics.ascent());
    g->drawText(x, y, caption);
}

// Brings the page panel, the isInstalling flag and the window height in line with the chosen tab.
// An index other than 0 or 1 only clears fromTest.
void Window1::MainTabs_SelectionChanged(int index)
{
    // A test print left through the tab bar no longer returns anywhere.
    fromTest = false;
    if (index == 0) {
        UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), true);
        // dontReload works for one switch: code that sets it before selecting the Install tab
        // keeps the present print settings and wizard page, and it is cleared below so that the
        // next switch starts again from the defaults on page 0.
        if (!dontReload) {
            UtilityMod::SetPrintSetDefaults();
            PagePanel3->setValue(0);
        }
        TabPanel1->setValue(kInstallTab);
        // Asked for after setValue(0), whose Change handler can request a height of its own, so
        // that the tab's height is the last one requested here.
        smoothResize(WindowHeights::kInstallTab);
        dontReload = false;
    } else if (index == 1) {
        UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        TabPanel1->setValue(kMaintenanceTab);
        // The state of the key is read at the moment of the switch, so holding Option while
        // choosing the tab opens it with the group shown, and choosing it without the key hides
        // the group again.
        showOptionGroup(ModifierSource::instance().optionDown());
        // The refresh button gives way to the spinner while the printer menu is filled. Both are
        // put back as soon as fillprintmenu returns, so an early exit added between these lines
        // would have to restore them too.
        refrBtn->setVisible(false);
        portloader->setVisible(true);
        portloader->start();
        fillprintmenu(port);
        refrBtn->setVisible(true);
        portloader->setVisible(false);
        portloader->stop();
    }
}

// Shows or hides the group as a whole and fits the window to it. Going through here keeps the
// widgets in one common state, which optionKeyPressed relies on when it looks at the first of them
// only.
void Window1::showOptionGroup(bool shown)
{
    for (QWidget* w : optionGroup())
        w->setVisible(shown);
    smoothResize(WindowHeights::forMaintenanceTab(shown));
}

void Window1::optionKeyPressed()
{
    // The tab bar's selection alone is not enough, as the main panel or the tab panel may be
    // showing something else at that moment.
    const bool onMaintenance = mainPanel->value() == kMainInterface && TabPanel1->value() == kMaintenanceTab
        && MainTabs->selectedCell() == 1;
    // isHidden reports the widget's own hidden state, whereas isVisible would also depend on its
    // parents. The group must not be empty, because constFirst needs an element. Releasing the key
    // does not hide the group.
    if (onMaintenance && optionGroup().constFirst()->isHidden())
        showOptionGroup(true);
}

// ---- Wizard page entry: the window's height ----------------------------------------

void Window1::PagePanel3_Change()
{
    // The lists are emptied only where printers are listed: page 4 while PagePanel4 shows its page
    // 0, and page 17. On page 4 with PagePanel4 at 1, the network address page, they keep their
    // rows. Clearing has to come before the wizard's handler, which fills the printer list.
    const int page = PagePanel3->value();
    if ((page == 4 && PagePanel4->value() == 0) || page == 17) {
        ListBox1->clear();
        ListBox2->clear();
        PopupMenu3->clear();
    }
    // Height, the printer list of page 4 and the courier menu of page 10.
    wizard().PagePanel3_Change();
}

// ---- Open handlers whose rows the layout gives ------------------------------------

void Window1::connectionPop_Open()
{
    // The layout row already carries the USB entry, so without the clear it would stand in the
    // menu twice.
    connectionPop->clear();
    connectionPop->addItems({ QStringLiteral("USB Connected Printer"), QStringLiteral("Network Connected Printer"),
        QStringLiteral("Bonjour Shared Printer"), QStringLiteral("Corvantis Tetherly Shared Printer") });
    connectionPop->setCurrentIndex(0);
}

void Window1::PopupMenu5_Open()
{
    // The layout gives this menu no rows, so nothing is cleared first. The handler counts on
    // running once, as each run appends the three entries.
    PopupMenu5->addItems({ QStringLiteral("HP Jet Direct - RAW"), QStringLiteral("IPP-Internet Printing Protocol"),
        QStringLiteral("TCP-IP LPR/LPD") });
}

void Window1::measPop_Open()
{
    // The layout supplies "mm" and "in", so this picks index 1. Looking the unit up by its text
    // keeps working if the rows are reordered; if it were missing, findText would return -1 and
    // leave nothing selected.
    measPop->setCurrentIndex(measPop->findText(QStringLiteral("in")));
}

// ---- Maintenance (filled by the maintenance tools) ----------------------------------

void Window1::fillprintmenu(QComboBox*)
{
    // The combo box passed in is not used; the controller gets no argument, so passing another box
    // would not change which one is filled.
    maintenance().fillprintmenu();
}
void Window1::unCompBtn_Action()
{
    maintenance().unCompBtn_Action();
}
void Window1::pauseSaveBtn_Action()
{
    maintenance().pauseSaveBtn_Action();
}
void Window1::delChunkSaveBtn_Action()
{
    maintenance().delChunkSaveBtn_Action();
}
void Window1::debugChk_Action()
{
    // Unlike the button handlers around it, this one hands the new state over as an argument.
    maintenance().debugChk_Action(debugChk->isChecked());
}
void Window1::debugChk_Open()
{
    maintenance().debugChk_Open();
}
void Window1::sendBtn_Action()
{
    maintenance().sendBtn_Action();
}
void Window1::maintTestBtn_Action()
{
    maintenance().maintTestBtn_Action();
}
void Window1::maintQueueBtn_Action()
{
    maintenance().maintQueueBtn_Action();
}
void Window1::maintIntNameBtn_Action()
{
    maintenance().maintIntNameBtn_Action();
}
void Window1::maintDelBtn_Action()
{
    maintenance().maintDelBtn_Action();
}
void Window1::uninstBtn_Action()
{
    maintenance().uninstBtn_Action();
}
void Window1::maintAdjDefBtn_Action()
{
    maintenance().maintAdjDefBtn_Action();
}
void Window1::maintAdjExtracBtn_Action()
{
    maintenance().maintAdjExtracBtn_Action();
}
void Window1::maintExportBtn_Action()
{
    maintenance().maintExportBtn_Action();
}
void Window1::maintImportBtn_Action()
{
    maintenance().maintImportBtn_Action();
}
void Window1::maintAdjPageBtn_Action()
{
    maintenance().maintAdjPageBtn_Action();
}
void Window1::maintCalibrateBtn_Action()
{
    maintenance().maintCalibrateBtn_Action();
}
void Window1::maintResetPrinterBtn_Action()
{
    maintenance().maintResetPrinterBtn_Action();
}
void Window1::refrBtn_Action()
{
    maintenance().refrBtn_Action();
}
void Window1::port_Change()
{
    maintenance().port_Change();
}

// ---- Wizard (the rest is in src/wizard/ui/Window1WizardHandlers.cpp) ----------------------

void Window1::printerPop1_Change()
{
    // The index is -1 while the menu is empty, for example after it has been cleared. Without the
    // test, an empty text would be proposed as the printer's name.
    if (printerPop1->currentIndex() >= 0)
        wizard().proposeName(printerPop1->currentText());
}

// ---- Label sizes (filled by the label-size pages) -----------------------------------

// The location page and page 9 are in src/sizes/ui/Window1SizeHandlers.cpp.

// ---- Extraction presets (filled by the extraction questions) -------------------------

namespace {

// Page values of the preset pages and the pages they lead to.
enum PresetPage {
    // These have to equal the page numbers in the Install tab's control rows: sizesPop is on page
    // 9, courierPop on 10, PushButton10's label on 11, printFromLst on 22 and printTypeLst on 23.
    // Moving a page there means changing its value here.
    kSizesPage = 9,
    kCourierPage = 10,
    kExtractionExplainedPage = 11,
    kPrintFromPage = 22,
    kLabelTypePage = 23,
};

// The left edge of page 12's preset popup: one for the custom row, one for
// a stored preset's row.
constexpr int kPresetPopCustomLeft = 254;
// The popup is 222 wide, so from 188 it ends at 410 and stays clear of pageSizPop, which begins at
// 425. From the custom position, 254, it would end at 476 and overlap it.
constexpr int kPresetPopPresetLeft = 188;

// A picture scaled to `height` with its proportions kept, centred across
// `area` and `top` below its top edge. False when there is no picture.
bool drawCentred(QPainter* g, const QRect& area, const QPixmap& picture, int height, int top)
{
    // The height is the divisor below, so a picture without one is turned away here as well.
    if (picture.isNull() || picture.height() <= 0)
        return false;
    // A picture of 200 by 100 drawn 30 high becomes 60 wide; in an area 286 wide its left edge
    // lies (286 - 60) / 2 = 113 from the area's left.
    const int width = int(qRound(picture.width() * double(height) / picture.height()));
    g->drawPixmap(QRect(area.left() + (area.width() - width) / 2, area.top() + top, width, height), picture);
    return true;
}

// Gives the first column of the first selected row, or a null string when nothing is selected.
QString selectedText(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.constFirst()->text(0);
}

// The preset a row of the label-type list stands for (its position in
// Window1::extractions), or -1 for the "Other" row.
int presetOfRow(QTreeWidget* list, int row)
{
    // A row must have its number stored under UserRole: an unset value reads as 0 and would pass
    // for the first preset. A row outside the list gives -1.
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace

// The result -1 stands both for no selection and for the "Other" row, so a caller that must tell
// them apart has to test the selection first.
int Window1::chosenPreset() const
{
    const QList<QTreeWidgetItem*> chosen = printTypeLst->selectedItems();
    return chosen.isEmpty() ? -1 : presetOfRow(printTypeLst, printTypeLst->indexOfTopLevelItem(chosen.constFirst()));
}

// Checks the preset before anything is written, so a rejected one leaves printerVars as it was.
// False means the user has already seen the message and the caller should stay on its page. The
// index must lie within extractions, since at() does not accept one outside it.
bool Window1::storePreset(int index)
{
    const extracSetting& preset = extractions.at(index);
    const QString problem = extraction::presetProblem(preset);
    if (!problem.isEmpty()) {
        DialogService::instance().message(problem);
        return false;
    }
    extraction::writePreset(preset, UtilityMod::printerVars);
    return true;
}

// Page 21: two labels on one sheet.
void Window1::amazNoBtn_Action()
{
    // Both answers write the flag, so an earlier Yes does not survive when the user comes back and
    // chooses No.
    UtilityMod::printerVars.setFlag(QStringLiteral("amazSpecial"), false);
    wizard().openExtraction();
}

void Window1::amazYesBtn_Action()
{
    // The sheet's two labels are the driver's own Amazon mode.
    UtilityMod::printerVars.setFlag(QStringLiteral("amazSpecial"), true);
    // This answer goes straight to the name page, past the extraction window that No opens.
    wizard().showNameAgain();
}

// Page 11: extraction explained.
void Window1::PushButton10_Action()
{
    // A window that is still open is reused and brought to the front. As closing deletes it, this
    // test depends on m_exampleWindow turning null at that point; a plain pointer would be left
    // dangling.
    if (!m_exampleWindow) {
        m_exampleWindow = new ExtractionExampleWindow(this);
        m_exampleWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_exampleWindow->show();
    m_exampleWindow->raise();
}

void Window1::nextBtn10_Action()
{
    // The wizard does not follow the page numbers here: page 11 comes before page 10, and its Back
    // button leads to page 9.
    PagePanel3->setValue(kCourierPage);
}

void Window1::backBtn82_Action()
{
    // In spite of its name this is a way forward: the layout captions the button "No Extraction".
    wizard().withoutExtraction();
}

void Window1::backBtn8113_Action()
{
    PagePanel3->setValue(kSizesPage);
}

// Page 12: extraction presets.
void Window1::nextBtn11_Action()
{
    const int row = extracPresetPop->currentIndex();
    // The last row is the custom one. With the layout's six rows, 0 to 4 are looked up as presets,
    // while row 5 and an empty selection (-1) skip the block.
    if (row >= 0 && row < extracPresetPop->count() - 1) {
        const QString name = extracPresetPop->currentText();
        // The popup holds only names, so the preset is found by name. An unknown one is reported
        // and the page stays, instead of going on with settings that were never stored.
        const int index = extraction::presetNamed(extractions, name);
        if (index < 0) {
            DialogService::instance().message(QStringLiteral("There is no stored extraction preset for %1.").arg(name));
            return;
        }
        // storePreset has shown the reason already, so returning quietly is enough.
        if (!storePreset(index))
            return;
    }
    // The custom row's values are those the extraction window stored.
    wizard().showNameAgain();
}

void Window1::backBtn811_Action()
{
    PagePanel3->setValue(kExtractionExplainedPage);
}

void Window1::customExtracBtn_Action()
{
    {
        // Change signals are held back while the last row is selected, and the handler is then
        // called directly. It therefore runs exactly once, even if the row was selected already,
        // when Qt would send no signal. The inner scope ends the blocking before that call.
        const QSignalBlocker quiet(extracPresetPop.get());
        extracPresetPop->setCurrentIndex(extracPresetPop->count() - 1);
    }
    extracPresetPop_Change();
}

void Window1::extracPresetPop_Change()
{
    QComboBox* pop = extracPresetPop;
    // An empty popup counts as custom too, because its current index of -1 equals 0 - 1.
    const bool custom = pop->currentIndex() == pop->count() - 1;
    // The offset is the parent's left edge in window coordinates, needed because move() works in
    // the parent's. If the popup lies at 191 in the window and at 180 in its parent, the offset is
    // 11, and the custom position 254 becomes 243.
    const int offset = pop->mapTo(this, QPoint()).x() - pop->x();
    pop->move((custom ? kPresetPopCustomLeft : kPresetPopPresetLeft) - offset, pop->y());
    if (custom)
        wizard().openExtraction();
}

// Page 22: where the user prints from.
void Window1::printingFromBackBtn_Action()
{
    PagePanel3->setValue(kSizesPage);
}

void Window1::printingFromNextBtn_Action()
{
    // The Next button is disabled while nothing is selected; this test covers a call that reaches
    // the handler all the same.
    if (printFromLst->selectedItems().isEmpty())
        return;
    const QString site = selectedText(printFromLst);
    // The two fixed rows name no site, so they are dealt with before the preset lookup: another
    // website needs the user's own extraction, another application goes on without any.
    if (site == QLatin1String(extraction::kOtherWebsiteRow)) {
        wizard().openExtraction();
        return;
    }
    if (site == QLatin1String(extraction::kOtherApplicationRow)) {
        wizard().withoutExtraction();
        return;
    }
    // The list may still hold the rows of a site chosen earlier; clear() also deletes their items.
    printTypeLst->clear();
    for (int index : extraction::presetsOfSite(extractions, site)) {
        auto* item = new QTreeWidgetItem(QStringList { extractions.at(index).name, QString() });
        // The row remembers the preset's position, not a copy of it, so extractions must keep its
        // order while this list is in use. The empty second column is the place where
        // printTypeLst_CellTextPaint draws the preview icon.
        item->setData(0, Qt::UserRole, index);
        printTypeLst->addTopLevelItem(item);
    }
    auto* other = new QTreeWidgetItem(QStringList { QString::fromLatin1(extraction::kOtherLabelTypeRow), QString() });
    // The -1 has to be stored explicitly, since a missing value would read as preset 0.
    other->setData(0, Qt::UserRole, -1);
    printTypeLst->addTopLevelItem(other);
    // The new rows start unselected, but the button may have been left enabled by an earlier
    // visit.
    printingLabelTypeNextBtn->setEnabled(false);
    // The picture depends on the selection in printFromLst, of which its widget is not told, so it
    // has to be asked to repaint.
    selCourImg->update();
    PagePanel3->setValue(kLabelTypePage);
}

bool Window1::printFromLst_CellBackgroundPaint(QPainter*, const QRect&, int, int)
{
    return false; // the list's own background and selection
}

bool Window1::printFromLst_CellTextPaint(QPainter* g, const QRect& cell, int row, int)
{
    const QTreeWidgetItem* item = printFromLst->topLevelItem(row);
    if (!item)
        return false;
    // Where a row has no logo, or its picture cannot be had, the result is false and the list
    // shows the site's name as text instead.
    const QString logo = extraction::courierLogo(item->text(0));
    if (logo.isEmpty())
        return false;
    return drawCentred(g, cell, Pictures::picture(logo), 30, 5);
}

void Window1::printFromLst_Change()
{
    printingFromNextBtn->setEnabled(!printFromLst->selectedItems().isEmpty());
}

// Page 23: the label type of the chosen site.
void Window1::printingLabelTypeBackBtn_Action()
{
    PagePanel3->setValue(kPrintFromPage);
}

void Window1::printingLabelTypeNextBtn_Action()
{
    // Without this test an empty selection would be taken for the "Other" row, as chosenPreset
    // gives -1 for both.
    if (printTypeLst->selectedItems().isEmpty())
        return;
    const int index = chosenPreset();
    if (index < 0) {
        // Replaces a courier left by an earlier choice before the user sets up an extraction by
        // hand.
        UtilityMod::printerVars.setText(QStringLiteral("usingCourier"), QString::fromLatin1(extraction::kNoCourier));
        wizard().openExtraction();
        return;
    }
    if (!storePreset(index))
        return;
    // Written only after the preset has been accepted, so that a rejected one does not change the
    // courier.
    UtilityMod::printerVars.setText(QStringLiteral("usingCourier"), extractions.at(index).forSite);
    wizard().showNameAgain();
}

bool Window1::printTypeLst_CellBackgroundPaint(QPainter*, const QRect&, int, int)
{
    return false; // the list's own background and selection
}

bool Window1::printTypeLst_CellTextPaint(QPainter* g, const QRect& cell, int row, int column)
{
    const QTreeWidgetItem* item = printTypeLst->topLevelItem(row);
    // Only the second column is painted here; the first keeps the text the list draws itself.
    if (column != 1 || !item)
        return false;
    const QPixmap icon = item->isSelected() ? Pictures::previewIcoOn() : Pictures::previewIco();
    // Centres the icon at its own size: one of 16 by 12 in a cell 30 by 40 lands 7 from the left
    // and 14 from the top.
    if (!icon.isNull())
        g->drawPixmap(
            cell.left() + (cell.width() - icon.width()) / 2, cell.top() + (cell.height() - icon.height()) / 2, icon);
    return true;
}

void Window1::printTypeLst_Change()
{
    // The button follows the selection both ways, so it goes off again when the list is cleared.
    printingLabelTypeNextBtn->setEnabled(!printTypeLst->selectedItems().isEmpty());
    printTypeLst->viewport()->update(); // the chosen row's icon
}

bool Window1::printTypeLst_CellClick(int row, int column, int, int)
{
    const int index = presetOfRow(printTypeLst, row);
    // Only the icon column of a row with a preset opens a preview. The "Other" row gives -1 and
    // stops here, as does a position beyond the end of extractions.
    if (column != 1 || index < 0 || index >= extractions.size())
        return false;
    // At most one preview is kept open. The previous one deletes itself on closing, so pre must
    // turn null when that happens for this test to hold.
    if (pre)
        pre->close();
    auto* window = new prevWindow(extractions.at(index), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    pre = window;
    window->show();
    // The result is false here too, so a click on the icon also selects the row as a click
    // elsewhere does.
    return false;
}

void Window1::selCourImg_Paint(QPainter* g)
{
    // Page 23 shows the logo of the site still selected in page 22's list, so that selection has
    // to last while the label types are on view.
    const QString logo = extraction::courierLogo(selectedText(printFromLst));
    // The logo keeps a margin of 5 above and below: at the layout's height of 35 it is drawn 25
    // high.
    if (!logo.isEmpty())
        drawCentred(g, selCourImg->rect(), Pictures::picture(logo), selCourImg->height() - 10, 5);
}

// ---- Advanced settings ---------------------------------------------------------------

void Window1::advSettBtn_Action()
{
    // Each click makes a new window. No pointer to it is kept, so deletion on close is what frees
    // it before its parent goes.
    auto* window = new advancedSettings(this, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

} // namespace cv
