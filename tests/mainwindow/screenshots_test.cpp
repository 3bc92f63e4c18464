// Writes pictures of the main window, with the menu bar inside it as on
// Linux, for the documentation when CV_SCREENSHOT_DIR names a folder (e.g.
// `CV_SCREENSHOT_DIR=docs/screenshots build/tests/test_mainwindow_screenshots`);
// skipped otherwise. CI names a scratch folder, so every picture is painted.
#include "app/ui/AppShell.h"
#include "mainwindow/ui/Window1.h"
#include "mainwindow/WindowHeights.h"
#include "platform/ModifierSource.h"
#include "platform/ui/WindowAnimator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace {

void save(cv::Window1& window, const QString& file)
{
    QTest::qWait(50);
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(QDir(qEnvironmentVariable("CV_SCREENSHOT_DIR")).filePath(file)));
}

} // namespace

TEST(Screenshots, WizardStartPrinterPageAndMaintenanceWithOption)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    cv::InstantWindowAnimator animator;
    cv::Window1 window;
    window.setAnimator(&animator);
    cv::AppShell::installMenus(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.animateHeight(cv::WindowHeights::kWizard);
    window.PagePanel3->setValue(0);
    save(window, "wizard-page-0.png");

    window.PagePanel3->setValue(4);
    window.animateHeight(cv::WindowHeights::kWizard);
    save(window, "wizard-page-4-printer-list.png");
    window.PagePanel4->setValue(1);
    window.PagePanel3->setValue(3);
    window.PagePanel3->setValue(4);
    save(window, "wizard-page-4-network.png");

    cv::HeldModifiers option(Qt::AltModifier);
    cv::ScopedModifierSource held(&option);
    window.MainTabs->setSelectedCell(1);
    ASSERT_EQ(window.height(), cv::WindowHeights::kMaintenanceOption + cv::windowBand(&window));
    save(window, "maintenance-option.png");
}

TEST(Screenshots, InstallPageWheelAndMenuBar)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    cv::InstantWindowAnimator animator;
    cv::Window1 window;
    window.setAnimator(&animator);
    cv::AppShell::installMenus(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    save(window, "window-with-menu-bar.png");

    window.InstallStatus(2); // the test label is being printed: the wheel turns
    window.animateHeight(cv::WindowHeights::kWizard);
    QTest::qWait(300);
    save(window, "install-page-wheel-turning.png");
}
