#include "queue/CupsState.h"

#include "platform/CupsLibrary.h"
#include "platform/PrintSystem.h"
#include "ppd/PpdReadBack.h"
#include "ppd/QueueName.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <memory>

namespace cv::CupsState {

namespace {

// How long libcups waits on the connection before it asks the deadline again.
constexpr double kWaitSeconds = 0.25;

struct HttpCloser {
    void operator()(http_t* http) const { cups().httpClose(http); }
};
struct IppDeleter {
    void operator()(ipp_t* ipp) const { cups().ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// One call to the scheduler: its connection and the moment by which the call
// ends, answered or not (what is left of the action's time bound). libcups
// asks the deadline whenever a read or write has waited a while, and gives
// up once it has passed: the action the call belongs to is then silent.
struct Connection {
    PrintSystem::Call call;
    QDeadlineTimer deadline = call.deadline();
    Http http; // after the deadline, which it points to: closed first

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        if (!call.skipped() && deadline.hasExpired())
            call.noAnswer();
    }

    explicit operator bool() const { return bool(http); }
    http_t* get() const { return http.get(); }

    static int goOn(http_t*, void* deadline)
    {
        return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 0 : 1;
    }
};

// A fresh connection to the scheduler named by CUPS_SERVER (or the
// client.conf default); libcups caches the server, so it is read again.
// Without libcups the scheduler counts as not answering.
void connectToScheduler(Connection& c)
{
    // A call of a silent action is not made.
    if (c.call.skipped() || !cupsLibrary())
        return;
    cups().cupsSetServer(nullptr);
    const int connectMs = int(std::clamp<qint64>(c.deadline.remainingTime(), 1, 10000));
    c.http.reset(cups().httpConnect2(
        cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1, connectMs, nullptr));
    if (c.http)
        cups().httpSetTimeout(c.http.get(), kWaitSeconds, &Connection::goOn, &c.deadline);
}

QString text(ipp_attribute_t* attribute, int index = 0)
{
    const char* value = cups().ippGetString(attribute, index, nullptr);
    return value ? QString::fromUtf8(value) : QString();
}

const char* const kPrinterAttributes[] = { "printer-name", "printer-info", "printer-state", "printer-state-reasons",
    "printer-state-message", "printer-is-accepting-jobs", "printer-type" };

ipp_t* newRequest(ipp_op_t operation)
{
    ipp_t* request = cups().ippNewRequest(operation);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    return request;
}

void addPrinterAttributes(ipp_t* request)
{
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(sizeof kPrinterAttributes / sizeof *kPrinterAttributes), nullptr, kPrinterAttributes);
}

// The printer groups of a response.
QList<Queue> printersOf(ipp_t* response)
{
    QList<Queue> out;
    Queue current;
    bool inPrinter = false;
    auto flush = [&] {
        if (inPrinter && !current.name.isEmpty())
            out.append(current);
        current = Queue();
        inPrinter = false;
    };
    for (ipp_attribute_t* a = cups().ippFirstAttribute(response); a; a = cups().ippNextAttribute(response)) {
        const char* name = cups().ippGetName(a);
        if (!name || cups().ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            flush();
            continue;
        }
        inPrinter = true;
        const QByteArray n(name);
        if (n == "printer-name")
            current.name = text(a);
        else if (n == "printer-info")
            current.info = text(a);
        else if (n == "printer-state")
            current.state = cups().ippGetInteger(a, 0);
        else if (n == "printer-state-message")
            current.stateMessage = text(a);
        else if (n == "printer-type")
            current.type = cups().ippGetInteger(a, 0);
        else if (n == "printer-is-accepting-jobs")
            current.accepting = cups().ippGetBoolean(a, 0) != 0;
        else if (n == "printer-state-reasons") {
            for (int i = 0; i < cups().ippGetCount(a); ++i)
                current.reasons.append(text(a, i));
        }
    }
    flush();
    return out;
}

bool succeeded(ipp_t* response)
{
    return response && cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

QString printerUri(const QString& name)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups().ippPort(),
        "/printers/%s", name.toUtf8().constData());
    return QString::fromUtf8(uri);
}

} // namespace

bool Queue::remote() const
{
    return (type & CUPS_PRINTER_REMOTE) != 0;
}

bool Queue::offline() const
{
    for (const QString& reason : reasons)
        if (reason.startsWith(QLatin1String("offline"), Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<QList<Queue>> queues()
{
    Connection http;
    connectToScheduler(http);
    if (!http)
        return std::nullopt;
    ipp_t* request = newRequest(IPP_OP_CUPS_GET_PRINTERS);
    addPrinterAttributes(request);
    Ipp response(cups().cupsDoRequest(http.get(), request, "/"));
    if (!response)
        return std::nullopt;
    // A scheduler without any queue answers "not found".
    if (cups().ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_FOUND)
        return QList<Queue>();
    if (!succeeded(response.get()))
        return std::nullopt;
    return printersOf(response.get());
}

std::optional<QStringList> queueNames()
{
    const auto list = queues();
    if (!list)
        return std::nullopt;
    QStringList names;
    for (const Queue& q : *list)
        names.append(queueNameKey(q.name));
    return names;
}

QueueRead readQueue(const QString& name)
{
    QueueRead out;
    if (name.isEmpty())
        return out;
    Connection http;
    connectToScheduler(http);
    if (!http)
        return out;
    const QByteArray uri = printerUri(name).toUtf8();

    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    addPrinterAttributes(request);
    Ipp printer(cups().cupsDoRequest(http.get(), request, "/"));
    if (!printer)
        return out;
    out.answered = true;
    if (!succeeded(printer.get()))
        return out; // not found (or not allowed to see it)
    const QList<Queue> found = printersOf(printer.get());
    if (found.isEmpty())
        return out;
    out.found = true;
    out.queue = found.first();

    static const char* const jobAttributes[]
        = { "job-id", "job-name", "job-originating-user-name", "job-k-octets", "job-state" };
    request = newRequest(IPP_OP_GET_JOBS);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(sizeof jobAttributes / sizeof *jobAttributes), nullptr, jobAttributes);
    Ipp jobs(cups().cupsDoRequest(http.get(), request, "/"));
    if (!succeeded(jobs.get()))
        return out;
    Job current;
    auto flush = [&] {
        if (current.id > 0)
            out.jobs.append(current);
        current = Job();
    };
    for (ipp_attribute_t* a = cups().ippFirstAttribute(jobs.get()); a; a = cups().ippNextAttribute(jobs.get())) {
        const char* attr = cups().ippGetName(a);
        if (!attr || cups().ippGetGroupTag(a) != IPP_TAG_JOB) {
            flush();
            continue;
        }
        const QByteArray n(attr);
        if (n == "job-id")
            current.id = cups().ippGetInteger(a, 0);
        else if (n == "job-name")
            current.title = text(a);
        else if (n == "job-originating-user-name")
            current.owner = text(a);
        else if (n == "job-k-octets")
            current.kiloBytes = cups().ippGetInteger(a, 0);
        else if (n == "job-state")
            current.state = cups().ippGetInteger(a, 0);
    }
    flush();
    return out;
}

PpdRead schedulerPpd(const QString& queue)
{
    PpdRead out;
    if (queue.isEmpty())
        return out;
    Connection http;
    connectToScheduler(http);
    if (!http)
        return out;
    // libcups puts the PPD into a temporary file of its own.
    char file[1024] = "";
    time_t modified = 0;
    const http_status_t status
        = cups().cupsGetPPD3(http.get(), queue.toUtf8().constData(), &modified, file, sizeof file);
    // libcups says "not found" when the printer's attributes never came: a
    // scheduler that ran past the bound has not answered.
    if (http.deadline.hasExpired()) {
        if (file[0])
            QFile::remove(QFile::decodeName(file));
        return out;
    }
    if (status == HTTP_STATUS_NOT_FOUND) {
        out.answered = true;
        return out;
    }
    if (status != HTTP_STATUS_OK) {
        if (file[0])
            QFile::remove(QFile::decodeName(file));
        return out;
    }
    out.answered = true;
    out.found = true;
    const QString path = QFile::decodeName(file);
    out.problem = ppd::readPpdFile(path, &out.bytes);
    QFile::remove(path);
    return out;
}

} // namespace cv::CupsState
