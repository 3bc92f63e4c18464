// Draws the bundle's pictures at build time: tab icons, status marks, neutral
// courier name badges and the illustrated help pages. Everything here is our
// own drawing; the courier badges carry only the courier's name as text.
//
//   make_pictures OUTPUT_FOLDER
#include "app/PictureTable.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// The palette shared by the drawings. A QColor is a plain value and may be built before main()
// runs; a QFont needs the application object first, which is why fonts are made on demand by
// font().
const QColor kBlue(0x32, 0x7B, 0xBC);
const QColor kGrey(0x8A, 0x8F, 0x96);
const QColor kGreen(0x2E, 0x9E, 0x4F);
const QColor kOrange(0xE0, 0x8A, 0x1E);
const QColor kRed(0xC8, 0x3A, 0x3A);
const QColor kInk(0x33, 0x36, 0x3B);

// Sizes are in pixels, not points, so the text keeps its proportion to the picture whatever
// resolution the image reports.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Fills the ellipse without an outline and leaves the painter with no pen and the fill as brush,
// so a caller that draws lines or text next has to set its own pen.
void disc(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
}

// The corners are fractions of `r`, so the mark grows with the picture: in a box of 100 by 100 at
// the origin it runs from (22, 52) down to (42, 72) and up to (78, 30).
void tickMark(QPainter& p, const QRectF& r, const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // drawPath also fills an open path, joining its ends; with a brush left over from disc() the
    // tick would become a solid triangle.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
    path.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
    p.drawPath(path);
}

// Takes one side length, since the picture is meant to be square. `on` picks the blue, tinted
// look, otherwise it is grey on white.
void plusIcon(QPainter& p, int s, bool on)
{
    const QColor c = on ? kBlue : kGrey;
    QPen pen(c, s * 0.07);
    p.setPen(pen);
    p.setBrush(on ? QColor(0xE6, 0xF0, 0xFA) : Qt::white);
    // The pen is centred on the ellipse's edge, so half its width lies outside: the ring reaches
    // to 0.08 - 0.035 = 0.045 of the side from the border and is not cut off.
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    QPen bar(c, s * 0.1, Qt::SolidLine, Qt::RoundCap);
    p.setPen(bar);
    p.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.72));
    p.drawLine(QPointF(s * 0.28, s * 0.5), QPointF(s * 0.72, s * 0.5));
}

// Draws eight teeth, then a round body over their inner ends, then the hole. The hole is painted
// in the tint or white, not cut out, so it does not let the background through.
void gearIcon(QPainter& p, int s, bool on)
{
    const QColor c = on ? kBlue : kGrey;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.save();
    // With the origin in the centre one tooth rectangle serves for all eight: eight turns of 45
    // degrees make a full circle. save() and restore() keep the shift and the turns from reaching
    // what the caller draws next.
    p.translate(s / 2.0, s / 2.0);
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-s * 0.07, -s * 0.44, s * 0.14, s * 0.2), 2, 2);
        p.rotate(45);
    }
    // The teeth span 0.24 to 0.44 of the side from the centre and the body has a radius of 0.3, so
    // they overlap by 0.06 and no gap shows between them.
    p.drawEllipse(QPointF(0, 0), s * 0.3, s * 0.3);
    p.setBrush(on ? QColor(0xE6, 0xF0, 0xFA) : Qt::white);
    p.drawEllipse(QPointF(0, 0), s * 0.13, s * 0.13);
    p.restore();
}

// The shackle is drawn first and the body over it, which hides the lower ends of the shackle's
// legs; the keyhole comes last.
void padlock(QPainter& p, int w, int h)
{
    p.setPen(QPen(kGrey, w * 0.09));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, from three o'clock counter-clockwise, so this is
    // the upper half of the ellipse. Its box runs from 0.08 to 0.60 of the height, so the arc ends
    // at 0.34, where the two legs take over and go down to 0.46, just below the body's top edge at
    // 0.44.
    p.drawArc(QRectF(w * 0.28, h * 0.08, w * 0.44, h * 0.52), 0, 180 * 16);
    p.drawLine(QPointF(w * 0.28, h * 0.34), QPointF(w * 0.28, h * 0.46));
    p.drawLine(QPointF(w * 0.72, h * 0.34), QPointF(w * 0.72, h * 0.46));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD9, 0xA4, 0x3A));
    p.drawRoundedRect(QRectF(w * 0.16, h * 0.44, w * 0.68, h * 0.5), w * 0.08, w * 0.08);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(w * 0.5, h * 0.64), w * 0.06, w * 0.06);
    p.drawRect(QRectF(w * 0.47, h * 0.66, w * 0.06, h * 0.14));
}

// A neutral badge: light grey rounded box, dark grey border and the name.
void badge(QPainter& p, int w, int h, const QString& name)
{
    p.setPen(QPen(kGrey, 2));
    p.setBrush(QColor(0xF2, 0xF3, 0xF5));
    // Drawn one pixel in from the border because the two-pixel pen is centred on the edge; at the
    // border itself half of the line would be lost.
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
    p.setPen(kInk);
    // Starts at half the badge's height and shrinks a pixel at a time until the name leaves about
    // 7 pixels free on both sides. At 8 pixels it stops, so a name that is still too long is drawn
    // at that size and may run past the margin.
    QFont f = font(h / 2, true);
    QFontMetrics fm(f);
    while (fm.horizontalAdvance(name) > w - 14 && f.pixelSize() > 8) {
        f.setPixelSize(f.pixelSize() - 1);
        // Font metrics belong to the font they were made from, so they are made anew after a size
        // change; with the old ones the width would stay the same and the loop would run down to 8
        // pixels.
        fm = QFontMetrics(f);
    }
    p.setFont(f);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, name);
}

// An illustrated help page: a heading, a mock window and numbered notes. A
// step's heading ("Step N of 4: ...") leaves the place of N to the help
// window, which draws the step number in its badge there.
void helpPage(QPainter& p, int w, int h, const QString& heading, const QStringList& notes, int highlight)
{
    // Everything is painted in layers from back to front: page, title bar, window frame, rows,
    // then the notes to the right of the frame. Sizes are mostly fixed pixels; the frame's width
    // and the notes' column follow the picture's size.
    p.fillRect(0, 0, w, h, QColor(0xFA, 0xFA, 0xFA));
    p.fillRect(0, 0, w, 44, kBlue);
    p.setPen(Qt::white);
    p.setFont(font(20, true));
    // Takes the number out of a step's heading: "Step 2 of 4: Open the saved page" yields "of 4:
    // Open the saved page". A heading without this form, such as "Printing from a PDF viewer", is
    // drawn whole.
    static const QRegularExpression step(QStringLiteral("^Step \\d+ (of .*)$"));
    const QRegularExpressionMatch m = step.match(heading);
    if (m.hasMatch()) {
        using cv::PictureTable::kStepBadge;
        // The place of the badge comes from the shared picture table, so moving it there moves the
        // gap in the heading too.
        const QRect badge(kStepBadge.left, kStepBadge.top, kStepBadge.width, kStepBadge.height);
        p.drawText(QRect(0, 0, badge.left() - 6, 44), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Step"));
        // QRect::right() is the last pixel inside the badge, so adding 7 leaves 6 free pixels, the
        // same gap as on the left of it. The width ends the text 16 pixels before the picture's
        // edge.
        p.drawText(
            QRect(badge.right() + 7, 0, w - badge.right() - 23, 44), Qt::AlignVCenter | Qt::AlignLeft, m.captured(1));
    } else {
        p.drawText(QRect(16, 0, w - 32, 44), Qt::AlignVCenter | Qt::AlignLeft, heading);
    }

    // Multiplied before dividing, as 55 / 100 alone is 0 in whole numbers. The frame starts 64
    // pixels from the top and ends 24 above the bottom.
    const QRect frame(24, 64, w * 55 / 100, h - 88);
    p.setPen(QPen(QColor(0xC8, 0xCC, 0xD2), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 6, 6);
    p.fillRect(QRect(frame.left() + 1, frame.top() + 1, frame.width() - 2, 24), QColor(0xE8, 0xEA, 0xEE));
    for (int i = 0; i < 3; ++i)
        disc(p, QRectF(frame.left() + 8 + i * 16, frame.top() + 7, 10, 10), QColor(0xB8, 0xBC, 0xC4));
    const int rowTop = frame.top() + 40;
    // The rows do not scale with the height: the last one ends at 64 + 40 + 5 * 34 + 22 = 296, so
    // the picture has to be at least 320 high for the frame to hold them. `highlight` counts from
    // 0; a value outside 0 to 5 marks no row.
    for (int i = 0; i < 6; ++i) {
        const QRect row(frame.left() + 16, rowTop + i * 34, frame.width() - 32, 22);
        p.fillRect(row, i == highlight ? QColor(0xDC, 0xEA, 0xF7) : QColor(0xF0, 0xF1, 0xF3));
        if (i == highlight) {
            p.setPen(QPen(kBlue, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(row.adjusted(-3, -3, 3, 3));
        }
    }
    p.setPen(kInk);
    p.setFont(font(15));
    int y = 72;
    const int left = frame.right() + 24;
    // The notes are stacked by their measured height: a note that wraps to 40 pixels puts the next
    // one 58 further down.
    for (int i = 0; i < notes.size(); ++i) {
        disc(p, QRectF(left, y + 2, 22, 22), kBlue);
        p.setPen(Qt::white);
        p.setFont(font(13, true));
        p.drawText(QRectF(left, y + 2, 22, 22), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(kInk);
        // Has to be set before boundingRect, which measures with the painter's present font; the
        // number in the disc has just used a smaller, bold one.
        p.setFont(font(15));
        const QRect text(left + 32, y, w - left - 48, 90);
        const QRect used = p.boundingRect(text, Qt::TextWordWrap, notes[i]);
        p.drawText(text, Qt::TextWordWrap, notes[i]);
        y += used.height() + 18;
    }
}

// Shows a page with a marked label on the left and, by an arrow, the result on the right. `scaled`
// changes the size of the right-hand frame and the caption under it, nothing else.
void labelSheet(QPainter& p, int w, int h, const QString& heading, bool scaled)
{
    p.fillRect(0, 0, w, h, Qt::white);
    p.setPen(kInk);
    p.setFont(font(20, true));
    p.drawText(QRect(20, 10, w - 40, 34), Qt::AlignLeft | Qt::AlignVCenter, heading);
    const QRect page(40, 56, w * 45 / 100, h - 80);
    p.setPen(QPen(QColor(0xB0, 0xB4, 0xBA), 1));
    p.setBrush(QColor(0xF7, 0xF7, 0xF7));
    p.drawRect(page);
    const QRect label(page.left() + 30, page.top() + 30, page.width() * 55 / 100, page.height() * 45 / 100);
    p.setBrush(Qt::white);
    p.setPen(QPen(kInk, 1));
    p.drawRect(label);
    // Five bars stand for text, each a tenth of the label's width shorter than the one above: 80,
    // 70, 60, 50 and 40 percent.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRect(label.left() + 12, label.top() + 14 + i * 22, label.width() * (80 - i * 10) / 100, 8),
                   QColor(0x9A, 0x9E, 0xA6));
    p.setPen(QPen(kRed, 3, Qt::DashLine));
    // The dashed frame surrounds the label, so a white brush left from before would paint over the
    // bars inside it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(label.adjusted(-6, -6, 6, 6));
    const QRect out(page.right() + 60, page.top() + 40, scaled ? 170 : 200, scaled ? 250 : 300);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(out);
    p.setFont(font(14));
    p.drawText(QRect(out.left(), out.bottom() + 8, 260, 40), Qt::AlignLeft | Qt::TextWordWrap,
               scaled ? QStringLiteral("Scale the page until the label fills the frame")
                      : QStringLiteral("The label area printed on its own"));
    QPen arrow(kBlue, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arrow);
    const QPointF from(label.right() + 14, label.center().y());
    const QPointF to(out.left() - 12, out.center().y());
    p.drawLine(from, to);
    // The arrow's head goes 12 pixels back and 10 up or down from the tip. It is not turned with
    // the shaft, so it suits an arrow that runs mostly to the right.
    p.drawLine(to, to + QPointF(-12, -10));
    p.drawLine(to, to + QPointF(-12, 10));
}

using Painter = std::function<void(QPainter&, int, int)>;

// Finds the drawing for a picture's name and returns it as a function that main() calls later with
// a painter and the size. Names must match exactly, including case; an unknown one gives an empty
// function, which the caller has to test before calling. The returned lambdas hold their captures
// by value, since the locals here are gone when they run.
Painter painterFor(const QString& name)
{
    if (name == QLatin1String("authPassIcon"))
        return [](QPainter& p, int w, int h) { padlock(p, w, h); };
    if (name == QLatin1String("tick"))
        return [](QPainter& p, int w, int h) {
            disc(p, QRectF(1, 1, w - 2, h - 2), kGreen);
            tickMark(p, QRectF(0, 0, w, h), Qt::white, w * 0.12);
        };
    if (name == QLatin1String("authTick"))
        return [](QPainter& p, int w, int h) {
            disc(p, QRectF(2, 2, w - 4, h - 4), kGreen);
            tickMark(p, QRectF(0, 0, w, h), Qt::white, w * 0.1);
        };
    if (name == QLatin1String("exclaim"))
        return [](QPainter& p, int w, int h) {
            QPainterPath tri;
            tri.moveTo(w / 2.0, 1);
            tri.lineTo(w - 1, h - 2);
            tri.lineTo(1, h - 2);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(kOrange);
            p.drawPath(tri);
            p.setPen(Qt::white);
            p.setFont(font(h * 2 / 3, true));
            // The text box leaves out the top sixth, which moves the mark down from the triangle's
            // point into its wider part.
            p.drawText(QRect(0, h / 6, w, h * 5 / 6), Qt::AlignCenter, QStringLiteral("!"));
        };
    if (name == QLatin1String("cross"))
        return [](QPainter& p, int w, int h) {
            disc(p, QRectF(1, 1, w - 2, h - 2), kRed);
            p.setPen(QPen(Qt::white, w * 0.12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(w * 0.32, h * 0.32), QPointF(w * 0.68, h * 0.68));
            p.drawLine(QPointF(w * 0.68, h * 0.32), QPointF(w * 0.32, h * 0.68));
        };
    if (name == QLatin1String("paused"))
        return [](QPainter& p, int w, int h) {
            disc(p, QRectF(1, 1, w - 2, h - 2), kGrey);
            // The two bars cover 0.34 to 0.45 and 0.55 to 0.66 of the width, so they lie evenly
            // about the middle with a gap of 0.10.
            p.fillRect(QRectF(w * 0.34, h * 0.28, w * 0.11, h * 0.44), Qt::white);
            p.fillRect(QRectF(w * 0.55, h * 0.28, w * 0.11, h * 0.44), Qt::white);
        };
    if (name == QLatin1String("resume"))
        return [](QPainter& p, int w, int h) {
            disc(p, QRectF(1, 1, w - 2, h - 2), kGreen);
            QPainterPath tri;
            // The corners average to about 0.507 of the width and 0.5 of the height, so the
            // triangle's centre of mass sits in the middle of the disc.
            tri.moveTo(w * 0.4, h * 0.28);
            tri.lineTo(w * 0.72, h * 0.5);
            tri.lineTo(w * 0.4, h * 0.72);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(tri);
        };
    // The two names share one drawing: "AddOn" ends in "On" and gets the active colours, "Add"
    // does not. The pairs below work the same way.
    if (name == QLatin1String("Add") || name == QLatin1String("AddOn")) {
        const bool on = name.endsWith(QLatin1String("On"));
        return [on](QPainter& p, int w, int) { plusIcon(p, w, on); };
    }
    if (name == QLatin1String("Maintenance") || name == QLatin1String("MaintenanceOn")) {
        const bool on = name.endsWith(QLatin1String("On"));
        return [on](QPainter& p, int w, int) { gearIcon(p, w, on); };
    }
    if (name == QLatin1String("previewIco") || name == QLatin1String("previewIcoOn")) {
        const bool on = name.endsWith(QLatin1String("On"));
        return [on](QPainter& p, int w, int h) {
            const QColor c = on ? Qt::white : kGrey;
            // The pen width and the pupil's radius are pixels, not fractions of the picture, so
            // they stay as thin in a larger one.
            p.setPen(QPen(c, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1, 2, w - 2, h - 4));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), 2.6, 2.6);
        };
    }
    static const struct {
        const char* name;
        const char* text;
    } couriers[] = {
        {"amazon", "Amazon"}, {"dpd", "DPD"}, {"ebay", "eBay"}, {"fedex", "FedEx"},
        {"ups", "UPS"}, {"usps", "USPS"}, {"amazon_workspaces", "Amazon WorkSpaces"},
    };
    for (const auto& c : couriers)
        if (name == QLatin1String(c.name)) {
            const QString text = QString::fromLatin1(c.text);
            return [text](QPainter& p, int w, int h) { badge(p, w, h, text); };
        }
    if (name == QLatin1String("custStep1"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Step 1 of 4: Save the label page"),
                     {QStringLiteral("Open the page with your shipping label in your browser or application."),
                      QStringLiteral("Choose Print, then save the page as a PDF file instead of printing it.")},
                     1);
        };
    if (name == QLatin1String("custStep2"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Step 2 of 4: Open the saved page"),
                     {QStringLiteral("Drop the saved PDF file on the extraction window."),
                      QStringLiteral("The first page is shown under the label frame.")},
                     2);
        };
    if (name == QLatin1String("custStep3"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Step 3 of 4: Place the label"),
                     {QStringLiteral("Rotate, scale and move the page until the label fills the frame."),
                      QStringLiteral("Crop away anything that should not be printed.")},
                     3);
        };
    if (name == QLatin1String("custStep4"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Step 4 of 4: Save the settings"),
                     {QStringLiteral("Press Save: the printer keeps these settings."),
                      QStringLiteral("From now on print the full page to this printer: only the label comes out.")},
                     4);
        };
    if (name == QLatin1String("custStepPre"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Printing from a PDF viewer"),
                     {QStringLiteral("Open the label's PDF file in your PDF viewer."),
                      QStringLiteral("Print it to this printer with the page scaling set to 100 %.")},
                     0);
        };
    if (name == QLatin1String("extracPrinSet"))
        return [](QPainter& p, int w, int h) {
            helpPage(p, w, h, QStringLiteral("Extraction settings saved"),
                     {QStringLiteral("Print the whole page from the web site as you always do."),
                      QStringLiteral("Pick this printer in the print dialog and keep the page size the printer offers.")},
                     5);
        };
    if (name == QLatin1String("extractionExample"))
        return [](QPainter& p, int w, int h) {
            labelSheet(p, w, h, QStringLiteral("Extracting a label from a full page"), false);
        };
    if (name == QLatin1String("scaleSet"))
        return [](QPainter& p, int w, int h) {
            labelSheet(p, w, h, QStringLiteral("Setting the scale"), true);
        };
    if (name == QLatin1String("updateIcon"))
        return [](QPainter& p, int w, int h) {
            // The margin is a fixed 8 pixels, so the width and height have to be more than 16 for
            // a disc to be left. The arrow on it points down to a base line: the head's two
            // strokes meet at 0.68 of the height, the line lies at 0.78.
            disc(p, QRectF(8, 8, w - 16, h - 16), kBlue);
            p.setPen(QPen(Qt::white, w * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(w * 0.5, h * 0.26), QPointF(w * 0.5, h * 0.66));
            p.drawLine(QPointF(w * 0.32, h * 0.5), QPointF(w * 0.5, h * 0.68));
            p.drawLine(QPointF(w * 0.68, h * 0.5), QPointF(w * 0.5, h * 0.68));
            p.drawLine(QPointF(w * 0.3, h * 0.78), QPointF(w * 0.7, h * 0.78));
        };
    // Converts to an empty function: the name has no drawing.
    return {};
}

} // namespace

// Goes through the picture table, draws each entry in memory and writes it to the output folder. A
// failure is counted and the loop goes on, so one run reports all the pictures that went wrong;
// the exit code is 2 for wrong usage, 1 after a failure, else 0.
int main(int argc, char* argv[])
{
    // The platform is chosen while QGuiApplication is constructed, so this must come first. The
    // offscreen one needs no display, and drawing text needs the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built because QGuiApplication takes the options meant for
    // Qt out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    int failures = 0;
    for (const auto& e : cv::PictureTable::kEntries) {
        const QString name = QString::fromLatin1(e.name);
        const Painter draw = painterFor(name);
        const QString file = QString::fromLatin1(e.file);
        const bool jpeg = file.endsWith(QLatin1String(".jpg"));
        // JPEG stores no transparency, so those pictures are opaque on white and the others start
        // fully transparent. The fill is needed in both cases, as a new QImage holds undefined
        // pixels.
        QImage image(e.width, e.height, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.fill(jpeg ? QColor(Qt::white) : QColor(Qt::transparent));
        if (draw) {
            // The painter lives in this block so that it has finished with the image before the
            // image is saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            draw(p, e.width, e.height);
        } else {
            std::fprintf(stderr, "make_pictures: no drawing for %s\n", e.name);
            ++failures;
            continue;
        }
        // Written beside the target and renamed, so a half-written file never
        // looks finished to the build.
        const QString target = out.filePath(file);
        const QString temp = target + QStringLiteral(".tmp");
        // The format is named because the ".tmp" ending does not tell it. 92 is the JPEG quality;
        // -1 leaves the PNG setting to Qt.
        if (!image.save(temp, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1) || !QDir().rename(temp, target)) {
            // QDir::rename does not replace an existing file, so with a picture from an earlier
            // run in place the first rename fails; the old one is removed and the rename is tried
            // again.
            QFile::remove(target);
            if (!QDir().rename(temp, target)) {
                std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(target));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
