/*
 * Supplies the windows of the driver installation and registers them, together with the
 * administrator prompt, through installPrivilegedWidgets. The installation calls WidgetInstallUi,
 * which creates the single progress sheet on demand, updates it and closes it, and shows failures
 * in a blocking errors dialog. Because the checks run on the GUI thread, waitUntilPainted and
 * event() cooperate through m_wait and m_paints to get the sheet drawn before work goes on.
 */
#include "privileged/ui/collectWindow.h"

#include "platform/ui/Sheet.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "privileged/ui/askwin.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace cv {

QPointer<collectWindow> collectWindow::s_instance;

namespace {

QString shown(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Null when there is no main window; the sheet then has no parent and blocks the whole
// application.
QWidget* mainWidget()
{
    return qobject_cast<QWidget*>(UtilityMod::MainWindow.data());
}

// The driver installation's windows.
class WidgetInstallUi final : public DriverMod::InstallUi {
public:
    void showProgress(const QString& text) override
    {
        collectWindow* sheet = collectWindow::instance(mainWidget());
        sheet->showSheet();
        sheet->spin();
        sheet->setText(text);
        // The checks run on this thread: let the sheet be drawn first.
        sheet->waitUntilPainted();
    }
    // Lets repaints and timers through during the checks, while clicks and keys are held back.
    void keepAlive() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void setProgressText(const QString& text) override
    {
        // Without this test instance() would create a sheet just to change its text.
        if (collectWindow::exists())
            collectWindow::instance()->setText(text);
    }
    void closeProgress() override
    {
        // Closing also deletes the sheet, which resets s_instance, so a later showProgress starts
        // with a new one.
        if (collectWindow::exists())
            collectWindow::instance()->close();
    }
    void showErrors(const QStringList& entries) override
    {
        errors window(entries);
        window.exec();
    }
};

} // namespace

// The parent matters only when the sheet is created; an existing sheet keeps the one it has.
collectWindow* collectWindow::instance(QWidget* parent)
{
    if (!s_instance)
        s_instance = new collectWindow(parent);
    return s_instance;
}

bool collectWindow::exists()
{
    return !s_instance.isNull();
}

collectWindow::collectWindow(QWidget* parent)
    : QDialog(parent, Qt::Sheet)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    StaticText1 = new QLabel(this);
    StaticText1->setGeometry(65, 14, 308, 64);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(16);
    StaticText1->setFont(f);
    setText(QStringLiteral("Collecting Printer Information\r\rPlease Wait"));

    loader = new QProgressBar(this);
    loader->setGeometry(195, 85, 48, 31);
    loader->setTextVisible(false);
    // A range of 0 to 1 keeps the bar at rest; spin() changes it to 0 to 0, which Qt draws as a
    // busy indicator.
    loader->setRange(0, 1);
}

void collectWindow::showSheet()
{
    // At the top centre of the parent's content, so below its title bar.
    if (QWidget* p = parentWidget())
        placeAsSheet(this, p);
    show();
    raise();
}

void collectWindow::spin()
{
    loader->setRange(0, 0);
}

bool collectWindow::event(QEvent* e)
{
    // The base class handles the paint first, so the count goes up only after the drawing is done.
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::Paint) {
        ++m_paints;
        if (m_wait)
            m_wait->quit();
    }
    return done;
}

bool collectWindow::waitUntilPainted(int timeoutMs)
{
    // A hidden sheet gets no paint and would just use up the timeout. A nested call is refused
    // because m_wait has room for one loop.
    if (!isVisible() || m_wait)
        return false;
    // If 3 paints were counted before, one more makes 4 and the result true; a timeout leaves 3
    // and gives false.
    const int before = m_paints;
    QEventLoop loop;
    m_wait = &loop;
    // The loop is the timer's context object, so a timer still pending when the loop is destroyed
    // does not fire.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // update() only schedules a paint, which is then delivered inside the loop below.
    update();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop is a local, so event() must not find a pointer to it after the return.
    m_wait = nullptr;
    return m_paints != before;
}

// The text is kept as given, CRs included; only the label and title are converted. "Checking
// Installation", two line breaks and "Please Wait" give the title "Checking Installation".
void collectWindow::setText(const QString& text)
{
    m_text = text;
    StaticText1->setText(shown(text));
    // Where the window system gives the sheet a title bar, it names what the
    // sheet says, as a whole phrase.
    setWindowTitle(shown(text).section(QLatin1Char('\n'), 0, 0).trimmed());
}

QString collectWindow::text() const
{
    return m_text;
}

errors::errors(const QStringList& entries, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Untitled"));
    resize(600, 400);
    setMinimumSize(64, 64);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("The following errors were encountered while installing the driver."), this);
    Label1->setGeometry(20, 20, 553, 20);

    Listbox1 = new QListWidget(this);
    Listbox1->setGeometry(20, 52, 560, 296);
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox1->setFrameShape(QFrame::Box);
    for (const QString& e : entries) {
        auto* item = new QListWidgetItem(e, Listbox1);
        // Fixes the row height at 30 pixels.
        item->setSizeHint(QSize(0, 30));
    }

    // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
    PushButton1 = new QPushButton(QStringLiteral("Close && Quit"), this);
    PushButton1->setGeometry(440, 360, 140, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &errors::PushButton1_Action);
}

void errors::PushButton1_Action()
{
    // Ends the exec() in showErrors, which then returns to the installation code.
    close();
}

void installPrivilegedWidgets()
{
    // Static, so the pointer handed over below stays valid until the program ends.
    static WidgetInstallUi ui;
    DriverMod::setInstallUi(&ui);
    MainMod::setPrompt([] {
        // After Quit the flag stays in the credentials, so a further request for them does not
        // bring the prompt back.
        if (!MainMod::credentials().quiter)
            askwin::showModal();
    });
}

} // namespace cv
