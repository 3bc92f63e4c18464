#pragma once

#include <QString>
#include <QStringList>

namespace cv::maintenance {

// The driver's files that uninstalling removes, in order, without trailing
// "/": the USB backend and the serial backend in the CUPS backend folder, the
// browser plug-in, the support folder's Debug folder and the driver folder.
// The CUPS queues, the rest of the support folder and the helper stay.
QStringList uninstallItems();

// Removes each item that exists (a planted symbolic link is removed itself,
// never followed) with administrator rights, judged by the exit status. An
// item is refused when a folder on its way is a symbolic link, or when it is
// not one of uninstallItems(). Returns the items that could not be removed.
QStringList uninstallDriver();

// Opens a folder in the file manager, when the platform's opener is installed.
void showFolder(const QString& folder);

// Opens the folder that holds the running utility in the file manager.
void revealUtilityFolder();

} // namespace cv::maintenance
