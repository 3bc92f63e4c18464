#pragma once
// The settings record the setup wizard's model page makes for a catalogue
// entry (the wizard's own mapping), for tests that walk every model of the
// shipped catalogue.

#include "app/AppState.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace cv::test {

// The record the setup wizard's model page makes for a catalogue entry.
inline void chooseModel(const PrinterModel& m)
{
    PrinterVars& v = UtilityMod::printerVars;
    v.setText(QStringLiteral("Name"), QStringLiteral("Test ") + m.Model);
    cv::WizardController::applyModel(m, v);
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
