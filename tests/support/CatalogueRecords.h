#pragma once
// The settings record the setup wizard's model page makes for a catalogue
// entry, for tests that walk every model of the shipped catalogue.

#include "app/AppState.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace cv::test {

// The model page's translation of the catalogue's language names.
inline QString languageCode(const QString& name)
{
    static const QList<QPair<const char*, const char*>> table {
        { "ZPL", "Z" },
        { "ZPL II", "Z" },
        { "EPL", "E" },
        { "EPL II", "E" },
        { "Datamax", "D" },
        { "Godex", "EZ" },
        { "LabelPoint", "LP" },
        { "CAB", "CAB" },
        { "Brother", "BP" },
        { "BradyL", "BL" },
        { "DPC", "DPC" },
        { "TPCL", "TPCL" },
        { "TSPL", "TSPL" },
        { "SPL", "SPL" },
        { "IPL", "IPL" },
        { "DYMO", "DY" },
        { "MPL", "MP" },
    };
    for (const auto& [n, code] : table) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return QLatin1String(code);
    }
    if (name.compare(UtilityMod::postageMake(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ST");
    return name;
}

// The record the setup wizard's model page makes for a catalogue entry.
inline void chooseModel(const PrinterModel& m)
{
    PrinterVars& v = UtilityMod::printerVars;
    v.setText(QStringLiteral("Name"), QStringLiteral("Test ") + m.Model);
    v.setText(QStringLiteral("Make"), App().driverType);
    v.setText(QStringLiteral("Model"), m.Model);
    v.setText(QStringLiteral("DPI"), m.option(QStringLiteral("defResolution")));
    v.setText(QStringLiteral("DPIOpts"),
        m.Model.contains(QLatin1String("Other ")) ? QStringLiteral("203,300,600")
                                                  : m.option(QStringLiteral("resolution")));
    v.setText(QStringLiteral("Language"), languageCode(m.option(QStringLiteral("defLanguage"))));
    const QString type = m.option(QStringLiteral("type"));
    v.setText(QStringLiteral("Type"),
        type.contains(QLatin1Char(',')) || m.Model.contains(QLatin1String("Other ")) ? QStringLiteral("TT") : type);
    const QList<QPair<const char*, const char*>> copied {
        { "slowdown", "slowdown" },
        { "bufsize", "bufsize" },
        { "defSpeed", "defSpeed" },
        { "maxSpeed", "maxSpeed" },
        { "minSpeed", "minSpeed" },
        { "defHeat", "defTemp" },
        { "minHeat", "minTemp" },
        { "maxHeat", "maxTemp" },
        { "defGap", "defGap" },
        { "minGap", "minGap" },
        { "maxGap", "maxGap" },
        { "defBarOff", "defBarOff" },
        { "minBarOff", "minBarOff" },
        { "maxBarOff", "maxBarOff" },
        { "cutter", "cutter" },
        { "peeler", "peeler" },
        { "rewinder", "rewinder" },
        { "defBlackMark", "defBlackMark" },
        { "minBlackMark", "minBlackMark" },
        { "maxBlackMark", "maxBlackMark" },
        { "rfid", "rfid" },
        { "orient", "printerRot" },
        { "cvPrinterSpec", "prinSpec" },
        { "headwidth", "headwidth" },
    };
    for (const auto& [key, column] : copied)
        v.setText(QLatin1String(key), m.option(QLatin1String(column)));
    QString reverse = m.option(QStringLiteral("defReverse"));
    if (reverse == QLatin1String("90") || reverse == QLatin1String("-1") || reverse == QLatin1String("-2"))
        reverse = QStringLiteral("1");
    v.setText(QStringLiteral("defReverse"), reverse);
}

// The makes of the catalogue (UtilityMod::db(), connected), in name order;
// empty when the query fails.
inline QStringList catalogueMakes()
{
    QStringList makes;
    QSqlQuery q(UtilityMod::db());
    if (q.exec(QStringLiteral("SELECT DISTINCT make FROM printers ORDER BY make")))
        while (q.next())
            makes << q.value(0).toString();
    return makes;
}

} // namespace cv::test
