// The advanced settings window as the user sees it: its rows stacked at
// their places, the controls running their handlers, the help buttons, and
// the maintenance tab's entry point with Save, Cancel, Escape and the close box.
#include "advanced/ui/AdvancedControls.h"
#include "advanced/ui/advancedSettings.h"

#include "app/ui/AppShell.h"
#include "FocusRings.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cv;

namespace {

using Pairs = QList<QPair<const char*, const char*>>;

// The window is built without a record argument and works on UtilityMod::printerVars, so the
// changes go straight into the shared record. They are applied in order, so a later pair replaces
// an earlier one with the same key. There is no null check here: keys can be set but not removed.
void setRecord(const Pairs& changes)
{
    UtilityMod::SetPrintSetDefaults();
    for (const auto& [key, value] : changes)
        UtilityMod::printerVars.setText(QLatin1String(key), QString::fromUtf8(value));
}

// A ZPL thermal-transfer model with a head rotation: every row but the offsets.
const Pairs kZplModel { { "Make", "Zebra" }, { "Model", "ZT410" }, { "Language", "Z" }, { "Type", "TT" },
    { "Ribbon", "True" }, { "minHeat", "0" }, { "maxHeat", "30" }, { "defHeat", "15" }, { "minSpeed", "2" },
    { "maxSpeed", "14" }, { "defSpeed", "6" }, { "cutter", "1" }, { "defCutter", "4" }, { "orient", "0" },
    { "defReverse", "40" } };
// A direct-thermal EPL model without cutter, peeler or head rotation.
const Pairs kSmallModel { { "Make", "Zebra" }, { "Model", "LP2844" }, { "Language", "E" }, { "Type", "DT" },
    { "minHeat", "0" }, { "maxHeat", "15" }, { "defHeat", "10" }, { "minSpeed", "1" }, { "maxSpeed", "4" },
    { "defSpeed", "3" }, { "cutter", "0" }, { "peeler", "0" }, { "rewinder", "0" }, { "orient", "-1" } };

// Reads the titles from the control itself, so it shows whether the model's segments reached the
// screen.
QStringList segmentTitles(const SegmentedControl* c)
{
    QStringList titles;
    for (const SegmentedControl::Item& i : c->items())
        titles << i.title;
    return titles;
}

} // namespace

TEST(AdvancedWindow, RowsStackForAZplModel)
{
    setRecord(kZplModel);
    // The constructor already fills and stacks the window, so the positions below can be read
    // without showing it.
    advancedSettings w;

    EXPECT_EQ(w.windowTitle(), "Advanced Settings");
    EXPECT_EQ(w.width(), 570);
    // Fourteen rows of 40 are shown, which makes 665.
    EXPECT_EQ(w.height(), 105 + 40 * 14);
    EXPECT_EQ(w.ThermalTransfer->y(), 65);
    // Controls keep their own small offset within a row: the label stands 2 above its list, and
    // further down the tick boxes stand 1 below the segments.
    EXPECT_EQ(w.ThermalTransferLbl->y(), 63);
    EXPECT_EQ(w.ThermalTransfer->currentIndex(), 1);
    EXPECT_EQ(w.darknessSlider->y(), 105);
    EXPECT_EQ(w.darknessLbl->text(), "15");
    // The cutter is the seventh row: 65 + 40 * 6 = 305.
    EXPECT_EQ(w.cutterCombo->y(), 305);
    EXPECT_EQ(w.cutterCheck->y(), 305);
    EXPECT_EQ(w.cutterUpDown->y(), 304);
    EXPECT_EQ(w.cutterCombo->currentText(), "4");
    EXPECT_EQ(w.peelRewSeg->y(), 345);
    EXPECT_EQ(w.peelCheck->y(), 346);
    EXPECT_EQ(w.rewinderCheck->y(), 346);
    EXPECT_EQ(w.revPop->count(), 14);
    EXPECT_EQ(w.revPop->currentText(), "40 percent after print");
    EXPECT_EQ(w.oriPop->y(), 425);
    EXPECT_EQ(w.ditherPop->y(), 465);
    EXPECT_EQ(w.darkThreshSlider->y(), 505);
    EXPECT_EQ(w.darkThreshCanv->y(), 501);
    EXPECT_EQ(w.darkThreshBtn->y(), 499);
    EXPECT_EQ(w.printerSetCheck->y(), 585);
    // The window was never shown, so isVisible() would be false for everything in it.
    // isVisibleTo() tells whether the control would appear together with the window.
    EXPECT_TRUE(w.printerSetCheck->isVisibleTo(&w));
    // The hidden offsets row keeps its designed places.
    EXPECT_FALSE(w.offTopFld->isVisibleTo(&w));
    EXPECT_EQ(w.offTopFld->y(), 529);
    // The buttons follow the bottom edge; the white background covers the window.
    for (QPushButton* b : { w.saveBtn, w.cancelBtn })
        EXPECT_EQ(w.height() - (b->y() + b->height()), 13);
    EXPECT_EQ(w.Rectangle2->height(), w.height() + 2);
    EXPECT_TRUE(w.saveBtn->isDefault());
}

TEST(AdvancedWindow, FewerRowsCloseUp)
{
    setRecord(kSmallModel);
    advancedSettings w;
    // The print method, orientation and offsets rows are hidden, so twelve remain: 105 + 40 * 12 =
    // 585.
    EXPECT_EQ(w.height(), 585);
    EXPECT_FALSE(w.ThermalTransfer->isVisibleTo(&w));
    EXPECT_EQ(w.darknessSlider->y(), 65);
    EXPECT_EQ(w.ditherPop->y() - w.revPop->y(), 40);
    // A hidden control isn't moved. It keeps its designed position and doesn't take the negative
    // top that marks its row as hidden.
    EXPECT_EQ(w.ThermalTransfer->y(), 60);
    EXPECT_EQ(segmentTitles(w.peelRewSeg), QStringList({ "Tear" }));
    EXPECT_FALSE(w.cutterCombo->isEnabled());
    EXPECT_EQ(w.cutterCombo->currentText(), "Off");
}

TEST(AdvancedWindow, ControlsRunTheirHandlersAndSaveWritesThem)
{
    Pairs record = kZplModel;
    // The record now names the make twice, and setRecord() lets the later one win.
    record.append(qMakePair("Make", "Datamax")); // with the offsets row
    setRecord(record);
    advancedSettings w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.darkThreshSlider->setValue(255);
    EXPECT_EQ(w.darkThreshLbl->text(), "255");
    QTest::qWait(20);
    // A pixel well inside the swatch is read, away from any border. The highest threshold must
    // paint it black.
    EXPECT_EQ(w.darkThreshCanv->grab().toImage().pixelColor(12, 12), QColor(Qt::black));

    w.speedSlider->setValue(4);
    EXPECT_EQ(w.speedLbl->text(), "4\"/s");
    w.edgePop->setCurrentIndex(3);
    EXPECT_EQ(w.gapDescLbl->text(), "Black Mark Length:");

    w.peelCheck->setChecked(false);
    EXPECT_EQ(segmentTitles(w.peelRewSeg), QStringList({ "Tear", "Rewinder" }));
    // With the peeler gone, the rewinder is the second segment. The click therefore selects
    // position 1, while Save must write code 2 below.
    QTest::mouseClick(w.peelRewSeg, Qt::LeftButton, {}, w.peelRewSeg->segmentRect(1).center());
    EXPECT_EQ(w.peelRewSeg->selected(), 1);

    // Selecting the old text first makes the typed 7 replace the 4; otherwise the two digits would
    // stand together.
    w.cutterCombo->lineEdit()->selectAll();
    QTest::keyClicks(w.cutterCombo->lineEdit(), "7");
    EXPECT_TRUE(w.model().isCustCut());
    // This point lies in the upper arrow, so the count goes from 7 to 8.
    QTest::mouseClick(w.cutterUpDown, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(w.cutterCombo->currentText(), "8");

    w.offTopFld->setFocus();
    QTest::keyClicks(w.offTopFld, "1.5");
    w.oriPop->setCurrentIndex(1);

    QTest::mouseClick(w.saveBtn, Qt::LeftButton);
    EXPECT_TRUE(w.saved());
    const PrinterVars& v = UtilityMod::printerVars;
    EXPECT_EQ(v.text("darkThreshold"), "255");
    EXPECT_EQ(v.text("defSpeed"), "4");
    EXPECT_EQ(v.text("defEdge"), "3");
    EXPECT_EQ(v.text("peeler"), "0");
    EXPECT_EQ(v.text("defPeelRew"), "2");
    EXPECT_EQ(v.text("defCutter"), "8");
    EXPECT_EQ(v.text("printOff"), "150,0");
    EXPECT_EQ(v.text("extracRot"), "180");
    // The reverse list wasn't touched, so its stored code must come through the save unchanged.
    EXPECT_EQ(v.text("defReverse"), "40");
    EXPECT_EQ(v.value("Ribbon"), SettingValue(true));
}

TEST(AdvancedWindow, HelpButtonsShowTheirTexts)
{
    setRecord(kZplModel);
    // Declared before the window so that it outlives it. The help texts land in its list of
    // questions, where they can be compared.
    test::ScriptedDialogs dialogs;
    advancedSettings w;
    w.show();
    QTest::mouseClick(w.darkThreshBtn, Qt::LeftButton);
    QTest::mouseClick(w.barOffBtn, Qt::LeftButton);
    // The lines below read entries 0 and 1, so the test has to stop here if either is missing.
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(dialogs.questions.at(0).text, "Dark Threshold");
    EXPECT_EQ(dialogs.questions.at(0).explanation,
        "This setting adjusts the point at which grey is turned to black when printing as Thermal printers can "
        "only print black and white and not grey.");
    EXPECT_EQ(dialogs.questions.at(0).buttons, QStringList({ "Ok" }));
    EXPECT_EQ(dialogs.questions.at(1).text, "Bar Offset");
    EXPECT_EQ(dialogs.questions.at(1).buttons, QStringList({ "Ok" }));
    // Both with the caution icon and the message in bold, over this window.
    for (const Question& q : dialogs.questions) {
        EXPECT_EQ(q.icon, DialogIcon::Caution);
        EXPECT_TRUE(q.boldText);
        EXPECT_EQ(q.owner, &w);
    }
}

// Tab reaches every settings control, the help buttons among them (Space
// opens their help), and each shows the program's focus ring while it has
// the focus.
TEST(AdvancedWindow, EveryTabStopShowsTheFocusRing)
{
    // The program's own style; the tests' default is the plain base style.
    const QString base = QApplication::style()->name();
    // QApplication deletes the old style when a new one is set, so only its name could be kept for
    // the way back.
    QApplication::setStyle(new AppStyle);
    // The guard also restores the style when an ASSERT leaves the test early, so later tests don't
    // run with this one.
    auto restore = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(base)); });
    Pairs record = kZplModel;
    record.append(qMakePair("Make", "Datamax")); // with the offsets row
    setRecord(record);
    test::ScriptedDialogs dialogs;
    advancedSettings w;
    w.show();
    w.activateWindow();
    // Keyboard focus needs an active window; being visible isn't enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QStringList stops = test::tabStopsAndRings(w.saveBtn);
    // Joining the names into one text makes a failure list the controls that lack a ring.
    EXPECT_EQ(test::withoutRing(stops).join(", ").toStdString(), "") << stops.join(", ").toStdString();
    // The ring check says nothing about a control that Tab never reaches, so these are looked up
    // by name.
    for (const char* name : { "darkThreshBtn", "barOffBtn", "offLeftFld", "cutterCombo", "darkThreshSlider" }) {
        EXPECT_TRUE(stops.contains(QLatin1String(name))) << name << " in " << stops.join(", ").toStdString();
    }
    // Moving through the help buttons must not open their help.
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// The maintenance tab's entry point: only Save writes the record and leaves
// retval at 0; Cancel, Escape and the close box leave the record and set 1.
TEST(AdvancedEntryPoint, SaveCancelEscapeAndCloseBox)
{
    Window1 main;
    main.TabPanel1->setValue(Window1::kMaintenanceTab);

    struct Exit {
        const char* name;
        std::function<void(advancedSettings*)> leave;
        bool saves;
    };
    const QList<Exit> exits {
        { "Save", [](advancedSettings* w) { QTest::mouseClick(w->saveBtn, Qt::LeftButton); }, true },
        { "Cancel", [](advancedSettings* w) { QTest::mouseClick(w->cancelBtn, Qt::LeftButton); }, false },
        { "Escape", [](advancedSettings* w) { QTest::keyClick(w, Qt::Key_Escape); }, false },
        { "close box", [](advancedSettings* w) { w->close(); }, false },
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        setRecord(kZplModel);
        // The exits other than Save leave 1 here, so it is cleared for the next pass.
        main.retval = 0;
        bool seen = false;
        // run() doesn't return until the window is left, so the user's part is queued beforehand
        // and runs once the window's event loop starts.
        QTimer::singleShot(0, &main, [&] {
            advancedSettings* w = advancedSettings::current();
            // In a lambda this ends only the lambda, not the test. The seen flag, set just after
            // it, lets the outer code notice.
            ASSERT_NE(w, nullptr);
            seen = true;
            // Filled through the main window before it shows.
            EXPECT_TRUE(w->ThermalTransfer->isVisibleTo(w));
            w->darkThreshSlider->setValue(10);
            e.leave(w);
        });
        const bool saved = advancedSettings::run(&main);
        EXPECT_TRUE(seen);
        EXPECT_EQ(saved, e.saves);
        EXPECT_EQ(main.retval, e.saves ? 0 : 1);
        // The record doesn't set this key, so 130 is the default, and finding it again shows that
        // the moved slider wasn't written.
        EXPECT_EQ(UtilityMod::printerVars.text("darkThreshold"), e.saves ? "10" : "130");
        EXPECT_EQ(advancedSettings::current(), nullptr);
    }
}

// Pictures for the documentation when CV_SCREENSHOT_DIR names a folder.
TEST(AdvancedScreenshots, ZplModelAndFewerRows)
{
    // Writing pictures is left out of ordinary runs: with no folder named, the test is reported as
    // skipped, not as passed.
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    const QList<QPair<Pairs, const char*>> shots { { kZplModel, "advanced-settings-zpl.png" },
        { kSmallModel, "advanced-settings-fewer-rows.png" } };
    for (const auto& [pairs, file] : shots) {
        setRecord(pairs);
        // The window reads the record while it is built, so each picture needs a new one, made
        // after setRecord().
        advancedSettings w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // A short run of the event loop lets pending layout and painting finish before the picture
        // is taken.
        QTest::qWait(50);
        EXPECT_TRUE(w.grab().save(QDir(qEnvironmentVariable("CV_SCREENSHOT_DIR")).filePath(QLatin1String(file))));
    }
}
