/*
 * Builds a small white busy sheet and shows or hides it around work that blocks the event loop.
 * showOver finds the sheet and keeps its wheel in step with its visibility, while ShowWithin does
 * the showing and painting.
 */
#include "app/ui/loadingWin.h"

#include "mainwindow/ui/Controls.h"
#include "platform/ui/Sheet.h"

#include <QCoreApplication>
#include <QLabel>

namespace cv {

loadingWin::loadingWin(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    loader = new ProgressWheel(this);
    loader->setObjectName(QStringLiteral("loader"));
    loader->setGeometry(156, 61, 36, 34);

    Label1 = new QLabel(QStringLiteral("Updating Printer Settings\nPlease Wait"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 9, 308, 47);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(16);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setStyleSheet(QStringLiteral("color: #000000;"));
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
}

void loadingWin::ShowWithin(QWidget* parent)
{
    // Non-modal, because the caller goes on working after this returns. User input is left out of
    // the event pass below, so a click cannot start another action in the middle of the call.
    setWindowModality(Qt::NonModal);
    if (parent) {
        placeAsSheet(this, parent);
        show();
        raise();
    } else {
        show();
    }
    // The sheet is drawn before the caller's synchronous work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void loadingWin::showOver(QWidget* window, QDialog* dialog, bool shown)
{
    auto* loading = qobject_cast<loadingWin*>(dialog);
    // The passed dialog comes first; when it is null or of another class, the window's "loader"
    // property is tried.
    if (!loading && window)
        loading = qobject_cast<loadingWin*>(window->property("loader").value<QObject*>());
    if (!loading)
        return;
    if (shown) {
        loading->ShowWithin(window);
        loading->loader->start();
    } else {
        // The wheel is stopped before the sheet disappears, so it does not keep turning unseen.
        loading->loader->stop();
        loading->Hide();
    }
}

} // namespace cv
