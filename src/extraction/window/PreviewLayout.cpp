/*
 * Builds and paints the strip of label previews. layoutPreview scales the frame to the strip, cuts
 * one picture per grid position from the page, drops those that cellHoldsPrint finds blank, and
 * works out the scroll range from the rest. paintPreview then draws that finished layout without
 * recomputing anything.
 */
#include "extraction/window/PreviewLayout.h"

#include "extraction/window/RepeatFields.h"

#include <QPainter>

namespace cv::extraction {

bool cellHoldsPrint(const QImage& picture)
{
    // In RGB32 pixel() reports full alpha, so white compares equal to 0xFFFFFFFF whatever format
    // came in.
    const QImage img
        = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (int x = 1; x < img.width(); ++x) {
        for (int y = 1; y < img.height(); ++y) {
            if (img.pixel(x, y) != 0xFFFFFFFFu)
                return true;
        }
    }
    return false;
}

PreviewLayout layoutPreview(const PreviewSource& s, int width, int height, int scrollValue)
{
    PreviewLayout out;
    const bool drawable = !s.image.isNull() && s.labelWid > 0 && s.labelHei > 0 && s.crop.width() > 0
        && s.crop.height() > 0 && height > 20;
    if (drawable) {
        // Cells are shrunk but never enlarged, leaving 10 pixels above and below: a 300 x 400
        // label in a strip 220 high gets m = 0.5 and a 150 x 200 cell.
        double m = 1.0;
        if (height < s.labelHei + 20)
            m = double(height - 20) / double(s.labelHei);
        const int P = int(s.labelWid * m);
        const int Q = int(s.labelHei * m);
        const int R = int(s.crop.width() * m);
        const int S = int(s.crop.height() * m);
        out.cellWidth = P;
        out.cellHeight = Q;
        out.rowTop = 10;
        if (Q + 20 < height)
            out.rowTop = (height - Q) / 2;
        // Truncation can bring a very thin frame down to zero pixels, which leaves no cell to
        // paint.
        if (P > 0 && Q > 0) {
            const int across = qMin(s.across, kMaxRepeats);
            const int down = qMin(s.down, kMaxRepeats);
            int z = 10 - scrollValue;
            QImage work(P, Q, QImage::Format_RGB32);
            for (int i = 0; i < down; ++i) {
                for (int j = 0; j < across; ++j) {
                    // The same image serves every cell, so the previous one must be wiped; a crop
                    // smaller than the frame does not cover it all.
                    work.fill(Qt::white);
                    {
                        // The painter's block ends before the picture is read and copied below.
                        QPainter p(&work);
                        p.setRenderHint(QPainter::SmoothPixmapTransform);
                        // Steps by crop size plus gap: with xPos 30, crop left 5, crop width 100
                        // and hSpace 12, column 2 starts at 259.
                        const QRect from(s.xPos + s.crop.left() + j * (s.crop.width() + s.hSpace),
                            s.yPos + s.crop.top() + i * (s.crop.height() + s.vSpace), s.crop.width(), s.crop.height());
                        if (R > 0 && S > 0)
                            p.drawImage(QRect(0, 0, R, S), s.image, from);
                    }
                    if (!cellHoldsPrint(work))
                        continue;
                    out.cells.append({ work.copy(), z });
                    // Only kept cells advance the position, so blank ones leave no hole in the
                    // row.
                    z += P + 10;
                }
            }
        }
    }
    // Three cells 100 wide need 340 pixels, so a strip of 300 scrolls by up to 40.
    const int fullWidth = 10 + int(out.cells.size()) * (out.cellWidth + 10);
    if (!out.cells.isEmpty() && width < fullWidth) {
        out.scrollEnabled = true;
        out.scrollMaximum = fullWidth - width;
        out.scrollValue = qBound(0, scrollValue, out.scrollMaximum);
    } else {
        out.scrollEnabled = false;
        out.scrollMaximum = 0;
        out.scrollValue = 0;
    }
    return out;
}

void paintPreview(QImage& target, const PreviewLayout& layout)
{
    QPainter p(&target);
    p.fillRect(target.rect(), QColor::fromRgb(kPreviewBackdrop));
    const int P = layout.cellWidth, Q = layout.cellHeight, U = layout.rowTop;
    for (const PreviewCell& cell : layout.cells) {
        // The four translucent rectangles overlap, so the shadow is three layers deep next to the
        // cell and one layer at its outer edge.
        for (int k = 0; k <= 3; ++k)
            p.fillRect(QRect(cell.x - k, U - k, P + 2 * k, Q + 2 * k), QColor(0, 0, 0, 13)); // 95 % transparent
        p.drawImage(cell.x, U, cell.picture);
    }
}

} // namespace cv::extraction
