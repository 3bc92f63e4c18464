#include "privileged/MainModBasics.h"

#include "app/AppState.h"

#include <QFileInfo>

namespace cv::MainMod {

QString iscommafunc(const QString& text)
{
    if (App().isComma != 1)
        return text;
    QString out = text;
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

bool NotNilAndExists(const QString& path)
{
    // A dangling symbolic link is an item on disk too.
    return !path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

bool NotNilAndDoesntExist(const QString& path)
{
    return !path.isEmpty() && !NotNilAndExists(path);
}

} // namespace cv::MainMod
