#pragma once

#include <QString>
#include <QStringList>

// The program's document types: the exported printer settings and PDF.
namespace cv::FileTypes {

struct FileType {
    QString Name;
    QString Extensions;  // ";"-separated, each with its dot
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The extensions without dots, in order.
    QStringList extensionList() const;
    // The file-dialog filter: "Printer Prefs (*.PPrf *.pprf *.PPRF)".
    QString filterText() const;
};

// "Printer Prefs": the settings export's type.
const FileType& PrinterPrefs();
// The PDF document, opened as the extraction sample.
const FileType& PDF();

} // namespace cv::FileTypes
