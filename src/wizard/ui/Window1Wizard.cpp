// The main window's access to the setup wizard's logic.
#include "mainwindow/ui/Window1.h"

#include "wizard/WizardController.h"
#include "wizard/ui/Window1WizardView.h"

namespace cv {

WizardController& Window1::wizard()
{
    if (!m_wizard) {
        m_wizardView = new Window1WizardView(*this);
        m_wizard = new WizardController(*m_wizardView, this);
        m_wizardView->wire();
    }
    return *m_wizard;
}

} // namespace cv
