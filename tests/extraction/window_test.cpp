// The extraction window offscreen: its open sequence, Save and Back on the
// wizard and maintenance roads, the close box, the repeats panel, the move
// popover and the preview strip.
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "WindowFixtures.h"

#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "extraction/window/ExtractionSave.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "extraction/window/ui/PreviewControl.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;
namespace UM = cv::UtilityMod;

namespace {

class ExtractionWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        UM::SetPrintSetDefaults();
        UM::clearSizes();
        UM::sizes
            = { LabelSize("4 x 6", 4, 6, false), LabelSize("4 x 4", 4, 4, false), LabelSize("2 x 1", 2, 1, false) };
        UM::extractionImage.clear();
        m_main = std::make_unique<Window1>();
        // These tests watch the help window's hooks themselves.
        ExtracWindow::help() = {};
        m_main->TabPanel1->setValue(Window1::kInstallTab);
        m_main->PagePanel3->setValue(WizardController::kApplication);
    }
    void TearDown() override
    {
        if (ExtracWindow* w = ExtracWindow::current())
            delete w;
        m_main.reset();
        UM::clearSizes();
    }

    // The window opened and shown without waiting for it (as exec would).
    ExtracWindow* open()
    {
        ExtracWindow* w = ExtracWindow::instance();
        w->show();
        return w;
    }

    // A US Letter page holding one 4 x 6 label: the canvas shows it.
    void givePage(ExtracWindow* w, int across = 1, int down = 1)
    {
        const QString pdf = m_dir.filePath("sample.pdf");
        ASSERT_TRUE(test::writeSheetPdf(pdf, test::labelSheet(612, 792, across, down)));
        w->SelectControl1->editCanvas()->setImageLocation(pdf);
        ASSERT_TRUE(w->SelectControl1->editCanvas()->waitForLoad());
        ASSERT_TRUE(w->SelectControl1->editCanvas()->hasPage());
        // The PDF brings the repeats question up; answer it as told.
        ASSERT_TRUE(w->repeatsPopup->isVisible());
        if (across * down > 1) {
            w->repeatsYBtn->click();
            w->accrFld->setText(QString::number(across));
            w->downFld->setText(QString::number(down));
            w->repeatsPopDoneBtn->click();
        } else {
            w->repeatsNBtn->click();
        }
    }

    bool closedSoon()
    {
        for (int i = 0; i < 50 && ExtracWindow::current(); ++i)
            QTest::qWait(10);
        return ExtracWindow::current() == nullptr;
    }

    test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    std::unique_ptr<Window1> m_main;
};

} // namespace

TEST_F(ExtractionWindow, OpenSequence)
{
    ExtracWindow* w = open();
    EXPECT_EQ(ExtracWindow::instance(), w); // one window while it is open
    EXPECT_TRUE(m_main->extracWinOpen);
    EXPECT_EQ(w->minimumSize(), QSize(894, 600));
    ASSERT_EQ(w->sizesPop->count(), 3);
    EXPECT_EQ(w->sizesPop->itemText(2), "2 x 1");
    EXPECT_EQ(w->sizesPop->currentIndex(), 0);
    EXPECT_TRUE(w->inmm(1)->isChecked());
    EXPECT_FALSE(w->inmm(0)->isChecked());
    const canvasgeo::FrameSize first = canvasgeo::frameSize(4, 6, "in");
    EXPECT_EQ(w->SelectControl1->editCanvas()->labelWid, first.labelWid);
    EXPECT_EQ(w->SelectControl1->editCanvas()->labelHei, first.labelHei);
    EXPECT_EQ(w->scaleFld->text(), "100");
    EXPECT_FALSE(w->multipleLabels());
    EXPECT_FALSE(w->PreviewControl1->isVisible());
    EXPECT_FALSE(w->saveBtn1->isVisible());
    EXPECT_FALSE(w->editSectBtn->isEnabled());
    EXPECT_EQ(w->rotLbl->text(), "Rotation:");
    EXPECT_EQ(w->repeatBtn->text(), "Multiple Labels");
    EXPECT_EQ(w->cropCheck->toolTip(), w->cropLbl->toolTip());
    EXPECT_EQ(w->cancelBtn->text(), "Back");
    // Choosing another size sets the frame in inches.
    w->sizesPop->setCurrentIndex(2);
    EXPECT_EQ(w->SelectControl1->editCanvas()->labelHei, w->SelectControl1->editCanvas()->labelWid / 2);
}

TEST_F(ExtractionWindow, ControlHeldShowsPresetFieldsAndEmptySizesRefuse)
{
    {
        HeldModifiers control(Qt::MetaModifier);
        ScopedModifierSource held(&control);
        ExtracWindow* w = open();
        EXPECT_TRUE(w->saveBtn1->isVisible());
        EXPECT_TRUE(w->TextField1->isVisible());
        delete w;
    }
    EXPECT_FALSE(m_main->extracWinOpen);
    UM::clearSizes();
    int shownBeside = 0;
    ExtracWindow::help().showBeside = [&](int) { ++shownBeside; };
    ExtracWindowHost::instance().showExtractionWindow(); // returns at once
    ExtracWindow::help().showBeside = nullptr;
    EXPECT_EQ(shownBeside, 0);
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(closedSoon());
    EXPECT_FALSE(m_main->extracWinOpen);
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kApplication);
}

TEST_F(ExtractionWindow, SaveOnTheWizardRoad)
{
    ExtracWindow* w = open();
    w->saveBtn->click();
    ASSERT_EQ(m_dialogs.messages.value(0), "You need to drop an image onto the window");
    EXPECT_EQ(ExtracWindow::current(), w);
    givePage(w);
    int notices = 0;
    ExtracWindow::help().showSavedNotice = [&] {
        ++notices;
        // The wizard already shows the name page behind the notice.
        EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kNameAgain);
    };
    w->saveBtn->click();
    ExtracWindow::help().showSavedNotice = nullptr;
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(closedSoon());
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kNameAgain);
    EXPECT_EQ(m_main->retval, 0);
    EXPECT_FALSE(m_main->extracWinOpen);
    EXPECT_TRUE(UM::printerVars.flag("extrac"));
    EXPECT_EQ(UM::printerVars.text("extracPageWidth"), "612");
    EXPECT_EQ(
        UM::printerVars.text("extracWidth"), extraction::pxHundredthsText(canvasgeo::frameSize(4, 6, "in").labelWid));
    EXPECT_EQ(UM::printerVars.text("extracScale"), "100");
    EXPECT_TRUE(UM::extractionImage.endsWith("sample.pdf"));
}

TEST_F(ExtractionWindow, BackAndCloseBoxChangeNothing)
{
    UM::printerVars.setText("extracLeft", "4242");
    int helpClosed = 0;
    ExtracWindow::help().close = [&] { ++helpClosed; };
    // Wizard road, Back: the application page again.
    m_main->PagePanel3->setValue(WizardController::kNameAgain);
    ExtracWindow* w = open();
    givePage(w);
    w->cancelBtn->click();
    EXPECT_TRUE(closedSoon());
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kApplication);
    EXPECT_EQ(helpClosed, 1);
    // Maintenance road, close box: cancelled, record untouched, no page change.
    m_main->TabPanel1->setValue(Window1::kMaintenanceTab);
    m_main->retval = 0;
    w = open();
    givePage(w);
    w->close();
    EXPECT_TRUE(closedSoon());
    EXPECT_EQ(m_main->retval, 1);
    EXPECT_EQ(helpClosed, 2);
    EXPECT_FALSE(m_main->extracWinOpen);
    EXPECT_EQ(UM::printerVars.text("extracLeft"), "4242");
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kApplication);
    ExtracWindow::help().close = nullptr;
}

TEST_F(ExtractionWindow, SaveOnTheMaintenanceRoad)
{
    m_main->TabPanel1->setValue(Window1::kMaintenanceTab);
    const int page = m_main->PagePanel3->value();
    QTimer::singleShot(0, [this] {
        ExtracWindow* w = ExtracWindow::current();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cancelBtn->text(), "Cancel");
        EXPECT_EQ(m_main->retval, 1); // cancelled until Save says otherwise
        givePage(w);
        w->saveBtn->click();
    });
    EXPECT_EQ(showExtractionForMaintenance(m_main.get()), 0);
    EXPECT_EQ(m_main->retval, 0);
    EXPECT_EQ(m_main->PagePanel3->value(), page);
    EXPECT_TRUE(UM::printerVars.flag("extrac"));
}

TEST_F(ExtractionWindow, FrameCoveringThePageNeedsNoExtraction)
{
    UM::sizes = { LabelSize("Large", 9, 12, false) };
    ExtracWindow* w = open();
    givePage(w);
    w->saveBtn->click();
    EXPECT_TRUE(closedSoon());
    ASSERT_FALSE(m_dialogs.messages.isEmpty());
    EXPECT_TRUE(m_dialogs.messages.last().endsWith("Extraction not required."));
    EXPECT_FALSE(UM::printerVars.flag("extrac"));
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kInstall);
}

TEST_F(ExtractionWindow, RepeatsTurnOnAndOffAsTheCountsSay)
{
    ExtracWindow* w = open();
    const int canvasHeight = w->SelectControl1->height();
    givePage(w, 2, 1);
    EXPECT_TRUE(w->multipleLabels());
    EXPECT_TRUE(w->PreviewControl1->isVisible());
    EXPECT_EQ(w->SelectControl1->height(), canvasHeight - w->PreviewControl1->height());
    EXPECT_EQ(w->PreviewControl1->y(), w->SelectControl1->y() + w->SelectControl1->height());
    EXPECT_EQ(w->SelectControl1->editCanvas()->across(), 2);
    // Again with 1 x 1: repeats off, the canvas gets its height back.
    w->repeatBtn->click();
    EXPECT_EQ(w->repeatsPopPage->currentIndex(), 1);
    w->accrFld->setText("");
    w->downFld->setText("");
    w->repeatsPopDoneBtn->click();
    EXPECT_FALSE(w->multipleLabels());
    EXPECT_EQ(w->SelectControl1->height(), canvasHeight);
    // Done with 3 x 2 turns them on again; a huge count is held at 20.
    w->repeatBtn->click();
    w->accrFld->setText("9999999999");
    w->downFld->setText("2");
    w->repeatsPopDoneBtn->click();
    EXPECT_TRUE(w->multipleLabels());
    EXPECT_EQ(w->SelectControl1->editCanvas()->across(), 20);
    // "No" after "Yes": a single label.
    w->repeatBtn->click();
    w->repeatsPopPage->setCurrentIndex(0);
    w->repeatsNBtn->click();
    EXPECT_FALSE(w->multipleLabels());
}

TEST_F(ExtractionWindow, SplitDragAndGaps)
{
    ExtracWindow* w = open();
    w->resize(894, 700);
    givePage(w, 2, 2);
    const int top = w->PreviewControl1->y();
    EXPECT_FALSE(w->splitMouseDown(top));
    EXPECT_TRUE(w->splitMouseDown(top + 1));
    w->splitMouseDrag(top - 40);
    EXPECT_EQ(w->PreviewControl1->y(), top - 40);
    EXPECT_EQ(w->SelectControl1->height(), top - 40);
    w->splitMouseDrag(100);
    EXPECT_EQ(w->SelectControl1->height(), 300);
    EXPECT_EQ(w->PreviewControl1->y(), 301);
    w->splitMouseUp();
    EXPECT_FALSE(w->resizingPreview);
    w->HorizGapFld->setText("3");
    w->gapField_Commit(w->HorizGapFld);
    EXPECT_EQ(w->SelectControl1->editCanvas()->hSpace(), 9);
}

TEST_F(ExtractionWindow, MovePopoverAndSections)
{
    ExtracWindow* w = open();
    givePage(w);
    w->moveBtn->click();
    ASSERT_TRUE(w->movePopover->isVisible());
    EXPECT_EQ(w->movePopover->parentWidget(), w); // a child frame, no pointer grab
    w->moveCheck->click();
    EXPECT_FALSE(w->repeatBtn->isEnabled());
    EXPECT_TRUE(w->editSectBtn->isEnabled());
    w->editSectBtn->click();
    EXPECT_FALSE(w->movePopover->isVisible());
    if (!w->AreasPallette1_widget())
        return; // the build has no move-areas palette yet
    EXPECT_TRUE(w->palletteShown());
    EXPECT_EQ(w->SelectControl1->width(), w->width() - w->AreasPallette1_widget()->width());
    EXPECT_EQ(w->SelectControl1->editCanvas()->MoveStep(), 0);
    // A removal that names no section changes nothing.
    w->AreasPallette1_RemoveArea(-1);
    w->AreasPallette1_RemoveArea(5);
    w->AreasPallette1_AreasDone();
    EXPECT_EQ(w->SelectControl1->editCanvas()->MoveStep(), -1);
    EXPECT_EQ(w->SelectControl1->width(), w->width());
    EXPECT_FALSE(w->palletteShown());
}

TEST_F(ExtractionWindow, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    const QDir dir(qEnvironmentVariable("CV_SCREENSHOT_DIR"));
    ExtracWindow* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    givePage(w);
    QTest::qWait(50);
    ASSERT_TRUE(w->grab().toImage().save(dir.filePath("extraction-window.png")));

    // Two moved sections, listed in the palette, and the popover open.
    SelectCanvas* c = w->SelectControl1->editCanvas();
    c->MoveFromRects = { makeRect(20, 20, 120, 60), makeRect(300, 40, 150, 80) };
    c->MoveToPoints = { makePoint(200, 100), makePoint(20, 120) };
    w->moveBtn->click();
    w->moveCheck->click();
    w->editSectBtn->click();
    w->moveBtn->click();
    QTest::qWait(50);
    ASSERT_TRUE(w->grab().toImage().save(dir.filePath("extraction-move-popover.png")));
}
