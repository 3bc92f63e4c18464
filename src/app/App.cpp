// The application object's handlers: start-up values, the support folder,
// documents handed over by the system, activation and the shared captions.
#include "app/AppState.h"

#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace cv {

namespace {

QString caption(const char* key, const char* fallback, const QString& language)
{
    (void)language;  // only the current language has translations
    const QString text = QCoreApplication::translate("App", key);
    return text == QLatin1String(key) ? QString::fromLatin1(fallback) : text;
}

} // namespace

qint32 AppState::decimalCommaFor(const QLocale& locale)
{
    // "-####.00" applied to 0.01: no integer digits, the locale's decimal
    // separator and two decimals.
    QString text = locale.toString(0.01, 'f', 2);
    if (text.startsWith(locale.zeroDigit()))
        text.remove(0, 1);
    return text.contains(QLatin1Char(',')) ? 1 : 0;
}

void AppState::Event_Open()
{
    if (decimalCommaFor(QLocale()) == 1)
        isComma = 1;
    setSupportLoc(SystemPaths::instance().supportFolder());
    UtilityMod::SetDriverType();
    UtilityMod::eol = QString(QChar(13));
    UtilityMod::spe = QString(QChar(34));
}

void AppState::setSupportLoc(const QString& folder) { msupportLoc = folder; }

QString AppState::supportLoc()
{
    if (msupportLoc.isEmpty() || !QFileInfo(msupportLoc).isDir()) {
        msupportLoc = SystemPaths::instance().supportFolder();
        if (!msupportLoc.isEmpty() && !QFileInfo::exists(msupportLoc)) {
            const SystemPaths& p = SystemPaths::instance();
            QString path = msupportLoc;
            if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            // Results are not acted on: the folder is returned all the same.
            MainMod::doSecureShell(p.tool(Tool::Mkdir) + QLatin1Char(' ') + shellQuote(path));
            MainMod::doSecureShell(p.tool(Tool::Chmod) + QStringLiteral(" -R 755 ") + shellQuote(path));
            // Made as root; under a private root its owner stands in for root.
            const QFileInfo made(path);
            if (p.ownersStandIn() && (made.owner() != p.rootUser() || made.group() != p.rootGroup()))
                MainMod::ShellSetOwner(path, p.rootUser() + QLatin1Char(':') + p.rootGroup());
        }
    }
    return msupportLoc;
}

bool AppState::OpenDocument(const QString& file)
{
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    if (!info.exists() || info.isDir() || info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return false;
    UtilityMod::extractionImage = info.absoluteFilePath();
    if (extractionCanvasSink)
        extractionCanvasSink(UtilityMod::extractionImage);
    return true;
}

void AppState::Activate()
{
    isActive = true;
    if (redrawFrontWindow)
        redrawFrontWindow();
}

void AppState::Deactivate()
{
    isActive = false;
    if (redrawFrontWindow)
        redrawFrontWindow();
}

QString AppState::backText(const QString& language) { return caption("App.backText", "Back", language); }
QString AppState::cancelText(const QString& language) { return caption("App.cancelText", "Cancel", language); }
QString AppState::closeText(const QString& language) { return caption("App.closeText", "Close", language); }
QString AppState::doneText(const QString& language) { return caption("App.doneText", "Done", language); }
QString AppState::saveText(const QString& language) { return caption("App.saveText", "Save", language); }

} // namespace cv
