/*
 * Supplies the extraction window's labels and help texts, each by passing a fixed name and an
 * English default to one helper that asks Qt's translators on every call, so nothing is kept
 * between calls.
 */
#include "extraction/window/ExtracTexts.h"

#include <QCoreApplication>

namespace cv::ExtracTexts {

namespace {

QString lookup(const char* name, const char* fallback)
{
    const QByteArray key = QByteArrayLiteral("ExtracWindow.") + name;
    // Qt hands the source text back unchanged when no translator knows it, so getting the key back
    // means there is no translation and the default is used: "ExtracWindow.scale" returned as
    // itself gives "Scale:".
    const QString text = QCoreApplication::translate("ExtracWindow", key.constData());
    return text == QLatin1String(key) ? QString::fromUtf8(fallback) : text;
}

} // namespace

QString acrossText()
{
    return lookup("acrossText", "Across:");
}
QString CropHelpTag()
{
    return lookup("CropHelpTag", "For removing unwanted parts of a label");
}
QString CropText()
{
    return lookup("CropText", "Crop:");
}
QString downText()
{
    return lookup("downText", "Down:");
}
QString labelSize()
{
    return lookup("labelSize", "Label Size:");
}
QString move()
{
    return lookup("move", "Move Section");
}
QString moveHelpTag()
{
    return lookup("moveHelpTag", "Move part of the label to another location.");
}
QString PDFPage()
{
    return lookup("PDFPage", "PDF Page:");
}
QString repeatsButtonHelpTag()
{
    return lookup("repeatsButtonHelpTag", "For extracting multiple labels from one sheet.");
}
QString repeatsButtonText()
{
    return lookup("repeatsButtonText", "Multiple Labels");
}
QString rotation()
{
    return lookup("rotation", "Rotation:");
}
QString scale()
{
    return lookup("scale", "Scale:");
}

} // namespace cv::ExtracTexts
