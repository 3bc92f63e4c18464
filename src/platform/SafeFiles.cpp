#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a file that is not a regular file is, in the user's words.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("a special file");
}

// Reads the open file `fd` (named `path`) into `bytes`, up to `maxBytes`
// bytes. Empty, or the system's reason.
QString readOpenFile(int fd, const QString& path, qsizetype maxBytes, QByteArray* bytes)
{
    while (bytes->size() < maxBytes) {
        char chunk[16384];
        const ssize_t n = ::read(fd, chunk, size_t(qMin<qsizetype>(sizeof chunk, maxBytes - bytes->size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
        if (n == 0)
            break;
        bytes->append(chunk, qsizetype(n));
    }
    return {};
}

} // namespace

QString writeWhole(QFileDevice& file, const QByteArray& data)
{
    // Whatever the device holds in its buffer goes first.
    if (!file.flush())
        return file.errorString();
    const int fd = file.handle();
    if (fd < 0)
        return QStringLiteral("The file is not open.");
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemReason(errno);
        if (n == 0)
            return systemReason(EIO);
        done += n;
    }
    return {};
}

QString readRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes)
{
    bytes->clear();
    const QByteArray name = QFile::encodeName(path);
    // What the path leads to is looked at first, so that a device is not even
    // opened; the open file is looked at again below.
    struct stat before { };
    if (::stat(name.constData(), &before) == 0 && !S_ISREG(before.st_mode))
        return QStringLiteral("%1 is %2, not a file.").arg(path, kindOf(before.st_mode));
    // Opened without waiting (a pipe without a writer would block for good)
    // and without becoming a terminal's controlling process.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
    struct stat st { };
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
    else if (!S_ISREG(st.st_mode))
        problem = QStringLiteral("%1 is %2, not a file.").arg(path, kindOf(st.st_mode));
    if (problem.isEmpty())
        problem = readOpenFile(fd, path, maxBytes, bytes);
    ::close(fd);
    if (!problem.isEmpty())
        bytes->clear();
    return problem;
}

QString readWholeRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes)
{
    QString problem = readRegularFile(path, maxBytes + 1, bytes);
    if (problem.isEmpty() && bytes->size() > maxBytes) {
        bytes->clear();
        problem = QStringLiteral("%1 is larger than %2 bytes.").arg(path).arg(maxBytes);
    }
    return problem;
}

QString replaceableFileProblem(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? QString() : QStringLiteral("Cannot use %1: %2").arg(path, systemReason(errno));
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? QString() : QStringLiteral("Cannot use %1: %2").arg(path, systemReason(errno));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is %2, not a file; it was left as it is.").arg(path, kindOf(st.st_mode));
    return {};
}

QString readOwnRegularFile(const QString& path, qsizetype maxBytes, QByteArray* bytes)
{
    bytes->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
    // Looked at before it is opened, so that a device is never opened.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a link, not a file.").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is %2, not a file.").arg(path, kindOf(st.st_mode));
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? QStringLiteral("%1 is a link, not a file.").arg(path)
                              : QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
    QString problem;
    // The open file itself is judged: the entry may have changed since.
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("Cannot read %1: %2").arg(path, systemReason(errno));
    else if (!S_ISREG(st.st_mode))
        problem = QStringLiteral("%1 is %2, not a file.").arg(path, kindOf(st.st_mode));
    else if (st.st_nlink != 1)
        problem = QStringLiteral("%1 is a file with another name as well (a hard link).").arg(path);
    else if (st.st_uid != ::geteuid() && st.st_uid != 0)
        problem = QStringLiteral("%1 belongs to another account.").arg(path);
    else if (st.st_size > maxBytes)
        problem = QStringLiteral("%1 is larger than %2 bytes.").arg(path).arg(maxBytes);
    if (problem.isEmpty())
        problem = readOpenFile(fd, path, maxBytes + 1, bytes);
    if (problem.isEmpty() && bytes->size() > maxBytes)
        problem = QStringLiteral("%1 is larger than %2 bytes.").arg(path).arg(maxBytes);
    ::close(fd);
    if (!problem.isEmpty())
        bytes->clear();
    return problem;
}

bool removeEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively(); // removes links inside, never what they point to
    else
        ::unlink(name.constData());
    return ::lstat(name.constData(), &st) != 0 && errno == ENOENT;
}

} // namespace cv
