#include "platform/SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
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

namespace {

// How deep removeEntry goes into folders inside folders, how often it looks
// again at a name whose entry changed under it, and how many steps one
// removal takes at most, before it gives up: another account that keeps
// changing what it removes cannot keep it at work.
constexpr int kMaxRemovalDepth = 64;
constexpr int kRemovalAttempts = 16;
constexpr long kMaxRemovalSteps = 1'000'000;

struct Removal {
    long stepsLeft = kMaxRemovalSteps;
};

bool removeAt(Removal& removal, int folder, const char* name, int depth);

// Removes what the open folder `fd` holds, each entry through `fd`. The
// names are read once: what another account puts in meanwhile keeps the
// folder from going, and the caller gives up after a few tries.
void emptyFolder(Removal& removal, int fd, int depth)
{
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : names)
        removeAt(removal, fd, name.c_str(), depth);
}

// Removes the entry `name` of the open folder `folder`. Every step names the
// entry relative to `folder` and none follows a link: a link is removed
// itself, and a folder is opened without following a link and emptied
// through that descriptor, so whatever is swapped in at the name meanwhile,
// nothing outside is reached.
bool removeAt(Removal& removal, int folder, const char* name, int depth)
{
    for (int attempt = 0; attempt < kRemovalAttempts && removal.stepsLeft-- > 0; ++attempt) {
        struct stat st { };
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (!S_ISDIR(st.st_mode)) {
            // A folder swapped in meanwhile is refused (EISDIR): look again.
            if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
                return true;
            if (errno != EISDIR && errno != EPERM)
                return false;
            continue;
        }
        if (depth >= kMaxRemovalDepth)
            return false;
        const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // A link or a file swapped in meanwhile is not opened: look again.
            if (errno == ELOOP || errno == ENOTDIR || errno == ENOENT)
                continue;
            return false;
        }
        emptyFolder(removal, fd, depth + 1);
        ::close(fd);
        // A link swapped in meanwhile is refused (ENOTDIR), as is a folder
        // that was filled again: look again.
        if (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT)
            return true;
        if (errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST)
            return false;
    }
    struct stat st { };
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

} // namespace

bool removeEntry(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    // The folder that holds the entry is opened once; the entry is looked up
    // only through it.
    const QByteArray where = QFile::encodeName(info.absolutePath());
    const int folder = ::open(where.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (folder < 0)
        return errno == ENOENT;
    Removal removal;
    const bool removed = removeAt(removal, folder, name.constData(), 0);
    ::close(folder);
    return removed;
}

} // namespace cv
