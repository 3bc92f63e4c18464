/*
 * Asks a yes/no question in a frameless sheet, using App().retstr both to receive the question and
 * to return the answer. The constructor takes the question through Rectangle2_Open and clears the
 * string, ShowModalWithin blocks, and whichever way the window ends goes through answer, where the
 * first call wins. A window serves one question: m_answered is not reset, and s_open leads to a
 * fresh window once the old one is deleted.
 */
#include "app/ui/answerwin.h"

#include "app/AppState.h"
#include "platform/ui/Sheet.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace cv {

QPointer<answerwin> answerwin::s_open;

namespace {

QWidget* filled(QWidget* parent, const QRect& geometry, const char* colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(geometry);
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
    return w;
}

QFont systemFont(int pixels)
{
    QFont f(QStringLiteral("System"));
    f.setPixelSize(pixels);
    return f;
}

} // namespace

QString answerwin::defaultQuestion() { return QStringLiteral("Are you sure you want to delete this printer?"); }

answerwin* answerwin::instance()
{
    // The QPointer turns null by itself when the window is deleted, which is what lets the next
    // question build a new one.
    if (!s_open)
        s_open = new answerwin;
    return s_open;
}

bool answerwin::ask(const QString& question, QWidget* parent)
{
    // The text must be in place before instance() runs, because the constructor of a new window
    // reads it.
    App().retstr = question;
    instance()->ShowModalWithin(parent);
    return App().retstr == QLatin1String("yes");
}

answerwin::answerwin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("cv--answerwin { background: #FFFFFF; }"));

    Rectangle2 = filled(this, QRect(0, 0, 402, 119), "#FFFFFF");
    m_question = new QLabel(defaultQuestion(), Rectangle2);
    m_question->setObjectName(QStringLiteral("StaticText1"));
    m_question->setGeometry(20, 50, 362, 36);
    m_question->setFont(systemFont(12));
    m_question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_question->setWordWrap(true);
    m_question->setStyleSheet(QStringLiteral("color: #000000; background: #FFFFFF;"));

    PushButton1 = new QPushButton(QStringLiteral("Yes"), Rectangle2);
    PushButton1->setGeometry(323, 90, 69, 20);
    PushButton1->setFont(systemFont(12));
    // Return triggers "Yes". As "No" is left out of auto-default below, "Yes" stays the default
    // button even while "No" has the focus.
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    PushButton2 = new QPushButton(QStringLiteral("No"), Rectangle2);
    PushButton2->setGeometry(243, 90, 69, 20);
    PushButton2->setFont(systemFont(12));
    PushButton2->setAutoDefault(false);
    setTabOrder(PushButton1, PushButton2);

    // Created after Rectangle2, so this sibling stacks above it and the title bar covers the top
    // 37 pixels of the white panel.
    Rectangle1 = filled(this, QRect(0, 0, 402, 37), "#327BBC");
    Label2 = new QLabel(QStringLiteral("Corvantis Thermal Printer Utility"), Rectangle1);
    Label2->setGeometry(15, 8, 373, 23);
    QFont title(QStringLiteral("Helvetica"));
    title.setPixelSize(18);
    Label2->setFont(title);
    Label2->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    filled(Rectangle1, QRect(0, 36, 402, 1), "#215481");
    filled(Rectangle1, QRect(0, 35, 402, 1), "#6F9BE6");

    connect(PushButton1, &QPushButton::clicked, this, &answerwin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &answerwin::PushButton2_Action);
    // Needs m_question, so it runs after the label has been built.
    Rectangle2_Open();
    PushButton1->setFocus();
}

QLabel* answerwin::StaticText1(int index) const { return index == 3 ? m_question : nullptr; }

// Clearing retstr after taking the question keeps the question text from being read later as an
// answer.
void answerwin::Rectangle2_Open()
{
    AppState& app = App();
    if (!app.retstr.isEmpty()) {
        m_question->setText(app.retstr);
        app.retstr.clear();
    } else {
        m_question->setText(defaultQuestion());
    }
}

void answerwin::ShowModalWithin(QWidget* parent)
{
    // QDialog::exec deletes a dialog marked WA_DeleteOnClose before it returns, so members may be
    // touched afterwards only if this pointer is still set.
    QPointer<answerwin> self(this);
    if (parent)
        execAsSheet(this, parent);
    else
        exec();
    // A window closed by other means than its buttons answers "no".
    if (self && !m_answered)
        answer("no");
}

// Keeps the first answer. After "Yes" has been recorded, a "no" from a close event that follows is
// dropped.
void answerwin::answer(const char* text)
{
    if (m_answered)
        return;
    m_answered = true;
    App().retstr = QString::fromLatin1(text);
}

void answerwin::PushButton1_Action()
{
    answer("yes");
    QDialog::accept();
}

void answerwin::PushButton2_Action()
{
    answer("no");
    QDialog::reject();
}

void answerwin::reject()
{
    answer("no");
    QDialog::reject();
}

// The base handler can call reject() on a visible dialog; the guard in answer makes that second
// "no" harmless.
void answerwin::closeEvent(QCloseEvent* event)
{
    answer("no");
    QDialog::closeEvent(event);
}

} // namespace cv
