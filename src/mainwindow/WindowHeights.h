#pragma once

#include <optional>

namespace cv::WindowHeights {

// The main window's width, the same at every height.
inline constexpr int kWidth = 736;

inline constexpr int kBuilt = 316;          // window built
inline constexpr int kStartUp = 310;        // open handler, before the administrator prompt
inline constexpr int kWizard = 320;         // ordinary wizard pages
inline constexpr int kInstallTab = 316;     // Install tab chosen
inline constexpr int kMaintenance = 533;    // Maintenance tab chosen
inline constexpr int kMaintenanceOption = 685; // the same with the Option key held
inline constexpr int kUninstall = 290;      // driver uninstall begins

// Time of an animated height change, in milliseconds.
inline constexpr int kAnimationMs = 200;

// Height for entering wizard page `page`; nullopt leaves the height as it is
// (page 4 while its panel shows the printer list). `panelTop` is the top of
// the wizard's page panel in the window, `printerPanelPage` the page of the
// panel on wizard page 4.
constexpr std::optional<int> forWizardPage(int page, int panelTop, int printerPanelPage)
{
    if (page == 4 && printerPanelPage == 0)
        return std::nullopt;
    if (page == 14)
        return panelTop + 230;
    if (page == 11 || page == 16)
        return panelTop + 300;
    return kWizard;
}

constexpr int forMaintenanceTab(bool optionHeld) { return optionHeld ? kMaintenanceOption : kMaintenance; }

} // namespace cv::WindowHeights
