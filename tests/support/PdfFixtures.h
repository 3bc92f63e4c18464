#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small PDF files written from scratch for the page-source and canvas tests,
// the benchmarks and the developer tool (nothing is downloaded).
namespace cv::test {

struct PdfPage {
    double width = 612; // points
    double height = 792;
    int rotate = 0; // the page's /Rotate attribute; 0 writes none
    QByteArray content; // content stream (PDF operators); font /F1 is Helvetica
    bool compressed = false; // the content stream is written with /FlateDecode
};

// A whole PDF file with these pages.
QByteArray makePdf(const QList<PdfPage>& pages);
// Writes makePdf(pages) to `file`; false on a write error.
bool writePdf(const QString& file, const QList<PdfPage>& pages);

// A whole PDF file of these objects (object i + 1 is objects[i]; object 1 is
// the catalogue), with its cross-reference table.
QByteArray makePdfObjects(const QList<QByteArray>& objects);
// A stream object of `data`, compressed with /FlateDecode when asked.
QByteArray pdfStream(const QByteArray& dictionaryEntries, const QByteArray& data, bool compressed);

// Hostile files: small on disk, costly to show.
// A page whose small compressed content stream unpacks into `operators`
// full-page fills.
QByteArray compressedBombPdf(double width, double height, int operators);
// A page showing a `side` x `side` grey picture whose samples are one small
// compressed stream.
QByteArray pictureBombPdf(double width, double height, int side);
// A page tree whose node lists itself among its kids, before one real page
// when asked.
QByteArray pageTreeLoopPdf(bool alsoAPage);

// Content that fills 20 x 20 pt squares in three corners: red at the top
// left, green at the bottom left, blue at the bottom right.
QByteArray cornerMarkers(double width, double height);
// Content with a line of text and a row of barcode-like bars.
QByteArray textAndBarcode(double width, double height);

} // namespace cv::test
