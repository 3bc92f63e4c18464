// The main window's part of the advanced settings window.
#include "advanced/ui/advancedSettings.h"
#include "mainwindow/ui/Window1.h"

namespace cv {

void Window1::setadvanced()
{
    if (advancedSettings* window = advancedSettings::current())
        window->fillFromRecord();
}

} // namespace cv
