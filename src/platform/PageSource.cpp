#include "platform/PageSource.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <poppler-qt6.h>

namespace cv {

PdfDocument::PdfDocument(std::unique_ptr<Poppler::Document> doc)
    : doc_(std::move(doc))
{
}

PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& file, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<PdfDocument>();
    };
    const QString name = QFileInfo(file).fileName();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    if (!doc)
        return fail(QStringLiteral("\"%1\" is not a readable PDF file.").arg(name));
    if (doc->isLocked())
        return fail(QStringLiteral("\"%1\" is protected with a password.").arg(name));
    if (doc->numPages() < 1)
        return fail(QStringLiteral("\"%1\" has no pages.").arg(name));
    doc->setRenderHint(Poppler::Document::Antialiasing, true);
    doc->setRenderHint(Poppler::Document::TextAntialiasing, true);
    doc->setRenderHint(Poppler::Document::ThinLineSolid, false);
    doc->setPaperColor(Qt::white);
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(doc)));
}

int PdfDocument::pageCount() const
{
    return doc_->numPages();
}

// Poppler applies the page's /Rotate on top of the rotation it is asked for;
// asking for the opposite turn draws the page as stored.
static Poppler::Page::Rotation undoRotate(Poppler::Page::Orientation o)
{
    switch (o) {
    case Poppler::Page::Landscape: // /Rotate 90
        return Poppler::Page::Rotate270;
    case Poppler::Page::UpsideDown:
        return Poppler::Page::Rotate180;
    case Poppler::Page::Seascape: // /Rotate 270
        return Poppler::Page::Rotate90;
    default:
        return Poppler::Page::Rotate0;
    }
}

static bool quarterTurned(Poppler::Page::Orientation o)
{
    return o == Poppler::Page::Landscape || o == Poppler::Page::Seascape;
}

QSizeF PdfDocument::pageSize(int n) const
{
    if (n < 1 || n > doc_->numPages())
        return {};
    std::unique_ptr<Poppler::Page> page = doc_->page(n - 1);
    if (!page)
        return {};
    const QSizeF s = page->pageSizeF(); // after /Rotate
    return quarterTurned(page->orientation()) ? s.transposed() : s;
}

QImage PdfDocument::render(int n, QSize picture) const
{
    if (n < 1 || n > doc_->numPages() || picture.isEmpty())
        return {};
    std::unique_ptr<Poppler::Page> page = doc_->page(n - 1);
    if (!page)
        return {};
    const QImage drawn = page->renderToImage(72.0, 72.0, -1, -1, -1, -1, undoRotate(page->orientation()));
    if (drawn.isNull())
        return {};
    QImage out(picture, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    // PDF pages grow upwards from their lower-left corner.
    p.drawImage(0, picture.height() - drawn.height(), drawn);
    return out;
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
