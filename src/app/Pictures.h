#pragma once

#include <QPixmap>
#include <QString>

// The bundle's pictures. Each accessor loads its file from the resources
// folder on first use and hands out the same picture from then on (equal
// cacheKey(), so `Pictures::same(canvas backdrop, exclaim())` is the
// reference check callers rely on). A file that is missing or cannot be
// decoded gives a null picture and is tried again on the next call.
// Main thread only.
namespace cv::Pictures {

// The picture of an accessor name of the table (PictureTable.h); null for an
// unknown name or a file that cannot be loaded.
QPixmap picture(const QString& name);
// True when both are the very same loaded picture.
bool same(const QPixmap& a, const QPixmap& b);
// Forgets every loaded picture (tests that move the resources folder).
void clearCache();

QPixmap authPassIcon();
QPixmap tick();
QPixmap exclaim();
QPixmap cross();
QPixmap paused();
QPixmap resume();
QPixmap Add();
QPixmap AddOn();
QPixmap Maintenance();
QPixmap MaintenanceOn();
QPixmap authTick();
QPixmap amazon();
QPixmap dpd();
QPixmap ebay();
QPixmap fedex();
QPixmap ups();
QPixmap usps();
QPixmap amazon_workspaces();
QPixmap previewIco();
QPixmap previewIcoOn();
QPixmap custStep1();
QPixmap custStep2();
QPixmap custStep3();
QPixmap custStep4();
QPixmap custStepPre();
QPixmap extracPrinSet();
QPixmap extractionExample();
QPixmap scaleSet();
QPixmap updateIcon();

} // namespace cv::Pictures
