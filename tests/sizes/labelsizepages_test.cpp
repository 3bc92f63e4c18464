// Wizard pages 8 and 9 and the label-size editor, driven by clicks and keys.
#include "app/AppState.h"
#include "Editions.h"
#include "mainwindow/ui/Window1.h"
#include "ScriptedDialogs.h"
#include "settings/UtilityMod.h"
#include "sizes/ui/editSizesWin.h"
#include "sizes/ui/LabelSizeListUi.h"
#include "WidgetRows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using cv::LabelSize;
using cv::LabelSizeList;
using cv::test::column;
using cv::test::comboRows;
using cv::test::sizeNames;
using cv::UtilityMod::defaultSizeIndex;
using cv::UtilityMod::defaultSizes;
using cv::UtilityMod::sizes;

namespace {

void clickRow(QTreeWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void click(QPushButton* button)
{
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The pages run an edition named by the test: the default edition, unless
// the fixture below names another.
class SizePages : public ::testing::Test {
protected:
    virtual const char* edition() const { return "Datamax"; }
    void SetUp() override
    {
        running = std::make_unique<cv::test::ScopedEdition>(edition());
        cv::UtilityMod::clearSizes();
        window = std::make_unique<cv::Window1>();
        window->PagePanel3->setValue(9);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        cv::LabelSizeListUi::wizard(*window).startOver();
        standard = sizeNames(defaultSizes);
    }
    void TearDown() override
    {
        window.reset();
        cv::UtilityMod::clearSizes();
        cv::UtilityMod::SetDefaultLabelSizes();
    }

    // The menu, the list and the module lists agree: the menu offers the
    // standard sizes whose keyword is not listed.
    void expectInStep()
    {
        EXPECT_EQ(column(window->sizesLst, 0), sizeNames(sizes));
        QSet<QString> listed;
        for (const LabelSize& s : sizes)
            listed.insert(s.InternalName());
        QStringList offered;
        for (const LabelSize& s : defaultSizes) {
            if (!listed.contains(s.InternalName()))
                offered << s.Name();
        }
        EXPECT_EQ(comboRows(window->sizesPop), offered + QStringList { "Add Other Label Size" });
        EXPECT_TRUE(defaultSizeIndex == -1 || (defaultSizeIndex >= 0 && defaultSizeIndex < sizes.size()));
    }
    bool otherMode() const { return window->sizesPop->isHidden(); }

    std::unique_ptr<cv::test::ScopedEdition> running;
    cv::test::ScriptedDialogs dialogs;
    std::unique_ptr<cv::Window1> window;
    QStringList standard;
};

// The edition whose standard sizes include twins (the same points).
class TwinSizePages : public SizePages {
protected:
    const char* edition() const override { return "Dymo"; }
};

} // namespace

TEST_F(SizePages, StandardSizesAreAddedRemovedAndMadeDefault)
{
    cv::Window1& w = *window;
    ASSERT_GE(standard.size(), 3);
    EXPECT_FALSE(otherMode());
    EXPECT_EQ(w.sizesPop->currentIndex(), 0);
    EXPECT_EQ(w.widTxt->placeholderText(), "Width (in)");

    // First and then third standard size.
    click(w.sizeAddBtn);
    w.sizesPop->setCurrentIndex(1);
    click(w.sizeAddBtn);
    EXPECT_EQ(column(w.sizesLst, 0), (QStringList { standard.at(0), standard.at(2) }));
    EXPECT_EQ(column(w.sizesLst, 3), (QStringList { "Default", "" }));
    EXPECT_EQ(w.sizesPop->currentIndex(), 0);
    EXPECT_EQ(defaultSizeIndex, -1);
    expectInStep();

    // Make Default and Remove need a selected row.
    click(w.defLblSizBtn);
    click(w.remLblSizBtn);
    EXPECT_EQ(dialogs.messages,
        (QStringList {
            "Please select a size in the list to make default.", "Please select a size in the list to remove." }));

    clickRow(w.sizesLst, 1);
    click(w.defLblSizBtn);
    EXPECT_EQ(column(w.sizesLst, 3), (QStringList { "", "Default" }));
    EXPECT_EQ(defaultSizeIndex, 1);

    // The arrow keys do not move the selection; Backspace removes the row.
    QTest::keyClick(w.sizesLst, Qt::Key_Up);
    ASSERT_EQ(w.sizesLst->selectedItems().size(), 1);
    EXPECT_EQ(w.sizesLst->indexOfTopLevelItem(w.sizesLst->selectedItems().first()), 1);
    clickRow(w.sizesLst, 0);
    QTest::keyClick(w.sizesLst, Qt::Key_Backspace);
    EXPECT_EQ(column(w.sizesLst, 0), QStringList { standard.at(2) });
    EXPECT_EQ(column(w.sizesLst, 3), QStringList { "Default" });
    EXPECT_EQ(defaultSizeIndex, 0);
    EXPECT_EQ(comboRows(w.sizesPop).at(w.sizesPop->count() - 2), standard.at(0)) << "back at the end of the menu";
    EXPECT_EQ(dialogs.messages.size(), 2) << "removing by key shows nothing";
    expectInStep();

    // With nothing selected the key does nothing.
    w.sizesLst->clearSelection();
    QTest::keyClick(w.sizesLst, Qt::Key_Backspace);
    EXPECT_EQ(w.sizesLst->topLevelItemCount(), 1);
}

TEST_F(SizePages, OtherSizesAreTypedInAndChecked)
{
    cv::Window1& w = *window;
    click(w.custsizebut);
    ASSERT_TRUE(otherMode());
    EXPECT_FALSE(w.custsizebut->isVisible());
    EXPECT_TRUE(w.sizNameFld->isVisible());
    EXPECT_EQ(w.sizeDesclbl->text(), LabelSizeList::otherDescription());

    // A blank name is refused; the fields keep their text.
    QTest::keyClicks(w.widTxt, "50");
    click(w.sizeAddBtn);
    EXPECT_EQ(dialogs.messages, QStringList { "Please enter a name for this label size" });
    EXPECT_EQ(w.widTxt->text(), "50");
    EXPECT_TRUE(otherMode());

    // Millimetres, chosen in the units menu.
    w.measPop->setCurrentIndex(w.measPop->findText("mm"));
    EXPECT_EQ(w.widTxt->placeholderText(), "Width (mm)");
    EXPECT_EQ(w.heiTxt->placeholderText(), "Height (mm)");
    QTest::keyClicks(w.sizNameFld, " Box");
    QTest::keyClicks(w.heiTxt, "25");
    click(w.sizeAddBtn);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes.at(0).Name(), " Box");
    EXPECT_DOUBLE_EQ(sizes.at(0).WidthMM(), 50);
    EXPECT_EQ(column(w.sizesLst, 3), QStringList { "" }) << "an other size is never marked";
    EXPECT_EQ(w.sizesLst->topLevelItem(0)->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_FALSE(otherMode());
    EXPECT_TRUE(w.custsizebut->isVisible());
    EXPECT_EQ(w.sizNameFld->text(), "");
    EXPECT_EQ(w.sizeDesclbl->text(), LabelSizeList::standardDescription());

    // The unit stays chosen; the same dimensions again are refused.
    w.sizesPop->setCurrentIndex(w.sizesPop->count() - 1);
    ASSERT_TRUE(otherMode());
    EXPECT_EQ(w.measPop->currentText(), "mm");
    QTest::keyClicks(w.sizNameFld, "Same");
    QTest::keyClicks(w.widTxt, "50");
    QTest::keyClicks(w.heiTxt, "25");
    click(w.sizeAddBtn);
    EXPECT_EQ(dialogs.messages.constLast(), LabelSizeList::duplicateMessage());
    EXPECT_EQ(sizes.size(), 1);

    // Cancel leaves the form, empties it, and changes nothing else.
    click(w.sizeCancelBtn);
    EXPECT_FALSE(otherMode());
    EXPECT_EQ(w.sizNameFld->text(), "");
    EXPECT_EQ(sizes.size(), 1);

    // Removing an other size does not offer it in the menu.
    clickRow(w.sizesLst, 0);
    click(w.remLblSizBtn);
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_EQ(comboRows(w.sizesPop).size(), standard.size() + 1);
    expectInStep();

    // The wizard's start refilling the menu while the form is open: standard
    // mode through the menu alone keeps the button hidden and the texts.
    click(w.custsizebut);
    QTest::keyClicks(w.sizNameFld, "Kept");
    cv::LabelSizeListUi::wizard(w).startOver();
    EXPECT_FALSE(otherMode());
    EXPECT_FALSE(w.custsizebut->isVisible());
    EXPECT_EQ(w.sizNameFld->text(), "Kept");
}

TEST_F(SizePages, WithEveryStandardSizeTakenTheFormStaysOpen)
{
    cv::Window1& w = *window;
    while (w.sizesPop->count() > 1 && !otherMode())
        click(w.sizeAddBtn);
    EXPECT_EQ(sizes.size(), standard.size());
    EXPECT_EQ(comboRows(w.sizesPop), QStringList { "Add Other Label Size" });
    EXPECT_TRUE(otherMode());
    EXPECT_FALSE(w.custsizebut->isVisible());

    QTest::keyClicks(w.sizNameFld, "Name");
    click(w.sizeCancelBtn);
    EXPECT_TRUE(otherMode());
    EXPECT_EQ(w.sizNameFld->text(), "");
    // Cancel ends by showing the button and the standard description.
    EXPECT_TRUE(w.custsizebut->isVisible());
    EXPECT_EQ(w.sizeDesclbl->text(), LabelSizeList::standardDescription());

    // Removing one while the form is open keeps the form and "Add Other Label Size" selected.
    clickRow(w.sizesLst, 0);
    click(w.remLblSizBtn);
    EXPECT_TRUE(otherMode());
    EXPECT_EQ(w.sizesPop->currentText(), "Add Other Label Size");
    expectInStep();

    // The wizard's start empties everything, including a chosen default.
    clickRow(w.sizesLst, 1);
    click(w.defLblSizBtn);
    ASSERT_EQ(defaultSizeIndex, 1);
    cv::LabelSizeListUi::wizard(w).startOver();
    EXPECT_EQ(w.sizesLst->topLevelItemCount(), 0);
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_EQ(defaultSizeIndex, -1);
    EXPECT_EQ(comboRows(w.sizesPop), standard + QStringList { "Add Other Label Size" });
    expectInStep();
}

TEST_F(SizePages, NextNeedsOneSizeAndBackKeepsTheList)
{
    cv::Window1& w = *window;
    click(w.nextBtn9);
    EXPECT_EQ(dialogs.messages, QStringList { "You must add at least one size. Click the Add button to do this." });
    EXPECT_EQ(w.PagePanel3->value(), 9);
    click(w.sizeAddBtn);
    w.PagePanel3->setValue(9);
    click(w.nextBtn9);
    EXPECT_EQ(w.PagePanel3->value(), 18);
    w.PagePanel3->setValue(9);
    click(w.backBtn81);
    EXPECT_EQ(w.PagePanel3->value(), 8);
    EXPECT_EQ(w.sizesLst->topLevelItemCount(), 1);
}

TEST_F(SizePages, LocationPageStoresTheTextAndFillsPostageSizesOnce)
{
    cv::Window1& w = *window;
    const QString edition = cv::App().driverType;
    struct Restore {
        QString edition;
        ~Restore() { cv::App().driverType = edition; }
    } restore { edition };

    w.PagePanel3->setValue(8);
    w.EditField4->setText("  Zunder's Room ");
    click(w.nextBtn8);
    EXPECT_EQ(cv::UtilityMod::printerVars.text("Location"), "  Zunder's Room ");
    if (edition != cv::UtilityMod::postageMake()) {
        EXPECT_EQ(w.PagePanel3->value(), 9);
        EXPECT_EQ(w.sizesLst->topLevelItemCount(), 0);
    }

    // A text the PPD's settings lines cannot hold is refused on the page.
    w.PagePanel3->setValue(8);
    w.EditField4->setText("Room \"A\"");
    click(w.nextBtn8);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(w.PagePanel3->value(), 8);
    EXPECT_EQ(cv::UtilityMod::printerVars.text("Location"), "  Zunder's Room ");

    // The postage-service edition fills its fixed sizes and skips page 9, once.
    cv::LabelSizeListUi::wizard(w).startOver();
    cv::App().driverType = cv::UtilityMod::postageMake();
    w.EditField4->setText("");
    click(w.nextBtn8);
    EXPECT_EQ(cv::UtilityMod::printerVars.text("Location"), "");
    EXPECT_EQ(w.PagePanel3->value(), 18);
    ASSERT_EQ(w.sizesLst->topLevelItemCount(), 12);
    EXPECT_EQ(column(w.sizesLst, 1).at(9), "2.3125");
    EXPECT_EQ(column(w.sizesLst, 2).at(9), "10.6");
    EXPECT_EQ(column(w.sizesLst, 3).count("Default"), 1);
    EXPECT_EQ(column(w.sizesLst, 3).at(0), "Default");
    EXPECT_EQ(sizeNames(sizes), column(w.sizesLst, 0));

    w.PagePanel3->setValue(8);
    click(w.nextBtn8);
    EXPECT_EQ(w.sizesLst->topLevelItemCount(), 12);
    EXPECT_EQ(sizes.size(), 12);
}

// ---- The editor ----------------------------------------------------------------------

namespace {

class Editor : public SizePages {
protected:
    void SetUp() override
    {
        SizePages::SetUp();
        // A queue read back: three sizes, the second the default; the first is a standard size.
        sizes = { LabelSize(standard.at(1), 3, 2, false), LabelSize("Queue size", 2.5, 1.5, false),
            LabelSize("Another", 4, 6, false) };
        defaultSizeIndex = 1;
        before = sizeNames(sizes);
        defaultsBefore = sizeNames(defaultSizes);
    }
    QStringList before;
    QStringList defaultsBefore;
};

} // namespace

TEST_F(Editor, OpensWithTheQueuesSizesAndDoneCopiesThemBack)
{
    window->retval = 0;
    cv::editSizesWin editor(window.get());
    editor.setUp();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    EXPECT_EQ(column(editor.sizesLst, 0), before);
    EXPECT_EQ(column(editor.sizesLst, 3), (QStringList { "", "Default", "" }));
    EXPECT_EQ(column(editor.sizesLst, 1), (QStringList { "", "", "" }));
    EXPECT_EQ(editor.sizesLst->topLevelItem(0)->data(0, Qt::UserRole), QVariant(1));
    EXPECT_FALSE(editor.sizesLst->topLevelItem(1)->data(0, Qt::UserRole).isValid());
    EXPECT_FALSE(comboRows(editor.sizesPop).contains(standard.at(1)));
    EXPECT_EQ(comboRows(editor.sizesPop).constLast(), "Add Other Label Size");
    EXPECT_EQ(editor.sizesPop->currentIndex(), 0);
    EXPECT_EQ(editor.measPop->currentText(), "in");

    // Edit: add the first standard size, make it default, remove "Another" by key.
    click(editor.sizeAddBtn);
    clickRow(editor.sizesLst, 3);
    click(editor.defLblSizBtn);
    clickRow(editor.sizesLst, 2);
    QTest::keyClick(editor.sizesLst, Qt::Key_Backspace);
    // The module lists are untouched until Done.
    EXPECT_EQ(sizeNames(sizes), before);

    click(editor.doneBtn);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.donePressed());
    EXPECT_EQ(window->retval, 0);
    const QStringList after { standard.at(1), "Queue size", standard.at(0) };
    EXPECT_EQ(sizeNames(sizes), after);
    EXPECT_EQ(defaultSizeIndex, 2);
    EXPECT_EQ(column(window->sizesLst, 0), after);
    EXPECT_EQ(column(window->sizesLst, 3), (QStringList { "", "", "Default" }));
    EXPECT_FALSE(window->sizesLst->topLevelItem(2)->data(0, Qt::UserRole).isValid()) << "tags are not copied";
    EXPECT_TRUE(sizeNames(defaultSizes).contains("Another"));
    expectInStep();
}

TEST_F(Editor, DoneWithAnEmptyListStaysOpen)
{
    cv::editSizesWin editor(window.get());
    editor.setUp();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    for (int i = 0; i < 3; ++i) {
        clickRow(editor.sizesLst, 0);
        click(editor.remLblSizBtn);
    }
    click(editor.doneBtn);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(sizeNames(sizes), before);
}

TEST_F(Editor, CancelAndTheCloseBoxChangeNothing)
{
    struct Case {
        const char* label;
        bool closeBox;
    };
    for (const Case c : { Case { "Cancel button", false }, Case { "close box", true } }) {
        SCOPED_TRACE(c.label);
        window->retval = 0;
        cv::editSizesWin editor(window.get());
        editor.setUp();
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        clickRow(editor.sizesLst, 0);
        click(editor.remLblSizBtn);
        clickRow(editor.sizesLst, 0);
        click(editor.defLblSizBtn);
        if (c.closeBox)
            editor.close();
        else
            click(editor.cancelBtn);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_FALSE(editor.donePressed());
        EXPECT_EQ(window->retval, 1);
        EXPECT_EQ(sizeNames(sizes), before);
        EXPECT_EQ(defaultSizeIndex, 1);
        EXPECT_EQ(sizeNames(defaultSizes), defaultsBefore);
    }
}

TEST_F(Editor, RunShowsTheEditorModallyAndReportsDone)
{
    for (const bool done : { true, false }) {
        window->retval = 5;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<cv::editSizesWin*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            EXPECT_EQ(window->retval, 0);
            EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
            QTest::mouseClick(done ? editor->doneBtn : editor->cancelBtn, Qt::LeftButton);
        });
        EXPECT_EQ(cv::editSizesWin::run(window.get()), done);
        EXPECT_EQ(window->retval, done ? 0 : 1);
    }
}

TEST_F(SizePages, EvenRowsAreStriped)
{
    cv::Window1& w = *window;
    click(w.sizeAddBtn);
    click(w.sizeAddBtn);
    w.sizesLst->clearSelection();
    const QImage shot = w.sizesLst->viewport()->grab().toImage();
    const QRect even = w.sizesLst->visualItemRect(w.sizesLst->topLevelItem(0));
    const QRect odd = w.sizesLst->visualItemRect(w.sizesLst->topLevelItem(1));
    const qreal ratio = shot.devicePixelRatio();
    // A point right of the text in column 0 of each row.
    const QPoint inEven(int((even.left() + 250) * ratio), int(even.center().y() * ratio));
    const QPoint inOdd(int((odd.left() + 250) * ratio), int(odd.center().y() * ratio));
    EXPECT_EQ(QColor(shot.pixel(inEven)), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(QColor(shot.pixel(inOdd)), w.sizesLst->palette().color(QPalette::Base));
}

TEST_F(TwinSizePages, AddingASizeTakesItsTwinsOffTheMenuUntilItGoes)
{
    cv::Window1& w = *window;
    const QString address = "30252 Address 1.10 x 3.50 inches 27.87 x 88.90 mm";
    const QStringList twins { "30320 Address 1.10 x 3.50 inches 27.87 x 88.90 mm",
        "99010 Standard Address 1.10 x 3.50 inches 27.87 x 88.90 mm" };
    EXPECT_EQ(comboRows(w.sizesPop), standard + QStringList { "Add Other Label Size" }) << "names and order kept";

    w.sizesPop->setCurrentIndex(int(standard.indexOf(address)));
    click(w.sizeAddBtn);
    EXPECT_EQ(column(w.sizesLst, 0), QStringList { address });
    for (const QString& twin : twins)
        EXPECT_FALSE(comboRows(w.sizesPop).contains(twin)) << twin.toStdString();
    EXPECT_EQ(w.sizesPop->currentIndex(), 0);
    expectInStep();

    // Typed in with its points, it is still refused.
    click(w.custsizebut);
    QTest::keyClicks(w.sizNameFld, "Mine");
    QTest::keyClicks(w.widTxt, "1.1");
    QTest::keyClicks(w.heiTxt, "3.5");
    click(w.sizeAddBtn);
    EXPECT_EQ(dialogs.messages, QStringList { LabelSizeList::duplicateMessage() });
    click(w.sizeCancelBtn);

    // Removed while a later menu row is selected: the twins come back in
    // their places, the size at the end, and the selection stays on its size.
    const QString selected = standard.at(40);
    w.sizesPop->setCurrentIndex(int(comboRows(w.sizesPop).indexOf(selected)));
    clickRow(w.sizesLst, 0);
    click(w.remLblSizBtn);
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_EQ(w.sizesPop->currentText(), selected);
    QStringList expected = standard;
    expected.removeOne(address);
    EXPECT_EQ(comboRows(w.sizesPop), expected + (QStringList { address, "Add Other Label Size" }));
    expectInStep();

    // Every size the menu offers, taken one after the other: one of each
    // group of twins is listed, and the menu never offers one it refuses.
    while (w.sizesPop->count() > 1 && !otherMode()) {
        const QString name = w.sizesPop->currentText();
        click(w.sizeAddBtn);
        ASSERT_EQ(column(w.sizesLst, 0).constLast(), name);
        expectInStep();
    }
    EXPECT_TRUE(dialogs.messages.size() == 1) << dialogs.messages.join('\n').toStdString();
    QSet<QString> keywords;
    for (const LabelSize& s : sizes)
        keywords.insert(s.InternalName());
    EXPECT_EQ(keywords.size(), sizes.size());
    EXPECT_EQ(sizes.size(), 67 - 5 * 2 - 7);
    EXPECT_EQ(comboRows(w.sizesPop), QStringList { "Add Other Label Size" });
}

TEST_F(TwinSizePages, TheEditorOffersNoTwinOfAListedSize)
{
    // A queue read back with a size of the points of "30252 Address" under a name of its own.
    sizes = { LabelSize("Envelope", 1.10, 3.50, false), LabelSize(standard.at(0), 4.11, 6.28, false) };
    defaultSizeIndex = 0;
    cv::editSizesWin editor(window.get());
    editor.setUp();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QStringList group { "30252 Address 1.10 x 3.50 inches 27.87 x 88.90 mm",
        "30320 Address 1.10 x 3.50 inches 27.87 x 88.90 mm",
        "99010 Standard Address 1.10 x 3.50 inches 27.87 x 88.90 mm" };
    for (const QString& twin : group)
        EXPECT_FALSE(comboRows(editor.sizesPop).contains(twin)) << twin.toStdString();
    EXPECT_FALSE(comboRows(editor.sizesPop).contains(standard.at(0)));
    EXPECT_EQ(editor.sizesPop->count(), standard.size() - 3 - 1 + 1);

    // The size goes: the group is offered again, in its places.
    clickRow(editor.sizesLst, 0);
    click(editor.remLblSizBtn);
    QStringList menu = comboRows(editor.sizesPop);
    for (const QString& twin : group)
        EXPECT_TRUE(menu.contains(twin)) << twin.toStdString();
    EXPECT_LT(menu.indexOf(group.at(0)), menu.indexOf(group.at(1)));
    EXPECT_EQ(menu.at(menu.size() - 2), "Envelope") << "an untagged row goes back to the menu's end";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
