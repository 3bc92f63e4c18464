#pragma once

// Page loads of the extraction canvas. Poppler and the picture decoders cannot
// be stopped once a call has started, so a file is opened and drawn in a page
// reader: a helper program of the bundle with memory and CPU limits of its
// own, which the canvas ends the moment a load runs past its time limit (or a
// newer load replaces it), and which it starts afresh for the next load. A
// reader that crashes or is ended brings a failure, never a crash of the
// program. Between loads the reader is kept running, with the last PDF open
// for page turns, so a plain page costs no start of a program.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
class QEventLoop;

namespace cv {

class PdfDocument;

// What to read.
struct PageRequest {
    enum Kind : qint32 { Pdf = 1, Picture = 2 };
    Kind kind = Pdf;
    QString file;
    int page = 1; // 1-based, for a PDF
    // Open the file afresh (a dropped file); otherwise draw from the PDF the
    // reader has open when it is this file (a page turn).
    bool reopen = true;
    int timeLimitMs = 10'000; // the reader's CPU limit follows it
};

// What one load brings back.
struct PageLoad {
    QImage picture; // the page on white, unrotated, at 100 %; null when the load failed
    int pageCount = 0; // pages of the PDF; 0 for a picture
    QString why; // the reason for a failure, for the user
};

// Opens `file` and draws its `page` (1-based) on the first page's picture;
// `document`, when given, is that file already open, so turning pages never
// opens the file again. Every page drawn is checked against the pixel limit
// first, with its size in floating point. What the page reader runs; the
// open document comes back in *opened.
PageLoad loadPdfPage(const QString& file, int page, std::shared_ptr<PdfDocument> document,
    std::shared_ptr<PdfDocument>* opened = nullptr);
// Reads a picture file within the pixel limit.
PageLoad loadPictureFile(const QString& file);

// The time limit of a page load in milliseconds: the setting
// CORVANTIS_PAGE_TIME_LIMIT_MS, 10000 when unset or not a positive number.
int pageLoadTimeLimitMs();
// The address space a page reader may use, in MiB: the setting
// CORVANTIS_PAGE_MEMORY_LIMIT_MB, 1024 when unset or not a positive number.
int pageReaderMemoryLimitMb();

// ---- between the canvas and its page reader ----
// A request goes to the reader as a length-prefixed record; the reply comes
// back as a length-prefixed header (size, format and line length of the
// picture, page count, reason) followed by the picture's bytes.
QByteArray encodePageRequest(const PageRequest& request);
// Reads one request from the front of `data` and removes it; false while
// `data` holds less than a whole request or when it is not one.
bool takePageRequest(QByteArray& data, PageRequest* request);
QByteArray encodePageReplyHeader(const PageLoad& load);

// Runs one page load at a time in a page reader for a GUI-thread owner; a new
// load replaces (abandons) the pending one. `done` runs on the owner's thread,
// from its event loop, at most once per load: with the load's result, or with
// a failure when the time limit passes first or the reader stops. The reader
// of an abandoned or late load is ended at once and a new one is started.
class PageLoader {
public:
    using Done = std::function<void(PageLoad)>;

    PageLoader();
    ~PageLoader(); // abandons the pending load and ends the reader
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    // Starts the reader now, so the first load finds it ready.
    void prepare();
    void start(const PageRequest& request, Done done);
    void abandon();
    bool busy() const;
    // Runs the event loop until no load is pending or `ms` have passed;
    // true when none is pending.
    bool wait(int ms);
    // The process id of the running reader; 0 when none runs.
    qint64 readerPid() const;

    // The page reader program; empty when it is not found beside the
    // executable (or in the build's bundle for a program outside a bundle).
    static QString readerProgram();

private:
    struct Reader;
    void startReader();
    void endReader();
    void readReply();
    void readReplyBytes();
    void fail(const QString& why, bool restart);
    void finish(PageLoad result);

    std::unique_ptr<Reader> reader_;
    std::unique_ptr<QTimer> timer_;
    Done done_; // set while a load is pending
    PageRequest pending_;
    QEventLoop* waiting_ = nullptr; // the loop of wait(), while it runs
    bool inReply_ = false; // the reply pipe's signal is being delivered
};

} // namespace cv
