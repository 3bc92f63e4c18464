#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/PdfPages.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace cv {

// An open PDF file, drawn page by page at one pixel per point, antialiased,
// on white, without the page's /Rotate attribute. Built over Poppler, which
// lives in a plug-in of its own (the PDF module) loaded on the first open.
// Any thread may use it; its calls run one at a time, so a call waits while
// another thread draws.
class PdfDocument {
public:
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens a PDF; null (with a reason in *error) for a missing, unreadable,
    // broken or encrypted file, or one without pages, or when the PDF module
    // cannot be loaded.
    static std::unique_ptr<PdfDocument> open(const QString& file, QString* error = nullptr);
    // Loads the PDF module now rather than on the first open; false when it
    // cannot be loaded.
    static bool loadModule();

    int pageCount() const { return count_; }
    // Size in points of 1-based page n as it is stored, before /Rotate is
    // applied; empty for a page the document does not have.
    QSizeF pageSize(int n) const;
    // Draws 1-based page n on an opaque white picture of `picture` pixels
    // (the canvas passes the size of page 1): the page's lower-left corner on
    // the picture's lower-left corner, y upwards, not mirrored; parts outside
    // are cut off and never drawn, so the cost follows the picture. A null
    // picture when the page is missing or does not render, or when `cancel`
    // was set before the drawing ended (Poppler looks at it between drawing
    // operators).
    QImage render(int n, QSize picture, const std::atomic<bool>* cancel = nullptr) const;

private:
    explicit PdfDocument(std::unique_ptr<PdfPages> pages);
    friend std::unique_ptr<PdfDocument> openPdfWith(PdfOpenFunction, const QString&, QString*);
    std::unique_ptr<PdfPages> pages_;
    int count_ = 0;
    mutable std::mutex mutex_;
};

// ---- the PDF module, for PdfDocument and its tests ----

// The module's file name.
QString pdfModuleName();
// Where the module is looked for, in order: the running executable's folder;
// then, for a program that is not part of a bundle (tests, benchmarks), the
// build's bundle. Absolute folders only.
QStringList pdfModuleFolders();
// The module's open function from the first of `folders` whose module loads;
// null with the loader's reasons in *error.
PdfOpenFunction loadPdfModule(const QStringList& folders, QString* error);
// PdfDocument::open through `open`; a null `open` (no module) gives null with
// a reason in *error.
std::unique_ptr<PdfDocument> openPdfWith(PdfOpenFunction open, const QString& file, QString* error);

// Reads a picture file (whatever Qt's image readers take). A null picture,
// with a reason in *error, when the file is not a readable picture or has
// more than `maxPixels` pixels; the size is checked before decoding.
QImage readPictureFile(const QString& file, qint64 maxPixels, QString* error = nullptr);

} // namespace cv
