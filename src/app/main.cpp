#include "mainwindow/ui/Window1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvantis Thermal Printer Utility"));
    QApplication::setOrganizationName(QStringLiteral("Corvantis"));

    cv::Window1 window;
    window.show();
    return QApplication::exec();
}
