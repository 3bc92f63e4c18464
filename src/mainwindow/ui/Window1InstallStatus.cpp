// The install status page (wizard page 15) and the questions of a test print.
#include "mainwindow/ui/Window1.h"

#include "platform/ModifierSource.h"
#include "queue/ui/sizeWin.h"
#include "wizard/WizardController.h"

namespace cv {

namespace {
constexpr int kStatusWizardPage = 15;
constexpr int kCompletionWizardPage = 16;
constexpr int kMaintenanceCell = 1;
} // namespace

void Window1::InstallStatus(int state)
{
    switch (state) {
    case 2:
        printInstallSpin->start();
        printInstallSpin->setVisible(true);
        TabPanel1->setValue(kInstallTab);
        PagePanel3->setValue(kStatusWizardPage);
        checkingInstallLbl1->setText(QStringLiteral("Printing A Test Label\r\rPlease Wait"));
        break;
    case 0:
        printInstallSpin->stop();
        printInstallSpin->setVisible(false);
        PagePanel3->setValue(kStatusWizardPage);
        // The wizard's own install step of a model with notes or languages
        // to try asks its own questions; every other test print asks this one.
        if (!m_wizard || !m_wizard->asksOwnTestQuestion()) {
            checkingInstallLbl1->setText(QStringLiteral("Did the test label print?"));
            didPrintBtn->setVisible(true);
            didNotPrintBtn->setVisible(true);
        } else {
            didPrintBtn->setVisible(false);
            didNotPrintBtn->setVisible(false);
            printInstallSpin->setVisible(true);
        }
        break;
    case 1:
        printInstallSpin->stop();
        printInstallSpin->setVisible(false);
        // Only the wizard's own install ends on its completion page.
        if (!returnToMaintenance())
            PagePanel3->setValue(kCompletionWizardPage);
        break;
    default:
        break;
    }
}

void Window1::testPrintNotSent()
{
    printInstallSpin->stop();
    printInstallSpin->setVisible(false);
    if (!returnToMaintenance())
        wizard().testPrintNotSent();
}

bool Window1::returnToMaintenance()
{
    // A queue rebuilt or tested from the Maintenance tab returns there.
    if (!fromTest && MainTabs->selectedCell() != kMaintenanceCell)
        return false;
    if (fromTest || TabPanel1->value() != kMaintenanceTab)
        MainTabs->setSelectedCell(kMaintenanceCell);
    fromTest = false;
    return true;
}

std::optional<int> Window1::askTestLabelSize(const QStringList& rows)
{
    sizeWin question(rows, this);
    question.cancelBtn->setVisible(false);
    execSheet(&question);
    bool ok = false;
    const int row = question.response.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return row;
}

void Window1::chooseSamplePage()
{
    pdfSelect chooser(this);
    execSheet(&chooser);
}

bool Window1::optionKeyHeld()
{
    return ModifierSource::instance().optionDown();
}

} // namespace cv
