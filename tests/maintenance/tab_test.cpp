// The Maintenance tab on the main window and the queue viewer, driven as a
// user drives them, against a private scheduler. With CV_SCREENSHOT_DIR set,
// pictures of the tab, the viewer and the uninstall page are written there.
#include "MaintenanceFixture.h"

#include "app/ui/AppShell.h"
#include "maintenance/QueueList.h"
#include "maintenance/ui/returneddata.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/WindowAnimator.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using cv::Tool;

namespace {

// Each test starts with a shown main window on top of the base fixture's scheduler. The usual path
// is install(), then enterTab() to fill the list, then a direct call of a window action with its
// dialog answer queued in m_dialogs beforehand. Results are read from two sides: rows() and
// queueButtons() look at the widgets, while jobsOn() and lpstat() ask the scheduler, so a test can
// tell a changed label from a changed queue.
class MaintenanceTab : public cv::test::MaintenanceFixture {
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        m_window = std::make_unique<cv::Window1>();
        m_window->setAnimator(&m_animator);
        m_window->show();
        // A fatal failure in SetUp keeps the test body from running, so no test drives a window
        // that never appeared. TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The viewer is found through a static call, so one left open by this test would still be
        // there for the next one. It goes first, while the window and the base fixture still
        // exist.
        if (cv::returneddata* viewer = cv::returneddata::openViewer())
            delete viewer;
        m_window.reset();
        MaintenanceFixture::TearDown();
    }
    void enterTab()
    {
        // Going to cell 0 first makes the step to cell 1 a real change even when the tab is
        // already showing, so the entry code runs on each call.
        m_window->MainTabs->setSelectedCell(0);
        m_window->MainTabs->setSelectedCell(1);
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < m_window->port->count(); ++i)
            out << m_window->port->itemText(i);
        return out;
    }
    QList<bool> queueButtons() const
    {
        QList<bool> out;
        // The casts give the braced list one element type, without which the loop would not
        // compile. The calibrate and reset buttons are left out because they depend on the chosen
        // queue and are checked separately.
        for (QWidget* b :
            { (QWidget*)m_window->maintTestBtn, (QWidget*)m_window->maintQueueBtn, (QWidget*)m_window->maintIntNameBtn,
                (QWidget*)m_window->maintDelBtn, (QWidget*)m_window->maintExportBtn, (QWidget*)m_window->sendBtn })
            out << b->isEnabled();
        return out;
    }
    int jobsOn(const QString& queue) const
    {
        // Counts one line per job. Output of three lines ends in a newline and splits into four
        // parts, the last one empty. Skipping empty parts gives 3, and gives 0 instead of 1 when
        // there is no output.
        return int(lpstat({ "-o", queue }).split('\n', Qt::SkipEmptyParts).size());
    }
    void shoot(QWidget* widget, const char* file)
    {
        const QString folder = qEnvironmentVariable("CV_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // The main window as on Linux: with the menu bar inside it.
        if (widget == m_window.get())
            cv::AppShell::installMenus(m_window.get());
        // Lets the event loop run for 50 ms so that pending layout and painting are done before
        // the grab.
        QTest::qWait(50);
        EXPECT_TRUE(widget->grab().save(QDir(folder).filePath(QString::fromLatin1(file))));
    }

    // The window holds a pointer to the animator. Members are destroyed in reverse order, so
    // declaring it before m_window makes it outlive the window.
    cv::InstantWindowAnimator m_animator;
    std::unique_ptr<cv::Window1> m_window;
};

// Compared whole with queueButtons(), and list equality includes the length, so a button added
// there needs an entry in both constants.
const QList<bool> kAllOn { true, true, true, true, true, true };
const QList<bool> kAllOff { false, false, false, false, false, false };

} // namespace

TEST_F(MaintenanceTab, ListSelectionButtonsAndDeletion)
{
    install("Shop", "Shop Label Printer", "Z");
    install("Bobs", "Bob's Printer", "EZ");
    install("Desk", "Front Desk", "LP");

    enterTab();
    // Installed as Shop, Bobs, Desk but listed by display name, so the order of installation does
    // not show.
    EXPECT_EQ(rows(), (QStringList { "Bob's Printer", "Front Desk", "Shop Label Printer" }));
    EXPECT_TRUE(m_window->port->isEnabled());
    EXPECT_EQ(m_window->port->currentIndex(), 0);
    EXPECT_EQ(m_window->gport, "Bobs");
    EXPECT_EQ(m_window->gname, "Bob's Printer");
    EXPECT_EQ(queueButtons(), kAllOn);
    // The third argument of install() decides these two buttons: "EZ" here allows reset only, "Z"
    // on row 2 allows both, and "LP" on row 1 allows neither.
    EXPECT_FALSE(m_window->maintCalibrateBtn->isEnabled());
    EXPECT_TRUE(m_window->maintResetPrinterBtn->isEnabled());
    EXPECT_EQ(m_window->pauseTxt->text(), "0");

    m_window->port->setCurrentIndex(2);
    EXPECT_EQ(m_window->gport, "Shop");
    EXPECT_TRUE(m_window->maintCalibrateBtn->isEnabled());
    EXPECT_TRUE(m_window->maintResetPrinterBtn->isEnabled());
    m_window->maintIntNameBtn_Action();
    // takeLast() also removes the message, so a later check cannot pass on this one.
    EXPECT_EQ(m_dialogs.messages.takeLast(), "The internal name for Shop Label Printer is Shop");

    // Entering the tab again keeps the row; Refresh goes to the first.
    enterTab();
    EXPECT_EQ(m_window->port->currentIndex(), 2);
    m_window->refrBtn_Action();
    EXPECT_EQ(m_window->port->currentIndex(), 0);
    EXPECT_TRUE(m_window->refrBtn->isVisible());

    // Row 1 is Front Desk. It stays selected and is the queue that both delete attempts below act
    // on.
    m_window->port->setCurrentIndex(1);
    EXPECT_FALSE(m_window->maintCalibrateBtn->isEnabled());
    EXPECT_FALSE(m_window->maintResetPrinterBtn->isEnabled());

    // "No" deletes nothing; "Yes" deletes the queue and says so only once it is gone.
    m_dialogs.answer("No");
    m_window->maintDelBtn_Action();
    EXPECT_TRUE(lpstat({ "-e" }).contains("Desk"));
    EXPECT_EQ(m_dialogs.questions.last().icon, cv::DialogIcon::None) << "only cautions carry the icon";
    m_dialogs.answer("Yes");
    m_window->maintDelBtn_Action();
    EXPECT_EQ(m_dialogs.messages.takeLast(), "Printer deleted");
    EXPECT_FALSE(lpstat({ "-e" }).contains("Desk"));
    EXPECT_EQ(rows(), (QStringList { "Bob's Printer", "Shop Label Printer" }));
    EXPECT_EQ(m_window->gport, "Bobs");
    // With Front Desk gone, row 1 is now Shop Label Printer, the target of the refused delete that
    // follows.
    m_window->port->setCurrentIndex(1);
    shoot(m_window.get(), "maintenance-queues.png");

    // A refused password leaves the queue and says so.
    cv::MainMod::credentials().forget();
    m_dialogs.answer("Yes");
    m_window->maintDelBtn_Action();
    EXPECT_EQ(m_dialogs.messages.takeLast(), "Unable to delete printer");
    EXPECT_TRUE(lpstat({ "-e" }).contains("Shop"));

    // No copies left: the no-printers row, disabled, and every queue button off.
    QDir(cv::SystemPaths::instance().ppdFolder()).removeRecursively();
    m_window->refrBtn_Action();
    EXPECT_EQ(rows(), QStringList { cv::maintenance::kNoPrinters });
    EXPECT_FALSE(m_window->port->isEnabled());
    EXPECT_EQ(queueButtons(), kAllOff);
    EXPECT_FALSE(m_window->maintCalibrateBtn->isEnabled());
    EXPECT_TRUE(m_window->maintImportBtn->isEnabled());
    EXPECT_TRUE(m_window->uninstBtn->isEnabled());
    // The button is disabled, but calling the action directly goes past that and reaches the
    // action's own check for a selected printer.
    m_window->maintQueueBtn_Action();
    EXPECT_EQ(m_dialogs.messages.takeLast(), "You need to select a printer");
    EXPECT_EQ(cv::returneddata::openViewer(), nullptr);
}

TEST_F(MaintenanceTab, PrinterCommandsAskFirstAndSendTheLanguagesBytes)
{
    install("Dpl", "Datamax Desk", "D");
    enterTab();
    ASSERT_EQ(m_window->gport, "Dpl");

    m_dialogs.answer("No");
    m_window->maintCalibrateBtn_Action();
    // The question names the printer by display name and by internal name in brackets.
    EXPECT_TRUE(m_dialogs.questions.last().text.contains("Datamax Desk (Dpl)"));

    m_dialogs.answer("Yes");
    m_window->maintCalibrateBtn_Action();
    m_dialogs.answer("Yes");
    m_window->maintResetPrinterBtn_Action();
    m_window->sendTxt->setText("~HS");
    m_dialogs.answer("Yes");
    m_window->sendBtn_Action();
    // Jobs arrive at the printer after the actions have returned, so the test waits for them. If
    // they do not come, it stops here and prints the scheduler's error log.
    ASSERT_TRUE(m_printer.waitForJobs(3, 30000)) << m_cupsd.errorLog().toStdString();
    // Exactly three jobs, in the order sent, also proves that the "No" above sent nothing. The
    // typed "~HS" arrives as "~HS\r", so the send action adds the carriage return itself.
    EXPECT_EQ(m_printer.finishedJobs(), (QList<QByteArray> { "\x02K}Q\r\n", "\x01#\r\n", "~HS\r" }));

    // An empty field sends nothing and says so.
    m_window->sendTxt->clear();
    m_window->sendBtn_Action();
    EXPECT_EQ(m_dialogs.messages.takeLast(), "There is no command to send.");
    EXPECT_EQ(m_dialogs.unanswered, 0);
    EXPECT_EQ(m_printer.finishedJobs().size(), 3);
}

TEST_F(MaintenanceTab, ViewerListsJobsAndChangesThemOnTheScheduler)
{
    install("Nottingham", "Nottingham Labels");
    const QString file = m_root.writeFile("job.txt", "hello");
    // The jobs are held indefinitely so that they stay queued to be listed, counted and deleted
    // instead of printing. The long middle title puts pressure on the column widths checked below.
    for (const char* title : { "invoice-1042.pdf", "shipping label for the order of a customer far away.pdf", "notes" })
        ASSERT_TRUE(
            client(Tool::Lpr, { "-P", "Nottingham", "-o", "job-hold-until=indefinite", "-T", title, file }).ok());
    enterTab();
    m_window->maintQueueBtn_Action();
    cv::returneddata* viewer = cv::returneddata::openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->cport, "Nottingham");
    EXPECT_EQ(viewer->queuename->text(), "Queue Nottingham Labels");
    EXPECT_EQ(viewer->queuestatus->text(), "The printer is ready to print");
    EXPECT_EQ(viewer->gpaused, 0);
    ASSERT_EQ(viewer->queuelist->rowCount(), 4); // three jobs and the row that ends the list
    EXPECT_EQ(viewer->queuelist->item(1, 3)->text(), "shipping label for the order of a customer far away.pdf");
    shoot(viewer, "queue-viewer.png");

    // Every column lies within the list's visible width, the delete column
    // wide enough for its cross.
    QTableWidget* list = viewer->queuelist;
    QHeaderView* header = list->horizontalHeader();
    for (int c = 0; c < list->columnCount(); ++c) {
        // The position is relative to the visible area and turns negative once the list is
        // scrolled sideways. A column at 380 that is 30 wide, for example, needs a viewport of at
        // least 410.
        const int left = header->sectionViewportPosition(c);
        EXPECT_GE(left, 0) << "column " << c;
        EXPECT_LE(left + header->sectionSize(c), list->viewport()->width()) << "column " << c;
    }
    EXPECT_GE(header->sectionSize(cv::returneddata::kDeleteColumn), 26);

    // The cross of the last row and clicks elsewhere delete nothing.
    viewer->queuelist_CellClick(3, cv::returneddata::kDeleteColumn);
    viewer->queuelist_CellClick(0, 2);
    EXPECT_EQ(jobsOn("Nottingham"), 3);
    // A click at the list's right edge hits the first row's cross and
    // scrolls nothing out of view.
    const int rowMiddle = list->visualRect(list->model()->index(0, 0)).center().y();
    // Pixels run from 0 to width - 1, so width - 2 is just inside the edge. In a viewport 400 wide
    // the click lands at x = 398.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() - 2, rowMiddle));
    EXPECT_EQ(jobsOn("Nottingham"), 2);
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(viewer->queuelist->rowCount(), 3);

    // One handler both pauses and resumes, taking gpaused from 0 to 1 and back to 0. lpstat
    // confirms that the scheduler's queue was really disabled and not only the label changed.
    viewer->pauseCanv_MouseUp();
    EXPECT_EQ(viewer->gpaused, 1);
    EXPECT_EQ(viewer->queuestatus->text(), "The printer is paused");
    EXPECT_TRUE(lpstat({ "-p", "Nottingham" }).contains("disabled"));
    EXPECT_FALSE(viewer->doingWheel->isVisible());
    viewer->pauseCanv_MouseUp();
    EXPECT_EQ(viewer->gpaused, 0);
    EXPECT_EQ(viewer->queuestatus->text(), "The printer is ready to print");

    // The queue vanishes behind the viewer's back: a failed delete is said.
    viewer->PushButton2_Action();
    // The viewer is destroyed by a deferred delete, which otherwise waits for the event loop.
    // Sending it now makes openViewer() return null at once; the old pointer is dead from here
    // until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cv::returneddata::openViewer(), nullptr);
    EXPECT_EQ(jobsOn("Nottingham"), 0);

    // The queue is removed outside the window, whose list still has the row, so the viewer opens
    // on a queue that no longer exists. Its table then stays fully empty, without even the closing
    // row.
    ASSERT_TRUE(client(Tool::Lpadmin, { "-x", "Nottingham" }).ok());
    m_window->maintQueueBtn_Action();
    viewer = cv::returneddata::openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->queuestatus->text(), "queue not found");
    EXPECT_EQ(viewer->queuelist->rowCount(), 0);
}

TEST_F(MaintenanceTab, UninstallShowsItsPageAndItsOutcome)
{
    QTemporaryDir backends;
    cv::test::ScopedEnv backendDir("CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(backends.path()));
    // The paths are read again after the variable is set, so that the install and uninstall below
    // use the temporary backend folder.
    cv::SystemPaths::reload();
    install("Shop", "Shop Label Printer");
    enterTab();

    m_dialogs.answer("Cancel");
    m_window->uninstBtn_Action();
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_EQ(m_dialogs.questions.last().icon, cv::DialogIcon::Caution);
    EXPECT_EQ(m_window->mainPanel->value(), cv::Window1::kMainInterface);
    EXPECT_TRUE(QFileInfo::exists(cv::SystemPaths::instance().ppdFolder()));

    m_dialogs.answer("Uninstall");
    m_window->uninstBtn_Action();
    EXPECT_EQ(m_window->mainPanel->value(), cv::Window1::kStatusPage);
    EXPECT_EQ(m_window->checkingInstallLbl->text(),
        "Uninstallation Complete\r\rPlease delete the Ostrevo from your applications folder");
    EXPECT_TRUE(m_window->unCompBtn->isVisible());
    EXPECT_TRUE(m_window->unCompBtn->isEnabled());
    EXPECT_FALSE(m_window->loadCanv->isVisible());
    EXPECT_FALSE(QFileInfo::exists(cv::SystemPaths::instance().driverFolder()));
    EXPECT_TRUE(lpstat({ "-e" }).contains("Shop")) << "the queues stay";
    shoot(m_window.get(), "uninstall-page.png");
    cv::SystemPaths::reload();
}

// The adjust buttons open their windows over the chosen queue's settings;
// closing them with Cancel changes neither the copy nor the window's height.
TEST_F(MaintenanceTab, AdjustButtonsOpenTheirWindowsAndCancelKeepsTheCopy)
{
    install("Shop", "Shop Label Printer", "Z");
    enterTab();
    ASSERT_EQ(m_window->gport, "Shop");
    // The copy is named after the internal name, not the display name. ppdFolder() must end with a
    // separator, since the two are simply joined.
    const QString copy = cv::SystemPaths::instance().ppdFolder() + "Shop.PPD";
    QFile in(copy);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    // Grabs the modal window when it is up, then presses Escape on it.
    auto whenUp = [this](const char* file) {
        auto* timer = new QTimer(m_window.get());
        QObject::connect(timer, &QTimer::timeout, m_window.get(), [this, timer, file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_window.get())
                return;
            // Stopped before the picture is taken: shoot() can run the event loop for 50 ms, long
            // enough for two more ticks, which would enter this handler again for the same window.
            timer->stop();
            // The timer is still emitting its signal here, so it is deleted later and not on the
            // spot.
            timer->deleteLater();
            shoot(modal, file);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        timer->start(20);
    };
    whenUp("adjust-default-settings.png");
    m_window->maintAdjDefBtn->click();
    whenUp("adjust-label-sizes.png");
    m_window->maintAdjPageBtn->click();
    whenUp("adjust-extraction-settings.png");
    m_window->maintAdjExtracBtn->click();

    // Opened afresh so that the comparison reads what is on disk after all three windows have been
    // cancelled.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    EXPECT_EQ(m_window->retval, 1);
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('|').toStdString();
}
