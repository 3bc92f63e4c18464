// The main road through the main window's wizard, offscreen, against a
// private scheduler and a fake printer on loopback.
#include "DirectShell.h"
#include "Editions.h"
#include "FakePrinter.h"
#include "LoopbackPeers.h"
#include "PdfFixtures.h"
#include "PrivateCupsd.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include "app/AppState.h"
#include "app/ui/answerwin.h"
#include "app/ui/AppShell.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "extraction/presets/ui/instrWin.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "mainwindow/ui/Window1.h"
#include "ppd/PpdReadBack.h"
#include "platform/ModifierSource.h"
#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "platform/ui/WindowAnimator.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace UM = cv::UtilityMod;

namespace {

// Runs administrator lines directly; the tests are the scheduler's admin.
class WizardWalk : public ::testing::Test {
protected:
    // The surroundings come first and the window near the end, so everything the window touches
    // (edition, scheduler, folders, record) is in place before it is built. An ASSERT that fails
    // here skips the test body, yet TearDown still runs and may find pointers that were never set;
    // resetting those does nothing.
    void SetUp() override
    {
        // The walk picks models and sizes of the default edition's catalogue,
        // whichever edition the build is made for.
        m_edition = std::make_unique<cv::test::ScopedEdition>("Datamax");
        UM::eol = "\r";
        UM::spe = "\"";
        QString error;
        ASSERT_TRUE(m_cupsd.start(&error)) << error.toStdString();
        // Done before the window exists, so whatever CUPS calls it makes go to the private
        // scheduler.
        m_cupsd.exportToEnvironment();
        ASSERT_TRUE(m_printer.start());
        m_shell = std::make_unique<cv::test::DirectShell>();
        // Temporary files land in the scratch folder, which is removed with the fixture.
        m_tmp = std::make_unique<cv::test::ScopedEnv>("TMPDIR", QFile::encodeName(m_scratch.path()));
        QDir().mkpath(cv::SystemPaths::instance().ppdFolder());
        // CUPS gives a filter the file as sixth argument, or the data on standard input when there
        // is none; the script handles both. It passes the data on behind "FILTERED:", so a job
        // that starts with this word proves that the queue ran the filter.
        ASSERT_TRUE(cv::test::PrivateCupsd::writeExecutable(
            cv::SystemPaths::instance().filtersFolder() + UM::rasterName,
            "#!/bin/sh\nprintf 'FILTERED:'\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));
        // The settings record and the size list are globals shared by all tests in the process.
        // Without this reset, a size added by an earlier test would spoil the count of one that
        // the USB test expects.
        UM::SetPrintSetDefaults();
        UM::clearSizes();

        m_window = std::make_unique<cv::Window1>();
        m_window->show();
        auto found = std::make_shared<UM::AvailablePrinter>();
        found->Name = "Test Zebra";
        found->Location = "Back office";
        // FailingWalk sets m_uri before this runs; in the other tests it is empty and the fake
        // printer is used.
        found->CorvantisBackend = m_uri.isEmpty() ? m_printer.uri() : m_uri;
        // No test expects this URI, so a queue made with the wrong backend shows up in the lpstat
        // checks.
        found->AppleBackend = "usb://never";
        cv::WizardDiscovery discovery;
        // The lambda shares ownership of the printer, so it can run long after SetUp has returned.
        // Clearing the list first means a repeated search still finds exactly one printer.
        discovery.usb = [found] {
            UM::AvailablePrinters.clear();
            UM::AvailablePrinters.insert("1", found);
            return true;
        };
        discovery.bonjour = [] { return false; };
        discovery.tetherly = [] {};
        // Set before a test clicks anything, so a search started from the pages finds only the
        // printer above.
        m_window->wizard().setDiscovery(discovery);
    }
    void TearDown() override
    {
        // The window goes first, while the shell, the scheduler and the scripted dialogs it works
        // with still exist.
        m_window.reset();
        m_shell.reset();
    }

    // The number identifies a panel and is not a step count. The main road runs 3, 4, 5, sometimes
    // 6, then 19, 20, 7, 8, 9, 18, 14, 15 and 16.
    int page() const { return m_window->PagePanel3->value(); }

    // Model menu row of a plain model: one resolution, no notes, no
    // languages to try, not an IPL model.
    int plainModelRow() const
    {
        // The index found here is used directly as the menu's row, so the list and the menu must
        // keep the same order.
        const auto& rows = m_window->wizard().modelRows;
        for (int i = 0; i < rows.size(); ++i) {
            const cv::PrinterModel& m = rows.at(i);
            // Several resolutions are recognised by the comma: "203" would pass, "203,300" would
            // not. Models with languages to try are left out because they bring up the question
            // about text on the label, which only the retry test is ready to answer.
            if (m.Notes.isEmpty() && m.TryLanguages.isEmpty() && m.SelectNotes.isEmpty()
                && !m.option("resolution").contains(',') && !m.Model.contains("Other ")
                && m.option("defLanguage").compare("IPL", Qt::CaseInsensitive) != 0)
                return i;
        }
        return -1;
    }

    // From the model page to the install page, with the model menu's row
    // `row` (a plain model when -1).
    void modelToInstall(const QString& name, int row = -1)
    {
        // A failed ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well. On success the wizard stands on page
        // 14 with nothing installed yet.
        cv::Window1& w = *m_window;
        ASSERT_EQ(page(), 5);
        if (row < 0)
            row = plainModelRow();
        // Catches the -1 that plainModelRow() returns when the catalogue has no suitable model.
        ASSERT_GE(row, 0);
        w.printerModelPop->setCurrentIndex(row);
        w.nextBtn5->click();
        // The ribbon page comes up for some models only; both ways must meet at page 19.
        if (page() == 6)
            w.ribbonNoBtn->click();
        ASSERT_EQ(page(), 19);
        // After this choice the USB test expects defEdge "3" in the settings record.
        w.labeltypepop->setCurrentIndex(3);
        // Despite its name this button leads forward, from page 19 to page 20.
        w.backBtn82111->click();
        ASSERT_EQ(page(), 20);
        w.nextBtn20->click();
        ASSERT_EQ(page(), 7);
        w.EditField3->setText(name);
        w.nextBtn7->click();
        ASSERT_EQ(page(), 8);
        // The USB road arrives with the discovered location already filled in, and that value must
        // survive; roads without a discovered printer may arrive with an empty field.
        if (w.EditField4->text().isEmpty())
            w.EditField4->setText("Back office");
        w.nextBtn8->click();
        ASSERT_EQ(page(), 9);
        // Picking a size does not add it; the separate click does, and it must come before Next.
        w.sizesPop->setCurrentIndex(0);
        w.sizeAddBtn->click();
        w.nextBtn9->click();
        ASSERT_EQ(page(), 18) << m_dialogs.messages.join("\n").toStdString();
        // Row 3 leads straight to the install page, while row 0 (a web browser) turns off to the
        // extraction pages.
        w.courierPop1->setCurrentIndex(3);
        w.whatAppNextBtn->click();
        ASSERT_EQ(page(), 14);
    }

    // lpstat -v prints one line per queue, "device for NAME: URI", which the tests search for both
    // the name and the device.
    QString lpstatV() const { return m_cupsd.client("/usr/bin/lpstat", {"-v"}).output; }

    // Members are destroyed in reverse order, so each must stand below what it depends on:
    // m_keySource holds the address of m_keys, and m_tmp names the folder that m_scratch removes.
    std::unique_ptr<cv::test::ScopedEdition> m_edition;
    cv::test::TempRoot m_root;
    cv::test::PrivateCupsd m_cupsd;
    cv::test::FakePrinter m_printer;
    cv::test::ScriptedDialogs m_dialogs;
    cv::HeldModifiers m_keys;
    cv::ScopedModifierSource m_keySource{&m_keys};
    std::unique_ptr<cv::test::DirectShell> m_shell;
    QTemporaryDir m_scratch;
    std::unique_ptr<cv::test::ScopedEnv> m_tmp;
    std::unique_ptr<cv::Window1> m_window;
    QString m_uri; // the USB printer's device URI; empty: the fake printer
};

} // namespace

TEST_F(WizardWalk, UsbPrinterToInstalledQueueAndTestLabel)
{
    cv::Window1& w = *m_window;
    w.startNextBtn->click();
    ASSERT_EQ(page(), 3);
    w.connectionPop->setCurrentIndex(0);
    w.nextBtn3->click();
    ASSERT_EQ(page(), 4);
    ASSERT_EQ(w.printerPop->count(), 1);
    EXPECT_EQ(w.printerPop->currentText(), "Test Zebra - Using Corvantis Backend");
    // The name field starts with the discovered name; modelToInstall() then types another over it.
    EXPECT_EQ(w.EditField3->text(), "Test Zebra");
    w.nextBtn4->click();
    EXPECT_EQ(w.EditField4->text(), "Back office");
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Shipping Desk"));

    // The settings record the pages wrote.
    EXPECT_EQ(UM::printerVars.text("Connection"), "USB");
    EXPECT_EQ(UM::printerVars.text("Backend"), m_printer.uri());
    // Address keeps the name under which the printer was found, while Name takes what was typed on
    // the name page.
    EXPECT_EQ(UM::printerVars.text("Address"), "Test Zebra");
    EXPECT_EQ(UM::printerVars.text("Name"), "Shipping Desk");
    EXPECT_EQ(UM::printerVars.text("Location"), "Back office");
    EXPECT_EQ(UM::printerVars.text("defEdge"), "3");
    EXPECT_EQ(UM::printerVars.text("dithermode"), "0");
    // The application chosen in row 3 does not go through the extraction window.
    EXPECT_FALSE(UM::printerVars.flag("extrac"));
    EXPECT_EQ(UM::sizes.size(), 1);

    w.addPrinterBtn->click();
    // The page is checked right after the click, so the whole installation has to finish inside
    // it. The label itself travels through the scheduler and is waited for separately below.
    EXPECT_EQ(page(), 15) << m_dialogs.messages.join("\n").toStdString();
    // The queue name is the typed name without its space: "Shipping Desk" becomes ShippingDesk.
    EXPECT_TRUE(lpstatV().contains("device for ShippingDesk: " + m_printer.uri())) << lpstatV().toStdString();
    // lpoptions puts quotes around a value that contains a space.
    EXPECT_TRUE(m_cupsd.client("/usr/bin/lpoptions", {"-p", "ShippingDesk"})
                    .output.contains("printer-location='Back office'"));
    EXPECT_TRUE(QFile::exists(cv::SystemPaths::instance().ppdFolder() + "ShippingDesk.PPD"));
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000)) << m_cupsd.errorLog().toStdString();
    EXPECT_TRUE(m_printer.finishedJobs().first().startsWith("FILTERED:"));
    EXPECT_EQ(w.checkingInstallLbl1->text(), "Did the test label print?");
    // isHidden() reads the widget's own state, so the result does not depend on whether its parent
    // page is showing.
    EXPECT_FALSE(w.didPrintBtn->isHidden());
    EXPECT_FALSE(w.didNotPrintBtn->isHidden());

    w.didPrintBtn->click();
    EXPECT_EQ(page(), 16);
    EXPECT_TRUE(w.didPrintBtn->isHidden());
    EXPECT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join("\n").toStdString();
}

// Installing again under the name of a queue that exists (letter case
// aside, as the scheduler compares names) asks first, naming the queue as
// it is: No returns to the name page with the queue and its PPD copy as they
// were; Yes replaces the queue, which keeps its name and its one copy.
TEST_F(WizardWalk, ExistingQueueIsReplacedOnlyWhenTheUserAgrees)
{
    cv::Window1& w = *m_window;
    const QString copy = cv::SystemPaths::instance().ppdFolder() + "RelayDesk.PPD";
    // The key counts only during the start click, which then jumps past the connection and printer
    // pages to page 5. It is released at once so that later clicks are plain ones.
    m_keys.held = Qt::AltModifier;
    w.startNextBtn->click();
    m_keys.held = Qt::NoModifier;
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Relay Desk"));
    w.addPrinterBtn->click();
    ASSERT_TRUE(lpstatV().contains("device for RelayDesk: socket://localhost:6631")) << lpstatV().toStdString();
    // The name was free, so the first installation must not ask.
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    QFile first(copy);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Kept byte for byte to show later that answering No left the copy untouched.
    const QByteArray firstPpd = first.readAll();
    first.close();

    // The same name in other letters over the network road: the queue would
    // change its URI.
    w.startNextBtn->click();
    w.connectionPop->setCurrentIndex(1);
    w.nextBtn3->click();
    w.EditField5->setText(QString("127.0.0.1:%1").arg(m_printer.port()));
    w.nextBtn4->click();
    ASSERT_EQ(page(), 5) << m_dialogs.messages.join("\n").toStdString();
    // Without its space this is RELAYdesk, which differs from RelayDesk in letter case alone.
    ASSERT_NO_FATAL_FAILURE(modelToInstall("RELAY desk"));
    // The answer is set before the click because the question comes up inside it.
    m_dialogs.answer("No");
    w.addPrinterBtn->click();
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_EQ(m_dialogs.questions.first().text, "A printer named RelayDesk already exists. Replace it?");
    EXPECT_EQ(m_dialogs.questions.first().icon, cv::DialogIcon::None);
    EXPECT_EQ(page(), 7);
    EXPECT_TRUE(lpstatV().contains("device for RelayDesk: socket://localhost:6631")) << lpstatV().toStdString();
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), firstPpd);
    kept.close();

    // Yes replaces it.
    m_dialogs.answer("Yes");
    // The pages still hold their earlier entries, so Next alone walks through 7, 8, 9 and 18. No
    // size is added a second time.
    w.nextBtn7->click();
    w.nextBtn8->click();
    w.nextBtn9->click();
    w.whatAppNextBtn->click();
    ASSERT_EQ(page(), 14);
    w.addPrinterBtn->click();
    // The dialogs keep the earlier question too: one from the refused attempt and one from this.
    EXPECT_EQ(m_dialogs.questions.size(), 2);
    EXPECT_EQ(page(), 15);
    // The slash ends the port number, so port 4001 could not match a queue on 40012.
    EXPECT_TRUE(lpstatV().contains(QString("device for RelayDesk: socket://127.0.0.1:%1/").arg(m_printer.port())))
        << lpstatV().toStdString();
    // A second file such as RELAYdesk.PPD would mean that the old queue's name was not taken over.
    EXPECT_EQ(QDir(cv::SystemPaths::instance().ppdFolder()).entryList(QDir::Files), QStringList({ "RelayDesk.PPD" }));
    QFile replaced(copy);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    const QByteArray replacedPpd = replaced.readAll();
    // The display name follows the new typing, while the file name stays that of the existing
    // queue.
    EXPECT_TRUE(replacedPpd.contains("Name=RELAY desk;"));
    EXPECT_TRUE(replacedPpd.contains("*PCFileName: \"RelayDesk.PPD\""));
}

// Printing from a web browser's courier page: the extraction window opens
// with the courier help beside it, Save shows the printing-setting notice and
// leads to the name page, and the queue's PPD carries the values Save computed.
TEST_F(WizardWalk, ExtractionValuesReachTheQueuesPpd)
{
    // The pages are walked by hand here because modelToInstall() always picks the application that
    // skips extraction.
    cv::Window1& w = *m_window;
    w.startNextBtn->click();
    w.connectionPop->setCurrentIndex(0);
    w.nextBtn3->click();
    w.nextBtn4->click();
    ASSERT_EQ(page(), 5);
    const int row = plainModelRow();
    ASSERT_GE(row, 0);
    w.printerModelPop->setCurrentIndex(row);
    w.nextBtn5->click();
    if (page() == 6)
        w.ribbonNoBtn->click();
    w.backBtn82111->click();
    w.nextBtn20->click();
    w.EditField3->setText("Extract Desk");
    w.nextBtn7->click();
    w.nextBtn8->click();
    w.sizesPop->setCurrentIndex(0);
    w.sizeAddBtn->click();
    w.nextBtn9->click();
    ASSERT_EQ(page(), 18);

    const QString pdf = m_scratch.filePath("courier.pdf");
    // One page of 612 by 792 points; its width comes back below as extracPageWidth "612".
    ASSERT_TRUE(cv::test::writePdf(pdf, {{612, 792, 0, cv::test::textAndBarcode(612, 792)}}));
    // The help pages come from a loopback port where nothing listens.
    cv::test::ScopedEnv web("CORVANTIS_WEB_BASE",
                            QString("http://127.0.0.1:%1/prod/").arg(cv::test::closedPort()).toUtf8());
    bool saved = false;
    int helpWidth = 0;
    bool noticeShown = false;
    // The click on nextBtn821 does not return until the extraction window is done, so the code
    // that works the window is queued beforehand and runs from the event loop inside that click.
    // Capturing locals by reference works because the test is still waiting in that click. If the
    // window were not there, the early return would leave saved false and the ASSERT below would
    // fail.
    QTimer::singleShot(0, [&] {
        cv::ExtracWindow* x = cv::ExtracWindow::current();
        if (!x)
            return;
        // Zero stands for no help window and -1 for one that exists but is not visible, so a
        // failure tells the two apart.
        if (cv::instrWin* help = cv::instrWin::sharedIfOpen())
            helpWidth = help->isVisible() ? help->designWidth() : -1; // narrowed on a small screen
        x->SelectControl1->editCanvas()->setImageLocation(pdf);
        // The picture is not ready when setImageLocation() returns; Save needs the loaded page to
        // compute its values.
        x->SelectControl1->editCanvas()->waitForLoad();
        x->repeatsNBtn->click();
        // The notice after Save is modal: close it once it is up.
        auto* closer = new QTimer(x);
        // The notice does not exist yet, so the timer keeps looking every 20 ms. It belongs to the
        // extraction window and ends with it.
        QObject::connect(closer, &QTimer::timeout, [&noticeShown] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* n = qobject_cast<cv::instrWin*>(top);
                // The help window is of the same class as the notice and must stay open, so it is
                // excluded by its address.
                if (n && n != cv::instrWin::sharedIfOpen() && n->isVisible() && n->closeBtn->isVisible()) {
                    noticeShown = true;
                    n->closeBtn->click();
                }
            }
        });
        // Must start before Save is clicked, since that click waits until the notice is closed.
        closer->start(20);
        x->saveBtn->click();
        saved = true;
    });
    w.courierPop1->setCurrentIndex(0); // a web browser
    w.whatAppNextBtn->click();
    ASSERT_EQ(page(), 10);
    w.courierPop->setCurrentIndex(1); // UPS Website
    w.nextBtn821->click();
    ASSERT_TRUE(saved);
    EXPECT_EQ(helpWidth, 1024);
    EXPECT_TRUE(noticeShown);
    // The help stays open after Save.
    ASSERT_NE(cv::instrWin::sharedIfOpen(), nullptr);
    // The shared help window would otherwise stay open into the next test.
    delete cv::instrWin::sharedIfOpen();
    ASSERT_EQ(page(), 13);
    EXPECT_EQ(w.nameFld2->text(), "Extract Desk");
    // Copied now because SetPrintSetDefaults() below wipes the record; the values read back are
    // compared with these.
    const QString left = UM::printerVars.text("extracLeft");
    const QString width = UM::printerVars.text("extracWidth");
    EXPECT_EQ(UM::printerVars.text("extracPageWidth"), "612");
    w.nextBtn12->click();
    ASSERT_EQ(page(), 14);
    w.addPrinterBtn->click();
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000)) << m_cupsd.errorLog().toStdString();

    // With the record back at its defaults, the extraction values can come only from the installed
    // queue's PPD.
    UM::SetPrintSetDefaults();
    // The typed name with its space is passed, not the queue name; zero means the options were
    // read.
    ASSERT_EQ(cv::ppd::getprinteroptions("Extract Desk", QString(), false), 0);
    EXPECT_TRUE(UM::printerVars.flag("extrac"));
    EXPECT_EQ(UM::printerVars.text("extracPageWidth"), "612");
    EXPECT_EQ(UM::printerVars.text("extracLeft"), left);
    EXPECT_EQ(UM::printerVars.text("extracWidth"), width);
    EXPECT_EQ(UM::printerVars.text("extracScale"), "100");
    EXPECT_EQ(UM::printerVars.text("overTop"), "|");
}

TEST_F(WizardWalk, OptionHeldAtStartInstallsForTheLocalRelay)
{
    cv::Window1& w = *m_window;
    m_keys.held = Qt::AltModifier;
    w.startNextBtn->click();
    m_keys.held = Qt::NoModifier;
    ASSERT_EQ(page(), 5);
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Relay Desk"));
    w.addPrinterBtn->click();
    EXPECT_TRUE(lpstatV().contains("device for RelayDesk: socket://localhost:6631")) << lpstatV().toStdString();
    EXPECT_EQ(page(), 15);
    EXPECT_EQ(w.checkingInstallLbl1->text(), "Did the test label print?");
}

TEST_F(WizardWalk, NetworkRawPrinterCheckedOnLoopback)
{
    cv::Window1& w = *m_window;
    w.startNextBtn->click();
    w.connectionPop->setCurrentIndex(1);
    w.nextBtn3->click();
    ASSERT_EQ(page(), 4);
    // Page 4 has panels of its own; the network choice must show panel 1, with the first protocol
    // selected and EditField6 hidden.
    EXPECT_EQ(w.PagePanel4->value(), 1);
    EXPECT_EQ(w.PopupMenu5->currentIndex(), 0);
    EXPECT_TRUE(w.EditField6->isHidden());
    w.EditField5->setText(QString("127.0.0.1:%1").arg(m_printer.port()));
    w.nextBtn4->click();
    ASSERT_EQ(page(), 5) << m_dialogs.messages.join("\n").toStdString();
    EXPECT_EQ(UM::printerVars.text("Connection"), "TCP-IP RAW (Jet Direct)");
    // The address check connected once; the printer's thread counts it a
    // moment later.
    QDeadlineTimer counted(10000);
    // The printer counts on its own thread, so this one may simply sleep between looks, for ten
    // seconds at most.
    while (m_printer.connectionCount() < 1 && !counted.hasExpired())
        QThread::msleep(10);
    // The address check counts as a job of its own for the fake printer. With one check the test
    // therefore waits for two jobs, and the last one is the label.
    const int checks = m_printer.connectionCount();
    EXPECT_GE(checks, 1);
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Net Desk"));
    w.addPrinterBtn->click();
    EXPECT_TRUE(lpstatV().contains(QString("device for NetDesk: socket://127.0.0.1:%1/").arg(m_printer.port())))
        << lpstatV().toStdString();
    ASSERT_TRUE(m_printer.waitForJobs(checks + 1, 60000)) << m_cupsd.errorLog().toStdString();
    EXPECT_TRUE(m_printer.finishedJobs().last().startsWith("FILTERED:"));
    EXPECT_EQ(w.checkingInstallLbl1->text(), "Did the test label print?");
}

TEST_F(WizardWalk, LabelWithoutTextRetriesInTheOtherLanguageAndAsksAgain)
{
    cv::Window1& w = *m_window;
    // The question sheet is answered "No" as soon as it shows.
    QStringList asked;
    QTimer answerNo;
    // The timer fires while the install click below is still waiting for an answer. Each sheet's
    // text is noted before it is closed, so the list also shows how often the question came up.
    QObject::connect(&answerNo, &QTimer::timeout, [&asked] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* sheet = qobject_cast<cv::answerwin*>(top);
            if (sheet && sheet->isVisible()) {
                asked.append(sheet->StaticText1(3)->text());
                sheet->PushButton2->click();
            }
        }
    });
    answerNo.start(20);

    w.startNextBtn->click();
    w.connectionPop->setCurrentIndex(0);
    w.nextBtn3->click();
    w.nextBtn4->click();
    ASSERT_EQ(page(), 5);
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Retry Desk"));
    // The chosen model as one that ships with either EPL or ZPL firmware.
    UM::model.TryLanguages = QStringList{"epl", "zpl"};
    UM::model.Notes = "Load labels before the test label prints.";
    // The first label goes out as EPL ("E"); the answer No must switch the record to ZPL ("Z") and
    // print again.
    UM::printerVars.setText("Language", "E");

    w.addPrinterBtn->click();
    answerNo.stop();
    // Two labels but a single entry: the sheet must not come up again after the retry.
    EXPECT_EQ(asked, QStringList{"Did the label printed have text on it?"});
    EXPECT_TRUE(m_dialogs.messages.contains(UM::model.Notes)) << m_dialogs.messages.join("\n").toStdString();
    EXPECT_EQ(UM::printerVars.text("Language"), "Z");
    // One job for each language tried.
    ASSERT_TRUE(m_printer.waitForJobs(2, 60000)) << m_cupsd.errorLog().toStdString();
    EXPECT_TRUE(lpstatV().contains("device for RetryDesk: " + m_printer.uri())) << lpstatV().toStdString();
    // After the second label the page asks its own question.
    EXPECT_EQ(page(), 15);
    EXPECT_EQ(w.checkingInstallLbl1->text(), "Did the test label print?");
    EXPECT_FALSE(w.didPrintBtn->isHidden());
    EXPECT_FALSE(w.didNotPrintBtn->isHidden());
    EXPECT_FALSE(w.printInstallSpin->isSpinning());
    w.didPrintBtn->click();
    EXPECT_EQ(page(), 16);
}

class FailingWalk : public WizardWalk {
protected:
    void SetUp() override
    {
        // Set before the base SetUp(), which copies it into the discovered printer. CUPS has no
        // backend for this scheme, so the queue cannot be made.
        m_uri = "nosuchscheme://printer";
        WizardWalk::SetUp();
    }
};

TEST_F(FailingWalk, FailedInstallGoesBackWithoutTheQuestion)
{
    cv::Window1& w = *m_window;
    w.startNextBtn->click();
    // The connection menu stays at its starting row, which must lead to the discovered printer.
    w.nextBtn3->click();
    w.nextBtn4->click();
    ASSERT_NO_FATAL_FAILURE(modelToInstall("Broken Desk"));
    w.addPrinterBtn->click();
    EXPECT_EQ(page(), 14);
    // Exactly one message: the failure is reported once and nothing follows it.
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages.first().startsWith("An error occurred please check your settings"));
    EXPECT_FALSE(w.printInstallSpin->isSpinning());
    EXPECT_TRUE(w.didPrintBtn->isHidden());
    EXPECT_NE(w.checkingInstallLbl1->text(), "Did the test label print?");
}

// Pictures of every page of the main road for the documentation, written
// when CV_SCREENSHOT_DIR names a folder (run under a display server, e.g.
// `CV_SCREENSHOT_DIR=docs/screenshots xvfb-run -a env QT_QPA_PLATFORM=xcb
// build/tests/test_wizard_walk --gtest_filter='*Screenshots*'`).
TEST_F(WizardWalk, ScreenshotsOfTheMainRoad)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    const QDir folder(qEnvironmentVariable("CV_SCREENSHOT_DIR"));
    ASSERT_TRUE(QDir().mkpath(folder.absolutePath()));
    // A plain local would be gone by the time TearDown destroys the window.
    static cv::InstantWindowAnimator animator; // outlives the window
    cv::Window1& w = *m_window;
    w.setAnimator(&animator);
    cv::AppShell::installMenus(&w); // the menu bar inside the window, as on Linux
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int shot = 0;
    // Pictures are numbered in the order taken, with two digits: the first is wizard-01-start.png.
    // When the ribbon page is skipped, later numbers move down by one, so label-type is 05 instead
    // of 06.
    const auto save = [&](const char* name) {
        // Runs the event loop briefly so that the new page is laid out and painted before it is
        // grabbed.
        QTest::qWait(100);
        const QString file = QString("wizard-%1-%2.png").arg(++shot, 2, 10, QChar('0')).arg(name);
        EXPECT_TRUE(w.grab().toImage().save(folder.filePath(file))) << file.toStdString();
    };

    save("start");
    w.startNextBtn->click();
    ASSERT_EQ(page(), 3);
    w.connectionPop->setCurrentIndex(0);
    save("connection");
    w.nextBtn3->click();
    ASSERT_EQ(page(), 4);
    save("printer");
    w.nextBtn4->click();
    ASSERT_EQ(page(), 5);
    // The steps of modelToInstall() are repeated here because a picture is taken between them.
    const int row = plainModelRow();
    ASSERT_GE(row, 0);
    w.printerModelPop->setCurrentIndex(row);
    save("model");
    w.nextBtn5->click();
    if (page() == 6) {
        save("ribbon");
        w.ribbonNoBtn->click();
    }
    ASSERT_EQ(page(), 19);
    w.labeltypepop->setCurrentIndex(3);
    save("label-type");
    w.backBtn82111->click();
    ASSERT_EQ(page(), 20);
    save("dithering");
    w.nextBtn20->click();
    ASSERT_EQ(page(), 7);
    w.EditField3->setText("Shipping Desk");
    save("name");
    w.nextBtn7->click();
    ASSERT_EQ(page(), 8);
    save("location");
    w.nextBtn8->click();
    ASSERT_EQ(page(), 9);
    w.sizesPop->setCurrentIndex(0);
    w.sizeAddBtn->click();
    save("sizes");
    w.nextBtn9->click();
    ASSERT_EQ(page(), 18);
    w.courierPop1->setCurrentIndex(3);
    save("application");
    w.whatAppNextBtn->click();
    ASSERT_EQ(page(), 14);
    save("install");
    w.addPrinterBtn->click();
    ASSERT_EQ(page(), 15) << m_dialogs.messages.join("\n").toStdString();
    ASSERT_TRUE(m_printer.waitForJobs(1, 60000));
    save("test-label-question");
    w.didPrintBtn->click();
    ASSERT_EQ(page(), 16);
    save("done");
}
