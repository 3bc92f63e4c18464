#pragma once

#include <QFont>
#include <QStringList>

namespace cv {

// The window's designed faces ("Helvetica Neue" and the system font, sizes in
// pixels) with the closest metric-compatible faces the platform has after them.
inline QFont designFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace cv
