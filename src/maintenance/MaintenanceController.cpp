#include "maintenance/MaintenanceController.h"

#include "maintenance/MaintenanceView.h"
#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"
#include "maintenance/Uninstall.h"
#include "platform/DialogService.h"
#include "ppd/PpdReadBack.h"
#include "settings/UtilityMod.h"

#include <exception>

namespace cv {

namespace {

const char* const kSelectPrinter = "You need to select a printer";
const char* const kSelectFromPopup = "Please select a printer from the popup.";
const char* const kHandlerError = "Error in test connect action";

void say(const char* text, const QString& explanation = {})
{
    DialogService::instance().message(QString::fromUtf8(text), explanation);
}

QString setting(const char* key)
{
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
    const QString text = m_view.queueMenuText();
    return m_view.selectedQueueRow() >= 0 && !text.trimmed().isEmpty()
        && text != QLatin1String(maintenance::kNoPrinters);
}

// ---- The queue list ---------------------------------------------------------------

void MaintenanceController::fillprintmenu()
{
    const int remembered = qMax(0, m_view.selectedQueueRow());
    const auto rows = maintenance::installedQueues();
    if (!rows || rows->isEmpty()) {
        m_view.setNoPrintersRow();
        m_view.setQueueMenuEnabled(false);
        port_Change();
        return;
    }
    m_view.setQueueRows(*rows);
    m_view.setQueueMenuEnabled(true);
    m_view.selectQueueRow(remembered < rows->size() ? remembered : 0);
}

void MaintenanceController::refrBtn_Action()
{
    m_view.setListBusy(true);
    fillprintmenu();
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
        m_view.setChosenQueue(m_view.queueMenuTag(), text);
        m_view.setQueueButtonsEnabled(true);
        if (!m_view.maintenanceTabShown() || text.trimmed().isEmpty())
            return;
        // The chosen queue's settings come from its own copy, <queue>.PPD.
        if (ppd::getprinteroptions(m_view.gport(), QString(), false) != 0) {
            m_view.setQueueButtonsEnabled(false);
            m_view.setCalibrateEnabled(false);
            m_view.setResetEnabled(false);
            return;
        }
        const QString pause = setting("slowPage");
        m_view.setOptionFields(setting("slowdown"), setting("bufsize"),
            UtilityMod::printerVars.hasKey(QStringLiteral("slowPage")) ? pause : QStringLiteral("0"));
        if (UtilityMod::printerVars.hasKey(QStringLiteral("Language"))) {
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
        const maintenance::ActionResult result = maintenance::deleteQueue(m_view.gport());
        if (!result.ok) {
            say("Unable to delete printer", result.error);
            return;
        }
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
    question.defaultButton = 0;
    question.cancelButton = 1;
    if (DialogService::instance().ask(question) != 0)
        return;

    m_view.showMessagePage(QStringLiteral("Uninstalling Components\r\rPlease Wait"));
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
    if (!queueChosen()) {
        say(kSelectFromPopup);
        return false;
    }
    return ppd::getprinteroptions(m_view.gport(), QString(), false) == 0;
}

void MaintenanceController::sendPrinterCommand(const QByteArray& bytes, const QString& nothingToSend)
{
    if (bytes.isEmpty()) {
        DialogService::instance().message(nothingToSend);
        return;
    }
    if (!DialogService::instance().confirm(QStringLiteral("Send the command to ") + m_view.gname()
            + QStringLiteral(" (") + m_view.gport() + QStringLiteral(")?")))
        return;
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
        m_view.showQueueViewer(m_view.gport(), m_view.gname(), maintenance::readViewerState(m_view.gport()));
    } catch (const std::exception&) {
        say(kHandlerError);
    }
}

} // namespace cv
