#include "HostileFiles.h"

#include "PdfFixtures.h"

#include <zlib.h>

#include <stdexcept>

namespace cv::test {

namespace {

// Raw deflate of `input` with a full flush: the compressor starts afresh after
// it, so the same input gives the same bytes again.
QByteArray deflateBlock(z_stream& z, const QByteArray& input, int flush)
{
    QByteArray out(qsizetype(deflateBound(&z, uLong(input.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    z.avail_in = uInt(input.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, flush);
    if (result != Z_OK && result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.truncate(out.size() - qsizetype(z.avail_out));
    return out;
}

QByteArray pageWithContent(const QByteArray& contentEntries, const QByteArray& content)
{
    return makePdfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        "<< " + contentEntries + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
            + "\nendstream",
    });
}

} // namespace

QByteArray deflatedZeros(qint64 bytes)
{
    constexpr qint64 chunk = 1 << 20;
    z_stream z {};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    const QByteArray zeros(chunk, '\0');
    QByteArray out("\x78\xda", 2); // zlib header: deflate, 32 KiB window, best compression
    if (bytes >= chunk) {
        const QByteArray block = deflateBlock(z, zeros, Z_FULL_FLUSH);
        out.reserve(out.size() + block.size() * (bytes / chunk) + 64);
        for (qint64 i = 0; i < bytes / chunk; ++i)
            out += block;
    }
    out += deflateBlock(z, QByteArray(bytes % chunk, '\0'), Z_FINISH);
    deflateEnd(&z);
    // Adler-32 of zero bytes: the first sum stays 1, the second is the count.
    const quint32 adler = quint32((bytes % 65521) << 16) | 1u;
    for (int shift : { 24, 16, 8, 0 })
        out += char((adler >> shift) & 0xff);
    return out;
}

QByteArray nestedFormsPdf(int depth, int copies)
{
    // Object 4 is the page's content; forms 1..depth are objects 5.. in turn.
    QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /F 5 0 R >> >> "
        "/Contents 4 0 R >>",
        pdfStream({}, "/F Do\n", false),
    };
    for (int level = 1; level <= depth; ++level) {
        const QByteArray entries = "/Type /XObject /Subtype /Form /BBox [0 0 100 100]";
        if (level == depth) {
            objects << pdfStream(entries, "0 0 1 1 re f\n", false);
        } else {
            QByteArray draws;
            for (int i = 0; i < copies; ++i)
                draws += "/F Do\n";
            objects << pdfStream(
                entries + " /Resources << /XObject << /F " + QByteArray::number(6 + level - 1) + " 0 R >> >>", draws,
                false);
        }
    }
    return makePdfObjects(objects);
}

QByteArray inflatingStreamPdf(qint64 bytes)
{
    return pageWithContent("/Filter /FlateDecode", deflatedZeros(bytes));
}

QByteArray unknownOperatorsPdf(int count)
{
    return makePdf({ PdfPage { 100, 100, 0, QByteArray("zz\n").repeated(count), true } });
}

QByteArray hugeImagePdf(int side)
{
    const QByteArray samples = deflatedZeros(qint64(side) * side);
    return makePdfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        pdfStream({}, "q 100 0 0 100 0 0 cm /Im1 Do Q\n", false),
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height " + QByteArray::number(side)
            + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length "
            + QByteArray::number(samples.size()) + " >>\nstream\n" + samples + "\nendstream",
    });
}

QByteArray doublyCompressedPdf(qint64 bytes)
{
    // qCompress writes a 4-byte length before the zlib stream.
    const QByteArray twice = qCompress(deflatedZeros(bytes), 9).mid(4);
    return pageWithContent("/Filter [/FlateDecode /FlateDecode]", twice);
}

QByteArray progressiveJpeg(int side, int scans)
{
    auto segment = [](quint8 marker, const QByteArray& body) {
        const int length = int(body.size()) + 2;
        const char head[] = { char(0xff), char(marker), char(length >> 8), char(length & 0xff) };
        return QByteArray(head, 4) + body;
    };
    auto huffmanTable = [](quint8 classAndId, quint8 symbol) {
        QByteArray counts(16, '\0');
        counts[0] = 1; // one code of one bit: "0"
        return QByteArray(1, char(classAndId)) + counts + QByteArray(1, char(symbol));
    };
    const char sideBytes[] = { char(side >> 8), char(side & 0xff) };
    const QByteArray size(sideBytes, 2);
    QByteArray out("\xff\xd8", 2);
    out += segment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\1')); // quantisation table 0, all ones
    out += segment(0xc2, QByteArray(1, 8) + size + size + QByteArray("\x01\x01\x11\x00", 4)); // progressive, grey
    out += segment(0xc4, huffmanTable(0x00, 0x00)); // DC: difference 0
    out += segment(0xc4, huffmanTable(0x10, 0xe0)); // AC: a run of 2^14 + n empty blocks
    const qint64 blocks = qint64(side / 8) * (side / 8);
    // Entropy-coded data of `bits` zero bits, the last byte filled with ones.
    auto zeroBits = [](qint64 bits) {
        QByteArray data((bits + 7) / 8, '\0');
        if (bits % 8)
            data[data.size() - 1] = char((1 << (8 - bits % 8)) - 1);
        return data;
    };
    // First scan: the DC coefficients, one bit per block, all "0".
    out += segment(0xda, QByteArray("\x01\x01\x00\x00\x00\x00", 6)) + zeroBits(blocks);
    // Then the AC coefficients again and again: runs of 16384 empty blocks,
    // 15 bits each, all zero.
    const QByteArray acScan = segment(0xda, QByteArray("\x01\x01\x00\x01\x3f\x00", 6)) + zeroBits(blocks / 16384 * 15);
    out.reserve(out.size() + acScan.size() * scans + 2);
    for (int i = 0; i < scans; ++i)
        out += acScan;
    out += QByteArray("\xff\xd9", 2);
    return out;
}

} // namespace cv::test
