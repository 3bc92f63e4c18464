#include "platform/PlatformTexts.h"

namespace cv {

QString platformText(const QString& text)
{
#if defined(Q_OS_MACOS)
    return text;
#else
    // Longer names first, so that "your Apple Mac" is not left as "your Apple computer".
    static const struct {
        const char* from;
        const char* to;
    } kNames[] = {
        { "your Apple Mac", "your computer" },
        { "your Mac", "your computer" },
        { "the Finder", "the file manager" },
        { "Finder", "file manager" },
        { "System Preferences", "Settings" },
    };
    QString out = text;
    for (const auto& n : kNames)
        out.replace(QLatin1String(n.from), QLatin1String(n.to));
    return out;
#endif
}

} // namespace cv
