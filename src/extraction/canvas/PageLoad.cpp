#include "extraction/canvas/PageLoad.h"

#include "extraction/canvas/CanvasGeometry.h"
#include "platform/PageSource.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>

namespace cv {

using canvasgeo::kMaxPagePixels;

namespace {

// A page's size in pixels at one pixel per point, in floating point so a
// page box of any size fits; empty when it is not a finite size or goes
// beyond the pixel limit.
QSize pagePixels(QSizeF points)
{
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

// Every worker that runs, abandoned ones included, with its cancel flag, so
// the application can stop them before it goes.
struct Workers {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::shared_ptr<std::atomic<bool>>> running;
    bool drainRegistered = false;
};

Workers& workers()
{
    static Workers* w = new Workers; // outlives every worker
    return *w;
}

// The threads that run page loads, kept between loads (a thread of its own per
// load costs a fresh heap each time). One more than the workers that may run
// at once, so a new load never queues behind abandoned ones.
QThreadPool& pagePool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // outlives every worker
        p->setMaxThreadCount(PageLoader::kMaxRunning + 1);
        return p;
    }();
    return *pool;
}

// When the application goes: ask every worker to stop and give them a moment,
// so none is left inside Poppler while the libraries unload.
void drainWorkers()
{
    {
        Workers& w = workers();
        const std::lock_guard lock(w.mutex);
        for (const auto& cancel : w.running)
            cancel->store(true);
    }
    PageLoader::waitForWorkers(3000);
}

} // namespace

PageLoad loadPdfPage(
    const QString& file, int page, std::shared_ptr<PdfDocument> document, const std::atomic<bool>& cancel)
{
    const QString name = QFileInfo(file).fileName();
    PageLoad out;
    if (!document) {
        document = PdfDocument::open(file, &out.why);
        if (!document)
            return out;
    }
    if (cancel.load())
        return out;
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
    const QImage picture = document->render(page, pagePixels(document->pageSize(1)), &cancel);
    if (picture.isNull()) {
        out.why = QStringLiteral("Page %1 of \"%2\" could not be drawn.").arg(page).arg(name);
        return out;
    }
    out.picture = picture;
    out.document = std::move(document);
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
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("CORVANTIS_PAGE_TIME_LIMIT_MS", &ok);
    return ok && ms > 0 ? ms : 10'000;
}

struct PageLoader::Pending {
    QString file;
    int timeLimitMs = 0;
    Done done;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
};

PageLoader::PageLoader()
    : timer_(std::make_unique<QTimer>())
    , self_(std::make_shared<PageLoader*>(this))
{
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        const std::shared_ptr<Pending> late = pending_;
        if (!late)
            return;
        PageLoad failed;
        failed.why = QStringLiteral("\"%1\" took longer than %2 seconds to show.")
                         .arg(QFileInfo(late->file).fileName(), QString::number(late->timeLimitMs / 1000.0));
        finish(late, failed);
    });
}

PageLoader::~PageLoader()
{
    *self_ = nullptr;
    abandon();
}

bool PageLoader::busy() const
{
    return pending_ != nullptr;
}

void PageLoader::abandon()
{
    if (pending_)
        pending_->cancel->store(true);
    pending_.reset();
    timer_->stop();
    if (waiting_)
        waiting_->quit();
}

void PageLoader::finish(const std::shared_ptr<Pending>& pending, PageLoad result)
{
    if (!pending || pending != pending_)
        return; // abandoned: nobody waits for it any more
    pending->cancel->store(true); // a worker past the limit may stop early
    pending_.reset();
    timer_->stop();
    if (waiting_)
        waiting_->quit();
    pending->done(std::move(result));
}

void PageLoader::start(const QString& file, Work work, int timeLimitMs, Done done)
{
    abandon();
    auto pending = std::make_shared<Pending>();
    pending->file = file;
    pending->timeLimitMs = timeLimitMs;
    pending->done = std::move(done);
    pending_ = pending;

    Workers& w = workers();
    {
        const std::lock_guard lock(w.mutex);
        if (int(w.running.size()) >= kMaxRunning) {
            PageLoad refused;
            refused.why = QStringLiteral("\"%1\" was not read: earlier files are still being read. Try again in a "
                                         "moment.")
                              .arg(QFileInfo(file).fileName());
            // Answered from the event loop, like every other load.
            QTimer::singleShot(0, timer_.get(), [this, pending, refused] { finish(pending, refused); });
            return;
        }
        w.running.insert(pending->cancel);
        if (!w.drainRegistered) {
            w.drainRegistered = true;
            qAddPostRoutine(drainWorkers);
        }
    }
    timer_->start(timeLimitMs);
    pagePool().start([work = std::move(work), cancel = pending->cancel, weakPending = std::weak_ptr<Pending>(pending),
                         back = std::weak_ptr<PageLoader*>(self_)]() mutable {
        {
            PageLoad result = work(*cancel);
            work = nullptr; // what it holds goes here, before the worker counts as gone
            if (QCoreApplication* app = QCoreApplication::instance(); app && !cancel->load())
                QMetaObject::invokeMethod(
                    app,
                    [result = std::move(result), weakPending, back] {
                        const std::shared_ptr<PageLoader*> loader = back.lock();
                        const std::shared_ptr<Pending> pending = weakPending.lock();
                        if (loader && *loader && pending)
                            (*loader)->finish(pending, result);
                    },
                    Qt::QueuedConnection);
        }
        Workers& w = workers();
        {
            const std::lock_guard lock(w.mutex);
            w.running.erase(cancel);
        }
        w.changed.notify_all();
    });
}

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

int PageLoader::running()
{
    Workers& w = workers();
    const std::lock_guard lock(w.mutex);
    return int(w.running.size());
}

bool PageLoader::waitForWorkers(int ms)
{
    Workers& w = workers();
    std::unique_lock lock(w.mutex);
    return w.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return w.running.empty(); });
}

} // namespace cv
