// The page reader: opens and draws the pages and pictures of the extraction
// canvas, one request at a time, for the program that started it (see
// PageLoad.h). It runs under a limit of address space and, per request, of CPU
// time, so a file that costs too much ends it; the canvas ends it anyway when
// a load runs past its time limit. It ends by itself when its request socket
// closes, whatever it is doing.
//
// Standard input is the request socket; standard output is the reply pipe
// (anything a library prints goes to standard error instead).
#include "extraction/canvas/PageLoad.h"
#include "platform/PageSource.h"

#include <QCoreApplication>
#include <QImage>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CV_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef CV_ADDRESS_SANITIZER
// from the sanitizer runtime (GCC ships no header for it)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit l { soft, hard };
    setrlimit(resource, &l);
}

// The CPU time this request may use: what was used so far, the time limit,
// and a second more. Past it the kernel ends the reader (SIGXCPU).
void limitCpu(int timeLimitMs)
{
    rusage used {};
    getrusage(RUSAGE_SELF, &used);
    const double seconds
        = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    limit(RLIMIT_CPU, rlim_t(std::ceil(seconds + std::max(timeLimitMs, 0) / 1000.0)) + 1, RLIM_INFINITY);
}

// The reader's memory limit. Normally a limit of address space, which the
// kernel holds at every allocation. Under the address sanitizer that cannot
// be: the sanitizer reserves terabytes of address space for itself at start,
// so any limit that lets it run lets everything run and any lower one stops
// its next allocation. There the limit counts what the reader has allocated,
// checked every 10 ms.
void limitMemory(int memoryMb)
{
#ifdef CV_ADDRESS_SANITIZER
    std::thread([bytes = size_t(memoryMb) << 20] {
        for (;;) {
            if (__sanitizer_get_current_allocated_bytes() > bytes)
                _exit(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }).detach();
#else
    limit(RLIMIT_AS, rlim_t(memoryMb) << 20, rlim_t(memoryMb) << 20);
#endif
}

// What the libraries say about a file (Poppler's complaints come as Qt
// messages): a file may make them say the same thing a million times, so only
// the first few lines about each file go to standard error, then one line
// that says the rest is left out.
constexpr int kComplaintsPerFile = 5;
std::atomic<int> g_complaints { 0 };
QtMessageHandler g_passOn = nullptr;

void boundedComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        g_passOn(type, context, message);
        return;
    }
    const int n = g_complaints.fetch_add(1, std::memory_order_relaxed);
    if (n < kComplaintsPerFile)
        g_passOn(type, context, message);
    else if (n == kComplaintsPerFile)
        g_passOn(QtWarningMsg, context, QStringLiteral("(further messages about this file are left out)"));
}

} // namespace

int main(int argc, char** argv)
{
    const int replies = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    limit(RLIMIT_CORE, 0, 0); // a crash is a refused file, not a core file

    // The lifeline: the request socket closes when the program that started
    // the reader goes, however it goes.
    std::thread([] {
        pollfd socket { STDIN_FILENO, POLLRDHUP, 0 };
        while (poll(&socket, 1, -1) < 0 && errno == EINTR) { }
        _exit(0);
    }).detach();

    int memoryMb = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--memory-mb") == 0)
            memoryMb = QByteArray(argv[i + 1]).toInt();

    g_passOn = qInstallMessageHandler(boundedComplaints);
    QCoreApplication app(argc, argv);
    // Ready before the first request: the PDF module is loaded at start.
    cv::PdfDocument::loadModule();
    if (memoryMb > 0)
        limitMemory(memoryMb);

    std::shared_ptr<cv::PdfDocument> open; // the last PDF shown, for page turns
    QString openFile;
    QString complaintsFile; // the file the messages counted so far are about
    QByteArray input;
    for (;;) {
        cv::PageRequest request;
        while (!cv::takePageRequest(input, &request)) {
            if (input.size() > 64 * 1024 + 4)
                return 1;
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0;
            input.append(buffer, n);
        }
        limitCpu(request.timeLimitMs);
        if (request.file != complaintsFile || request.reopen)
            g_complaints = 0;
        complaintsFile = request.file;
        cv::PageLoad load;
        if (request.kind == cv::PageRequest::Picture) {
            load = cv::loadPictureFile(request.file);
            // sent as plain 32-bit pixels, with alpha when the picture has it
            if (!load.picture.isNull())
                load.picture = load.picture.convertToFormat(
                    load.picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        } else {
            const bool turn = !request.reopen && open && openFile == request.file;
            std::shared_ptr<cv::PdfDocument> opened;
            load = cv::loadPdfPage(request.file, request.page, turn ? open : nullptr, &opened);
            if (!load.picture.isNull()) {
                open = std::move(opened);
                openFile = request.file;
                if (load.picture.format() != QImage::Format_RGB32)
                    load.picture = load.picture.convertToFormat(QImage::Format_RGB32);
            }
        }
        if (load.picture.isNull() && load.why.isEmpty())
            load.why = QStringLiteral("The file could not be read.");
        const QByteArray header = cv::encodePageReplyHeader(load);
        if (!writeAll(replies, header.constData(), header.size())
            || !writeAll(replies, reinterpret_cast<const char*>(load.picture.constBits()), load.picture.sizeInBytes()))
            return 0;
    }
}
