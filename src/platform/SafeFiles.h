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

// Reads the whole regular file `path` into `bytes`, refusing at once what is
// not a regular file (the type is looked at before the file is opened and
// again on the open file, so a link to a pipe or a device is never waited on
// or read) and a file larger than `maxBytes`. Empty on success; otherwise what
// is wrong, naming the file; `bytes` is then empty.
QString readWholeRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes);

// Empty when `path` may be replaced by a new file: nothing is there, or a
// regular file, or a link to a regular file or to nothing. Otherwise why not
// (a folder, a pipe, a device), naming the path; it must then be left alone.
QString replaceableFileProblem(const QString& path);

// Reads the file `path` only when it is one this account wrote in a folder
// other accounts may write into: a regular file, not a link (never
// followed), with no other name (one link only), owned by the effective user
// or by root, of at most `maxBytes` bytes. Empty on success; otherwise what
// it is instead, naming the path; `bytes` is then empty.
QString readOwnRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes);

// Removes the entry `path` itself, whatever it is: a link (never what it
// points to), a file, a pipe, or a folder with all it holds (links inside are
// removed, never followed). Meant for entries of a folder other accounts may
// write into: the folder that holds `path` is opened once and every entry is
// reached through open folders, never by its path again, so that an entry
// swapped for a link meanwhile leads nowhere outside. True when nothing is
// left at `path`.
bool removeEntry(const QString& path);

} // namespace cv
