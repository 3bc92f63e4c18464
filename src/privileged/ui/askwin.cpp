/*
 * Runs a modal prompt that puts a name and password into the credentials held by MainMod and tests
 * them with a command that changes nothing. showModal spins a nested event loop, the first show
 * event fills the fields, and OK then either closes the window or shakes it and waits for another
 * try. Two paths let it close, acceptance and Quit, and both set m_accepting first, because
 * closeEvent turns a close without that flag into Quit. While the progress sheet of collectWindow
 * is up, the prompt also moves itself clear of it.
 */
#include "privileged/ui/askwin.h"

#include "mainwindow/ui/Window1.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/UserAccounts.h"
#include "platform/WindowPlacement.h"
#include "privileged/MainMod.h"
#include "privileged/ui/collectWindow.h"
#include "settings/UtilityMod.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace cv {

QPointer<askwin> askwin::s_instance;

namespace {

// Sizes are in pixels, not points, because the labels and fields have fixed pixel geometry that
// the text must fit.
QFont systemFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("System"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QString shown(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

bool sheetPutUp = false;  // the run's record when there is no main window to hold it

// The main window's own flag decides whenever there is one; sheetPutUp counts only without it.
bool appOpen()
{
    if (auto* w = qobject_cast<Window1*>(UtilityMod::MainWindow.data()))
        return w->appOpen;
    return sheetPutUp;
}

void setAppOpen()
{
    sheetPutUp = true;
    if (auto* w = qobject_cast<Window1*>(UtilityMod::MainWindow.data()))
        w->appOpen = true;
}

} // namespace

// The reference is to one function-local object, so an assignment through it replaces the quit
// behaviour for the rest of the run.
std::function<void()>& askwin::quitAction()
{
    static std::function<void()> action = [] {
        // _Exit below runs no destructors or exit handlers and need not flush stdio, so buffered
        // output is written out here. exit(0) only asks the event loop to end and then returns.
        std::fflush(nullptr);
        QCoreApplication::exit(0);
        std::_Exit(0);
    };
    return action;
}

askwin* askwin::instance()
{
    if (!s_instance)
        s_instance = new askwin;
    return s_instance;
}

// The window is still usable after exec() because closing only hides it. The comparison covers a
// window destroyed during the nested loop: s_instance is then null and w must not be touched.
void askwin::showModal()
{
    askwin* w = instance();
    w->exec();
    if (s_instance == w)
        w->deleteLater();
}

askwin::askwin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    setModal(true);

    Canvas1 = new QLabel(this);
    Canvas1->setGeometry(7, 8, 76, 70);
    Canvas1->setAttribute(Qt::WA_TranslucentBackground);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    const QString icon = SystemPaths::instance().resource(QStringLiteral("authPassIcon.png"));
    QPixmap pic(icon);
    if (!pic.isNull())
        Canvas1->setPixmap(pic);

    Label1 = new QLabel(this);
    Label1->setGeometry(95, 14, 334, 73);
    Label1->setFont(systemFont(14, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(shown(QStringLiteral("Ostrevo wants to make changes.\rType an Adminstrator password to allow this.")));

    StaticText1[4] = new QLabel(QStringLiteral("Name:"), this);
    StaticText1[4]->setGeometry(90, 97, 96, 20);
    StaticText1[4]->setFont(systemFont(12));

    EditField1[1] = new QLineEdit(this);
    EditField1[1]->setGeometry(198, 97, 222, 22);
    EditField1[1]->setFont(systemFont(12));
    EditField1[1]->setStyleSheet(QStringLiteral("color: black; background: white;"));
    EditField1[1]->installEventFilter(this);

    StaticText1[0] = new QLabel(QStringLiteral("Password:"), this);
    StaticText1[0]->setGeometry(90, 128, 96, 20);
    StaticText1[0]->setFont(systemFont(12));

    EditField1[0] = new QLineEdit(this);
    EditField1[0]->setGeometry(198, 128, 222, 22);
    EditField1[0]->setFont(systemFont(12));
    EditField1[0]->setEchoMode(QLineEdit::Password);
    EditField1[0]->setStyleSheet(QStringLiteral("color: black; background: white;"));
    EditField1[0]->installEventFilter(this);

    PushButton2 = new QPushButton(QStringLiteral("Quit"), this);
    PushButton2->setGeometry(258, 176, 75, 20);
    PushButton2->setVisible(false);
    PushButton2->setAutoDefault(false);

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(345, 176, 75, 20);
    PushButton1->setDefault(true);

    for (QLabel* l : {Canvas1, Label1, StaticText1[4], StaticText1[0]})
        l->setFocusPolicy(Qt::NoFocus);
    setTabOrder(EditField1[1], EditField1[0]);
    setTabOrder(EditField1[0], PushButton2);
    setTabOrder(PushButton2, PushButton1);

    Animator1 = new QPropertyAnimation(this, "pos", this);
    Animator1->setDuration(50);
    Animator1->setEasingCurve(QEasingCurve::InOutQuad);
    // The flag is read and cleared before the handler runs, because the handler may call moveBy,
    // which uses the flag again.
    connect(Animator1, &QPropertyAnimation::finished, this, [this] {
        const bool stopped = m_stopping;
        m_stopping = false;
        Animator1_AnimationFinished(stopped);
    });

    connect(PushButton1, &QPushButton::clicked, this, &askwin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &askwin::PushButton2_Action);
}

void askwin::showEvent(QShowEvent* event)
{
    // Event_Open runs on the first show only, so showing the window again keeps what was typed. It
    // comes before the placement because it may put up the very sheet to be avoided.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
    keepClearOfProgress();
    QDialog::showEvent(event);
    // Again once this window's own frame is known.
    QTimer::singleShot(0, this, &askwin::keepClearOfProgress);
    EditField1[1]->setFocus();
}

void askwin::keepClearOfProgress()
{
    // The progress sheet ("Checking Installation … Please Wait") stays readable.
    if (!collectWindow::exists())
        return;
    collectWindow* sheet = collectWindow::instance();
    // The filter is installed once per sheet. A sheet created after an earlier one was closed is a
    // new object and gets its own.
    if (m_progress != sheet) {
        m_progress = sheet;
        sheet->installEventFilter(this);
    }
    if (!sheet->isVisible())
        return;
    // Until the window manager reports this window's frame, it takes the
    // sheet's margins.
    const QRect sheetFrame = sheet->frameGeometry();
    // Equal frame and contents mean that the frame is not reported yet, unless the sheet has no
    // frame either; then the prompt is taken to be frameless as well.
    const bool framed = frameGeometry() != geometry() || sheetFrame == sheet->geometry();
    // If the sheet of 438 by 132 has a frame of 442 by 162, a prompt of 440 by 216 without a known
    // frame counts as 444 by 246.
    const QSize frame = framed ? frameGeometry().size() : size() + sheetFrame.size() - sheet->size();
    QScreen* screen = sheet->screen() ? sheet->screen() : QGuiApplication::primaryScreen();
    const QPoint at = placeClearOf(sheetFrame, frame, screen ? screen->availableGeometry() : QRect(), kGap);
    // A window on screen whose frame is not known yet is placed by its
    // contents' corner.
    if (isVisible() && !framed)
        move(at + (sheet->geometry().topLeft() - sheetFrame.topLeft()));
    else
        move(at);
}

void askwin::Event_Open()
{
    // The sheet goes up only while the run is not yet marked as open. Without a main window none
    // is shown, but the run is marked all the same.
    if (!appOpen()) {
        if (auto* main = qobject_cast<QWidget*>(UtilityMod::MainWindow.data())) {
            collectWindow* sheet = collectWindow::instance(main);
            sheet->showSheet();
            sheet->spin();
            sheet->setText(QStringLiteral("Checking Installation") + UtilityMod::eol + UtilityMod::eol
                           + QStringLiteral("Please Wait"));
        }
        setAppOpen();
    }
    EditField1[1]->setText(UserAccounts::loginName());
    EditField1[0]->clear();
}

// The typed pair goes into the shared credentials before the check, so a refusal has to call
// forget() on them. The verdict is read from the command's output: one of the refusal texts in it
// keeps the prompt open.
void askwin::PushButton1_Action()
{
    MainMod::Credentials& c = MainMod::credentials();
    c.userPass = EditField1[0]->text();
    c.userName = EditField1[1]->text();
    c.currentUser = MainMod::getUser();
    // A check that changes nothing, run as every administrator command runs:
    // the shell proves the credentials, and that the sudo rule lets the
    // commands run.
    const QString out = PrivilegedShell::instance().run(QStringLiteral("true"), *c.userName, *c.userPass).output;
    // No password helps an account that may not use sudo, or whose rule
    // does not allow the commands: say so, not that the password was wrong.
    const bool ruleRefuses = out.contains(PrivilegedShell::ruleRefusesText());
    // A refusing rule counts as not allowed too, so the message below first tests notAllowed and
    // then picks between the two texts.
    const bool notAllowed = ruleRefuses || out.contains(PrivilegedShell::notAllowedText());
    if (notAllowed || out.contains(QLatin1String(MainMod::kRefusalText), Qt::CaseInsensitive)
        || out.contains(QLatin1String("Sorry, try again."), Qt::CaseInsensitive)) {
        c.forget();
        // The step number must be set before the first move, since the end of each move looks it
        // up to choose the next.
        animatorTag = 1;
        moveBy(-10);
        QFont f = Label1->font();
        f.setPixelSize(12);
        Label1->setFont(f);
        Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        Label1->setText(notAllowed
                ? (ruleRefuses ? PrivilegedShell::ruleRefusesText() : PrivilegedShell::notAllowedText())
                : shown(QLatin1String(MainMod::kRefusalText) + QStringLiteral("\rPlease try again")));
        return;
    }
    // Must be set before accept() and close(), or a close event would be taken for Quit.
    m_accepting = true;
    accept();
    close();
}

// Return in the name field is swallowed, so it does not press the default OK button before a
// password is typed. In the password field it passes through and submits.
bool askwin::EditField1_KeyDown(int index, int key)
{
    return index == 1 && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

void askwin::moveBy(int dx)
{
    if (Animator1->state() == QAbstractAnimation::Running) {
        m_stopping = true;
        Animator1->stop();
        // A stop() short of the end emits no finished signal, so the flag is cleared here too.
        // Left set, it would make the next regular finish look like a stop and cut the shake
        // short.
        m_stopping = false;
    }
    const QPoint from = pos();
    Animator1->setStartValue(from);
    Animator1->setEndValue(from + QPoint(dx, 0));
    Animator1->start();
}

void askwin::Animator1_AnimationFinished(bool stopped)
{
    if (stopped)
        return;
    // Indexed by the step just finished; entry 0 is a filler. With the first move of -10 the
    // offsets run -10, +10, -10, +10, 0, so an undisturbed shake ends where it began. The tag is
    // then 5, which starts no further move.
    static const int moves[] = {0, +20, -20, +20, -10};  // after steps 1 to 4
    if (animatorTag >= 1 && animatorTag <= 4) {
        const int dx = moves[animatorTag];
        ++animatorTag;
        moveBy(dx);
    }
}

void askwin::PushButton2_Action()
{
    // Set before the window closes: the prompt callback in collectWindow.cpp checks this flag and
    // shows no further prompt once it is true.
    MainMod::credentials().quiter = true;
    m_accepting = true;
    // done() is called directly because reject() is overridden to do nothing.
    done(QDialog::Rejected);
    // An empty function would throw when called, so clearing the action leaves just the flag and
    // the closed window.
    if (quitAction())
        quitAction()();
}

QString askwin::getShortName(const QString& name)
{
    if (!UserAccounts::exists(name))
        throw std::runtime_error("no such account");
    return name;
}

void askwin::reject()
{
    // No cancel: Escape leaves the prompt as it is.
}

// Serves both the two edit fields and the progress sheet. A filter sees an event before its target
// handles it, so the new placement is deferred to the next turn of the event loop.
bool askwin::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager places and frames the sheet after it shows: the
    // prompt follows what it reports.
    if (watched == m_progress && isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &askwin::keepClearOfProgress);
    if (event->type() == QEvent::KeyPress) {
        // 0 is the password field, so -1 has to stand for other watched objects.
        const int index = watched == EditField1[1] ? 1 : (watched == EditField1[0] ? 0 : -1);
        if (index >= 0 && EditField1_KeyDown(index, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void askwin::closeEvent(QCloseEvent* event)
{
    if (m_accepting) {
        QDialog::closeEvent(event);
        return;
    }
    // Closed from the window manager: the hidden Quit.
    event->ignore();
    // This sets m_accepting, so a close event raised by its done() passes through above instead of
    // coming back here.
    PushButton2_Action();
}

} // namespace cv
