/*
 * Holds the document types as fixed records and turns their extension text into the forms a file
 * dialog needs. filterText builds on extensionList, so both see the same trimmed, dot-free
 * extensions.
 */
#include "app/FileTypes.h"

namespace cv::FileTypes {

QStringList FileType::extensionList() const
{
    QStringList out;
    // Each piece is copied because it is edited below: ".PPrf;.pprf;.PPRF" becomes PPrf, pprf and
    // PPRF. Empty pieces, as from a trailing ";", are dropped.
    for (QString e : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        e = e.trimmed();
        // One leading dot is removed, so an extension written without a dot works as well.
        if (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (!e.isEmpty())
            out << e;
    }
    return out;
}

QString FileType::filterText() const
{
    QStringList globs;
    for (const QString& e : extensionList())
        globs << QStringLiteral("*.") + e;
    return Name + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

const FileType& PrinterPrefs()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const FileType t{QStringLiteral("Printer Prefs"),
                            QStringLiteral(".PPrf;.pprf;.PPRF"),
                            QStringLiteral("TEXT"),
                            QStringLiteral("????"),
                            QString(),
                            false,
                            QStringLiteral("public.data, public.content"),
                            QStringLiteral("com.corvantis.utility.pprf")};
    return t;
}

const FileType& PDF()
{
    static const FileType t{QStringLiteral("application/pdf"),
                            QStringLiteral(".pdf"),
                            QStringLiteral("PDF "),
                            QStringLiteral("prvw"),
                            QString(),
                            true,
                            QStringLiteral("public.data, public.composite-content"),
                            QStringLiteral("com.adobe.pdf")};
    return t;
}

} // namespace cv::FileTypes
