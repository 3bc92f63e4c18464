#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Reading and writing files whose failures the user must hear about with the
// system's own reason.
namespace cv {

// Writes all of `data` to the open file `file`, unbuffered. Empty on success;
// otherwise the system's reason ("No space left on device"), also when the
// disk fills up part of the way, where QFileDevice itself reports a short
// write without one.
QString writeWhole(QFileDevice& file, const QByteArray& data);

// Reads at most `maxBytes` bytes of the regular file `path` into `bytes`. A
// folder, a pipe, a socket or a device is refused at once, without waiting
// for a writer or reading a device. Empty on success; otherwise what is wrong,
// naming the file.
QString readRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes);

} // namespace cv
