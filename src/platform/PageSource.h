#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

namespace cv {

// An open PDF file, drawn page by page at one pixel per point, antialiased,
// on white, without the page's /Rotate attribute. Built over Poppler.
class PdfDocument {
public:
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens a PDF; null (with a reason in *error) for a missing, unreadable,
    // broken or encrypted file, or one without pages.
    static std::unique_ptr<PdfDocument> open(const QString& file, QString* error = nullptr);

    int pageCount() const;
    // Size in points of 1-based page n as it is stored, before /Rotate is
    // applied; empty for a page the document does not have.
    QSizeF pageSize(int n) const;
    // Draws 1-based page n on an opaque white picture of `picture` pixels
    // (the canvas passes the size of page 1): the page's lower-left corner on
    // the picture's lower-left corner, y upwards, not mirrored; parts outside
    // are cut off. A null picture when the page is missing or does not render.
    QImage render(int n, QSize picture) const;

private:
    explicit PdfDocument(std::unique_ptr<Poppler::Document> doc);
    std::unique_ptr<Poppler::Document> doc_;
};

// Reads a picture file (whatever Qt's image readers take). A null picture,
// with a reason in *error, when the file is not a readable picture or has
// more than `maxPixels` pixels; the size is checked before decoding.
QImage readPictureFile(const QString& file, qint64 maxPixels, QString* error = nullptr);

} // namespace cv
