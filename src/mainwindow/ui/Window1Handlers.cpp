// Handlers of the main window's controls, named control_event. The tab bar's
// handlers and the open handlers whose rows the layout gives are here; the
// others are filled in by the subsystems named above each group.
#include "mainwindow/ui/Window1.h"

#include "maintenance/MaintenanceController.h"
#include "mainwindow/ui/DesignFont.h"
#include "mainwindow/WindowHeights.h"
#include "platform/ModifierSource.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

namespace cv {

namespace {

// Tells the window when the Option key goes down in any of its widgets.
class OptionKeyWatch final : public QObject {
public:
    explicit OptionKeyWatch(Window1* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && widget && widget->window() == m_window)
                m_window->optionKeyPressed();
        }
        return false;
    }

private:
    Window1* m_window;
};

} // namespace

void Window1::watchOptionKey()
{
    qApp->installEventFilter(new OptionKeyWatch(this));
}

// ---- Tab bar -------------------------------------------------------------------

void Window1::MainTabs_Open()
{
    MainTabs->setItemCount(2); // Install, Maintenance
}

void Window1::MainTabs_CellPaint(QPainter* g, int index)
{
    const qreal ratio = g->device()->devicePixelRatioF();
    const int width = int(g->device()->width() / ratio);
    const int height = int(g->device()->height() / ratio);
    const int s = MainTabs->selectedCell();
    const int n = MainTabs->itemCount();
    const bool selected = index == s;
    const bool separator = index < n - 1 && index != s - 1;

    const QFont font = designFont(12);
    g->setFont(font);

    if (selected)
        g->fillRect(0, 0, width, height, QColor(0xFA, 0xFA, 0xFA));

    static const char* const icons[2][2] = { { "Add", "AddOn" }, { "Maintenance", "MaintenanceOn" } };
    if (index >= 0 && index < 2) {
        const QPixmap icon = picture(QString::fromLatin1(icons[index][selected ? 1 : 0]));
        if (!icon.isNull())
            g->drawPixmap(QRect(15, 5, 30, 30), icon);
    }

    // One-pixel edges, filled as rows and columns (a translucent pen stroke
    // costs milliseconds at the first paint); the faint ones at 20 %.
    const QColor edge(40, 44, 49);
    const QColor faintEdge(40, 44, 49, 51);
    g->fillRect(0, 0, width, 1, edge);
    if (!selected)
        g->fillRect(0, height - 1, width, 1, faintEdge);
    if (separator)
        g->fillRect(width - 1, 0, 1, height, faintEdge);
    if (selected && index > 0)
        g->fillRect(0, 0, 1, height, faintEdge);
    if (separator)
        g->fillRect(width - 2, 0, 1, height, QColor(0xFF, 0xFF, 0xFF, 51));

    g->setPen(selected ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const QString caption = index == 0 ? QStringLiteral("Install")
        : index == 1                   ? QStringLiteral("Maintenance")
                                       : QString();
    const QFontMetricsF metrics(font);
    const int x = int((width - metrics.horizontalAdvance(caption)) / 2.0);
    const int y = int((height - metrics.height()) / 2.0 + metrics.ascent());
    g->drawText(x, y, caption);
}

void Window1::MainTabs_SelectionChanged(int index)
{
    if (index == 0) {
        UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), true);
        if (!dontReload) {
            UtilityMod::SetPrintSetDefaults();
            PagePanel3->setValue(0);
        }
        TabPanel1->setValue(kInstallTab);
        smoothResize(WindowHeights::kInstallTab);
        dontReload = false;
    } else if (index == 1) {
        UtilityMod::printerVars.setFlag(QStringLiteral("isInstalling"), false);
        TabPanel1->setValue(kMaintenanceTab);
        showOptionGroup(ModifierSource::instance().optionDown());
        refrBtn->setVisible(false);
        portloader->setVisible(true);
        portloader->start();
        fillprintmenu(port);
        refrBtn->setVisible(true);
        portloader->setVisible(false);
        portloader->stop();
    }
}

void Window1::showOptionGroup(bool shown)
{
    for (QWidget* w : optionGroup())
        w->setVisible(shown);
    smoothResize(WindowHeights::forMaintenanceTab(shown));
}

void Window1::optionKeyPressed()
{
    const bool onMaintenance = mainPanel->value() == kMainInterface && TabPanel1->value() == kMaintenanceTab
        && MainTabs->selectedCell() == 1;
    if (onMaintenance && optionGroup().constFirst()->isHidden())
        showOptionGroup(true);
}

// ---- Wizard page entry: the window's height ----------------------------------------

void Window1::PagePanel3_Change()
{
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
    connectionPop->clear();
    connectionPop->addItems({ QStringLiteral("USB Connected Printer"), QStringLiteral("Network Connected Printer"),
        QStringLiteral("Bonjour Shared Printer"), QStringLiteral("Corvantis Tetherly Shared Printer") });
    connectionPop->setCurrentIndex(0);
}

void Window1::PopupMenu5_Open()
{
    PopupMenu5->addItems({ QStringLiteral("HP Jet Direct - RAW"), QStringLiteral("IPP-Internet Printing Protocol"),
        QStringLiteral("TCP-IP LPR/LPD") });
}

void Window1::measPop_Open()
{
    measPop->setCurrentIndex(measPop->findText(QStringLiteral("in")));
}

// ---- Maintenance (filled by the maintenance tools) ----------------------------------

void Window1::fillprintmenu(QComboBox*)
{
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
}

// ---- Label sizes (filled by the label-size pages) -----------------------------------

// The location page and page 9 are in src/sizes/ui/Window1SizeHandlers.cpp.

// ---- Extraction presets (filled by the extraction questions) -------------------------

void Window1::amazNoBtn_Action()
{
}
void Window1::amazYesBtn_Action()
{
}
void Window1::PushButton10_Action()
{
}
void Window1::nextBtn10_Action()
{
}
void Window1::backBtn82_Action()
{
}
void Window1::nextBtn11_Action()
{
}
void Window1::backBtn811_Action()
{
}
void Window1::customExtracBtn_Action()
{
}
void Window1::extracPresetPop_Change()
{
}
void Window1::backBtn8113_Action()
{
}
void Window1::printingFromBackBtn_Action()
{
}
void Window1::printingFromNextBtn_Action()
{
}
bool Window1::printFromLst_CellBackgroundPaint(QPainter*, const QRect&, int, int)
{
    return false;
}
bool Window1::printFromLst_CellTextPaint(QPainter*, const QRect&, int, int)
{
    return false;
}
void Window1::printFromLst_Change()
{
}
void Window1::printingLabelTypeBackBtn_Action()
{
}
void Window1::printingLabelTypeNextBtn_Action()
{
}
bool Window1::printTypeLst_CellBackgroundPaint(QPainter*, const QRect&, int, int)
{
    return false;
}
bool Window1::printTypeLst_CellTextPaint(QPainter*, const QRect&, int, int)
{
    return false;
}
void Window1::printTypeLst_Change()
{
}
bool Window1::printTypeLst_CellClick(int, int, int, int)
{
    return false;
}
void Window1::selCourImg_Paint(QPainter*)
{
}

// ---- Advanced settings ---------------------------------------------------------------

void Window1::advSettBtn_Action()
{
}

} // namespace cv
