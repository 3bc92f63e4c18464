#include "mainwindow/ui/Window1.h"

namespace cv {

Window1::Window1(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Corvantis Thermal Printer Utility"));
    setFixedSize(kWidth, kStartHeight);
}

} // namespace cv
