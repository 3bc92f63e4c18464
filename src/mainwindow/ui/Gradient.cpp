/*
 * Builds the gradient row by row in a picture of its own, erases the corners there and then draws
 * the result into the target. Erasing on the target itself would also wipe what was already drawn
 * under the corners.
 */
#include "mainwindow/ui/Gradient.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

namespace cv {

void drawGradient(QPainter& g, const QColor& top, const QColor& bottom, int corner, int x, int y, int width, int height)
{
    if (width == 0 && height == 0 && g.device()) {
        // A picture reports its size in device pixels: 200 wide at ratio 2 covers 100 drawing
        // units.
        const qreal ratio = g.device()->devicePixelRatioF();
        width = int(g.device()->width() / ratio);
        height = int(g.device()->height() / ratio);
    }
    if (width <= 0 || height <= 0)
        return;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        for (int n = 0; n < height; ++n) {
            // With 4 rows from red 200 to 100 the rows get 200, 175, 150 and 125; the bottom
            // colour itself is not reached.
            const double a = double(height - n) / height;
            const double b = double(n) / height;
            const QColor c(int(top.red() * a + bottom.red() * b), int(top.green() * a + bottom.green() * b),
                           int(top.blue() * a + bottom.blue() * b));
            p.setPen(c);
            p.drawLine(0, n, width - 1, n);
        }
        // Keep only the inside of the rounded rectangle.
        QPainterPath outside;
        outside.addRect(0, 0, width, height);
        QPainterPath inside;
        inside.addRoundedRect(0, 0, width, height, corner / 2.0, corner / 2.0);
        p.setRenderHint(QPainter::Antialiasing);
        // Clear mode removes pixels whatever the fill colour, and antialiasing smooths the cut.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside.subtracted(inside), Qt::transparent);
    }
    g.drawImage(x, y, picture);
}

} // namespace cv
