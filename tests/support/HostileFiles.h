#pragma once

#include <QByteArray>

// Files that are small on disk and cost much to show, written by the tests'
// own generator (nothing is downloaded): for the page reader's limits.
namespace cv::test {

// A zlib stream (as /FlateDecode reads it) that inflates to `bytes` zero
// bytes; about a thousandth of that in size, made without compressing it all.
QByteArray deflatedZeros(qint64 bytes);

// A page that draws a form, which draws the next form `copies` times, down
// `depth` levels: copies^depth small fills.
QByteArray nestedFormsPdf(int depth, int copies);
// A page whose content stream inflates to `bytes` bytes of white space.
QByteArray inflatingStreamPdf(qint64 bytes);
// A 100 x 100 pt page showing one `side` x `side` grey picture.
QByteArray hugeImagePdf(int side);
// A page whose content stream is compressed twice over `bytes` bytes of white
// space: no drawing operator at all.
QByteArray doublyCompressedPdf(qint64 bytes);

// A 100 x 100 pt page whose compressed content stream holds `count`
// operators no PDF reader knows: Poppler complains about each one.
QByteArray unknownOperatorsPdf(int count);

// A grey progressive JPEG picture of `side` x `side` pixels (a multiple of
// 1024) whose coefficients are sent again in `scans` scans of a few bytes
// each; every scan goes over the whole picture.
QByteArray progressiveJpeg(int side, int scans);

} // namespace cv::test
