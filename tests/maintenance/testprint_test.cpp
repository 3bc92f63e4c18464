// The test-print page of the main window on the roads that reach it from the
// Maintenance tab: a queue of the private scheduler rebuilt or tested, the
// page's question, where each road ends, and what is left of the maintenance
// test when the page is left another way.
#include "AdjustFixture.h"
#include "Editions.h"
#include "PdfFixtures.h"

#include "advanced/ui/advancedSettings.h"
#include "app/ui/answerwin.h"
#include "discovery/ui/printerSelWindow.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "maintenance/SettingsTransfer.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/ControlAnimator.h"
#include "platform/ui/WindowAnimator.h"
#include "queue/ui/sizeWin.h"
#include "sizes/ui/editSizesWin.h"
#include "wizard/WizardController.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace UM = cv::UtilityMod;

namespace {

constexpr int kTestPrintPage = cv::WizardController::kTestPrint;
const char* const kQuestion = "Did the test label print?";

// Stands between the main window and the test print: once, as the test
// label is about to be printed (status 2, after the queue was made), `act`
// runs; everything is the window's.
class Meanwhile final : public cv::InstallHost {
public:
    Meanwhile(cv::Window1& window, std::function<void()> act)
        : m_window(window)
        , m_act(std::move(act))
    {
        install(this);
    }
    ~Meanwhile() override { install(&m_window); }
    void InstallStatus(int state) override
    {
        if (state == 2 && m_act)
            std::exchange(m_act, {})();
        window().InstallStatus(state);
    }
    void testPrintNotSent() override { window().testPrintNotSent(); }
    std::optional<int> askTestLabelSize(const QStringList& rows) override { return window().askTestLabelSize(rows); }
    void chooseSamplePage() override { window().chooseSamplePage(); }
    bool optionKeyHeld() override { return window().optionKeyHeld(); }

private:
    cv::InstallHost& window() { return m_window; }
    cv::Window1& m_window;
    std::function<void()> m_act;
};

class TestPrintPage : public cv::test::AdjustFixture {
protected:
    void SetUp() override
    {
        AdjustFixture::SetUp();
        m_window = std::make_unique<cv::Window1>();
        // No courier help beside the extraction window, no notice after it.
        cv::ExtracWindow::help() = {};
        m_window->setAnimator(&m_animator);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->buildHiddenPages();
    }
    void TearDown() override
    {
        m_answer.stop();
        if (cv::printerSelWindow* open = cv::printerSelWindow::openWindow())
            delete open;
        if (cv::ExtracWindow* w = cv::ExtracWindow::current())
            delete w;
        m_window.reset();
        AdjustFixture::TearDown();
    }

    // "Shop Printer" as a queue of the catalogue model `model` of the edition
    // running now, chosen on the Maintenance tab.
    void installModel(const QString& model, const QList<cv::LabelSize>& sizes = { cv::LabelSize("4 x 6", 4, 6, false) },
        bool extrac = false)
    {
        UM::GetPrinterModels();
        installShop(sizes, extrac, model);
        enterTab();
        ASSERT_EQ(m_window->gport, "ShopPrinter");
    }
    void enterTab()
    {
        m_window->MainTabs->setSelectedCell(0);
        m_window->MainTabs->setSelectedCell(1);
    }
    // Answers every modal window but the main window with `act` as it comes
    // up (a window is answered once).
    void answerWith(std::function<void(QWidget*)> act)
    {
        m_answer.stop();
        m_answer.disconnect();
        QObject::connect(&m_answer, &QTimer::timeout, [this, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_window.get() || m_answered.contains(modal))
                return;
            m_answered.append(modal);
            act(modal);
        });
        m_answer.start(20);
    }
    bool asks() const
    {
        const cv::Window1& w = *m_window;
        return w.TabPanel1->value() == cv::Window1::kInstallTab && w.PagePanel3->value() == kTestPrintPage
            && w.checkingInstallLbl1->text() == kQuestion && w.didPrintBtn->isVisible() && w.didNotPrintBtn->isVisible()
            && !w.printInstallSpin->isVisible();
    }
    bool onMaintenanceTab() const
    {
        return m_window->MainTabs->selectedCell() == 1 && m_window->TabPanel1->value() == cv::Window1::kMaintenanceTab;
    }
    int jobs() const { return int(lpstat({ "-W", "all", "-o" }).count("ShopPrinter-")); }

    cv::InstantWindowAnimator m_animator;
    std::unique_ptr<cv::Window1> m_window;
    QTimer m_answer;
    QList<QPointer<QWidget>> m_answered;
};

// A catalogue model with notes and one with languages to try: each road that
// rebuilds the queue from the Maintenance tab ends on the tab, the saves after
// the page's own question about their test label.
TEST_F(TestPrintPage, EveryRebuildFromTheMaintenanceTabEndsWithTheQuestionOrOnTheTab)
{
    const struct {
        QString edition, model;
        bool notes, languages;
    } models[] = {
        { "Dymo", "LabelWriter 450", true, false },
        { UM::postageMake(), "LP2844", false, true },
    };
    // The adjust windows, saved.
    const QString sample = m_root.path() + "/sample.pdf";
    ASSERT_TRUE(cv::test::writePdf(sample, { { 612, 792, 0, cv::test::textAndBarcode(612, 792) } }));
    auto save = [sample](QWidget* modal) {
        if (auto* w = qobject_cast<cv::advancedSettings*>(modal)) {
            w->saveBtn->click();
        } else if (auto* w = qobject_cast<cv::editSizesWin*>(modal)) {
            w->doneBtn->click();
        } else if (auto* w = qobject_cast<cv::ExtracWindow*>(modal)) {
            w->SelectControl1->editCanvas()->setImageLocation(sample);
            EXPECT_TRUE(w->SelectControl1->editCanvas()->waitForLoad());
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->repeatsPopup->isVisible(); }, 30000));
            w->repeatsNBtn->click();
            w->saveBtn->click();
            // A page that did not load leaves the window open: cancelled, the
            // test fails instead of waiting for ever.
            const QPointer<cv::ExtracWindow> open(w);
            if (!QTest::qWaitFor([open] { return !open || !open->isVisible(); }, 30000) && open)
                open->cancelBtn->click();
        }
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.model.toStdString());
        cv::test::ScopedEdition edition(m.edition);
        ASSERT_NO_FATAL_FAILURE(installModel(m.model));
        ASSERT_EQ(UM::model.Model, m.model) << "read back from the queue's copy";
        ASSERT_EQ(!UM::model.Notes.isEmpty(), m.notes);
        ASSERT_EQ(!UM::model.TryLanguages.isEmpty(), m.languages);

        const struct {
            const char* road;
            std::function<void()> press;
        } saves[] = {
            { "pause Save",
                [this] {
                    m_window->pauseTxt->setText("2");
                    m_window->pauseSaveBtn->click();
                } },
            { "delay and chunk Save",
                [this] {
                    m_window->delayTxt->setText("3");
                    m_window->chunkTxt->setText("512");
                    m_window->delChunkSaveBtn->click();
                } },
        };
        for (const auto& s : saves) {
            SCOPED_TRACE(s.road);
            const int before = jobs();
            s.press();
            EXPECT_TRUE(asks()) << m_window->checkingInstallLbl1->text().toStdString();
            EXPECT_EQ(jobs(), before + 1);
            m_window->didPrintBtn->click();
            EXPECT_TRUE(onMaintenanceTab());
        }

        QPushButton* const adjustButtons[]
            = { m_window->maintAdjDefBtn, m_window->maintAdjPageBtn, m_window->maintAdjExtracBtn };
        for (QPushButton* button : adjustButtons) {
            SCOPED_TRACE(button->objectName().toStdString());
            const int before = jobs();
            answerWith(save);
            button->click();
            m_answer.stop();
            EXPECT_EQ(m_window->retval, 0) << "saved";
            EXPECT_TRUE(onMaintenanceTab()) << "an adjustment prints nothing and stays on the tab";
            EXPECT_EQ(jobs(), before);
        }
    }
    EXPECT_EQ(m_dialogs.unanswered, 0);
}

// The maintenance Test left through the tab bar returns nowhere later: an
// import installed afterwards ends on the wizard's completion page.
TEST_F(TestPrintPage, TestLeftThroughTheTabBarLeavesNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(installModel(QString()));
    m_window->maintTestBtn->click();
    ASSERT_TRUE(asks());
    ASSERT_TRUE(m_window->fromTest);
    const QRect maintenanceCell(240, 0, 240, 40);
    QTest::mouseClick(m_window->MainTabs, Qt::LeftButton, {}, maintenanceCell.center());
    EXPECT_TRUE(onMaintenanceTab());
    EXPECT_FALSE(m_window->fromTest);

    // Import the queue's settings and install them over the network.
    ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
    QString error;
    const QString settings = cv::maintenance::exportText(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QString file = m_root.writeFile("Shop.PPrf", settings.toUtf8());
    const QString address = QString("127.0.0.1:%1").arg(m_printer.port());
    cv::InstantControlAnimator slides;
    answerWith([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The file under the name the dialog offers, in the folder it shows.
            const QString offered = dialog->directory().filePath("Printer.PPrf");
            QFile::remove(offered);
            EXPECT_TRUE(QFile::copy(file, offered));
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            return;
        }
        auto* chooser = qobject_cast<cv::printerSelWindow*>(modal);
        if (!chooser)
            return;
        chooser->setAnimator(&slides);
        chooser->checkTimeoutMs = 10'000; // the fake printer answers at once
        chooser->connectionPop->setCurrentIndex(chooser->connectionPop->findText("Network Connected Printer"));
        chooser->nextBtn->click();
        chooser->TextField2->setText(address);
        chooser->nextBtn1->click();
        chooser->TextField3->setText("Import Desk");
        chooser->nextBtn2->click();
        EXPECT_EQ(chooser->currentPane(), cv::ConnectionChooser::InstallPane)
            << m_dialogs.messages.join('|').toStdString();
        chooser->addPrinterBtn->click();
        if (cv::printerSelWindow* open = cv::printerSelWindow::openWindow())
            open->close(); // nothing installed: the test goes on to fail, not to hang
    });
    m_window->maintImportBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return asks(); }, 60000)) << m_dialogs.messages.join('|').toStdString();
    m_answer.stop();
    EXPECT_TRUE(lpstat({ "-v" }).contains("ImportDesk")) << lpstat({ "-v" }).toStdString();
    m_window->didPrintBtn->click();
    EXPECT_EQ(m_window->PagePanel3->value(), cv::WizardController::kComplete);
    EXPECT_EQ(m_window->TabPanel1->value(), cv::Window1::kInstallTab);
}

// "No" for a network printer sends the user to the connection page: the
// maintenance test ends there, and the wizard's install then ends as its own.
TEST_F(TestPrintPage, FirstNoForANetworkPrinterEndsTheMaintenanceTest)
{
    ASSERT_NO_FATAL_FAILURE(installModel(QString()));
    m_window->maintTestBtn->click();
    ASSERT_TRUE(asks());
    m_window->didNotPrintBtn->click();
    EXPECT_EQ(m_window->PagePanel3->value(), cv::WizardController::kConnection);
    EXPECT_EQ(m_window->TabPanel1->value(), cv::Window1::kInstallTab);
    EXPECT_EQ(m_window->MainTabs->selectedCell(), 0);
    EXPECT_FALSE(m_window->fromTest);
    m_window->InstallStatus(1);
    EXPECT_EQ(m_window->PagePanel3->value(), cv::WizardController::kComplete);
}

// Nothing sent, nothing asked: Escape in the size chooser, or the sample
// chooser closed without a file, returns to where the test print started.
TEST_F(TestPrintPage, NothingSentAsksNothing)
{
    const QList<cv::LabelSize> twoSizes { cv::LabelSize("4 x 6", 4, 6, false), cv::LabelSize("2 x 1", 2, 1, false) };
    const struct {
        const char* road;
        bool extrac;
        std::function<void(QWidget*)> close;
    } roads[] = {
        { "Escape in the size chooser", false,
            [](QWidget* modal) {
                if (qobject_cast<cv::sizeWin*>(modal))
                    QTest::keyClick(modal, Qt::Key_Escape);
            } },
        { "sample chooser closed without a file", true,
            [](QWidget* modal) {
                if (auto* chooser = qobject_cast<cv::pdfSelect*>(modal))
                    chooser->close();
            } },
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        UM::extractionImage.clear();
        ASSERT_NO_FATAL_FAILURE(installModel(QString(), twoSizes, r.extrac));
        m_dialogs.messages.clear();
        const int before = jobs();

        // The maintenance Test: back on the Maintenance tab.
        answerWith(r.close);
        m_window->maintTestBtn->click();
        m_answer.stop();
        EXPECT_TRUE(onMaintenanceTab());
        EXPECT_FALSE(m_window->fromTest);
        EXPECT_FALSE(m_window->didPrintBtn->isVisible());
        EXPECT_FALSE(m_window->printInstallSpin->isVisible());

        // The pause Save: the queue is rebuilt, no label sent, back on the tab.
        answerWith(r.close);
        m_window->pauseSaveBtn->click();
        m_answer.stop();
        EXPECT_TRUE(onMaintenanceTab());

        // The wizard's install: back on its install page.
        m_window->MainTabs->setSelectedCell(0);
        ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
        m_window->PagePanel3->setValue(cv::WizardController::kInstall);
        m_dialogs.answer("Yes"); // replace the queue of that name
        answerWith(r.close);
        m_window->addPrinterBtn->click();
        m_answer.stop();
        EXPECT_EQ(m_window->TabPanel1->value(), cv::Window1::kInstallTab);
        EXPECT_EQ(m_window->PagePanel3->value(), cv::WizardController::kInstall);
        EXPECT_FALSE(m_window->printInstallSpin->isVisible());

        EXPECT_EQ(jobs(), before);
        EXPECT_NE(m_window->checkingInstallLbl1->text(), kQuestion);
        // Only a missing sample is told; Escape was the user's own answer.
        EXPECT_EQ(m_dialogs.messages.size(), r.extrac ? 3 : 0) << m_dialogs.messages.join('|').toStdString();
    }
}

// A test label lpr does not take, refused (the queue takes no jobs) or not
// answered within the time bound (the scheduler stopped): nothing was sent,
// so nothing is asked. The maintenance Test returns to the tab; the wizard's
// install of a model with notes returns to its install page without asking
// whether the label had text on it. The user is told why.
TEST_F(TestPrintPage, LabelLprDoesNotTakeAsksNothing)
{
    cv::test::ScopedEdition edition("Dymo");
    ASSERT_NO_FATAL_FAILURE(installModel("LabelWriter 450"));
    const cv::test::ScopedEnv bound("CORVANTIS_SCHEDULER_TIME_LIMIT_MS", "1500");
    const struct {
        const char* road;
        std::function<void()> act, undo;
        QString told;
    } roads[] = {
        { "refused", [this] { EXPECT_TRUE(m_cupsd.client("/usr/sbin/cupsreject", { "ShopPrinter" }).ok()); },
            [this] { EXPECT_TRUE(m_cupsd.client("/usr/sbin/cupsaccept", { "ShopPrinter" }).ok()); },
            "The test label was not sent." },
        { "no answer", [this] { EXPECT_TRUE(m_cupsd.setStopped(true)); },
            [this] { EXPECT_TRUE(m_cupsd.setStopped(false)); },
            "The print system did not answer. The test label was not sent." },
    };
    // Every question sheet is recorded and answered "Yes".
    QStringList asked;
    auto recordQuestions = [&asked](QWidget* modal) {
        if (auto* sheet = qobject_cast<cv::answerwin*>(modal)) {
            asked << sheet->StaticText1(3)->text();
            sheet->PushButton1->click();
        }
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        const int before = jobs();

        // The maintenance Test: back on the Maintenance tab.
        m_dialogs.messages.clear();
        {
            Meanwhile meanwhile(*m_window, r.act);
            m_window->maintTestBtn->click();
        }
        r.undo();
        EXPECT_TRUE(onMaintenanceTab());
        EXPECT_FALSE(m_window->fromTest);
        EXPECT_FALSE(m_window->didPrintBtn->isVisible());
        EXPECT_FALSE(m_window->printInstallSpin->isVisible());
        // (Back on the tab, the list of a scheduler still silent says so too.)
        EXPECT_EQ(m_dialogs.messages.value(0).toStdString(), r.told.toStdString())
            << m_dialogs.messages.join('|').toStdString();

        // The wizard's install of a model with notes: back on its install page.
        m_dialogs.messages.clear();
        asked.clear();
        m_window->MainTabs->setSelectedCell(0);
        ASSERT_EQ(cv::ppd::getprinteroptions("ShopPrinter", QString(), false), 0);
        ASSERT_FALSE(UM::model.Notes.isEmpty());
        m_window->PagePanel3->setValue(cv::WizardController::kInstall);
        m_dialogs.answer("Yes"); // replace the queue of that name
        answerWith(recordQuestions);
        {
            Meanwhile meanwhile(*m_window, r.act);
            m_window->addPrinterBtn->click();
        }
        m_answer.stop();
        r.undo();
        EXPECT_EQ(asked.join('|').toStdString(), "");
        EXPECT_EQ(m_window->TabPanel1->value(), cv::Window1::kInstallTab);
        EXPECT_EQ(m_window->PagePanel3->value(), cv::WizardController::kInstall);
        EXPECT_FALSE(m_window->printInstallSpin->isVisible());
        EXPECT_NE(m_window->checkingInstallLbl1->text(), kQuestion);
        EXPECT_EQ(m_dialogs.messages.join('|').toStdString(), (UM::model.Notes + '|' + r.told).toStdString());

        EXPECT_EQ(jobs(), before);
        enterTab();
    }
    EXPECT_TRUE(m_printer.received().isEmpty());
    EXPECT_EQ(m_dialogs.unanswered, 0);
}

} // namespace
