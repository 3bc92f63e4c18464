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
};

// A whole PDF file with these pages.
QByteArray makePdf(const QList<PdfPage>& pages);
// Writes makePdf(pages) to `file`; false on a write error.
bool writePdf(const QString& file, const QList<PdfPage>& pages);

// Content that fills 20 x 20 pt squares in three corners: red at the top
// left, green at the bottom left, blue at the bottom right.
QByteArray cornerMarkers(double width, double height);
// Content with a line of text and a row of barcode-like bars.
QByteArray textAndBarcode(double width, double height);

} // namespace cv::test
