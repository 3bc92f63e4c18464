/*
 * Carries out what the maintenance tab's buttons ask for, reading the window through
 * MaintenanceView and handing the work to the maintenance and UtilityMod functions. A change of
 * the queue menu reaches port_Change, which stores the chosen queue's internal and display names
 * in the view, and the handlers later take them from there with gport() and gname(). The settings
 * travel through one shared record, UtilityMod::printerVars. It has to be read back from the
 * chosen queue before a handler uses or changes it, and a rebuild then works from that record.
 */
#include "maintenance/MaintenanceController.h"

#include "maintenance/MaintenanceView.h"
#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"
#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "maintenance/Uninstall.h"
#include "platform/DialogService.h"
#include "platform/PrintSystem.h"
#include "queue/PendingCopy.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace cv {

namespace {

const char* const kSelectPrinter = "You need to select a printer";
const char* const kSelectFromPopup = "Please select a printer from the popup.";
const char* const kHandlerError = "Error in test connect action";
const char* const kNotCompatible = "This printer is not compatible with this installer";

// The extension of a file name as the import reads it: the text after the
// last ".", empty without one, for a name that is only a leading "." and one
// word, or when that text holds a blank.
QString importExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    // "Shop.PPrf" has its last dot at 4, so the text from 5 on is "PPrf" and the result "pprf",
    // the spelling the import compares with.
    const QString ext = fileName.mid(dot + 1);
    return ext.contains(QLatin1Char(' ')) ? QString() : ext.toLower();
}

void say(const char* text, const QString& explanation = {})
{
    DialogService::instance().message(QString::fromUtf8(text), explanation);
}

QString setting(const char* key)
{
    // A missing key and an empty value both come out as empty text, so a caller that must tell
    // them apart asks hasKey itself.
    const QString name = QString::fromLatin1(key);
    return UtilityMod::printerVars.hasKey(name) ? UtilityMod::printerVars.text(name) : QString();
}

} // namespace

MaintenanceController::MaintenanceController(MaintenanceView& view)
    : m_view(view)
{
}

bool MaintenanceController::queueChosen() const
{
    // A selected row is not enough, because the placeholder shown when there are no printers is a
    // row of the menu too; its text rules it out.
    const QString text = m_view.queueMenuText();
    return m_view.selectedQueueRow() >= 0 && !text.trimmed().isEmpty()
        && text != QLatin1String(maintenance::kNoPrinters);
}

// ---- The queue list ---------------------------------------------------------------

void MaintenanceController::fillprintmenu()
{
    // Taken before the rows are replaced, since that clears the selection. With nothing selected,
    // -1 becomes 0, the first row.
    const int remembered = qMax(0, m_view.selectedQueueRow());
    // No value means that the scheduler gave no answer, while an empty list means that it answered
    // and has no matching queue. Both end in the placeholder row, but only the first brings up a
    // message.
    const auto rows = maintenance::installedQueues();
    // Without the scheduler's answer no queue can be shown: the user is told
    // why the list is empty.
    if (!rows)
        DialogService::instance().message(
            PrintSystem::silenceText(), QStringLiteral("The list of installed printers could not be read."));
    if (!rows || rows->isEmpty()) {
        m_view.setNoPrintersRow();
        m_view.setQueueMenuEnabled(false);
        // This branch makes no selection of its own, so the change handling is run directly; it
        // finds no chosen queue and turns the buttons off.
        port_Change();
        return;
    }
    m_view.setQueueRows(*rows);
    m_view.setQueueMenuEnabled(true);
    // The row is kept by position, not by queue name. With row 3 remembered and three rows left (0
    // to 2), the first row is selected instead. Selecting runs port_Change, which turns the
    // buttons back on after setQueueRows cleared the selection.
    m_view.selectQueueRow(remembered < rows->size() ? remembered : 0);
}

void MaintenanceController::refrBtn_Action()
{
    m_view.setListBusy(true);
    fillprintmenu();
    // Skipped when the first row is already selected, as selecting it again would run the change
    // handling, and with it the read-back, a second time.
    if (m_view.queueRowCount() > 0 && m_view.selectedQueueRow() != 0)
        m_view.selectQueueRow(0);
    m_view.setListBusy(false);
}

void MaintenanceController::port_Change()
{
    try {
        const QString text = m_view.queueMenuText();
        if (!queueChosen()) {
            m_view.setQueueButtonsEnabled(false);
            m_view.setCalibrateEnabled(false);
            m_view.setResetEnabled(false);
            return;
        }
        // Stored before the test for the visible tab, so that gport() and gname() follow the menu
        // even while another tab is shown.
        m_view.setChosenQueue(m_view.queueMenuTag(), text);
        m_view.setQueueButtonsEnabled(true);
        // The read-back only serves this tab's fields and buttons, so it is left out while the tab
        // is hidden.
        if (!m_view.maintenanceTabShown() || text.trimmed().isEmpty())
            return;
        // The chosen queue's settings come from its own copy, <queue>.PPD.
        if (UtilityMod::readBackQueue(m_view.gport()) != 0) {
            // Undoes the enabling above: without readable settings the queue's buttons have
            // nothing to work from.
            m_view.setQueueButtonsEnabled(false);
            m_view.setCalibrateEnabled(false);
            m_view.setResetEnabled(false);
            return;
        }
        // A missing pause is shown as "0", whereas a missing delay or chunk size leaves its field
        // empty.
        const QString pause = setting("slowPage");
        m_view.setOptionFields(setting("slowdown"), setting("bufsize"),
            UtilityMod::printerVars.hasKey(QStringLiteral("slowPage")) ? pause : QStringLiteral("0"));
        if (UtilityMod::printerVars.hasKey(QStringLiteral("Language"))) {
            // The language decides the two buttons separately: "Z" enables both, "EZ" only Reset.
            const auto buttons = maintenance::buttonsFor(setting("Language"));
            m_view.setCalibrateEnabled(buttons.calibrate);
            m_view.setResetEnabled(buttons.reset);
        }
    } catch (const std::exception&) {
        // The change handling stops where it failed, without a message.
    }
}

// ---- Internal name, deletion, uninstall ---------------------------------------------

void MaintenanceController::maintIntNameBtn_Action()
{
    if (!queueChosen()) {
        say(kSelectPrinter);
        return;
    }
    DialogService::instance().message(
        QStringLiteral("The internal name for ") + m_view.gname() + QStringLiteral(" is ") + m_view.gport());
}

void MaintenanceController::maintDelBtn_Action()
{
    try {
        if (!queueChosen()) {
            say(kSelectPrinter);
            return;
        }
        if (!DialogService::instance().confirm(QStringLiteral("Are you sure you want to delete this printer?")))
            return;
        // The deletion and the list read after it: one time bound.
        const PrintSystem::Action action;
        // A failed deletion returns with its own explanation, which also says how the queue was
        // left; the list is then not read again.
        const maintenance::ActionResult result = maintenance::deleteQueue(m_view.gport());
        if (!result.ok) {
            say("Unable to delete printer", result.error);
            return;
        }
        // Rebuilt before the success message, so the deleted queue is no longer listed while the
        // message is up. Deleting row 1 of three leaves rows 0 and 1, and fillprintmenu selects
        // row 1, now a different queue; the step after it moves on to the first row.
        fillprintmenu();
        if (m_view.queueRowCount() > 0 && m_view.selectedQueueRow() != 0)
            m_view.selectQueueRow(0);
        say("Printer deleted");
    } catch (const std::exception&) {
        say(kHandlerError);
    }
}

void MaintenanceController::uninstBtn_Action()
{
    Question question;
    question.text = QStringLiteral("Uninstall");
    question.explanation = QStringLiteral("Are you sure you wish to uninstall the Corvantis Thermal Printer Driver?");
    question.buttons = { QStringLiteral("Uninstall"), QStringLiteral("Cancel") };
    // The numbers are positions in the button list, and ask() answers with such a position: 0 is
    // "Uninstall", and another answer leaves everything as it is.
    question.defaultButton = 0;
    question.cancelButton = 1;
    question.icon = DialogIcon::Caution;
    if (DialogService::instance().ask(question) != 0)
        return;

    m_view.showMessagePage(QStringLiteral("Uninstalling Components\r\rPlease Wait"));
    // Returns what could not be removed, so an empty list means success. The same list picks the
    // closing text below.
    const QStringList failed = maintenance::uninstallDriver();
    if (!failed.isEmpty())
        say("Failed to uninstall correctly", failed.join(QLatin1Char('\n')));
    m_view.setMessagePageText(QStringLiteral("Completing Uninstallation\r\rPlease Wait"));
    if (failed.isEmpty())
        m_view.setMessagePageText(
            QStringLiteral("Uninstallation Complete\r\rPlease delete the Ostrevo from your applications folder"), 20);
    else
        m_view.setMessagePageText(
            QStringLiteral("Uninstallation Incomplete\r\rSome driver files could not be removed"), 20);
    // Needed after success and failure alike, because this call stops the wheel and enables "OK".
    m_view.finishMessagePage();
}

void MaintenanceController::unCompBtn_Action()
{
    maintenance::revealUtilityFolder();
    m_view.quitApplication();
}

// ---- Printer-language commands --------------------------------------------------------

bool MaintenanceController::printerChosenForCommand()
{
    // The read-back after this check fills the record with the chosen queue's settings. Without
    // it, the Language looked up by the callers could belong to a queue read earlier.
    if (!queueChosen()) {
        say(kSelectFromPopup);
        return false;
    }
    return UtilityMod::readBackQueue(m_view.gport()) == 0;
}

void MaintenanceController::sendPrinterCommand(const QByteArray& bytes, const QString& nothingToSend)
{
    // Tested before the question, so the user is never asked to confirm a command that does not
    // exist.
    if (bytes.isEmpty()) {
        DialogService::instance().message(nothingToSend);
        return;
    }
    if (!DialogService::instance().confirm(QStringLiteral("Send the command to ") + m_view.gname()
            + QStringLiteral(" (") + m_view.gport() + QStringLiteral(")?")))
        return;
    // The sheet covers the window while sendRaw waits for the tool, and is taken down before an
    // error message can appear. A command that was sent brings no message.
    m_view.setLoadingShown(true);
    const QString error = maintenance::sendRaw(m_view.gport(), bytes);
    m_view.setLoadingShown(false);
    if (!error.isEmpty())
        DialogService::instance().message(QStringLiteral("Unable to send the command to the printer"), error);
}

void MaintenanceController::maintCalibrateBtn_Action()
{
    if (!printerChosenForCommand())
        return;
    // The language is looked up after the read-back has succeeded. "E" yields "xa" with its line
    // end; "CAB" has no calibrate command, so the bytes are empty and the text given here is
    // shown.
    sendPrinterCommand(maintenance::commandBytes(maintenance::PrinterCommand::Calibrate, setting("Language")),
        QStringLiteral("This printer has no calibrate command, so nothing was sent."));
}

void MaintenanceController::maintResetPrinterBtn_Action()
{
    if (!printerChosenForCommand())
        return;
    sendPrinterCommand(maintenance::commandBytes(maintenance::PrinterCommand::Reset, setting("Language")),
        QStringLiteral("This printer has no reset command, so nothing was sent."));
}

void MaintenanceController::sendBtn_Action()
{
    if (!printerChosenForCommand())
        return;
    // Typed text goes out whatever the queue's language is, but the queue must still be readable
    // for the command to get this far.
    sendPrinterCommand(
        maintenance::typedCommandBytes(m_view.sendText()), QStringLiteral("There is no command to send."));
}

// ---- Queue viewer ------------------------------------------------------------------------

void MaintenanceController::maintQueueBtn_Action()
{
    try {
        if (!queueChosen()) {
            say(kSelectPrinter);
            return;
        }
        // The state is read before the viewer is reached. A print system that does not answer
        // still yields a state with a status text, so the viewer opens in that case too.
        m_view.showQueueViewer(m_view.gport(), m_view.gname(), maintenance::readViewerState(m_view.gport()));
    } catch (const std::exception&) {
        say(kHandlerError);
    }
}

// ---- Reading back and rebuilding ----------------------------------------------------------

bool MaintenanceController::readChosenQueue()
{
    // Every road starts from a fresh read-back of the chosen queue's copy, so
    // nothing of another queue or a cancelled window is written back.
    if (UtilityMod::readBackQueue(queueChosen() ? m_view.gport() : QString()) == 0)
        return true;
    // The same three calls as in port_Change after a failed read-back. The buttons stay off until
    // a later selection is handled with success.
    m_view.setQueueButtonsEnabled(false);
    m_view.setCalibrateEnabled(false);
    m_view.setResetEnabled(false);
    return false;
}

bool MaintenanceController::rebuildBehindLoader(bool printTest)
{
    // The rebuild takes its values from the shared record, so readChosenQueue must have succeeded
    // and the changes must be in place before this is called.
    m_view.setLoadingShown(true);
    const bool rebuilt = maintenance::rebuildQueue(printTest);
    m_view.setLoadingShown(false);
    return rebuilt;
}

// ---- Debug mode, pause and pacing ------------------------------------------------------------

void MaintenanceController::debugChk_Open()
{
    m_view.setDebugChecked(maintenance::debugMarkerExists());
}

void MaintenanceController::debugChk_Action(bool checked)
{
    maintenance::setDebugMode(checked);
    // The box is set from the marker on disk, not from `checked`, so it shows the real state if
    // the change did not take effect. Setting it does not run the change handling again.
    m_view.setDebugChecked(maintenance::debugMarkerExists());
}

void MaintenanceController::pauseSaveBtn_Action()
{
    if (!queueChosen())
        return;
    const QString pause = m_view.pauseText().trimmed();
    // Checked before the read-back, so a wrong entry costs no print-system call and leaves the
    // record alone.
    const QString problem = maintenance::pacingProblem(pause, QStringLiteral("The pause between labels"));
    if (!problem.isEmpty()) {
        DialogService::instance().message(problem);
        return;
    }
    // The read-back, the rebuild and its test label: one time bound.
    const PrintSystem::Action action;
    if (!readChosenQueue())
        return;
    // Must follow the read-back, which would otherwise replace the new value with the stored one.
    // The pause is kept as entered, apart from the blanks around it.
    UtilityMod::printerVars.setText(QStringLiteral("slowPage"), pause);
    rebuildBehindLoader(true);
}

void MaintenanceController::delChunkSaveBtn_Action()
{
    if (!queueChosen())
        return;
    const QString delay = m_view.delayText().trimmed();
    const QString chunk = m_view.chunkText().trimmed();
    // Both entries are checked before either is stored, so a valid delay is not saved alongside a
    // refused chunk size. The first problem ends the save.
    for (const auto& [value, what] :
        { std::pair { delay, QStringLiteral("The delay") }, std::pair { chunk, QStringLiteral("The chunk size") } }) {
        const QString problem = maintenance::pacingProblem(value, what);
        if (!problem.isEmpty()) {
            DialogService::instance().message(problem);
            return;
        }
    }
    const PrintSystem::Action action;
    if (!readChosenQueue())
        return;
    // An entry of "007" is stored as "7", while "000" removes its key. Like the pause, these go in
    // after the read-back and before the rebuild.
    for (const auto& [value, key] :
        { std::pair { delay, QStringLiteral("slowdown") }, std::pair { chunk, QStringLiteral("bufsize") } }) {
        // Nothing or 0 removes the value (a number with leading zeros is 0 too).
        if (value.isEmpty() || value.toInt() == 0)
            UtilityMod::printerVars.remove(key);
        else
            UtilityMod::printerVars.setText(key, QString::number(value.toInt()));
    }
    rebuildBehindLoader(true);
}

// ---- Adjusting a queue -------------------------------------------------------------------------

bool MaintenanceController::adjust(bool checkChosen, bool (MaintenanceView::*runWindow)())
{
    // Without `checkChosen` only this message is left out; readChosenQueue below still looks at
    // whether a queue is chosen.
    if (checkChosen && !queueChosen()) {
        say(kSelectFromPopup);
        return false;
    }
    // The read-back and the rebuild: one time bound (the window in between
    // waits for the user, not for the print system).
    const PrintSystem::Action action;
    if (!readChosenQueue())
        return false;
    // The window works on the record that was just read back, and its answer decides whether that
    // record reaches the queue.
    if (!(m_view.*runWindow)())
        return false; // cancelled: nothing is written, made or installed
    rebuildBehindLoader(false);
    // True says that the window was saved, not that the rebuild succeeded.
    return true;
}

void MaintenanceController::maintAdjDefBtn_Action()
{
    if (adjust(true, &MaintenanceView::runAdvancedSettings))
        m_view.restoreTabHeight();
}

void MaintenanceController::maintAdjExtracBtn_Action()
{
    adjust(false, &MaintenanceView::runExtractionWindow);
}

void MaintenanceController::maintAdjPageBtn_Action()
{
    adjust(true, &MaintenanceView::runSizeEditor);
}

// ---- Export and import -------------------------------------------------------------------------

void MaintenanceController::maintExportBtn_Action()
{
    try {
        if (!queueChosen()) {
            say(kSelectPrinter);
            return;
        }
        // Looked at separately so that a queue without a readable copy gets its own message, apart
        // from one whose copy exists but cannot be read back.
        if (!QFileInfo::exists(UtilityMod::copyToRead(m_view.gport()))) {
            say(kNotCompatible);
            return;
        }
        if (UtilityMod::readBackQueue(m_view.gport()) != 0) {
            say("Error retrieving settings");
            return;
        }
        QString error;
        // exportText is given no queue: it relies on the read-back just above. Failure is told by
        // `error`, not by an empty text.
        const QString text = maintenance::exportText(&error);
        if (!error.isEmpty()) {
            say(kHandlerError, error);
            return;
        }
        const QString name = UtilityMod::printerVars.hasKey(QStringLiteral("Name"))
            ? UtilityMod::printerVars.text(QStringLiteral("Name"))
            : QString();
        // A queue named "Shop" is offered as "Shop.PPrf", an extension that the import accepts;
        // without a Name the suggestion is the extension alone.
        const QString path = m_view.chooseExportFile(name + QStringLiteral(".PPrf"));
        if (path.isEmpty())
            return;
        error = maintenance::writeSettingsFile(path, text);
        if (!error.isEmpty()) {
            say(kHandlerError, error);
            return;
        }
        m_view.revealFile(path);
        say("Export Successful");
    } catch (const std::exception&) {
        say(kHandlerError);
    }
}

void MaintenanceController::maintImportBtn_Action()
{
    try {
        const QString path = m_view.chooseImportFile();
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        // "Shop.PPRF" passes, as case is ignored; "Shop.pprf.txt" ends here without a message,
        // like a cancelled dialog.
        if (importExtension(QFileInfo(path).fileName()) != QLatin1String("pprf"))
            return;
        QByteArray bytes;
        QString problem = maintenance::readSettingsFile(path, &bytes);
        // A file that was read but holds only white space ends quietly. A read error does not stop
        // here: it skips the import and is shown below.
        if (problem.isEmpty() && bytes.trimmed().isEmpty())
            return;
        if (problem.isEmpty())
            problem = maintenance::importSettings(bytes);
        if (!problem.isEmpty()) {
            DialogService::instance().message(QString::fromLatin1(maintenance::kCannotImport), problem);
            return;
        }
        // Importing rebuilds no queue. The settings become one only through the installation that
        // the chooser leads into.
        m_view.showConnectionChooser();
    } catch (const std::exception&) {
        say(kHandlerError);
    }
}

// ---- Test print ----------------------------------------------------------------------------------

void MaintenanceController::maintTestBtn_Action()
{
    if (!queueChosen()) {
        say(kSelectFromPopup);
        return;
    }
    // The read-back and the label: one time bound.
    const PrintSystem::Action action;
    if (!readChosenQueue())
        return;
    // The label goes to the chosen row's queue, never to a name worked out
    // again from the settings (which may be empty or another queue's).
    m_view.setFromTest(true);
    UtilityMod::PrintTestLabel(m_view.gport());
    // Keeps the window handling events for one second after the label was handed over.
    m_view.runEventsFor(1000);
}

} // namespace cv
