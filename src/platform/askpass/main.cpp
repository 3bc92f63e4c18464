// The askpass program of the privileged shell. sudo runs it (as the invoking
// user, with the prompt as its only argument) when, and only when, it needs
// the password. The password waits in a pipe that the utility holds open
// with close-on-exec, so no child inherits it: this program opens the pipe
// through the path the utility names in CV_ASKPASS_PIPE
// (/proc/<pid>/fd/<n>), reads the one line, and hands it to sudo on
// standard output. The line is read away: a second request gets nothing.
// Plain POSIX, no Qt: sudo may start it in a session without a display.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool digitsOnly(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Only a descriptor of a process named as /proc/<pid>/fd/<n>.
bool isPipePath(const char* path)
{
    const std::string p(path);
    const std::string head = "/proc/";
    if (p.compare(0, head.size(), head) != 0)
        return false;
    const std::size_t fd = p.find("/fd/", head.size());
    return fd != std::string::npos && digitsOnly(p.substr(head.size(), fd - head.size()))
        && digitsOnly(p.substr(fd + 4));
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

int main()
{
    const char* path = std::getenv("CV_ASKPASS_PIPE");
    if (!path || !isPipePath(path))
        return 1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 1;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        return 1;
    }
    // The utility wrote the whole line and closed its end before sudo
    // started: what is there is all there will be.
    std::string line;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        line.append(buffer, std::size_t(n));
        if (line.find('\n') != std::string::npos || line.size() > 65536)
            break;
    }
    ::close(fd);
    const std::size_t end = line.find('\n');
    if (end == std::string::npos)
        return 1; // nothing (or no whole line) left: no password to give
    line.resize(end + 1);
    const bool written = writeAll(STDOUT_FILENO, line.data(), line.size());
    std::memset(line.data(), 0, line.size());
    std::memset(buffer, 0, sizeof buffer);
    return written ? 0 : 1;
}
