#pragma once

#include <QString>
#include <QStringList>

// What the command-language window `langwin` and the resolution window
// `reswin` write into the settings record; the windows themselves are thin.
namespace cv::ChoiceWindows {

// ---- langwin ----------------------------------------------------------------
// The menu's rows, in order; the first is chosen when the window opens.
QStringList languageRows();
// Opening: `Language` := "FIN", the code of the first row.
void languageWindowOpened();
// A chosen row: "IPL" -> "IPL", "ESIM" -> "E", any other text -> "FIN".
void languageChosen(const QString& rowText);

// ---- reswin -----------------------------------------------------------------
// The rows for `DPIOpts`: each item as it is, "203" preceded by a row "200".
QStringList resolutionRows();
// A chosen row ("200" stands for "203") into both `DPI` and `DPIOpts`.
void resolutionChosen(const QString& rowText);
// OK: false (after the message "You must choose a resolution.") when the
// menu's text is empty; otherwise App().retstr := "yes" and true.
bool resolutionConfirmed(const QString& menuText);

} // namespace cv::ChoiceWindows
