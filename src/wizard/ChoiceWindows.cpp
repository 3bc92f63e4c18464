/*
 * Turns the rows chosen in the language and resolution windows into entries of
 * UtilityMod::printerVars. The language window starts from "FIN" and overwrites it with the chosen
 * row's code. The resolution window takes its rows from DPIOpts and writes the choice back to the
 * same key.
 */
#include "wizard/ChoiceWindows.h"

#include "app/AppState.h"
#include "platform/DialogService.h"
#include "settings/UtilityMod.h"

namespace cv::ChoiceWindows {

QStringList languageRows()
{
    return {QStringLiteral("Direct Protocol / Fingerprint"), QStringLiteral("IPL"), QStringLiteral("ESIM")};
}

void languageWindowOpened()
{
    UtilityMod::printerVars.setText(QStringLiteral("Language"), QStringLiteral("FIN"));
}

void languageChosen(const QString& rowText)
{
    QString code = QStringLiteral("FIN");
    if (rowText.compare(QLatin1String("IPL"), Qt::CaseInsensitive) == 0)
        code = QStringLiteral("IPL");
    else if (rowText.compare(QLatin1String("ESIM"), Qt::CaseInsensitive) == 0)
        code = QStringLiteral("E");
    UtilityMod::printerVars.setText(QStringLiteral("Language"), code);
}

QStringList resolutionRows()
{
    const QString key = QStringLiteral("DPIOpts");
    const QString opts = UtilityMod::printerVars.hasKey(key) ? UtilityMod::printerVars.text(key) : QString();
    QStringList rows;
    // "203,300" gives the rows 200, 203 and 300. Without DPIOpts the empty text splits into one
    // empty item, so the result is a single blank row, not an empty list.
    for (const QString& item : opts.split(QLatin1Char(','))) {
        if (item == QLatin1String("203"))
            rows.append(QStringLiteral("200"));
        rows.append(item);
    }
    return rows;
}

void resolutionChosen(const QString& rowText)
{
    const QString dpi = rowText == QLatin1String("200") ? QStringLiteral("203") : rowText;
    UtilityMod::printerVars.setText(QStringLiteral("DPI"), dpi);
    // Narrowing DPIOpts to the choice means a later resolutionRows() offers only that resolution.
    UtilityMod::printerVars.setText(QStringLiteral("DPIOpts"), dpi);
}

bool resolutionConfirmed(const QString& menuText)
{
    if (menuText.isEmpty()) {
        DialogService::instance().message(QStringLiteral("You must choose a resolution."));
        return false;
    }
    App().retstr = QStringLiteral("yes");
    return true;
}

} // namespace cv::ChoiceWindows
