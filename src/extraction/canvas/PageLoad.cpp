/*
 * Loads a PDF page or a picture file into an image, either directly or through PageLoader, which
 * leaves the work to a child process. PageLoader sends a length-prefixed request over a socket,
 * then collects a length-prefixed header and the raw pixels from a pipe as a notifier reports
 * them. A set done_ marks a load as running, and one timer limits it. A load that is abandoned,
 * runs out of time or gets a broken reply costs the process, because its late bytes could
 * otherwise be taken for the next reply.
 */
#include "extraction/canvas/PageLoad.h"

#include "BuildConfig.h"
#include "extraction/canvas/CanvasGeometry.h"
#include "platform/PageSource.h"
#include "platform/SharedLibrary.h"

#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. startReader passes it on, so the reader gets the
// same environment.
extern char** environ;

namespace cv {

using canvasgeo::kMaxPagePixels;

namespace {

// A page's size in pixels at one pixel per point, in floating point so a
// page box of any size fits; empty when it is not a finite size or goes
// beyond the pixel limit.
QSize pagePixels(QSizeF points)
{
    // std::max(1.0, NaN) gives 1.0, so the finite test below has to look at the raw points. The
    // lower bound of 1 keeps a tiny page from looking like the empty, rejected size. Passing the
    // pixel limit also keeps each side within int.
    const double w = std::max(1.0, std::round(points.width()));
    const double h = std::max(1.0, std::round(points.height()));
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || !(w * h <= double(kMaxPagePixels)))
        return {};
    return QSize(int(w), int(h));
}

QString points(double v)
{
    return std::isfinite(v) ? QString::number(v, 'f', 0) : QStringLiteral("?");
}

int positiveSetting(const char* name, int fallback)
{
    // An unset, unreadable, zero or negative value gives the fallback.
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The longest request or reply header either side takes.
constexpr quint32 kMaxRecord = 64 * 1024;

// The prefix counts the record only, not its own four bytes; both decoders here rely on that.
QByteArray withLength(const QByteArray& record)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << quint32(record.size());
    return out + record;
}

// The picture formats a reply may carry: what a page or a picture becomes
// before it is sent.
bool replyFormat(int format)
{
    // Neither format needs a colour table, which the reply header has no field for.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

} // namespace

// A null `document` is opened here. The document is handed back through `opened` only when the
// page was drawn; on a failure the caller's pointer stays as it was.
PageLoad loadPdfPage(
    const QString& file, int page, std::shared_ptr<PdfDocument> document, std::shared_ptr<PdfDocument>* opened)
{
    const QString name = QFileInfo(file).fileName();
    PageLoad out;
    if (!document) {
        document = PdfDocument::open(file, &out.why);
        if (!document)
            return out;
    }
    if (page < 1 || page > document->pageCount()) {
        out.why = QStringLiteral("\"%1\" has no page %2.").arg(name).arg(page);
        return out;
    }
    // The picture is the first page's size; the page shown is drawn on it.
    // Both must be within the limit.
    for (int n : { 1, page }) {
        const QSizeF size = document->pageSize(n);
        if (pagePixels(size).isEmpty()) {
            out.why = QStringLiteral("Page %1 of \"%2\" is too large to show (%3 x %4 points; at most %5 million "
                                     "pixels can be shown).")
                          .arg(n)
                          .arg(name, points(size.width()), points(size.height()))
                          .arg(kMaxPagePixels / 1'000'000);
            return out;
        }
    }
    const QImage picture = document->render(page, pagePixels(document->pageSize(1)));
    if (picture.isNull()) {
        out.why = QStringLiteral("Page %1 of \"%2\" could not be drawn.").arg(page).arg(name);
        return out;
    }
    out.picture = picture;
    out.pageCount = document->pageCount();
    if (opened)
        *opened = std::move(document);
    return out;
}

PageLoad loadPictureFile(const QString& file)
{
    PageLoad out;
    out.picture = readPictureFile(file, kMaxPagePixels, &out.why);
    return out;
}

int pageLoadTimeLimitMs()
{
    return positiveSetting("CORVANTIS_PAGE_TIME_LIMIT_MS", 10'000);
}

int pageReaderMemoryLimitMb()
{
    return positiveSetting("CORVANTIS_PAGE_MEMORY_LIMIT_MB", 1024);
}

// The order and width of the fields must match what takePageRequest reads.
QByteArray encodePageRequest(const PageRequest& r)
{
    QByteArray record;
    QDataStream(&record, QIODevice::WriteOnly)
        << qint32(r.kind) << r.file << qint32(r.page) << r.reopen << qint32(r.timeLimitMs);
    return withLength(record);
}

// Takes at most one request from the front of a growing buffer and leaves what follows it. False
// with `data` unchanged means that the record is incomplete or its length is over the limit; a
// complete but malformed record is removed before false is returned. With a length of 50 and only
// 30 bytes received, nothing is touched.
bool takePageRequest(QByteArray& data, PageRequest* request)
{
    if (data.size() < 4)
        return false;
    quint32 length = 0;
    QDataStream(data) >> length;
    if (length > kMaxRecord || data.size() < qsizetype(4 + length))
        return false;
    QDataStream in(data.mid(4, length));
    qint32 kind = 0, page = 0, limit = 0;
    PageRequest r;
    in >> kind >> r.file >> page >> r.reopen >> limit;
    data.remove(0, 4 + length);
    // The stream status catches a record that ends before its last field. `request` is written
    // only after this test.
    if (in.status() != QDataStream::Ok || (kind != PageRequest::Pdf && kind != PageRequest::Picture))
        return false;
    r.kind = PageRequest::Kind(kind);
    r.page = page;
    r.timeLimitMs = limit;
    *request = r;
    return true;
}

// Describes the pixels without containing them. A null picture gives zero sizes, which
// readReplyBytes accepts as a reply that carries only `why`. The cut to 1000 characters, 2000
// bytes in the stream, keeps the header far below kMaxRecord.
QByteArray encodePageReplyHeader(const PageLoad& load)
{
    QByteArray record;
    QDataStream(&record, QIODevice::WriteOnly)
        << qint32(load.picture.width()) << qint32(load.picture.height()) << qint32(load.picture.format())
        << qint64(load.picture.bytesPerLine()) << qint64(load.picture.sizeInBytes()) << qint32(load.pageCount)
        << load.why.left(1000);
    return withLength(record);
}

// ---- the canvas's side ----

// One running page reader: its process, the request socket (which is also its
// lifeline: the reader ends when the socket closes, however this program
// goes) and the reply pipe, and the reply read so far.
struct PageLoader::Reader {
    pid_t pid = 0;
    int requests = -1;
    int replies = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    // the reply: its length, its header, then the picture's bytes
    QByteArray header;
    // Stays -1 until the four length bytes are in, which tells that stage from the reading of the
    // header itself.
    qint64 headerLength = -1;
    PageLoad load;
    qint64 pictureBytes = 0;
    // Bytes already written into load.picture, and so the offset of the next read.
    qint64 filled = 0;
    bool headerDone = false;

    void resetReply()
    {
        header.clear();
        headerLength = -1;
        load = {};
        pictureBytes = filled = 0;
        headerDone = false;
    }
};

// The first folder with an executable reader wins. An empty result makes startReader give up
// without a reader.
QString PageLoader::readerProgram()
{
    for (const QString& folder : moduleFolders()) {
        const QString program = folder + QLatin1Char('/') + QStringLiteral(CV_PAGE_READER);
        if (QFileInfo(program).isExecutable())
            return program;
    }
    return {};
}

PageLoader::PageLoader()
    : timer_(std::make_unique<QTimer>())
{
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (!done_)
            return;
        // start() sets a zero timer when it has no reader, and that case ends here. No restart is
        // asked for, since starting has just failed.
        if (!reader_) {
            fail(QStringLiteral("\"%1\" could not be read: the page reader (%2) could not be started.")
                     .arg(QFileInfo(pending_.file).fileName(), QStringLiteral(CV_PAGE_READER)),
                false);
            return;
        }
        fail(QStringLiteral("\"%1\" took longer than %2 seconds to show.")
                 .arg(QFileInfo(pending_.file).fileName(), QString::number(pending_.timeLimitMs / 1000.0)),
            true);
    });
}

PageLoader::~PageLoader()
{
    // Drops a running load without calling its callback; endReader then covers a reader that was
    // idle.
    abandon();
    endReader();
}

bool PageLoader::busy() const
{
    return done_ != nullptr;
}

qint64 PageLoader::readerPid() const
{
    return reader_ ? reader_->pid : 0;
}

// Leaves reader_ null on every failure, with the descriptors closed again; callers test reader_
// instead of a return value.
void PageLoader::startReader()
{
    endReader();
    const QString program = readerProgram();
    if (program.isEmpty())
        return;
    int channel[2]; // requests in, and the reader's lifeline
    int pipe[2]; // replies out
    // Close-on-exec leaves the child only the copies made as its descriptors 0 and 1. If it
    // inherited channel[0], it would hold its own lifeline open and never see the socket close.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return;
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        close(channel[0]);
        close(channel[1]);
        return;
    }
    // A page of Letter size travels in one go.
    fcntl(pipe[1], F_SETPIPE_SZ, 1 << 20);

    const QByteArray path = QFile::encodeName(program);
    const QByteArray memory = QByteArray::number(pageReaderMemoryLimitMb());
    char* argv[] = { const_cast<char*>(path.constData()), const_cast<char*>("--memory-mb"),
        const_cast<char*>(memory.constData()), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals are inherited by a spawned program, so the child is given an
    // empty mask and default handling.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here: while this process held a write end of the pipe, the
    // death of the reader would never show as end of file.
    close(channel[1]);
    close(pipe[1]);
    if (failed) {
        close(channel[0]);
        close(pipe[0]);
        return;
    }
    // readReplyBytes reads until the pipe is empty; on a blocking pipe that last read would freeze
    // the event loop.
    fcntl(pipe[0], F_SETFL, fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    reader_ = std::make_unique<Reader>();
    reader_->pid = pid;
    reader_->requests = channel[0];
    reader_->replies = pipe[0];
    reader_->notifier = std::make_unique<QSocketNotifier>(pipe[0], QSocketNotifier::Read);
    QObject::connect(reader_->notifier.get(), &QSocketNotifier::activated, [this] { readReply(); });
}

void PageLoader::endReader()
{
    if (!reader_)
        return;
    // reader_ is null from here on and the Reader is freed on return. References to it die with
    // it, which is why readReplyBytes returns right after any call that may end the reader.
    const std::unique_ptr<Reader> gone = std::move(reader_);
    gone->notifier->setEnabled(false);
    if (inReply_)
        gone->notifier.release()->deleteLater(); // its signal is still being delivered
    else
        gone->notifier.reset();
    ::kill(gone->pid, SIGKILL);
    close(gone->requests);
    close(gone->replies);
    // Killed: it ends at once; it is reaped here so no process is left behind.
    while (waitpid(gone->pid, nullptr, 0) < 0 && errno == EINTR) { }
}

void PageLoader::prepare()
{
    if (!reader_)
        startReader();
}

void PageLoader::start(const PageRequest& request, Done done)
{
    // A load still running is dropped and its callback is never called. The new callback is not
    // called from within start() either, even when no reader can be had.
    abandon();
    pending_ = request;
    done_ = std::move(done);
    const QByteArray record = encodePageRequest(request);
    // The reader kept from the last load takes the request; one that has gone
    // meanwhile is replaced once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!reader_)
            startReader();
        if (!reader_)
            break;
        qsizetype sent = 0;
        while (sent < record.size()) {
            // MSG_NOSIGNAL turns a write to a dead reader into an error; the default SIGPIPE would
            // end this program.
            const ssize_t n = ::send(reader_->requests, record.constData() + sent, record.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            sent += n;
        }
        if (sent == record.size())
            break;
        // A partly sent request cannot be resumed, so the reader goes. The second attempt starts a
        // new one, and after a second failure reader_ stays null.
        endReader();
    }
    if (reader_)
        reader_->resetReply();
    // Without a reader, the failure is told from the event loop like any other.
    timer_->start(reader_ ? request.timeLimitMs : 0);
}

// Ends the load without calling its callback. A wait() in progress is released and returns true,
// because busy() is already false.
void PageLoader::abandon()
{
    if (!done_)
        return;
    done_ = nullptr;
    timer_->stop();
    endReader(); // its work cannot be stopped any other way
    if (waiting_)
        waiting_->quit();
}

void PageLoader::readReply()
{
    // Tells endReader that the notifier's signal is on the call stack, so the notifier is deleted
    // later instead of at once.
    inReply_ = true;
    readReplyBytes();
    inReply_ = false;
}

// Reads the reply in three stages: four length bytes, the header, the pixels. Each read asks for
// no more than the current stage lacks, so it cannot swallow bytes of the next one. A 612 x 792
// picture has 1,938,816 pixel bytes and may take many reads; the progress is kept in the Reader
// between notifications.
void PageLoader::readReplyBytes()
{
    Reader& r = *reader_;
    for (;;) {
        char small[4096];
        char* into = small;
        qint64 room = sizeof small;
        if (r.headerDone) {
            // Pixels go straight into the image. This relies on the check below that both sides
            // agree on line length and total size.
            into = reinterpret_cast<char*>(r.load.picture.bits()) + r.filled;
            room = r.pictureBytes - r.filled;
        } else if (r.headerLength >= 0) {
            room = std::min<qint64>(room, r.headerLength - r.header.size());
        } else {
            room = std::min<qint64>(room, 4 - r.header.size());
        }
        const ssize_t n = room > 0 ? ::read(r.replies, into, size_t(room)) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            // The reader has gone: crashed, out of memory or CPU time, or killed.
            if (done_)
                fail(QStringLiteral("\"%1\" could not be read: the page reader stopped while reading it.")
                         .arg(QFileInfo(pending_.file).fileName()),
                    true);
            else
                endReader();
            return;
        }
        // Bytes that belong to no load would put the stream out of step with the next reply, so
        // the process is given up.
        if (!done_) { // a reply nobody asked for
            endReader();
            return;
        }
        if (r.headerDone) {
            r.filled += n;
        } else {
            r.header.append(into, n);
            if (r.headerLength < 0 && r.header.size() == 4) {
                quint32 length = 0;
                QDataStream(r.header) >> length;
                // Emptied so that the same buffer can now collect the header proper.
                r.header.clear();
                if (length > kMaxRecord)
                    return fail(QStringLiteral("The page reader gave a reply that cannot be read."), true);
                r.headerLength = length;
            }
            if (r.headerLength >= 0 && r.header.size() == r.headerLength) {
                QDataStream in(r.header);
                qint32 w = 0, h = 0, format = 0, count = 0;
                qint64 lineBytes = 0, bytes = 0;
                in >> w >> h >> format >> lineBytes >> bytes >> count >> r.load.why;
                r.load.pageCount = count;
                const bool empty = w == 0 && h == 0 && bytes == 0;
                // The product is taken in 64 bits: 60000 x 60000 is 3.6 billion, beyond 32 bits,
                // and could wrap to a value under the limit.
                const bool fits = w > 0 && h > 0 && qint64(w) * h <= kMaxPagePixels && replyFormat(format);
                if (in.status() != QDataStream::Ok || (!empty && !fits))
                    return fail(QStringLiteral("The page reader gave a reply that cannot be read."), true);
                if (!empty) {
                    r.load.picture = QImage(w, h, QImage::Format(format));
                    if (r.load.picture.isNull())
                        return fail(QStringLiteral("There is not enough memory to show \"%1\".")
                                        .arg(QFileInfo(pending_.file).fileName()),
                            true);
                    // pictureBytes bounds the writes into the image, so a larger count than the
                    // image holds would write past its buffer.
                    if (r.load.picture.bytesPerLine() != lineBytes || r.load.picture.sizeInBytes() != bytes)
                        return fail(QStringLiteral("The page reader gave a reply that cannot be read."), true);
                }
                r.pictureBytes = bytes;
                r.headerDone = true;
            }
        }
        // Tested in the pass that completes the header too, so a reply without a picture finishes
        // without another read.
        if (r.headerDone && r.filled == r.pictureBytes) {
            // The result is moved out and the reader reset before finish(), because the callback
            // may start the next load on this same reader.
            PageLoad load = std::move(r.load);
            r.resetReply();
            finish(std::move(load));
            return;
        }
    }
}

void PageLoader::fail(const QString& why, bool restart)
{
    // The replacement is started before the callback runs, so a callback that calls start() finds
    // a reader waiting.
    endReader();
    if (restart)
        startReader(); // ready for the next load
    PageLoad failed;
    failed.why = why;
    finish(std::move(failed));
}

void PageLoader::finish(PageLoad result)
{
    if (!done_)
        return;
    // The callback is taken out and done_ cleared before the call, so busy() is false inside it
    // and a start() from there is not undone afterwards.
    const Done done = std::move(done_);
    done_ = nullptr;
    timer_->stop();
    if (waiting_)
        waiting_->quit();
    done(std::move(result));
}

// Runs a nested event loop, so timers, replies and other events are handled meanwhile. Running out
// of `ms` ends only the waiting: the load goes on and false is returned. True means that no load
// is running, whether it succeeded, failed or was abandoned.
bool PageLoader::wait(int ms)
{
    if (!busy())
        return true;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
    return !busy();
}

} // namespace cv
