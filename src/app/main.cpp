#include "mainwindow/ui/Window1.h"
#include "platform/ui/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvantis Thermal Printer Utility"));
    QApplication::setOrganizationName(QStringLiteral("Corvantis"));

    cv::WidgetDialogs dialogs;
    cv::DialogService::install(&dialogs);

    cv::Window1 window;
    dialogs.setParentWindow(&window);
    window.show();
    return QApplication::exec();
}
