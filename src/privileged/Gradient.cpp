/*
 * Builds the gradient row by row in a transparent off-screen image, clipped to the rounded shape,
 * then draws it in one call, so the caller's painter keeps its own pen and clip.
 */
#include "privileged/Gradient.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cv::MainMod {

void gradient(QPainter& g, quint32 topColour, quint32 bottomColour, int corner, int left, int top, int width,
              int height)
{
    try {
        if (!g.device())
            return;
        if (width == 0)
            width = g.device()->width();
        if (height == 0)
            height = g.device()->height();
        // Also guarantees a nonzero height for the division in the loop.
        if (width <= 0 || height <= 0)
            return;
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The inner block ends this painter before the picture is drawn.
            QPainter p(&picture);
            QPainterPath clip;
            // The radius is half of `corner`: 10 gives 5.
            clip.addRoundedRect(QRectF(0, 0, width, height), corner / 2.0, corner / 2.0);
            p.setClipPath(clip);
            auto channel = [](quint32 c, int shift) { return int((c >> shift) & 0xff); };
            for (int n = height; n >= 0; --n) {
                const double t = double(n) / height;
                auto mix = [&](int shift) {
                    // At height 4, row 2 has t = 0.5, so 0 and 255 mix to 127.5, rounded to 128.
                    return int(std::lround((1 - t) * channel(topColour, shift) + t * channel(bottomColour, shift)));
                };
                p.setPen(QColor(mix(16), mix(8), mix(0)));
                p.drawLine(0, n, width, n);
            }
        }
        g.drawImage(left, top, picture);
    } catch (...) {
        // Drawing errors are dropped: the control simply shows less.
    }
}

} // namespace cv::MainMod
