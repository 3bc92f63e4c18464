/*
 * Carries out on the main window what the maintenance logic asks for: it fills and reads the queue
 * menu, switches buttons, shows the message page and runs dialogs and other windows.
 * Window1::maintenance() builds the view and its controller on first use, and the controller
 * reaches the controls through the view. The view holds no copy of what the controls show; the
 * only value kept here is the last dialog folder, for the length of the run.
 */
#include "maintenance/ui/Window1MaintenanceView.h"

#include "advanced/ui/advancedSettings.h"
#include "app/ui/loadingWin.h"
#include "discovery/ui/printerSelWindow.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "maintenance/MaintenanceController.h"
#include "maintenance/Uninstall.h"
#include "maintenance/ui/returneddata.h"
#include "mainwindow/ui/Window1.h"
#include "mainwindow/WindowHeights.h"
#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "sizes/ui/editSizesWin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace cv {

// ---- Window1's access to the maintenance logic ------------------------------------

MaintenanceController& Window1::maintenance()
{
    // The view is made first because the controller is constructed with a reference to it. Both
    // stay in the window's members, so later calls return the same controller.
    if (!m_maintenance) {
        m_maintenanceView = std::make_unique<Window1MaintenanceView>(*this);
        m_maintenance = std::make_unique<MaintenanceController>(*m_maintenanceView);
    }
    return *m_maintenance;
}

// ---- The queue menu ----------------------------------------------------------------

void Window1MaintenanceView::replaceRows(const std::function<void()>& fill)
{
    // Both ways of filling the menu come through here, so the rows are replaced and the selection
    // is cleared in the same order each time.
    QComboBox* port = m_window.port;
    {
        // clear() and the first addItem() both change the current row. With signals blocked, the
        // change handling does not run on a half-filled menu.
        const QSignalBlocker quiet(port);
        port->clear();
        fill();
        // Adding to an empty combo box selects its first row; this undoes that. The blocker ends
        // with this block, and the one call after it stands in for the blocked signals.
        port->setCurrentIndex(-1);
    }
    // Clearing the selection runs the change handling with no row selected.
    m_window.port_Change();
}

void Window1MaintenanceView::setQueueRows(const QList<maintenance::QueueRow>& rows)
{
    // The display name is what the user sees; the queue goes along as the row's data, which
    // queueMenuTag() reads back.
    replaceRows([&] {
        for (const maintenance::QueueRow& row : rows)
            m_window.port->addItem(row.displayName, row.queue);
    });
}

void Window1MaintenanceView::setNoPrintersRow()
{
    // This row has no data, so queueMenuTag() gives an empty string for it, yet queueRowCount()
    // counts it as one row.
    replaceRows([&] { m_window.port->addItem(QString::fromLatin1(maintenance::kNoPrinters)); });
}

int Window1MaintenanceView::queueRowCount() const
{
    return m_window.port->count();
}
int Window1MaintenanceView::selectedQueueRow() const
{
    // -1 when no row is chosen, as after each refill.
    return m_window.port->currentIndex();
}
void Window1MaintenanceView::selectQueueRow(int row)
{
    // Signals are not blocked here, so a changed row runs the same handling as a choice by the
    // user.
    m_window.port->setCurrentIndex(row);
}
QString Window1MaintenanceView::queueMenuText() const
{
    return m_window.port->currentText();
}
QString Window1MaintenanceView::queueMenuTag() const
{
    return m_window.port->currentData().toString();
}
void Window1MaintenanceView::setQueueMenuEnabled(bool enabled)
{
    m_window.port->setEnabled(enabled);
}

void Window1MaintenanceView::setListBusy(bool busy)
{
    // The refresh button and the wheel take turns: one is hidden whenever the other is shown.
    m_window.refrBtn->setVisible(!busy);
    m_window.portloader->setVisible(busy);
    if (busy)
        m_window.portloader->start();
    else
        m_window.portloader->stop();
}

// ---- Buttons and fields ------------------------------------------------------------

void Window1MaintenanceView::setQueueButtonsEnabled(bool enabled)
{
    // These buttons switch together. Calibrate and Reset are not in the list and have setters of
    // their own.
    for (QWidget* button : { m_window.maintTestBtn, m_window.maintAdjDefBtn, m_window.maintAdjExtracBtn,
             m_window.maintAdjPageBtn, m_window.maintDelBtn, m_window.maintExportBtn, m_window.maintIntNameBtn,
             m_window.maintQueueBtn, m_window.pauseSaveBtn, m_window.sendBtn, m_window.delChunkSaveBtn })
        button->setEnabled(enabled);
}

void Window1MaintenanceView::setCalibrateEnabled(bool enabled)
{
    m_window.maintCalibrateBtn->setEnabled(enabled);
}
void Window1MaintenanceView::setResetEnabled(bool enabled)
{
    m_window.maintResetPrinterBtn->setEnabled(enabled);
}

bool Window1MaintenanceView::maintenanceTabShown() const
{
    return m_window.TabPanel1->value() == Window1::kMaintenanceTab;
}

void Window1MaintenanceView::setOptionFields(const QString& delay, const QString& chunk, const QString& pause)
{
    m_window.delayTxt->setText(delay);
    m_window.chunkTxt->setText(chunk);
    m_window.pauseTxt->setText(pause);
}

QString Window1MaintenanceView::sendText() const
{
    return m_window.sendTxt->text();
}

void Window1MaintenanceView::setLoadingShown(bool shown)
{
    loadingWin::showOver(&m_window, m_window.loader.data(), shown);
}

// ---- The chosen queue --------------------------------------------------------------

QString Window1MaintenanceView::gport() const
{
    return m_window.gport;
}
QString Window1MaintenanceView::gname() const
{
    return m_window.gname;
}

void Window1MaintenanceView::setChosenQueue(const QString& gport, const QString& gname)
{
    // The choice is stored in the window's own fields, where gport() and gname() read it, so there
    // is no second copy to keep in step.
    m_window.gport = gport;
    m_window.gname = gname;
}

// ---- Uninstall's message page ---------------------------------------------------------

void Window1MaintenanceView::showMessagePage(const QString& text)
{
    m_window.animateHeight(290);
    m_window.checkingInstallLbl->setText(text);
    m_window.mainPanel->setValue(Window1::kStatusPage);
    m_window.loadCanv->show();
    m_window.loadCanv->start();
    // Handles the waiting events now, so the page can be drawn even if the caller goes on with
    // work that blocks. Other waiting events, user input among them, are handled here too.
    QCoreApplication::processEvents();
}

void Window1MaintenanceView::setMessagePageText(const QString& text, int pixelSize)
{
    // Zero, the default, leaves the font alone. A size once set therefore stays for later texts
    // until another size is given.
    if (pixelSize > 0) {
        QFont font = m_window.checkingInstallLbl->font();
        font.setPixelSize(pixelSize);
        m_window.checkingInstallLbl->setFont(font);
    }
    m_window.checkingInstallLbl->setText(text);
}

void Window1MaintenanceView::finishMessagePage()
{
    // Ends what showMessagePage() started: the wheel goes away and the button is offered.
    m_window.loadCanv->stop();
    m_window.loadCanv->hide();
    m_window.unCompBtn->setEnabled(true);
    m_window.unCompBtn->show();
}

void Window1MaintenanceView::quitApplication()
{
    // Only asks the event loop to end; control comes back to the caller, whose remaining code
    // still runs.
    QCoreApplication::quit();
}

// ---- The queue viewer -----------------------------------------------------------------

void Window1MaintenanceView::showQueueViewer(
    const QString& cport, const QString& displayName, const maintenance::ViewerState& state)
{
    // instance() makes and shows a viewer if none is open. An open one is reused, and fill()
    // switches it to this queue.
    returneddata* viewer = returneddata::instance();
    viewer->fill(cport, displayName, state);
    viewer->raise();
}

// ---- The Option group ------------------------------------------------------------------

QString Window1MaintenanceView::pauseText() const
{
    return m_window.pauseTxt->text();
}
QString Window1MaintenanceView::delayText() const
{
    return m_window.delayTxt->text();
}
QString Window1MaintenanceView::chunkText() const
{
    return m_window.chunkTxt->text();
}

void Window1MaintenanceView::setDebugChecked(bool checked)
{
    // Setting the box from code must not run the handler meant for the user's click.
    const QSignalBlocker quiet(m_window.debugChk);
    m_window.debugChk->setChecked(checked);
}

// ---- The adjust windows ----------------------------------------------------------------

bool Window1MaintenanceView::runAdvancedSettings()
{
    return advancedSettings::run(&m_window);
}

bool Window1MaintenanceView::runExtractionWindow()
{
    // The extraction window answers with a number, and only 0 counts as success.
    return showExtractionForMaintenance(&m_window) == 0;
}

bool Window1MaintenanceView::runSizeEditor()
{
    return editSizesWin::run(&m_window);
}

void Window1MaintenanceView::restoreTabHeight()
{
    m_window.animateHeight(WindowHeights::kMaintenance);
}

// ---- Export and import -------------------------------------------------------------------

namespace {

// The folder of the last settings file chosen in this run.
QString& lastFolder()
{
    // Handed out by reference, so runFileDialog() can assign to it through the call. It is empty
    // until a file has been chosen.
    static QString folder;
    return folder;
}

// Runs either dialog and returns the chosen path, or an empty string when the user cancels. The
// folder is remembered only after a file was accepted, so a cancelled dialog does not move the
// next starting place.
QString runFileDialog(Window1& window, QFileDialog& dialog, const QString& name)
{
    // Both dialogs start in the same place: the last folder used, else the
    // user's documents folder (the home folder where there is none). The
    // folder is set before the name, so the name does not pick another.
    dialog.setDirectory(Window1MaintenanceView::fileDialogFolder());
    dialog.setNameFilter(QStringLiteral("Printer Prefs (*.pprf *.PPrf *.PPRF)"));
    dialog.selectFile(name);
    if (window.execSheet(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(file).absolutePath();
    return file;
}

} // namespace

QString Window1MaintenanceView::fileDialogFolder()
{
    // Checked again on each call, because the remembered folder may have been deleted or unmounted
    // since.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString Window1MaintenanceView::chooseExportFile(const QString& suggestedName)
{
    QFileDialog dialog(&m_window, QStringLiteral("Choose a location to save the printer settings"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix: "Office" becomes "Office.PPrf", while
    // "Office.txt" stays as typed.
    dialog.setDefaultSuffix(QStringLiteral("PPrf"));
    return runFileDialog(m_window, dialog, suggestedName);
}

QString Window1MaintenanceView::chooseImportFile()
{
    QFileDialog dialog(&m_window, QStringLiteral("Select your printer settings file"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that exists can be accepted, so the name preset below is no more than a
    // suggestion.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(m_window, dialog, QStringLiteral("Printer.PPrf"));
}

void Window1MaintenanceView::revealFile(const QString& path)
{
    // The file manager opens the folder that holds the file.
    maintenance::showFolder(QFileInfo(path).absolutePath());
}

void Window1MaintenanceView::showConnectionChooser()
{
    printerSelWindow::instance().ShowModalWithin(&m_window);
}

// ---- Test print --------------------------------------------------------------------------------

void Window1MaintenanceView::setFromTest(bool fromTest)
{
    m_window.fromTest = fromTest;
}

void Window1MaintenanceView::runEventsFor(int ms)
{
    // A nested event loop: the caller waits, but clicks, timers and repaints go on being handled.
    // State read before the call may have changed when it returns.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace cv
