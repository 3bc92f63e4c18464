/*
 * Runs the TCP check of a printer address behind a small window laid out in fixed pixels.
 * checkWithWaitWindow sets a flag shared by the whole file, shows the window, lets it paint, runs
 * checkprinterip and closes the window again. The flag turns away a second check asked for while
 * the event loop runs inside the first. It is a plain bool without a lock, so checks belong on the
 * GUI thread.
 */
#include "discovery/ui/waitWin.h"

#include "mainwindow/ui/Controls.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

namespace cv {

namespace {

RectangleShape* filledRectangle(QWidget* parent, const char* name, const QRect& geometry, const QColor& fill)
{
    auto* r = new RectangleShape(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->fillColor = fill;
    r->borderColor = fill;
    r->setGeometry(geometry);
    return r;
}

bool g_checkRunning = false;

} // namespace

waitWin::waitWin(QWidget* over)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("waitWin"));
    // close() also deletes the window, so its creator must not delete it and should hold it in a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x32, 0x7B, 0xBC));
    setPalette(pal);

    // The body starts below the two one-pixel header lines and fills the rest: 2 + 118 = kHeight.
    Rectangle1 = filledRectangle(this, "Rectangle1", QRect(0, 2, 454, 118), Qt::white);

    ProgressBar1 = new QProgressBar(Rectangle1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 84, 414, 20); // window 20, 86 less the body's top
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    mainLbl = new Label(Rectangle1);
    mainLbl->setObjectName(QStringLiteral("mainLbl"));
    mainLbl->setGeometry(20, 14, 414, 54);
    mainLbl->setText(QStringLiteral("Untitled"));
    QFont font(QStringLiteral("System"));
    font.setPixelSize(14);
    mainLbl->setFont(font);
    mainLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mainLbl->setWordWrap(true);
    mainLbl->setStyleSheet(QStringLiteral("color: #545454; background: transparent;"));
    mainLbl->setTextInteractionFlags(Qt::NoTextInteraction);

    Rectangle2 = filledRectangle(this, "Rectangle2", QRect(0, 1, 454, 1), QColor(0x22, 0x56, 0x84));
    Rectangle3 = filledRectangle(this, "Rectangle3", QRect(0, 0, 454, 1), QColor(0x7D, 0xAF, 0xEC));

    QWidget* parentWindow = over ? over->window() : QApplication::activeWindow();
    QRect area;
    if (parentWindow)
        area = QRect(parentWindow->mapToGlobal(QPoint(0, 0)), parentWindow->size());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a window nor a screen, `area` stays invalid and the window system places the
    // window.
    if (area.isValid())
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    show();
}

std::optional<AddressCheckResult> checkWithWaitWindow(
    QWidget* over, const QString& addressText, const QString& protocolText, int timeoutMs)
{
    if (g_checkRunning)
        return std::nullopt;
    // The destructor clears the flag on every way out, exceptions included; otherwise all later
    // checks would be refused.
    struct Running {
        Running() { g_checkRunning = true; }
        ~Running() { g_checkRunning = false; }
    } running;
    // Becomes null if the window is destroyed while events run during the check, and close() is
    // then skipped.
    QPointer<waitWin> wait = new waitWin(over);
    wait->mainLbl->setText(QString::fromLatin1(kCheckingConnection));
    wait->show();
    wait->raise();
    // Drawn before the test starts; the test's own wait keeps it drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    AddressCheckResult result = checkprinterip(addressText, protocolText, timeoutMs);
    if (wait)
        wait->close();
    return result;
}

bool addressCheckRunning()
{
    return g_checkRunning;
}

} // namespace cv
