// The extraction window offscreen: its open sequence, Save and Back on the
// wizard and maintenance roads, the close box and Escape, the repeats panel,
// the move popover and the sections palette, the preview strip, its own
// controls and the hidden preset authoring.
#include "FocusRings.h"
#include "OwnedBoxes.h"
#include "PdfFixtures.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "WindowFixtures.h"

#include "app/AppState.h"
#include "app/ui/AppShell.h"
#include "extraction/canvas/SelectCanvasModel.h"
#include "extraction/canvas/ui/AreasPallette.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "extraction/window/ExtractionSave.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "extraction/window/ui/PreviewControl.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ModifierSource.h"
#include "platform/ui/WidgetDialogs.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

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
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->repeatsPopup->isVisible(); }));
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
    EXPECT_EQ(m_dialogs.messageOwners.value(0), w); // over this window, not the main window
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
    auto restore = qScopeGuard([] { ExtracWindow::help().close = nullptr; });
    // The close box is Cancel: on the wizard road, as Back, the application
    // page again and the help closed; on the maintenance road cancelled,
    // the page as it was and the help left open.
    struct Case {
        const char* what;
        bool maintenance, closeBox;
        int pageAfter, helpClosed;
    } cases[] = {
        { "wizard, Back", false, false, WizardController::kApplication, 1 },
        { "wizard, close box", false, true, WizardController::kApplication, 1 },
        { "maintenance, Cancel", true, false, WizardController::kNameAgain, 0 },
        { "maintenance, close box", true, true, WizardController::kNameAgain, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helpClosed = 0;
        m_main->TabPanel1->setValue(c.maintenance ? Window1::kMaintenanceTab : Window1::kInstallTab);
        m_main->PagePanel3->setValue(WizardController::kNameAgain);
        m_main->retval = 0;
        ExtracWindow* w = open();
        givePage(w);
        if (c.closeBox)
            w->close();
        else
            w->cancelBtn->click();
        EXPECT_TRUE(closedSoon());
        EXPECT_EQ(m_main->PagePanel3->value(), c.pageAfter);
        EXPECT_EQ(helpClosed, c.helpClosed);
        EXPECT_EQ(m_main->retval, 1);
        EXPECT_FALSE(m_main->extracWinOpen);
        EXPECT_EQ(UM::printerVars.text("extracLeft"), "4242");
    }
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

// Each message of the window belongs to it, whichever road opened it: the
// window manager keeps it over the main window, and once the message is
// answered it is still the window the user works in, its Cancel and Save
// in reach. Shown as the program shows it (modal, with the widget dialog
// service) over a main window on the screen.
TEST_F(ExtractionWindow, MessagesBelongToTheWindowAndLeaveItOnTop)
{
    WidgetDialogs boxes;
    boxes.setParentWindow(m_main.get());
    DialogService::install(&boxes);
    auto restore = qScopeGuard([this] { DialogService::install(&m_dialogs); });
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    UM::sizes.append(LabelSize("Large", 9, 12, false)); // a frame that covers the page
    const QString broken = m_dir.filePath("broken.pdf");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\nno pages here\n");
    }
    struct Case {
        const char* name;
        bool maintenance;
        std::function<void(ExtracWindow*)> raise;
        QString text;
        bool closes; // the window closes after the message
    } cases[] = {
        { "Save with no page", false, [](ExtracWindow* w) { w->saveBtn->click(); },
            "You need to drop an image onto the window", false },
        { "Save with no page, maintenance road", true, [](ExtracWindow* w) { w->saveBtn->click(); },
            "You need to drop an image onto the window", false },
        { "scale typed below 50 %", false,
            [](ExtracWindow* w) {
                w->scaleFld->setFocus();
                w->scaleFld->setText("20");
                QTest::keyClick(w->scaleFld, Qt::Key_Return);
            },
            "To maintain the labels readability you cannot scale it below 50%", false },
        { "a file that cannot be shown", false,
            [&](ExtracWindow* w) { w->SelectControl1->editCanvas()->setImageLocation(broken); }, pageLoadFailedText(),
            false },
        { "extraction not required", false,
            [this](ExtracWindow* w) {
                w->sizesPop->setCurrentIndex(w->sizesPop->findText("Large"));
                givePage(w);
                w->saveBtn->click();
            },
            extraction::saveMessage(extraction::SaveOutcome::NotRequired), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&] {
            QPointer<ExtracWindow> w = ExtracWindow::current();
            ASSERT_FALSE(w.isNull());
            auto leave = qScopeGuard([&] {
                if (w && w->isVisible())
                    w->cancelBtn->click();
            });
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            const test::ShownBox box = test::answerNextBox([&] { c.raise(w); });
            ASSERT_TRUE(box.seen);
            EXPECT_EQ(box.text, c.text.simplified());
            EXPECT_EQ(test::windowName(box.parentWindow), "ExtracWindow");
            if (!c.closes) {
                ASSERT_FALSE(w.isNull());
                EXPECT_EQ(box.transientFor, w->windowHandle());
                EXPECT_EQ(test::notOnTop(w, { m_main.get() }).toStdString(), "");
            }
        });
        if (c.maintenance)
            showExtractionForMaintenance(m_main.get());
        else
            ExtracWindowHost::instance().showExtractionWindow();
        EXPECT_TRUE(closedSoon());
    }
}

// Tab reaches the controls of the window, whatever is open in it, and each
// one shows the program's focus ring while it has the focus: the canvas
// (whose arrow keys move the page), the move popover, the sections palette
// and the repeats question among them.
TEST_F(ExtractionWindow, EveryTabStopShowsTheFocusRing)
{
    // The program's own style; the tests' default is the plain base style.
    const QString base = QApplication::style()->name();
    QApplication::setStyle(new AppStyle);
    auto restore = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(base)); });
    ExtracWindow* w = open();
    givePage(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    struct State {
        const char* name;
        std::function<void()> enter;
        std::function<QWidget*()> start;
        QStringList reached; // stops the chain must hold
    } states[] = {
        { "the window", [] {}, [w] { return w->sizesPop; }, { "editCanvas", "sizesPop", "saveBtn", "cancelBtn" } },
        { "the move popover open", [w] { w->moveBtn->click(); }, [w] { return w->moveCheck; },
            { "moveCheck", "movePopCloseBtn" } },
        { "sections being moved",
            [w] {
                w->moveCheck->click();
                w->editSectBtn->click();
            },
            [w] { return w->moveBtn; }, { "editCanvas" } },
        { "the repeats question",
            [w] {
                w->AreasPallette1_AreasDone();
                w->moveCheck->click(); // Move Sections off: the repeats button is on again
                w->repeatBtn->click();
                w->repeatsPopPage->setCurrentIndex(0);
            },
            [w] { return w->repeatsYBtn; }, { "repeatsYBtn", "repeatsNBtn" } },
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.enter();
        const QStringList stops = test::tabStopsAndRings(state.start());
        EXPECT_EQ(test::withoutRing(stops).join(", ").toStdString(), "") << stops.join(", ").toStdString();
        for (const QString& name : state.reached) {
            EXPECT_TRUE(stops.contains(name)) << name.toStdString() << " in " << stops.join(", ").toStdString();
        }
    }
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

TEST_F(ExtractionWindow, EscapeClosesTheRepeatsQuestionAndTheMovePopover)
{
    ExtracWindow* w = open();
    givePage(w);
    SelectCanvas* c = w->SelectControl1->editCanvas();
    // Escape in `target`, after typing `typed` there: the window stays, and
    // the question is gone; what the counts and repeats are then.
    const auto escapeIn = [w, c](QWidget* target, const char* typed = "") {
        target->setFocus();
        if (auto* field = qobject_cast<QLineEdit*>(target)) {
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(ExtracWindow::current(), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->repeatsPopup->isVisible() || w->repeatsBack->isVisible());
        return QStringLiteral("%1 x %2 %3")
            .arg(c->across())
            .arg(c->down())
            .arg(w->multipleLabels() ? "on" : "off")
            .toStdString();
    };

    // The question answered "No" from the keyboard.
    w->repeatBtn->click();
    ASSERT_EQ(w->repeatsPopPage->currentIndex(), 0);
    EXPECT_EQ(escapeIn(w->repeatsYBtn), "1 x 1 off");

    // On the counts page what was typed is dropped: after "Yes" alone that
    // is one label, so repeats go off again.
    w->repeatBtn->click();
    w->repeatsYBtn->click();
    ASSERT_TRUE(w->multipleLabels());
    EXPECT_EQ(escapeIn(w->accrFld, "3"), "1 x 1 off");

    // Counts applied with "Done" stay through an Escape after new typing.
    w->repeatBtn->click();
    w->accrFld->setText("2");
    w->downFld->setText("2");
    w->repeatsPopDoneBtn->click();
    w->repeatBtn->click();
    EXPECT_EQ(escapeIn(w->downFld, "5"), "2 x 2 on");
    EXPECT_EQ(w->downFld->text(), "2");

    // The move popover closes with Escape from inside it and from the window.
    for (QWidget* target : { static_cast<QWidget*>(w->moveCheck), static_cast<QWidget*>(w->moveBtn) }) {
        w->moveBtn->click();
        ASSERT_TRUE(w->movePopover->isVisible());
        escapeIn(target);
        EXPECT_FALSE(w->movePopover->isVisible()) << target->objectName().toStdString();
    }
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

namespace {

// What the user has placed: the page under the frame, its turn and scale,
// the frame, the repeats and the crop.
QString placement(ExtracWindow* w)
{
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    return QStringLiteral("at %1,%2 turn %3 scale %4 frame %5x%6 repeats %7x%8 %9 crop %10 page %11")
        .arg(c->xPos)
        .arg(c->yPos)
        .arg(c->rotation)
        .arg(c->myScale)
        .arg(c->labelWid)
        .arg(c->labelHei)
        .arg(c->across())
        .arg(c->down())
        .arg(int(w->multipleLabels()))
        .arg(int(c->crops()))
        .arg(int(c->hasPage()));
}

// Drags the page 30 px right and 20 px down under the frame.
void dragPage(SelectCanvas* c)
{
    const QPoint from(c->viewX + 60, c->viewY + 60);
    c->mouseMove(from.x(), from.y());
    c->mouseDown(from.x(), from.y());
    c->mouseDrag(from.x() + 30, from.y() + 20);
    c->mouseUp();
}

// Escape, then Return, in every control a key can reach, the repeats panel's
// fields last (with the panel open): the window stays, the placement too,
// nothing is saved and no message comes up. In the panel's fields Escape
// closes the panel.
void pressEscapeAndReturnEverywhere(ExtracWindow* w, const test::ScriptedDialogs& dialogs)
{
    const QList<QPair<const char*, QWidget*>> targets = { { "canvas", w->SelectControl1->editCanvas() },
        { "sizesPop", w->sizesPop }, { "rotSLider", w->rotSLider }, { "scaleSlider", w->scaleSlider },
        { "scaleFld", w->scaleFld }, { "pdfPagePopup", w->pdfPagePopup }, { "cropCheck", w->cropCheck },
        { "repeatBtn", w->repeatBtn }, { "moveBtn", w->moveBtn }, { "cancelBtn", w->cancelBtn },
        { "saveBtn", w->saveBtn }, { "HorizGapFld", w->HorizGapFld }, { "VertGapFld", w->VertGapFld },
        { "TextField1", w->TextField1 }, { "TextField2", w->TextField2 }, { "tMargFld", w->tMargFld },
        { "lMargFld", w->lMargFld }, { "accrFld", w->accrFld }, { "downFld", w->downFld } };
    const bool extrac = UM::printerVars.flag("extrac");
    for (const auto& [name, target] : targets) {
        const bool inPanel = target == w->accrFld || target == w->downFld;
        if (inPanel)
            w->repeatBtn->click();
        ASSERT_TRUE(target->isVisible()) << name;
        target->setFocus();
        if (target == w->scaleFld) {
            // Typed but not yet applied: Escape neither applies nor drops it.
            w->scaleFld->selectAll();
            QTest::keyClicks(w->scaleFld, "80");
        }
        const QString before = placement(w);
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(ExtracWindow::current(), w) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_EQ(placement(w), before) << name;
        if (target == w->scaleFld) {
            EXPECT_EQ(w->scaleFld->text(), "80");
        }
        if (inPanel) {
            EXPECT_FALSE(w->repeatsPopup->isVisible()) << name;
            w->repeatBtn->click();
        }
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(ExtracWindow::current(), w) << name << ": Return";
        EXPECT_TRUE(w->isVisible()) << name << ": Return";
        if (inPanel)
            w->repeatsPopDoneBtn->click();
    }
    EXPECT_EQ(UM::printerVars.flag("extrac"), extrac);
    EXPECT_EQ(dialogs.messages, QStringList());
}

// The window as a user has it before pressing keys: Control and Option held
// (preset and margin fields shown), a sheet of 2 x 2 labels (gap fields
// shown) and the page dragged.
void prepareForKeys(ExtracWindow* w)
{
    // One tick with Option held shows the margin fields, then no more ticks.
    // On a loaded machine the timer may have ticked already (each tick turns
    // them on or off), so the tick is given only while they are hidden.
    w->Timer1->stop();
    if (!w->showingAdv)
        w->Timer1_Action();
    ASSERT_TRUE(w->lMargFld->isVisible());
    ASSERT_TRUE(w->TextField1->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

TEST_F(ExtractionWindow, EscapeKeepsThePlacementOnTheWizardRoad)
{
    HeldModifiers held(Qt::MetaModifier | Qt::AltModifier);
    ScopedModifierSource source(&held);
    int helpClosed = 0;
    ExtracWindow::help().close = [&] { ++helpClosed; };
    auto restore = qScopeGuard([] { ExtracWindow::help().close = nullptr; });
    ExtracWindow* w = open();
    givePage(w, 2, 2);
    dragPage(w->SelectControl1->editCanvas());
    prepareForKeys(w);
    pressEscapeAndReturnEverywhere(w, m_dialogs);
    EXPECT_EQ(helpClosed, 0);
    EXPECT_EQ(m_main->PagePanel3->value(), WizardController::kApplication);

    // The close box is still Cancel.
    m_main->retval = 0;
    w->close();
    EXPECT_TRUE(closedSoon());
    EXPECT_EQ(helpClosed, 1);
    EXPECT_EQ(m_main->retval, 1);
    EXPECT_FALSE(UM::printerVars.flag("extrac"));
}

TEST_F(ExtractionWindow, EscapeKeepsThePlacementOnTheMaintenanceRoad)
{
    m_main->TabPanel1->setValue(Window1::kMaintenanceTab);
    HeldModifiers held(Qt::MetaModifier | Qt::AltModifier);
    ScopedModifierSource source(&held);
    int helpClosed = 0;
    ExtracWindow::help().close = [&] { ++helpClosed; };
    auto restore = qScopeGuard([] { ExtracWindow::help().close = nullptr; });
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ExtracWindow* w = ExtracWindow::current();
        ASSERT_NE(w, nullptr);
        givePage(w, 2, 2);
        dragPage(w->SelectControl1->editCanvas());
        prepareForKeys(w);
        pressEscapeAndReturnEverywhere(w, m_dialogs);
        EXPECT_EQ(helpClosed, 0);
        // A scale below 50 typed and left in the field as the window goes
        // brings no stray message up after it.
        w->scaleFld->setFocus();
        w->scaleFld->selectAll();
        QTest::keyClicks(w->scaleFld, "3");
        QTest::keyClick(w->scaleFld, Qt::Key_Escape);
        EXPECT_EQ(ExtracWindow::current(), w);
        ran = true;
        w->close(); // the close box
    });
    EXPECT_EQ(showExtractionForMaintenance(m_main.get()), 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(closedSoon());
    EXPECT_EQ(helpClosed, 0); // Cancel on this road leaves the help open
    EXPECT_EQ(m_main->retval, 1);
    EXPECT_EQ(m_dialogs.messages, QStringList());
}

// The window goes with the focus in each of its text fields, typed into and
// not yet committed, by each way out. The field reports editingFinished as
// it loses the focus, the last time while the window is being destroyed:
// no slot of the window may run then (the sanitized build reports a call
// into the destroyed window). Save and Back are clicked without taking the
// focus, so it is still in the field when the window goes.
TEST_F(ExtractionWindow, ClosingWithTheFocusInAFieldRunsNoSlotOfTheGoneWindow)
{
    HeldModifiers held(Qt::MetaModifier | Qt::AltModifier);
    ScopedModifierSource source(&held);
    // Every field a user can reach (the size fields stay parked out of sight).
    const char* const fields[] = { "scaleFld", "tMargFld", "lMargFld", "TextField1", "TextField2", "HorizGapFld",
        "VertGapFld", "accrFld", "downFld" };
    enum class Way { CloseBox, Back, Save, MainWindowGoes };
    const QPair<Way, const char*> ways[] = { { Way::CloseBox, "close box" }, { Way::Back, "Back" },
        { Way::Save, "Save" }, { Way::MainWindowGoes, "main window goes" } };
    for (const auto& [way, wayName] : ways) {
        for (const char* name : fields) {
            SCOPED_TRACE(std::string(name) + ", " + wayName);
            if (!m_main) {
                m_main = std::make_unique<Window1>();
                m_main->TabPanel1->setValue(Window1::kInstallTab);
            }
            m_main->PagePanel3->setValue(WizardController::kApplication);
            ExtracWindow* w = open();
            givePage(w, 2, 2);
            prepareForKeys(w);
            auto* field = w->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(field, nullptr);
            if (field == w->accrFld || field == w->downFld)
                w->repeatBtn->click();
            ASSERT_TRUE(field->isVisible());
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
            // Its own text typed again: edited, and Save still finds it valid.
            const QString text = field->text();
            field->selectAll();
            QTest::keyClicks(field, text.isEmpty() ? QStringLiteral("x") : text);
            if (text.isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
            ASSERT_TRUE(field->isModified());
            switch (way) {
            case Way::CloseBox:
                w->close();
                break;
            case Way::Back:
                w->cancelBtn->click();
                break;
            case Way::Save:
                w->saveBtn->click();
                break;
            case Way::MainWindowGoes:
                m_main.reset(); // takes the window, its child, with it
                break;
            }
            EXPECT_TRUE(closedSoon());
            EXPECT_EQ(m_dialogs.messages, QStringList());
            m_dialogs.messages.clear();
        }
    }
}

TEST_F(ExtractionWindow, PresetAuthoringFillsTheRecordAndStoresTheRowReadBack)
{
    QTemporaryDir home;
    test::ScopedEnv data("XDG_DATA_HOME", home.path().toUtf8());
    UM::resetCaches();
    auto reset = qScopeGuard([] { UM::resetCaches(); });
    HeldModifiers control(Qt::MetaModifier);
    ScopedModifierSource held(&control);
    ExtracWindow* w = open();
    const QString defaultLeft = UM::printerVars.text("extracLeft");
    w->saveBtn1->click();
    EXPECT_EQ(m_dialogs.messages, QStringList { "You need to drop an image onto the window" });
    EXPECT_EQ(UM::printerVars.text("extracLeft"), defaultLeft);

    givePage(w);
    w->inmm0->click(); // margins in millimetres
    w->lMargFld->setText("10");
    w->tMargFld->setText("20");
    w->rotSLider->setValue(1); // 90 degrees
    w->scaleSlider->setValue(90);
    w->TextField1->setText("UPS 4 x 6");
    w->TextField2->setText("UPS Website");
    m_dialogs.messages.clear();
    w->saveBtn1->click();
    EXPECT_EQ(m_dialogs.messages, QStringList { "The preset was stored." });
    EXPECT_EQ(ExtracWindow::current(), w); // the window stays

    // The eight keys, in hundredths of a millimetre rounded to the nearest:
    // 6 in is 15240, not the 15239 that flooring gives.
    const struct {
        const char* key;
        const char* value;
    } keys[] = { { "extracPageWidth", "612" }, { "extracPageHeight", "792" }, { "extracLeft", "1000" },
        { "extracTop", "2000" }, { "extracScale", "90" }, { "extracRot", "90" }, { "extracWidth", "15240" },
        { "extracHeight", "10160" } };
    for (const auto& k : keys)
        EXPECT_EQ(UM::printerVars.text(k.key), k.value) << k.key;

    // The row in the user's copy holds what the record holds.
    ASSERT_TRUE(UM::connectDb());
    ASSERT_TRUE(UM::db().databaseName().contains(home.path()));
    QSqlQuery q(UM::db());
    ASSERT_TRUE(q.exec("SELECT name, rotation, scale, labelWidth, labelHeight, top, \"left\" FROM extractions "
                       "WHERE forSite = 'UPS Website'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "UPS 4 x 6");
    const char* fromRecord[] = { "extracRot", "extracScale", "extracWidth", "extracHeight", "extracTop", "extracLeft" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(q.value(1 + i).toString(), UM::printerVars.text(fromRecord[i])) << fromRecord[i];
    EXPECT_FALSE(q.next());
}

TEST_F(ExtractionWindow, DisabledPreviewStripStillDragsAndScrolls)
{
    ExtracWindow* w = open();
    w->resize(894, 700);
    PreviewControl* strip = w->PreviewControl1;
    EXPECT_FALSE(strip->isEnabled());
    EXPECT_FALSE(strip->previewScroller->isVisible());
    w->sizesPop->setCurrentIndex(2); // 2 x 1 in
    givePage(w, 4, 10); // forty labels in a row: wider than the strip
    ASSERT_TRUE(strip->isVisible());
    QScrollBar* bar = strip->previewScroller;
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(strip->x(), strip->y() + strip->height() - 15, strip->width(), 15));
    strip->previewCanvas->grab();
    ASSERT_TRUE(strip->previewCanvas->lastLayout().scrollEnabled);
    ASSERT_TRUE(bar->isEnabled());

    // The bar takes clicks and the wheel scrolls the row.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 30, 7));
    EXPECT_GT(bar->value(), 0);
    bar->setValue(40);
    // The wheel over the disabled strip reaches the window (only a turn from
    // the window system travels up, so the test hands it to the window).
    const QPointF inStrip = strip->geometry().topLeft() + QPointF(200, 60);
    QWheelEvent turn(inStrip, w->mapToGlobal(inStrip), QPoint(), QPoint(-240, 0), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &turn);
    EXPECT_EQ(bar->value(), 70);
    const QPointF aboveStrip(200, 100);
    QWheelEvent elsewhere(aboveStrip, w->mapToGlobal(aboveStrip), QPoint(), QPoint(-240, 0), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &elsewhere);
    EXPECT_EQ(bar->value(), 70);

    // A drag from the strip's top rows moves the border.
    const int top = strip->y();
    QTest::mouseMove(strip->previewCanvas, QPoint(300, 1));
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(strip->previewCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 1));
    EXPECT_TRUE(w->resizingPreview);
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, -40), strip->previewCanvas->mapToGlobal(QPointF(300, -40)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip->previewCanvas, &drag);
    QTest::mouseRelease(strip->previewCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, -40));
    EXPECT_FALSE(w->resizingPreview);
    EXPECT_EQ(strip->y(), top - 40);
    EXPECT_EQ(w->SelectControl1->height(), top - 40);
    EXPECT_EQ(bar->geometry(), QRect(strip->x(), strip->y() + strip->height() - 15, strip->width(), 15));

    // A press lower in the strip starts nothing.
    QTest::mousePress(strip->previewCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    EXPECT_FALSE(w->resizingPreview);
    QTest::mouseRelease(strip->previewCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));

    // Back to one label: strip and bar go.
    w->repeatBtn->click();
    w->accrFld->setText("1");
    w->downFld->setText("1");
    w->repeatsPopDoneBtn->click();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ExtractionWindow, MovePopoverAndSectionsRelayThroughTheWindow)
{
    ExtracWindow* w = open();
    givePage(w);
    SelectCanvas* c = w->SelectControl1->editCanvas();
    AreasPallette* palette = w->AreasPallette1;
    w->moveBtn->click();
    ASSERT_TRUE(w->movePopover->isVisible());
    EXPECT_EQ(w->movePopover->parentWidget(), w); // a child frame, no pointer grab
    w->moveCheck->click();
    EXPECT_FALSE(w->repeatBtn->isEnabled());
    EXPECT_TRUE(w->editSectBtn->isEnabled());
    w->editSectBtn->click();
    EXPECT_FALSE(w->movePopover->isVisible());
    ASSERT_TRUE(w->palletteShown());
    EXPECT_EQ(w->SelectControl1->width(), w->width() - palette->width());
    EXPECT_EQ(c->MoveStep(), 0);

    // "+" in the palette lets the next drag on the canvas draw a section; the
    // window lists it in the palette.
    const QPoint o(c->viewX, c->viewY);
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, o + from);
        QMouseEvent move(QEvent::MouseMove, QPointF(o + to), c->mapToGlobal(QPointF(o + to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &move);
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, o + to);
    };
    for (const QRect& r : { QRect(10, 10, 50, 30), QRect(80, 80, 60, 40) }) {
        palette->areasAddBtn()->click();
        EXPECT_EQ(c->MoveStep(), 1);
        drag(r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()));
    }
    ASSERT_EQ(c->MoveFromRects.size(), 2);
    ASSERT_EQ(palette->areasList()->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(palette->rowRect(i).get(), c->MoveFromRects[i].get());

    // Moving section 1 on the canvas selects its row and rewrites its position.
    const QString before = palette->rowText(1);
    drag({ 100, 100 }, { 130, 110 });
    EXPECT_EQ(c->MoveToPoints[1]->Left, 110);
    EXPECT_NE(palette->rowText(1), before);
    ASSERT_EQ(palette->areasList()->selectedItems().size(), 1);
    EXPECT_EQ(palette->areasList()->indexOfTopLevelItem(palette->areasList()->selectedItems().first()), 1);

    // Choosing row 0 in the palette marks section 0 on the canvas.
    palette->areasList()->setCurrentItem(palette->areasList()->topLevelItem(0));
    EXPECT_EQ(c->hoverMoveObject, 0);

    // A removal that names no section changes nothing.
    for (int index : { -1, 2, 5 }) {
        w->AreasPallette1_RemoveArea(index);
        EXPECT_EQ(c->MoveFromRects.size(), 2) << index;
        EXPECT_EQ(c->MoveToPoints.size(), 2) << index;
        EXPECT_EQ(c->hoverMoveObject, 0) << index;
        EXPECT_EQ(palette->areasList()->topLevelItemCount(), 2) << index;
    }
    // "-" removes the chosen section from the canvas through the window.
    const RectRef kept = c->MoveFromRects[1];
    palette->areasRemBtn()->click();
    ASSERT_EQ(c->MoveFromRects.size(), 1);
    EXPECT_EQ(c->MoveToPoints.size(), 1);
    EXPECT_EQ(c->MoveFromRects[0].get(), kept.get());
    EXPECT_EQ(palette->rowRect(0).get(), kept.get());
    EXPECT_EQ(c->hoverMoveObject, -1);

    palette->areasDoneBtn()->click();
    EXPECT_EQ(c->MoveStep(), -1);
    EXPECT_EQ(w->SelectControl1->width(), w->width());
    EXPECT_FALSE(w->palletteShown());
}

// With the move-areas list shown, resizing or maximising the window keeps
// the list at its right edge, beside the canvas and as tall as it, with
// repeated labels on and off; Edit Sections still closes the popover, and
// Done gives the canvas the whole width again.
TEST_F(ExtractionWindow, MoveListKeepsToTheRightEdgeOnResize)
{
    for (const int across : { 1, 2 }) {
        SCOPED_TRACE(across);
        ExtracWindow* w = open();
        givePage(w, across, 1);
        ASSERT_EQ(w->multipleLabels(), across > 1);
        w->moveBtn->click();
        w->moveCheck->click();
        w->editSectBtn->click();
        ASSERT_TRUE(w->palletteShown());
        auto resized = [&](const char* how) {
            SCOPED_TRACE(how);
            const QRect canvas = w->SelectControl1->geometry();
            const QRect list = w->AreasPallette1->geometry();
            EXPECT_EQ(list.right(), w->width() - 1) << list.x() << " in " << w->width();
            EXPECT_EQ(list.left(), canvas.right() + 1);
            EXPECT_EQ(list.top(), canvas.top());
            EXPECT_EQ(list.height(), canvas.height());
            if (across > 1) {
                EXPECT_EQ(canvas.bottom() + 1, w->PreviewControl1->y());
            }
        };
        for (const QSize size : { QSize(1100, 700), QSize(1000, 650), QSize(ExtracWindow::kWidth, ExtracWindow::kHeight) }) {
            w->resize(size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == size; }));
            resized("resized");
        }
        // Offscreen the screen is smaller than the window: maximising changes
        // nothing there; a window manager makes it the screen's size.
        const QSize before = w->size();
        w->showMaximized();
        const bool maximised = QTest::qWaitFor([&] { return w->size() != before; });
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_TRUE(maximised);
        }
        if (maximised)
            resized("maximised");
        w->showNormal();

        w->moveBtn->click();
        ASSERT_TRUE(w->movePopover->isVisible());
        w->editSectBtn->click();
        EXPECT_FALSE(w->movePopover->isVisible());
        w->AreasPallette1->areasDoneBtn()->click();
        EXPECT_FALSE(w->palletteShown());
        EXPECT_EQ(w->SelectControl1->width(), w->width());
        EXPECT_EQ(w->SelectControl1->editCanvas()->MoveStep(), -1);
        delete w;
    }
}

TEST_F(ExtractionWindow, ScaleFieldAndSlider)
{
    ExtracWindow* w = open();
    givePage(w);
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    const QString warning = "To maintain the labels readability you cannot scale it below 50%";
    const struct {
        const char* typed;
        const char* shown;
        int applied;
        bool warned;
    } cases[] = {
        { "80", "80", 80, false },
        { "80%", "80", 80, false },
        { "97.6", "98", 98, false },
        { "", "98", 98, false }, // empty: the slider's value again, nothing applied
        { "30", "50", 50, true },
        { "abc", "50", 50, true },
        { " 75 ", "75", 75, false },
        { "150", "100", 100, false },
    };
    for (const auto& k : cases) {
        m_dialogs.messages.clear();
        w->scaleFld->setText(k.typed);
        QTest::keyClick(w->scaleFld, Qt::Key_Return);
        EXPECT_EQ(w->scaleFld->text(), k.shown) << k.typed;
        EXPECT_EQ(w->scaleSlider->value(), k.applied) << k.typed;
        EXPECT_DOUBLE_EQ(c->myScale, k.applied) << k.typed;
        EXPECT_EQ(m_dialogs.messages, k.warned ? QStringList { warning } : QStringList()) << k.typed;
    }
    // The slider writes the field and scales the page.
    for (int value : { 64, 50, 100 }) {
        w->scaleSlider->setValue(value);
        EXPECT_EQ(w->scaleFld->text(), QString::number(value));
        EXPECT_DOUBLE_EQ(c->myScale, value);
        EXPECT_EQ(c->image.size(), canvasgeo::displayedSize(QSize(612, 792), 0, value)) << value;
    }
}

TEST_F(ExtractionWindow, RotationDialTurnsThePageInQuarters)
{
    ExtracWindow* w = open();
    givePage(w);
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    QDial* dial = w->rotSLider;
    EXPECT_TRUE(dial->wrapping());
    EXPECT_TRUE(dial->notchesVisible());
    const struct {
        int value;
        int degrees;
        int shownValue;
    } cases[] = { { 1, 90, 1 }, { 2, 180, 2 }, { 3, 270, 3 }, { 4, 0, 0 }, { 3, 270, 3 }, { 0, 0, 0 } };
    for (const auto& k : cases) {
        dial->setValue(k.value);
        EXPECT_EQ(c->rotation, k.degrees) << k.value;
        EXPECT_EQ(dial->value(), k.shownValue) << k.value;
        EXPECT_EQ(c->image.size(), canvasgeo::displayedSize(QSize(612, 792), k.degrees, 100)) << k.value;
    }
    // A click on each side of the dial gives each of the four turns.
    QSet<int> turns;
    const QRect r = dial->rect();
    for (const QPoint at : { QPoint(r.center().x(), 2), QPoint(r.width() - 3, r.center().y()),
             QPoint(r.center().x(), r.height() - 3), QPoint(2, r.center().y()) }) {
        QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, at);
        turns.insert(c->rotation);
    }
    EXPECT_EQ(turns, (QSet<int> { 0, 90, 180, 270 }));
}

TEST_F(ExtractionWindow, PageMenuShowsTheChosenPage)
{
    // Three pages told apart by what is drawn on them.
    const QString pdf = m_dir.filePath("three.pdf");
    ASSERT_TRUE(test::writePdf(pdf,
        { test::PdfPage { 612, 792, 0, {} }, test::PdfPage { 612, 792, 0, test::cornerMarkers(612, 792) },
            test::PdfPage { 612, 792, 0, test::textAndBarcode(612, 792) } }));
    ExtracWindow* w = open();
    SelectCanvas* c = w->SelectControl1->editCanvas();
    c->setImageLocation(pdf);
    ASSERT_TRUE(QTest::qWaitFor([c] { return c->hasPage(); }));
    w->repeatsNBtn->click();
    ASSERT_EQ(w->pdfPagePopup->count(), 3);
    EXPECT_EQ(w->pdfPagePopup->itemText(2), "3");
    EXPECT_EQ(w->pdfPagePopup->currentIndex(), 0);
    QList<QImage> shown { c->image2 };
    for (int row : { 1, 2, 0 }) {
        w->pdfPagePopup->setCurrentIndex(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->PDFPage() == row + 1; })) << row;
        EXPECT_EQ(w->pdfPagePopup->count(), 3) << row; // the menu keeps its rows and choice
        EXPECT_EQ(w->pdfPagePopup->currentIndex(), row);
        shown.append(c->image2);
    }
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_NE(shown[2], shown[1]);
    EXPECT_NE(shown[2], shown[0]);
    EXPECT_EQ(shown[3], shown[0]);
}

TEST_F(ExtractionWindow, BarcodeBoxHoldsTheScaleAtFullSize)
{
    ExtracWindow* w = open();
    givePage(w);
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    EXPECT_FALSE(w->barcodeChk->isEnabled());
    w->barcodeChk->setEnabled(true);
    w->scaleSlider->setValue(70);
    w->barcodeChk->click();
    EXPECT_FALSE(w->scaleFld->isEnabled());
    EXPECT_FALSE(w->scaleSlider->isEnabled());
    EXPECT_EQ(w->scaleSlider->value(), 100);
    EXPECT_EQ(w->scaleFld->text(), "100");
    EXPECT_DOUBLE_EQ(c->myScale, 100);
    EXPECT_EQ(m_dialogs.messages,
        QStringList { "The label must be printed at 100% scale to ensure that the barcode will be scanable when "
                      "printed." });
    w->barcodeChk->click();
    EXPECT_TRUE(w->scaleFld->isEnabled());
    EXPECT_TRUE(w->scaleSlider->isEnabled());
    EXPECT_DOUBLE_EQ(c->myScale, 100);
    EXPECT_EQ(m_dialogs.messages.size(), 1);
}

TEST_F(ExtractionWindow, UnitSwitchConvertsTheSizeAndMarginFields)
{
    ExtracWindow* w = open();
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    w->lMargFld->setText("0.5");
    const struct {
        int index;
        const char *width, *height, *top, *left;
    } steps[] = {
        { 0, "101.60", "152.40", ".00", "12.70" },
        { 0, "101.60", "152.40", ".00", "12.70" }, // the same unit again converts nothing
        { 1, "4.00", "6.00", ".00", ".50" },
    };
    for (const auto& k : steps) {
        w->inmm(k.index)->click();
        EXPECT_EQ(w->pre, k.index);
        EXPECT_FALSE(w->setting);
        EXPECT_EQ(w->labelWidFld->text(), k.width) << k.index;
        EXPECT_EQ(w->labelHeiFld->text(), k.height) << k.index;
        EXPECT_EQ(w->tMargFld->text(), k.top) << k.index;
        EXPECT_EQ(w->lMargFld->text(), k.left) << k.index;
        // The frame follows the fields in their new unit: still 4 x 6 in.
        EXPECT_NEAR(c->labelWidIn, 4, 1e-9) << k.index;
        EXPECT_NEAR(c->labelHeiIn, 6, 1e-9) << k.index;
    }
}

TEST_F(ExtractionWindow, SizeFieldsReadTheCommaLocale)
{
    const QLocale saved;
    const qint32 savedComma = App().isComma;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    App().isComma = 1;
    auto restore = qScopeGuard([&] {
        QLocale::setDefault(saved);
        App().isComma = savedComma;
    });
    ExtracWindow* w = open();
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    const struct {
        const char *width, *height;
        double widthIn, heightIn;
    } cases[] = {
        { "3,5", "5,25", 3.5, 5.25 }, { "2.5", "4", 2.5, 4 }, // a point reads too
        { "", "5", 4, 6 }, // an empty field: 4 x 6 in
    };
    for (const auto& k : cases) {
        w->labelWidFld->setText(k.width);
        w->labelHeiFld->setText(k.height);
        EXPECT_NEAR(c->labelWidIn, k.widthIn, 1e-9) << k.width;
        EXPECT_NEAR(c->labelHeiIn, k.heightIn, 1e-9) << k.height;
    }
    // The unit switch writes the locale's decimal comma.
    w->labelWidFld->setText("3,5");
    w->labelHeiFld->setText("5,25");
    w->inmm0->click();
    EXPECT_EQ(w->labelWidFld->text(), "88,90");
    EXPECT_EQ(w->labelHeiFld->text(), "133,35");
    EXPECT_EQ(w->tMargFld->text(), ",00");
    EXPECT_NEAR(c->labelWidIn, 3.5, 1e-9);
}

TEST_F(ExtractionWindow, MarginsPlaceTheFrameUnlessTheWindowSetsThem)
{
    ExtracWindow* w = open();
    givePage(w);
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    auto at = [c] { return QPoint(c->xPos, c->yPos); };
    auto expected = [c](double left, double top, bool inches) {
        return canvasgeo::positionFromMargins(left, top, inches, 0, c->image.size(), 100, c->labelWid, c->labelHei);
    };
    w->lMargFld->setText("1");
    w->tMargFld->setText("0.5");
    EXPECT_EQ(at(), expected(1, 0.5, true));
    // The unit switch rewrites the fields without moving the frame.
    const QPoint before = at();
    w->inmm0->click();
    EXPECT_EQ(at(), before);
    const struct {
        const char* field;
        const char* text;
        bool setting;
        QPoint expected;
    } cases[] = {
        { "left", "10", false, expected(10, 12.7, false) }, { "top", "30", false, expected(10, 30, false) },
        { "left", "", false, expected(10, 30, false) }, // an empty field moves nothing
        { "top", "50", true, expected(10, 30, false) }, // while the window sets the fields
    };
    for (const auto& k : cases) {
        w->setting = k.setting;
        (QByteArray(k.field) == "left" ? w->lMargFld : w->tMargFld)->setText(k.text);
        w->setting = false;
        EXPECT_EQ(at(), k.expected) << k.field << " " << k.text;
    }
}

TEST_F(ExtractionWindow, OptionAtATimerTickShowsOrHidesTheMargins)
{
    ExtracWindow* w = open();
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 1000);
    w->Timer1->stop(); // the ticks come from the test
    const QList<QWidget*> margins
        = { w->remMargLbl, w->tMargFld, w->lMargFld, w->topLbl, w->leftLbl, w->topLbl1, w->leftLbl1 };
    HeldModifiers keys;
    ScopedModifierSource source(&keys);
    const struct {
        Qt::KeyboardModifiers held;
        bool shown;
    } ticks[] = { { Qt::NoModifier, false }, { Qt::MetaModifier, false }, { Qt::AltModifier, true },
        { Qt::NoModifier, true }, { Qt::AltModifier | Qt::ShiftModifier, false } };
    int tick = 0;
    for (const auto& k : ticks) {
        keys.held = k.held;
        w->Timer1_Action();
        for (QWidget* m : margins)
            EXPECT_EQ(m->isVisible(), k.shown) << "tick " << tick << " " << m->objectName().toStdString();
        ++tick;
    }
}

TEST_F(ExtractionWindow, CropBoxResetsTheCropToTheFrame)
{
    ExtracWindow* w = open();
    givePage(w);
    const SelectCanvas* c = w->SelectControl1->editCanvas();
    for (bool on : { true, false, true }) {
        w->cropCheck->click();
        EXPECT_EQ(c->crops(), on);
        const Rect& r = *c->cropRect;
        EXPECT_EQ(QRect(r.Left, r.Top, r.Width, r.Height), QRect(0, 0, c->labelWid, c->labelHei)) << on;
        c->cropRect->Width = 40;
        c->cropRect->Top = 30;
    }
}

TEST_F(ExtractionWindow, RepeatsPanelIsCentredOverTheDimmedWindow)
{
    ExtracWindow* w = open();
    for (const QSize size : { QSize(894, 650), QSize(1200, 810), QSize(1001, 703) }) {
        w->resize(size);
        w->repeatBtn->click();
        ASSERT_TRUE(w->repeatsPopup->isVisible());
        EXPECT_EQ(w->repeatsBack->geometry(), w->rect()) << size.width();
        const QPoint off = w->repeatsPopup->geometry().center() - w->rect().center();
        EXPECT_LE(std::abs(off.x()), 1) << size.width();
        EXPECT_LE(std::abs(off.y()), 1) << size.width();
        w->repeatsNBtn->click();
        EXPECT_FALSE(w->repeatsPopup->isVisible());
        EXPECT_FALSE(w->repeatsBack->isVisible());
    }
}

TEST_F(ExtractionWindow, LayoutDetails)
{
    ExtracWindow* w = open();
    const QString system = QApplication::font().family();
    EXPECT_EQ(w->font().family(), "Arial");
    for (QWidget* arial : std::initializer_list<QWidget*> { w->rotLbl, w->scaleLbl, w->lblSizeLbl, w->pdfPageLbl,
             w->cropLbl, w->moveLbl, w->acrLbl, w->scaleFld, w->labelWidFld, w->cancelBtn, w->saveBtn })
        EXPECT_EQ(arial->font().family(), "Arial") << arial->objectName().toStdString();
    EXPECT_EQ(w->sizesPop->font().family(), "Helvetica Neue");
    for (QWidget* own : std::initializer_list<QWidget*> { w->pdfPagePopup, w->TextField1, w->TextField2, w->HorizGapFld,
             w->VertGapFld, w->Label1, w->Label2, w->cropCheck, w->moveCheck, w->editSectBtn, w->repeatsYBtn })
        EXPECT_EQ(own->font().family(), system) << own->objectName().toStdString();
    for (QWidget* small : std::initializer_list<QWidget*> {
             w->editSectBtn, w->movePopCloseBtn, w->HorizGapLbl, w->repeatsPopDoneBtn, w->repeatsNBtn })
        EXPECT_EQ(small->font().pixelSize(), 11) << small->objectName().toStdString();
    for (QLabel* caption : { w->heiLbl, w->widLbl, w->topLbl, w->leftLbl }) {
        EXPECT_TRUE(caption->alignment() & Qt::AlignRight) << caption->objectName().toStdString();
        EXPECT_EQ(caption->font().pixelSize(), 12) << caption->objectName().toStdString();
    }
    EXPECT_EQ(w->heiLbl->text(), "Height:");
    EXPECT_EQ(w->widLbl->text(), "Width:");
    EXPECT_EQ(w->accrFld->placeholderText(), "2");
    EXPECT_EQ(w->downFld->placeholderText(), "1");
    EXPECT_EQ(w->accrFld->text(), "2");
    EXPECT_EQ(w->downFld->text(), "1");
    EXPECT_FALSE(w->barcodeChk->isEnabled());
    EXPECT_FALSE(w->editSectBtn->isEnabled());
    for (QPushButton* b : w->findChildren<QPushButton*>())
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->objectName().toStdString();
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
