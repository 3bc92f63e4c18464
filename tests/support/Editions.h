#pragma once
// Every edition a build can be made for, with what the program holds for it,
// so that one build runs the same checks over all of them.

#include "settings/LabelSize.h"
#include "settings/PrinterModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cv::test {

// The editions of cmake/Edition.cmake, in its order (the postage-service
// edition under the build's make name for it).
QStringList buildEditions();

// Makes `edition` the running edition (App().driverType and
// UtilityMod::rasterName, as UtilityMod::SetDriverTypeFor sets them) and puts
// the previous values back when it goes.
class ScopedEdition {
public:
    explicit ScopedEdition(const QString& edition);
    ~ScopedEdition();
    ScopedEdition(const ScopedEdition&) = delete;
    ScopedEdition& operator=(const ScopedEdition&) = delete;

private:
    QString m_driverType;
    QString m_rasterName;
};

// What one edition brings along.
struct EditionData {
    QString edition; // the name a build gives (CORVANTIS_EDITION)
    QString make; // App().driverType while it runs
    QString rasterName; // its filter
    bool postage = false; // the postage-service edition: fixed sizes, no size page
    QList<LabelSize> standardSizes; // its standard sizes, in menu order
    // Its catalogue rows then its generic entries ("Other ... Printer"), as
    // the model menu lists them; read from UtilityMod::db(), so point
    // CORVANTIS_RESOURCES at a catalogue (and UtilityMod::resetCaches) first.
    // Empty when the catalogue cannot be read.
    QList<PrinterModel> models;
};

// The names of sizes, in order (what a size menu or list shows of them).
QStringList sizeNames(const QList<LabelSize>& sizes);

// One edition's data; `withModels` false leaves `models` empty (no catalogue needed).
EditionData editionData(const QString& edition, bool withModels = true);
// Every edition's, in buildEditions() order.
QList<EditionData> allEditionData(bool withModels = true);

} // namespace cv::test
