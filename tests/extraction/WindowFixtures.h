#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace cv::test {

// A sheet of `across` x `down` labels of 4 x 6 in (288 x 432 pt) at the
// top-left of a page, each with a dark bar and a box, the rest white.
inline QImage labelSheet(int width, int height, int across, int down)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    const int w = width / qMax(1, across), h = height / qMax(1, down);
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j) {
            const QRect cell(j * w + 8, i * h + 8, w - 16, h - 16);
            p.setPen(QPen(Qt::black, 3));
            p.drawRect(cell);
            p.fillRect(cell.adjusted(12, 12, -12, -cell.height() * 3 / 4), Qt::black);
            p.fillRect(cell.adjusted(12, cell.height() / 2, -cell.width() / 2, -12), QColor(0x30, 0x30, 0x30));
        }
    return page;
}

// Writes a one-page US Letter PDF holding `sheet` over the whole page.
inline bool writeSheetPdf(const QString& file, const QImage& sheet)
{
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(72);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    p.drawImage(QRect(0, 0, 612, 792), sheet);
    return p.end();
}

} // namespace cv::test
