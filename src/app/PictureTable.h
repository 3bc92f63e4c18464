#pragma once

// The pictures the bundle carries: accessor name, file in the resources
// folder and the pixel size the build draws it at. Shared by the picture
// accessors and the build's picture generator (resources/pictures/).
namespace cv::PictureTable {

struct Entry {
    const char* name;
    const char* file;
    int width;
    int height;
};

// The box of the step pictures (custStep1 to custStep4) where the help
// window shows the step number in its badge; the pictures leave it free.
struct Box {
    int left;
    int top;
    int width;
    int height;
};
inline constexpr Box kStepBadge = { 68, 3, 41, 39 };

inline constexpr Entry kEntries[] = {
    {"authPassIcon", "authPassIcon.png", 64, 64},
    {"tick", "tick.png", 25, 25},
    {"exclaim", "exclaim.png", 25, 25},
    {"cross", "cross.png", 26, 26},
    {"paused", "paused.png", 30, 30},
    {"resume", "resume.png", 30, 30},
    {"Add", "Add.png", 60, 60},
    {"AddOn", "AddOn.png", 60, 60},
    {"Maintenance", "Maintenance.png", 60, 60},
    {"MaintenanceOn", "MaintenanceOn.png", 60, 60},
    {"authTick", "authTick.png", 65, 65},
    {"amazon", "amazon.png", 120, 40},
    {"dpd", "dpd.png", 120, 40},
    {"ebay", "ebay.png", 120, 40},
    {"fedex", "fedex.png", 120, 40},
    {"ups", "ups.png", 120, 40},
    {"usps", "usps.png", 120, 40},
    {"amazon_workspaces", "amazon_workspaces.png", 180, 40},
    {"previewIco", "previewIco.png", 17, 13},
    {"previewIcoOn", "previewIcoOn.png", 17, 13},
    {"custStep1", "custStep1.jpg", 742, 495},
    {"custStep2", "custStep2.jpg", 742, 495},
    {"custStep3", "custStep3.jpg", 742, 495},
    {"custStep4", "custStep4.jpg", 742, 495},
    {"custStepPre", "custStepPre.jpg", 742, 495},
    {"extracPrinSet", "extracPrinSet.jpg", 742, 495},
    {"extractionExample", "extractionExample.jpg", 775, 540},
    {"scaleSet", "scaleSet.jpg", 775, 540},
    {"updateIcon", "updateIcon.png", 230, 230},
};

inline constexpr int kCount = sizeof(kEntries) / sizeof(kEntries[0]);

} // namespace cv::PictureTable
