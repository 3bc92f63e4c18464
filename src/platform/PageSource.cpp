#include "platform/PageSource.h"

#include "BuildConfig.h"
#include "platform/PdfPages.h"
#include "platform/SharedLibrary.h"
#include "platform/SystemPaths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace cv {

PdfDocument::PdfDocument(std::unique_ptr<PdfPages> pages)
    : pages_(std::move(pages))
    , count_(pages_->pageCount())
{
}

PdfDocument::~PdfDocument() = default;

QString pdfModuleName()
{
    return QStringLiteral(CV_PDF_MODULE);
}

QStringList pdfModuleFolders()
{
    return moduleFolders();
}

PdfOpenFunction loadPdfModule(const QStringList& folders, QString* error)
{
    return reinterpret_cast<PdfOpenFunction>(loadModuleFunction(pdfModuleName(), CV_PDF_OPEN_SYMBOL, folders, error));
}

std::unique_ptr<PdfDocument> openPdfWith(PdfOpenFunction open, const QString& file, QString* error)
{
    QString why;
    PdfPages* pages = nullptr;
    if (open)
        pages = open(file, &why);
    else
        why = QStringLiteral("\"%1\" cannot be read: the PDF module (%2) could not be loaded.")
                  .arg(QFileInfo(file).fileName(), pdfModuleName());
    if (!pages) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::unique_ptr<PdfPages>(pages)));
}

namespace {

// Loaded once, on first use, from any thread; a failure is logged once.
PdfOpenFunction pdfModule()
{
    static const PdfOpenFunction module = [] {
        QString why;
        const PdfOpenFunction found = loadPdfModule(pdfModuleFolders(), &why);
        if (!found)
            qWarning().noquote() << "The PDF module could not be loaded:" << why;
        return found;
    }();
    return module;
}

} // namespace

bool PdfDocument::loadModule()
{
    return pdfModule() != nullptr;
}

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& file, QString* error)
{
    return openPdfWith(pdfModule(), file, error);
}

QSizeF PdfDocument::pageSize(int n) const
{
    const std::lock_guard lock(mutex_);
    return pages_->pageSize(n);
}

QImage PdfDocument::render(int n, QSize picture, const std::atomic<bool>* cancel) const
{
    const std::lock_guard lock(mutex_);
    return pages_->render(n, picture, cancel);
}

QImage readPictureFile(const QString& file, qint64 maxPixels, QString* error)
{
    const QString name = QFileInfo(file).fileName();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    QImageReader reader(file);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return fail(QStringLiteral("\"%1\" is too large to show (%2 x %3 pixels; at most %4 million pixels can be "
                                   "shown).")
                        .arg(name)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(maxPixels / 1'000'000));
    reader.setAllocationLimit(int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 1, 2047)));
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("\"%1\" is not a readable picture file.").arg(name));
    if (qint64(image.width()) * image.height() > maxPixels)
        return fail(QStringLiteral("\"%1\" is too large to show.").arg(name));
    return image;
}

} // namespace cv
