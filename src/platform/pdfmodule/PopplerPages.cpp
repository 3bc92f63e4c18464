// The PDF module: PDF pages drawn with Poppler. Built as a plug-in of its own
// and loaded by PdfDocument on first use, so Poppler and the libraries it
// needs are not loaded at start-up. It links Qt and Poppler only.
#include "platform/PdfPages.h"

#include <QFileInfo>
#include <QPainter>

#include <poppler-qt6.h>

#include <memory>

namespace {

// Poppler applies the page's /Rotate on top of the rotation it is asked for;
// asking for the opposite turn draws the page as stored.
Poppler::Page::Rotation undoRotate(Poppler::Page::Orientation o)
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

bool quarterTurned(Poppler::Page::Orientation o)
{
    return o == Poppler::Page::Landscape || o == Poppler::Page::Seascape;
}

class PopplerPages final : public cv::PdfPages {
public:
    explicit PopplerPages(std::unique_ptr<Poppler::Document> doc)
        : doc_(std::move(doc))
    {
    }

    int pageCount() const override { return doc_->numPages(); }

    QSizeF pageSize(int n) const override
    {
        if (n < 1 || n > doc_->numPages())
            return {};
        std::unique_ptr<Poppler::Page> page = doc_->page(n - 1);
        if (!page)
            return {};
        const QSizeF s = page->pageSizeF(); // after /Rotate
        return quarterTurned(page->orientation()) ? s.transposed() : s;
    }

    QImage render(int n, QSize picture) const override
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

private:
    std::unique_ptr<Poppler::Document> doc_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) cv::PdfPages* cvPdfOpen1(const QString& file, QString* error)
{
    static_assert(std::is_same_v<decltype(&cvPdfOpen1), cv::PdfOpenFunction>);
    auto fail = [&](const QString& why) -> cv::PdfPages* {
        if (error)
            *error = why;
        return nullptr;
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
    return new PopplerPages(std::move(doc));
}
