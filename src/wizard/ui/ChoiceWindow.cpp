/*
 * Runs the two sheets in which the user picks a printer's language or resolution. A static
 * showWithin() takes the open window from instance(), or builds one, and hands it to
 * execAsSheet(). Each row the user picks goes to the ChoiceWindows functions at once, not when OK
 * is pressed. OK leads to finish(), the one path that lets closeEvent() accept a close; the
 * resolution window takes it only once its choice is confirmed.
 */
#include "wizard/ui/ChoiceWindow.h"

#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/DesignFont.h"
#include "platform/ui/Sheet.h"
#include "wizard/ChoiceWindows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

namespace cv {

namespace {

// Fill and border share one colour, so even a shape one pixel high shows as a solid line.
RectangleShape* band(QWidget* parent, const QRect& geometry, QColor colour)
{
    auto* r = new RectangleShape(parent);
    r->setGeometry(geometry);
    r->fillColor = colour;
    r->borderColor = colour;
    return r;
}

// "System" goes in front of the design font's families, which stay behind it as fallbacks.
QFont systemFont(int pixels)
{
    QFont f = designFont(pixels);
    QStringList families = f.families();
    families.prepend(QStringLiteral("System"));
    f.setFamilies(families);
    return f;
}

} // namespace

// The three numbers must keep the parts from overlapping: the explanation starts at 45, so a
// height of 130 ends at 175, above a menu at 187, which itself ends at 207, above the button at
// 210.
ChoiceWindow::ChoiceWindow(const QString& title, const QString& explanation, int textHeight, int menuTop, int okLeft)
{
    // Qt deletes the window once it closes, which empties the QPointer `s_open`; the next
    // instance() then builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);

    Rectangle2 = band(this, QRect(0, 0, kWidth, kHeight), QColor(0xFF, 0xFF, 0xFF));
    StaticText1 = new Label(Rectangle2);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(17, 45, 630, textHeight);
    StaticText1->setFont(systemFont(12));
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setWordWrap(true);
    StaticText1->setText(explanation);
    PopupMenu1 = new QComboBox(Rectangle2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setGeometry(203, menuTop, 262, 20);
    PopupMenu1->setFont(systemFont(13));
    PushButton1 = new QPushButton(QStringLiteral("OK"), Rectangle2);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(okLeft, 210, 69, 20);
    PushButton1->setFont(systemFont(12));
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);

    // Created after Rectangle2, so it stacks above it and covers the page's top 37 pixels. The two
    // lines made last are its children and fill its rows 35 and 36.
    Rectangle1 = band(this, QRect(0, 0, kWidth, 37), QColor(0x32, 0x7B, 0xBC));
    Label2 = new Label(Rectangle1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(15, 8, 637, 23);
    QFont header(QStringLiteral("Helvetica"));
    header.setPixelSize(18);
    Label2->setFont(header);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label2->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    Label2->setText(title);
    Rectangle4 = band(Rectangle1, QRect(0, 35, kWidth, 1), QColor(0x7D, 0xAF, 0xEC));
    Rectangle3 = band(Rectangle1, QRect(0, 36, kWidth, 1), QColor(0x22, 0x56, 0x84));
}

// The flag must be set before close(), because closeEvent() refuses every close while it is false.
void ChoiceWindow::finish()
{
    m_closing = true;
    accept();
    close();
}

void ChoiceWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- langwin ----------------------------------------------------------------------------

QPointer<langwin> langwin::s_open;

langwin::langwin()
    : ChoiceWindow(QStringLiteral("Select Printer Language"),
                   QStringLiteral("This model printer comes with different languages it can be programmed in.\r\r"
                                  "You need to choose the correct language from the popup below or the printer "
                                  "will not print your labels.\r\r"
                                  "If you do not know what language your printer talks please choose the default "
                                  "option, this is the most likely.\r\r"
                                  "If your printer does not print, then this option is wrong and you should ask who "
                                  "sold you the printer what it is set to."),
                   130, 187, 561)
{
    // setCurrentIndex() does not raise `activated`, so preselecting the first row records no
    // language. If the user presses OK without choosing, only the languageWindowOpened() call in
    // Open() has run.
    PopupMenu1->addItems(ChoiceWindows::languageRows());
    PopupMenu1->setCurrentIndex(0);
    connect(PopupMenu1, &QComboBox::activated, this, [this] { PopupMenu1_Change(); });
    connect(PushButton1, &QPushButton::clicked, this, &langwin::PushButton1_Action);
    Open();
}

langwin* langwin::instance()
{
    if (!s_open)
        s_open = new langwin;
    return s_open;
}

void langwin::showWithin(QWidget* parent)
{
    langwin* window = instance();
    execAsSheet(window, parent);
}

void langwin::Open()
{
    ChoiceWindows::languageWindowOpened();
}

void langwin::PopupMenu1_Change()
{
    ChoiceWindows::languageChosen(PopupMenu1->currentText());
}

void langwin::PushButton1_Action()
{
    finish();
}

// ---- reswin -----------------------------------------------------------------------------

QPointer<reswin> reswin::s_open;

reswin::reswin()
    : ChoiceWindow(QStringLiteral("Select Printer Resolution"),
                   QStringLiteral("This model printer comes in different resolutions. \r\r"
                                  "Please check the resolution of your model, (It should be on the serial number "
                                  "plate of the printer). \r\r"
                                  "Then choose that resolution from the popup below and click \"OK\"\r\r"
                                  "If your labels print at the wrong scale (too small or too big) please reinstall "
                                  "and choose another resolution."),
                   113, 180, 552)
{
    connect(PopupMenu1, &QComboBox::activated, this, [this] { PopupMenu1_Change(); });
    connect(PushButton1, &QPushButton::clicked, this, &reswin::PushButton1_Action);
    Open();
}

reswin* reswin::instance()
{
    if (!s_open)
        s_open = new reswin;
    return s_open;
}

void reswin::showWithin(QWidget* parent)
{
    reswin* window = instance();
    execAsSheet(window, parent);
}

// Clearing first keeps a repeated call from doubling the rows. The change handler is called by
// hand because selecting from code raises no `activated`; without it, OK on the untouched first
// row would confirm a resolution that was never passed to resolutionChosen().
void reswin::Open()
{
    PopupMenu1->clear();
    PopupMenu1->addItems(ChoiceWindows::resolutionRows());
    PopupMenu1->setCurrentIndex(0);
    PopupMenu1_Change();
}

void reswin::PopupMenu1_Change()
{
    ChoiceWindows::resolutionChosen(PopupMenu1->currentText());
}

// When the confirmation returns false the window stays open with its row unchanged, and the user
// can choose again.
void reswin::PushButton1_Action()
{
    if (ChoiceWindows::resolutionConfirmed(PopupMenu1->currentText()))
        finish();
}

} // namespace cv
