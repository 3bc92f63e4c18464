/*
 * Turns a dialog into a window-modal sheet: both show functions give it the parent's window as
 * parent, set the modality and place it before it appears.
 */
#include "platform/ui/Sheet.h"

#include "platform/ui/WindowAnimator.h"

#include <QDialog>
#include <QWidget>

namespace cv {

void placeAsSheet(QDialog* dialog, QWidget* parent)
{
    if (!dialog || !parent)
        return;
    QWidget* window = parent->window();
    // The size must be settled before centring: a dialog 400 wide over a window 1000 wide starts
    // 300 in.
    dialog->adjustSize();
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    // Below a menu bar shown inside the window.
    dialog->move(topLeft.x() + (window->width() - dialog->width()) / 2, topLeft.y() + windowBand(window));
}

void showAsSheet(QDialog* dialog, QWidget* parent)
{
    if (!dialog)
        return;
    // setParent replaces the window flags, so the dialog's own are carried over.
    if (parent && dialog->parentWidget() != parent->window())
        dialog->setParent(parent->window(), dialog->windowFlags() | Qt::Sheet | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    placeAsSheet(dialog, parent);
    dialog->show();
}

int execAsSheet(QDialog* dialog, QWidget* parent)
{
    if (!dialog)
        return QDialog::Rejected;
    if (parent && dialog->parentWidget() != parent->window())
        dialog->setParent(parent->window(), dialog->windowFlags() | Qt::Sheet | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    placeAsSheet(dialog, parent);
    return dialog->exec();
}

} // namespace cv
