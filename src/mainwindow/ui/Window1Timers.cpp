// The main window's timers and what they drive: tmPoller polling the
// authorization shell started by Authorise, and IPCheckTimer's reachability
// check of the network form's address. Nothing starts either timer by itself.
#include "mainwindow/ui/Window1.h"

#include "app/AppState.h"
#include "app/Pictures.h"
#include "discovery/ReachabilityCheck.h"
#include "privileged/AuthorizationShell.h"

#include <QCoreApplication>

namespace cv {

void Window1::makeAuthorizationShell()
{
    authSh = new AuthorizationShell;
    authSh->setParent(this);
    authSh->setObjectName(QStringLiteral("authSh"));
    connect(authSh, &AuthorizationShell::Completed, this, &Window1::authSh_Completed);
    connect(authSh, &AuthorizationShell::DataAvailable, this, &Window1::authSh_DataAvailable);
}

QString Window1::Authorise(const QString& commandLine)
{
    return cv::Authorise(*authSh, *tmPoller, commandLine);
}

void Window1::tmPoller_Action()
{
    authSh->Poll();
}

void Window1::authSh_Completed()
{
    tmPoller->stop();
}

void Window1::authSh_DataAvailable()
{
    ShellReturned = authSh->ReadAll();
}

void Window1::IPCheckTimer_Action()
{
    nextBtn4->setEnabled(false);
    const ReachabilityResult result
        = checkReachability(EditField5->text(), App().driverType, [] { QCoreApplication::processEvents(); });
    valIPCanv->setBackdrop(result.reachable ? Pictures::tick() : Pictures::exclaim());
    valIPCanv->setToolTip(result.tip);
    if (result.modelName)
        EditField3->setText(*result.modelName);
    nextBtn4->setEnabled(true);
}

} // namespace cv
