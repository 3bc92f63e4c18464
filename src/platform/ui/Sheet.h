#pragma once

class QDialog;
class QWidget;

namespace cv {

// A sheet: a window-modal dialog at the top centre of its parent window.
// Places the dialog and shows it without waiting.
void showAsSheet(QDialog* dialog, QWidget* parent);
// The same, waiting until the dialog closes; returns its result code.
int execAsSheet(QDialog* dialog, QWidget* parent);
// Moves the dialog to the top centre of the parent's window.
void placeAsSheet(QDialog* dialog, QWidget* parent);

} // namespace cv
