// The PDF module: PDF pages drawn with Poppler. Built as a plug-in of its own
// and loaded by PdfDocument on first use, so Poppler and the libraries it
// needs are not loaded at start-up. It links Qt and Poppler only.
#include "platform/PdfPages.h"

#include <QFileInfo>
#include <QPainter>

#include <poppler-qt6.h>

#include <algorithm>
#include <climits>
#include <cmath>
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

// Poppler's abort query: the payload is the caller's cancel flag, or 0.
bool cancelled(const QVariant& flag)
{
    const auto* cancel = reinterpret_cast<const std::atomic<bool>*>(flag.value<quintptr>());
    return cancel && cancel->load();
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

    QImage render(int n, QSize picture, const std::atomic<bool>* cancel) const override
    {
        if (n < 1 || n > doc_->numPages() || picture.isEmpty())
            return {};
        std::unique_ptr<Poppler::Page> page = doc_->page(n - 1);
        if (!page)
            return {};
        QSizeF stored = page->pageSizeF();
        if (quarterTurned(page->orientation()))
            stored.transpose();
        // Only the part of the page that lands on the picture is drawn, so
        // what a render costs follows the picture, not the page. The page's
        // lower-left corner sits on the picture's lower-left corner; in the
        // drawn page's pixels (y downwards) that is its bottom rows.
        const double pageW = std::round(stored.width());
        const double pageH = std::round(stored.height());
        if (!(pageW >= 1 && pageH >= 1 && pageW <= INT_MAX && pageH <= INT_MAX))
            return {};
        const int w = int(std::min<double>(picture.width(), pageW));
        const int h = int(std::min<double>(picture.height(), pageH));
        const int top = int(pageH - h);
        const QImage drawn = page->renderToImage(72.0, 72.0, 0, top, w, h, undoRotate(page->orientation()), nullptr,
            nullptr, cancelled, QVariant::fromValue(reinterpret_cast<quintptr>(cancel)));
        if (drawn.isNull() || (cancel && cancel->load()))
            return {};
        if (drawn.size() == picture && drawn.format() == QImage::Format_RGB32)
            return drawn; // drawn on the white paper already
        QImage out(picture, QImage::Format_RGB32);
        if (out.isNull())
            return {};
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, picture.height() - drawn.height(), drawn);
        return out;
    }

private:
    std::unique_ptr<Poppler::Document> doc_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) cv::PdfPages* cvPdfOpen2(const QString& file, QString* error)
{
    static_assert(std::is_same_v<decltype(&cvPdfOpen2), cv::PdfOpenFunction>);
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
