#include "mainwindow/ui/Window1.h"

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

TEST_F(InstallStatusPage, ModelWithNotesKeepsTheWheelAndHidesTheAnswers)
{
    UM::model.Notes = "Set the printer to ZPL first.";
    window.InstallStatus(2);
    window.InstallStatus(0);
    EXPECT_FALSE(window.didPrintBtn->isVisible());
    EXPECT_FALSE(window.didNotPrintBtn->isVisible());
    EXPECT_TRUE(window.printInstallSpin->isVisible());
    EXPECT_FALSE(window.printInstallSpin->isSpinning());
    EXPECT_EQ(window.checkingInstallLbl1->text(), "Printing A Test Label\r\rPlease Wait");
}

TEST_F(InstallStatusPage, FinishedAfterAMaintenanceTestReturnsToMaintenanceOnce)
{
    window.fromTest = true;
    window.InstallStatus(2);
    window.InstallStatus(1);
    EXPECT_EQ(window.TabPanel1->value(), cv::Window1::kMaintenanceTab);
    EXPECT_FALSE(window.fromTest);

    window.InstallStatus(1);
    EXPECT_EQ(window.PagePanel3->value(), 16);
}
