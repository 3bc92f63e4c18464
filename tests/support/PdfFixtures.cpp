/*
 * Builds PDF files as byte arrays, with no PDF library. The page builders turn sizes and content
 * operators into object bodies, and makePdfObjects() numbers those bodies by their place in the
 * list and adds the cross-reference table and trailer. References such as "4 0 R" are therefore
 * written by hand and hold only while the list keeps its order, with the catalogue first. The
 * content helpers return bare operators, meant for PdfPage::content.
 */
#include "PdfFixtures.h"

#include <QFile>

namespace cv::test {

// Fixed notation, because PDF numbers have no exponent form: 612 becomes "612.00".
static QByteArray num(double v)
{
    return QByteArray::number(v, 'f', 2);
}

QByteArray makePdfObjects(const QList<QByteArray>& objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its "N 0 obj" line.
        // The header is 9 bytes long, so object 1 starts at offset 9.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Entry 0 heads the free list, so the count is one more than the objects. An entry must be
    // exactly 20 bytes, which is why a blank stands before the line end.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QByteArray pdfStream(const QByteArray& dictionaryEntries, const QByteArray& data, bool compressed)
{
    // qCompress writes a 4-byte length, then the zlib stream /FlateDecode reads.
    const QByteArray body = compressed ? qCompress(data, 9).mid(4) : data;
    return "<<" + (dictionaryEntries.isEmpty() ? QByteArray() : " " + dictionaryEntries)
        + (compressed ? " /Filter /FlateDecode" : "") + " /Length " + QByteArray::number(body.size()) + " >>\nstream\n"
        + body + "\nendstream";
}

QByteArray makePdf(const QList<PdfPage>& pages)
{
    QList<QByteArray> objects; // object i + 1
    QByteArray kids;
    // Objects 1 to 3 are the catalogue, page tree and font; each page then takes two numbers. Page
    // 0 is object 4 with content 5, page 1 is object 6 with content 7.
    const int firstPage = 4;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    for (int i = 0; i < pages.size(); ++i) {
        const PdfPage& p = pages[i];
        QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(p.width) + " " + num(p.height)
            + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + QByteArray::number(firstPage + 2 * i + 1)
            + " 0 R";
        if (p.rotate != 0)
            page += " /Rotate " + QByteArray::number(p.rotate);
        objects << page + " >>";
        objects << pdfStream({}, p.content, p.compressed);
    }
    return makePdfObjects(objects);
}

QByteArray compressedBombPdf(double width, double height, int operators)
{
    const QByteArray fill = "0 0 " + num(width) + " " + num(height) + " re f\n";
    return makePdf({ PdfPage { width, height, 0, fill.repeated(operators), true } });
}

QByteArray pictureBombPdf(double width, double height, int side)
{
    // Widened before multiplying: a side of 50000 needs 2,500,000,000 samples, more than a 32-bit
    // int holds.
    const QByteArray samples(qsizetype(side) * side, '\x80');
    return makePdfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(width) + " " + num(height)
            + "] /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >>",
        pdfStream({}, "q " + num(width) + " 0 0 " + num(height) + " 0 0 cm /Im1 Do Q\n", false),
        pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height "
                + QByteArray::number(side) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
            samples, true),
    });
}

QByteArray pageTreeLoopPdf(bool alsoAPage)
{
    // Object 3 is written either way; without `alsoAPage` no Kids array names it.
    return makePdfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        alsoAPage ? "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>" : "<< /Type /Pages /Kids [2 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        pdfStream({}, "0 0 10 10 re f\n", false),
    });
}

bool writePdf(const QString& file, const QList<PdfPage>& pages)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = makePdf(pages);
    // The flush makes a late write error count in the result.
    return f.write(data) == data.size() && f.flush();
}

QByteArray cornerMarkers(double width, double height)
{
    // PDF's origin is the bottom left, so the top square starts at height - 20.
    return "1 0 0 rg 0 " + num(height - 20) + " 20 20 re f\n" + "0 1 0 rg 0 0 20 20 re f\n" + "0 0 1 rg "
        + num(width - 20) + " 0 20 20 re f\n";
}

QByteArray textAndBarcode(double width, double height)
{
    QByteArray c = "0 0 0 rg BT /F1 18 Tf 36 " + num(height - 60) + " Td (SHIP TO: Corvantis Test Label) Tj ET\n";
    c += "BT /F1 12 Tf 36 " + num(height - 80) + " Td (1234 Example Road, Springfield 00000) Tj ET\n";
    double x = 36;
    for (int i = 0; i < 60 && x < width - 36; ++i) {
        // Widths cycle through 1, 2, 3 and gaps alternate 1, 2: the first bars start at x = 36,
        // 38, 42 and 46. The pattern is fixed, so each run draws the same page.
        const double w = 1 + (i * 7 % 3);
        c += num(x) + " " + num(height / 2) + " " + num(w) + " 80 re f\n";
        x += w + 1 + (i * 5 % 2);
    }
    return c;
}

} // namespace cv::test
