/*
 * Builds the application object and the dialog service, then lets AppShell do the set-up, open
 * documents and start the main window, and returns the event loop's exit code.
 */
#include "app/ui/AppShell.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/WidgetDialogs.h"

int main(int argc, char* argv[])
{
    cv::CvApplication app(argc, argv);
    cv::CvApplication::setApplicationName(QStringLiteral("Corvantis Thermal Printer Utility"));
    cv::CvApplication::setOrganizationName(QStringLiteral("Corvantis"));

    cv::WidgetDialogs dialogs;
    cv::DialogService::install(&dialogs);

    // The application object's open handler runs before any window exists.
    cv::AppShell::Open();

    cv::Window1 window;
    dialogs.setParentWindow(&window);
    // mid(1) drops the program name.
    cv::AppShell::openDocuments(cv::CvApplication::arguments().mid(1));
    cv::AppShell::openMainWindow(&window);
    return cv::CvApplication::exec();
}
