/*
 * Offers a newer version in a modal notice with its release notes. checkForUpdates fetches the
 * offer, copies its link and version into a notice on the stack and runs it; the first show event
 * then loads the notes from the web. The skip button hands the version to UpdateCheck, and the
 * reminder button just closes the notice.
 */
#include "app/ui/updateAvailable.h"

#include "app/AppState.h"
#include "app/Pictures.h"
#include "app/UpdateCheck.h"
#include "app/Web.h"
#include "mainwindow/ui/ButtonBox.h"
#include "platform/SystemPaths.h"

#include <QLabel>
#include <QTextBrowser>

namespace cv {

namespace {

QFont systemFont(int pixels)
{
    QFont f(QStringLiteral("System"));
    f.setPixelSize(pixels);
    return f;
}

ButtonBox* button(QWidget* parent, const QRect& geometry, const QString& text, bool isDefault)
{
    auto* b = new ButtonBox(parent);
    b->setGeometry(geometry);
    b->Caption.clear();
    b->text = text;
    b->textFont = QStringLiteral("System");
    b->textSize = 12;
    b->textAlign = 1;
    b->textPlacement = 1;
    b->cornerWidth = 5;
    b->cornerHeight = 5;
    b->borderWidth = 1;
    b->UseDefaultColors = true;
    b->UseDefaultFont = true;
    b->showsMouseDown = true;
    b->showsMouseOver = true;
    b->isDefault = isDefault;
    // Keeps the buttons out of the tab order, so a click does not take the focus from the notes.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Bounds for fetching the notes, both passed to Web::get: 256 * 1024 = 262144 bytes and 10000 ms,
// which is ten seconds.
constexpr qint64 kMaxNotesBytes = 256 * 1024;
constexpr int kNotesTimeoutMs = 10000;

} // namespace

updateAvailable::updateAvailable(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(672, 318);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    setPalette(pal);

    // One pixel larger than the notes on each side (x 242 to 664 around 243 to 663), so its border
    // shows as a frame. The browser is created later and therefore lies on top.
    bgRect = new QWidget(this);
    bgRect->setGeometry(242, 54, 422, 216);
    bgRect->setStyleSheet(QStringLiteral("background: #FFFFFF; border: 1px solid #D1D1D1;"));
    releaseHTML = new QTextBrowser(this);
    releaseHTML->setGeometry(243, 55, 420, 214);
    releaseHTML->setFrameShape(QFrame::NoFrame);
    // Links are not followed: only the release notes are ever shown.
    releaseHTML->setOpenLinks(false);
    releaseHTML->setOpenExternalLinks(false);

    icon = new QLabel(this);
    // The negative x pushes the left 23 pixels of the label outside the window, where they are cut
    // off.
    icon->setGeometry(-23, 16, 254, 246);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(Pictures::updateIcon());
    icon->setAttribute(Qt::WA_TranslucentBackground);

    title = new QLabel(QStringLiteral("A new version of the Corvantis Thermal Driver is available."), this);
    title->setGeometry(243, 0, 419, 21);
    title->setFont(systemFont(15));
    releaseLbl = new QLabel(QStringLiteral("Release Notes:"), this);
    releaseLbl->setGeometry(243, 33, 379, 21);
    releaseLbl->setFont(systemFont(12));

    instBtn = button(this, QRect(523, 281, 140, 28), QStringLiteral("Install Update"), true);
    remBtn = button(this, QRect(371, 281, 140, 28), QStringLiteral("Remind Me Later"), false);
    skipBtn = button(this, QRect(10, 281, 140, 28), QStringLiteral("Skip This Version"), false);
    connect(remBtn, &ButtonBox::Action, this, &updateAvailable::remBtn_Action);
    connect(skipBtn, &ButtonBox::Action, this, &updateAvailable::skipBtn_Action);
}

// A show event can come more than once, for example when the minimized notice is restored, but the
// notes are loaded only the first time. The flag is set before loading, so a show event arriving
// meanwhile cannot start a second request.
void updateAvailable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

// A failed request leaves the notes area empty and the notice usable; no error is shown. The body
// is read as UTF-8.
void updateAvailable::Event_Open()
{
    const Web::GetResult r = Web::get(Web::under(QStringLiteral("utility/changelog.html")), kNotesTimeoutMs,
                                      kMaxNotesBytes);
    // The notes are shown as rich text without fetching anything they name.
    releaseHTML->setHtml(r.ok ? QString::fromUtf8(r.body) : QString());
}

// Records nothing, unlike the skip button.
void updateAvailable::remBtn_Action() { close(); }

void updateAvailable::skipBtn_Action()
{
    // The folder's path only: App().supportLoc() would create a missing
    // folder with administrator rights, and skipping needs none.
    UpdateCheck::skipVersion(SystemPaths::instance().supportFolder(), updVers);
}

void checkForUpdates(QWidget* parent)
{
    // The running version goes in; an empty result ends the check silently, with no window.
    const auto offer = UpdateCheck::fetch(App().LongVersion);
    if (!offer)
        return;
    updateAvailable notice(parent);
    // Filled before exec, since skipBtn_Action reads updVers while the notice is running.
    notice.updateLink = offer->link;
    notice.updVers = offer->version;
    notice.exec();
}

} // namespace cv
