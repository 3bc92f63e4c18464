#include "app/ui/AppShell.h"
#include "mainwindow/ui/Window1.h"
#include "mainwindow/WindowHeights.h"
#include "platform/ui/WindowAnimator.h"

#include "platform/ModifierSource.h"
#include "queue/InstallHost.h"
#include "settings/UtilityMod.h"

#include <gtest/gtest.h>

namespace UM = cv::UtilityMod;

class InstallStatusPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        UM::model = cv::PrinterModel();
        window.show();
    }
    cv::Window1 window;
};

TEST_F(InstallStatusPage, WindowServesQueueInstallation)
{
    EXPECT_EQ(cv::InstallHost::current(), &window);
    cv::HeldModifiers option(Qt::AltModifier);
    cv::ScopedModifierSource held(&option);
    EXPECT_TRUE(window.optionKeyHeld());
}

TEST_F(InstallStatusPage, PrintingThenSentThenFinished)
{
    window.InstallStatus(2);
    EXPECT_TRUE(window.printInstallSpin->isVisible());
    EXPECT_TRUE(window.printInstallSpin->isSpinning());
    EXPECT_EQ(window.TabPanel1->value(), cv::Window1::kInstallTab);
    EXPECT_EQ(window.PagePanel3->value(), 15);
    EXPECT_EQ(window.checkingInstallLbl1->text(), "Printing A Test Label\r\rPlease Wait");

    window.InstallStatus(0);
    EXPECT_FALSE(window.printInstallSpin->isVisible());
    EXPECT_EQ(window.checkingInstallLbl1->text(), "Did the test label print?");
    EXPECT_TRUE(window.didPrintBtn->isVisible());
    EXPECT_TRUE(window.didNotPrintBtn->isVisible());

    window.InstallStatus(7);
    EXPECT_EQ(window.PagePanel3->value(), 15);

    window.InstallStatus(1);
    EXPECT_EQ(window.PagePanel3->value(), 16);
}

// Only the wizard's own install step asks its own questions about a model
// with notes or languages to try; any other test print asks this page's.
TEST_F(InstallStatusPage, ModelWithNotesOrLanguagesIsAskedAboutOutsideTheWizardsInstall)
{
    for (const bool notes : { true, false }) {
        SCOPED_TRACE(notes ? "notes" : "languages to try");
        UM::model = cv::PrinterModel("ZD420");
        if (notes)
            UM::model.Notes = "Set the printer to ZPL first.";
        else
            UM::model.TryLanguages = QStringList { "epl", "zpl" };
        window.InstallStatus(2);
        window.InstallStatus(0);
        EXPECT_EQ(window.checkingInstallLbl1->text(), "Did the test label print?");
        EXPECT_TRUE(window.didPrintBtn->isVisible());
        EXPECT_TRUE(window.didNotPrintBtn->isVisible());
        EXPECT_FALSE(window.printInstallSpin->isVisible());
    }
}

TEST_F(InstallStatusPage, FinishedAfterAMaintenanceTestReturnsToMaintenanceOnce)
{
    window.fromTest = true;
    window.InstallStatus(2);
    window.InstallStatus(1);
    EXPECT_EQ(window.TabPanel1->value(), cv::Window1::kMaintenanceTab);
    EXPECT_FALSE(window.fromTest);

    // Back on the Install tab a finished install ends on the completion page.
    window.MainTabs->setSelectedCell(0);
    window.InstallStatus(1);
    EXPECT_EQ(window.PagePanel3->value(), 16);
}

// A queue rebuilt from the Maintenance tab (a pause or pacing save with its
// test label, an adjust window without one) returns to the Maintenance tab at
// its height; the wizard, left on any page, keeps that page.
TEST_F(InstallStatusPage, RebuildFromTheMaintenanceTabStaysThereAtItsHeight)
{
    cv::InstantWindowAnimator animator;
    window.setAnimator(&animator);
    cv::AppShell::installMenus(&window);
    const int band = cv::windowBand(&window);
    const struct {
        const char* road;
        QList<int> states;
    } roads[] = {
        { "saved with a test label, answered Yes", { 2, 0, 1 } },
        { "adjusted without a test label", { 1 } },
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        window.MainTabs->setSelectedCell(0);
        window.PagePanel3->setValue(11); // the wizard left on the courier page
        window.MainTabs->setSelectedCell(1);
        for (int state : r.states)
            window.InstallStatus(state);
        EXPECT_EQ(window.MainTabs->selectedCell(), 1);
        EXPECT_EQ(window.TabPanel1->value(), cv::Window1::kMaintenanceTab);
        EXPECT_EQ(window.height(), cv::WindowHeights::kMaintenance + band);
        EXPECT_NE(window.PagePanel3->value(), 16);
    }
}
