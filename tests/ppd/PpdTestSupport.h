#pragma once
// Records, sizes and files shared by the PPD tests.

#include "app/AppState.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdBuilder.h"
#include "ppd/PpdWriter.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace cv::test::ppd {

inline QString dataDir()
{
    // From the source tree (a compiler cache may leave __FILE__ relative).
    return QStringLiteral(CV_SOURCE_DIR "/tests/ppd/data/");
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString fixtureTemplate()
{
    return QString::fromUtf8(readAll(dataDir() + QStringLiteral("fixture_template.ppd")));
}

// The template that ships in the bundle, from the source tree.
inline QString shippedTemplate()
{
    return QString::fromUtf8(readAll(QStringLiteral(CV_SOURCE_DIR "/resources/bundle/zpl.ppd")));
}

inline cv::ppd::PpdContext goldenContext(
    const QString& make = QStringLiteral("Datamax"), const QString& raster = QStringLiteral("rastertocorvantisDP"))
{
    cv::ppd::PpdContext c;
    c.shortVersion = QStringLiteral("9.9.9");
    c.driverFolder = QStringLiteral("/Library/Printers/Corvantis");
    c.appLocation = QStringLiteral("/Library/Printers/Corvantis/Utility/bundle");
    c.driverType = make;
    c.rasterName = raster;
    return c;
}

// The record of a fresh start: the 74 defaults, the name and a model.
inline PrinterVars defaultRecord()
{
    UtilityMod::SetPrintSetDefaults();
    PrinterVars v = UtilityMod::printerVars;
    v.setText(QStringLiteral("Name"), QStringLiteral("Front Desk-2: Labels"));
    v.setText(QStringLiteral("Make"), QStringLiteral("Datamax"));
    v.setText(QStringLiteral("Model"), QStringLiteral("E-4204B"));
    return v;
}

// Every option block of the PPD switched on, with values that exercise the
// default choices and the extraction and shared-queue lines.
inline PrinterVars fullRecord()
{
    PrinterVars v = defaultRecord();
    const QList<QPair<const char*, const char*>> texts {
        { "Connection", "Bonjour" },
        { "Address", "desk@host" },
        { "QueueName", "labels_1" },
        { "Location", "Front desk" },
        { "Make", "Zebra" },
        { "Model", "ZT410" },
        { "Language", "Z" },
        { "DPI", "300 600" },
        { "DPIOpts", "203,300 600" },
        { "defHeat", "12" },
        { "minHeat", "0" },
        { "maxHeat", "30" },
        { "defSpeed", "3" },
        { "minSpeed", "2" },
        { "maxSpeed", "8" },
        { "defGap", "12" },
        { "minGap", "0" },
        { "maxGap", "10" },
        { "orient", "180" },
        { "defBarOff", "3" },
        { "minBarOff", "0" },
        { "maxBarOff", "10" },
        { "defBlackMark", "5" },
        { "minBlackMark", "2" },
        { "maxBlackMark", "10" },
        { "defCutter", "5" },
        { "defPeelRew", "2" },
        { "defReverse", "30" },
        { "defEdge", "3" },
        { "extracRot", "90" },
        { "extracTop", "1200" },
        { "extracLeft", "850" },
        { "extracScale", "97" },
        { "extracWidth", "10160" },
        { "extracHeight", "15240" },
        { "extracPageWidth", "612" },
        { "extracPageHeight", "792" },
        { "cropLeft", "100" },
        { "cropTop", "200" },
        { "cropWidth", "9000" },
        { "cropHeight", "14000" },
        { "repeatAcross", "2" },
        { "repeatDown", "3" },
        { "repeatHOff", "300" },
        { "repeatVOff", "400" },
        { "overTop", "1200|3400|" },
        { "overLeft", "10|20|" },
        { "overWidth", "500|600|" },
        { "overHeight", "700|800|" },
        { "overToTop", "11|22|" },
        { "overToLeft", "33|44|" },
        { "printOff", "150,-200" },
        { "dithermode", "1" },
        { "darkThreshold", "110" },
        { "cvPrinterSpec", "XP" },
        { "headwidth", "4" },
        { "slowPage", "250" },
    };
    for (const auto& [k, t] : texts)
        v.setText(QString::fromLatin1(k), QString::fromLatin1(t));
    for (const char* k :
        { "Ribbon", "extrac", "RawOut", "isShared", "amazSpecial", "forceExtrac", "usePrinterSettings" })
        v.setFlag(QString::fromLatin1(k), true);
    v.setInt(QStringLiteral("over"), 2);
    return v;
}

inline QList<LabelSize> threeSizes()
{
    return { LabelSize(QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm"), 4, 6, false),
        LabelSize(QStringLiteral("Label 1/2 x 1/4 inches 12.5 x 6.25 mm"), 0.5, 0.25, false),
        LabelSize(QStringLiteral("Label 50 x 30 mm"), 50, 30, true) };
}

// Points the resources folder at the build's bundle unless the environment
// already names one, and forgets the template and catalogue read so far.
inline void useBundleResources()
{
    if (qEnvironmentVariableIsEmpty("CORVANTIS_RESOURCES"))
        qputenv("CORVANTIS_RESOURCES", QByteArray(CV_BUNDLE_RESOURCES));
    SystemPaths::reload();
    UtilityMod::resetCaches();
    cv::ppd::resetTemplate();
}

// Puts the program-wide state into a known start.
inline void resetGlobals(const QString& make = QStringLiteral("Datamax"))
{
    UtilityMod::SetDriverTypeFor(make);
    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::clearSizes();
    UtilityMod::printerModels.clear();
    UtilityMod::model = PrinterModel();
}

} // namespace cv::test::ppd
