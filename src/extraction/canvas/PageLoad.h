#pragma once

// Page loads of the extraction canvas, off the GUI thread: a file is opened
// and its page drawn on a worker thread, within a time limit. A load that
// runs past the limit, or that a newer load replaces, is abandoned: its
// worker is asked to stop (Poppler looks at the request between drawing
// operators), and whatever it still brings is thrown away.

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;
class QTimer;

namespace cv {

class PdfDocument;

// What one load brings back.
struct PageLoad {
    QImage picture; // the page on white, unrotated, at 100 %; null when the load failed
    std::shared_ptr<PdfDocument> document; // the open PDF, for a PDF file
    QString why; // the reason for a failure, for the user
};

// Opens `file` and draws its `page` (1-based) on the first page's picture;
// `document`, when given, is that file already open, so turning pages never
// opens the file again. Every page drawn is checked against the pixel limit
// first, with its size in floating point. Stops early, with a null picture,
// once `cancel` is set. Runs on any thread.
PageLoad loadPdfPage(
    const QString& file, int page, std::shared_ptr<PdfDocument> document, const std::atomic<bool>& cancel);
// Reads a picture file within the pixel limit. Runs on any thread.
PageLoad loadPictureFile(const QString& file);

// The time limit of a page load in milliseconds: the setting
// CORVANTIS_PAGE_TIME_LIMIT_MS, 10000 when unset or not a positive number.
int pageLoadTimeLimitMs();

// Runs one page load at a time on a worker thread for a GUI-thread owner; a
// new load replaces (abandons) the pending one. `done` runs on the GUI thread,
// at most once per load: with the load's result, or with a failure when the
// time limit passes first. Loads run on a few threads kept between loads.
// Abandoned workers run on until Poppler returns; while too many of them
// still run, a new load is refused at once instead of adding another.
class PageLoader {
public:
    using Work = std::function<PageLoad(const std::atomic<bool>& cancel)>;
    using Done = std::function<void(PageLoad)>;

    PageLoader();
    ~PageLoader(); // abandons the pending load
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    void start(const QString& file, Work work, int timeLimitMs, Done done);
    void abandon();
    bool busy() const;
    // Runs the event loop until no load is pending or `ms` have passed;
    // true when none is pending.
    bool wait(int ms);

    // Workers still running, abandoned ones included.
    static int running();
    // Waits until no worker runs or `ms` have passed; true when none runs.
    static bool waitForWorkers(int ms);
    // Abandoned workers that may still run before new loads are refused.
    static constexpr int kMaxRunning = 4;

private:
    struct Pending;
    void finish(const std::shared_ptr<Pending>& pending, PageLoad result);

    std::shared_ptr<Pending> pending_;
    std::unique_ptr<QTimer> timer_;
    QEventLoop* waiting_ = nullptr; // the loop of wait(), while it runs
    std::shared_ptr<PageLoader*> self_; // the workers' way back; reset when the loader goes
};

} // namespace cv
