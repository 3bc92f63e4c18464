#pragma once

#include "settings/PrinterVars.h"

#include <QString>
#include <QStringList>

namespace cv {

// One entry of the printer-model catalogue. Entries are built by the catalogue
// (UtilityMod::GetPrinterModels) and not changed afterwards. A default-built
// entry stands for "no model".
struct PrinterModel {
    PrinterModel() = default;
    explicit PrinterModel(const QString& model)
        : Model(model)
        , m_present(true)
    {
    }

    bool isNull() const { return !m_present; }

    QString Model; // name shown in the menu; the generic name for an "Other ..." entry
    QString Notes; // shown before the test label is printed
    PrinterVars options; // every column of the catalogue row, as text, keys without regard to case
    QString SelectNotes; // shown when the model is confirmed
    QStringList TryLanguages; // command languages to try, from the row's "trylang"

    // The row's value of `column` as text; empty when the row has no such column.
    QString option(const QString& column) const { return options.hasKey(column) ? options.text(column) : QString(); }

private:
    bool m_present = false;
};

} // namespace cv
