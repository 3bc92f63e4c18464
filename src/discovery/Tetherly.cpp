/*
 * Finds printers by sending one UDP query and turning the replies into records in
 * UtilityMod::AvailablePrinters, keyed by device URI. GetAvailableTetherlyPrinters() empties that
 * map, binds the socket if needed, starts the reply window and sends. It returns before replies
 * are read: the socket notifier later calls TetPrinterSocket_DataAvailable(), which passes each
 * datagram through ParseTetherlyPrinters() to parseTetherlyReply(). Each accepted reply rebuilds
 * the attached pop-up from the map and emits printersChanged. Replies arriving outside the window
 * are dropped.
 */
#include "discovery/Tetherly.h"

#include "discovery/DeviceLines.h"
#include "discovery/PrinterMenu.h"
#include "platform/DialogService.h"

#include <QSocketNotifier>
#include <QStringDecoder>
#include <QUrl>

#include <cerrno>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cv {

namespace dl = DeviceLines;

namespace {

// A value outside low..high gives the fallback and is not clamped: port 70000 yields the default
// port, not 65535. This also keeps the quint16 casts of the callers from wrapping.
int envInt(const char* name, int fallback, int low, int high)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v >= low && v <= high ? v : fallback;
}

bool hasControlCharacters(const QString& s)
{
    for (const QChar c : s) {
        // Format characters include zero-width and text-direction marks, which would be invisible
        // in the list yet change how a name reads.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// Accepts visible ASCII without blanks, except the characters listed below. An empty name passes,
// which is how an entry without a "|" part gets through.
bool validQueueName(const QString& q, int maxLength)
{
    if (q.size() > maxLength)
        return false;
    for (const QChar c : q) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u >= 0x7f)
            return false;
        if (QStringLiteral("/#\\\"'?;|").contains(c))
            return false;
    }
    return true;
}

// A socket failure as the number the message shows, in the numbering of Qt's
// QAbstractSocket::SocketError and as Qt's socket engine sorts the system's
// errors for each step.
enum class SocketStep { Create, Bind, Send };
int socketErrorCode(SocketStep step, int error)
{
    constexpr int kRemoteClosed = 1, kAccess = 3, kResource = 4, kTooLarge = 6, kNetwork = 7, kAddressInUse = 8,
                  kAddressNotAvailable = 9, kUnsupported = 10, kUnknown = -1;
    switch (step) {
    case SocketStep::Create:
        switch (error) {
        case EPROTONOSUPPORT:
        case EAFNOSUPPORT:
        case EINVAL:
            return kUnsupported;
        case ENFILE:
        case EMFILE:
        case ENOBUFS:
        case ENOMEM:
            return kResource;
        case EACCES:
            return kAccess;
        default:
            return kUnknown;
        }
    case SocketStep::Bind:
        switch (error) {
        case EADDRINUSE:
            return kAddressInUse;
        case EACCES:
            return kAccess;
        case EINVAL:
            return kUnsupported;
        case EADDRNOTAVAIL:
            return kAddressNotAvailable;
        default:
            return kUnknown;
        }
    case SocketStep::Send:
        switch (error) {
        case EMSGSIZE:
            return kTooLarge;
        case ECONNRESET:
            return kRemoteClosed;
        default:
            // Unlike the other two steps, an unlisted send error counts as a network error (7)
            // rather than unknown (-1).
            return kNetwork;
        }
    }
    return kUnknown;
}

// Returns a reference to the pointer itself, so the destructor and setMainClient() can assign
// through it.
TetherlyClient*& mainClientRef()
{
    static TetherlyClient* client = nullptr;
    return client;
}

} // namespace

TetherlySettings TetherlySettings::fromEnvironment()
{
    TetherlySettings s;
    const QString to = qEnvironmentVariable("CORVANTIS_TETHERLY_TO");
    if (!to.isEmpty()) {
        const IpAddress a(to);
        if (!a.isNull())
            s.queryAddress = a;
    }
    s.queryPort = quint16(envInt("CORVANTIS_TETHERLY_PORT", s.queryPort, 1, 65535));
    // Here 0 is allowed, unlike for the query port: bind() then lets the system pick a free port,
    // which localPort() reports.
    s.localPort = quint16(envInt("CORVANTIS_TETHERLY_LOCAL_PORT", s.localPort, 0, 65535));
    s.replyWindowMs = envInt("CORVANTIS_TETHERLY_WINDOW_MS", s.replyWindowMs, 1, 3600 * 1000);
    return s;
}

// All or nothing: one bad entry refuses the whole datagram with nullopt. A bare marker is valid
// and gives an empty list. For example, "tetprnt:ZPL Lab@Room 2|q1;" gives one entry with name
// "Lab", location "Room 2" and queue "q1"; the empty part after the last ";" is skipped.
std::optional<QList<TetherlyEntry>> parseTetherlyReply(const QByteArray& datagram, const TetherlySettings& settings)
{
    if (datagram.isEmpty() || datagram.size() > settings.maxDatagramBytes)
        return std::nullopt;
    // Stateless makes a UTF-8 sequence cut off at the end an error instead of keeping it for a
    // next call. Storing the result as a QString runs the decoding, so hasError() must come after
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(datagram);
    if (decoder.hasError() || hasControlCharacters(text))
        return std::nullopt;

    const QString marker = QStringLiteral("tetprnt:");
    // The search from index 1 finds a second marker anywhere later, so two replies run together
    // are refused rather than read as one.
    if (!text.startsWith(marker, Qt::CaseInsensitive) || text.indexOf(marker, 1, Qt::CaseInsensitive) >= 0)
        return std::nullopt;
    const QString payload = text.mid(marker.size());

    QList<TetherlyEntry> entries;
    for (const QString& entry : payload.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entries.size() >= settings.maxEntriesPerReply)
            return std::nullopt;
        const QStringList bar = entry.split(QLatin1Char('|'));
        if (bar.size() > 2)
            return std::nullopt;
        const QStringList at = bar.at(0).split(QLatin1Char('@'));
        if (at.size() > 2)
            return std::nullopt;
        TetherlyEntry e;
        e.name = dl::cleanName(at.at(0).trimmed());
        e.location = at.size() > 1 ? at.at(1).trimmed() : QString();
        // Not trimmed, unlike name and location: a blank around the queue makes validQueueName()
        // refuse the reply.
        e.queue = bar.size() > 1 ? bar.at(1) : QString();
        if (e.name.size() > settings.maxFieldLength || e.location.size() > settings.maxFieldLength
            || !validQueueName(e.queue, settings.maxFieldLength))
            return std::nullopt;
        entries.append(e);
    }
    return entries;
}

// Unmapping turns an IPv4 address in IPv6 form back into plain IPv4. A real IPv6 address gets
// brackets, so that its colons cannot be taken for the one before the port. The queue is
// percent-encoded: "a+b" becomes "a%2Bb".
QString tetherlyUri(const IpAddress& peer, quint16 port, const QString& queue)
{
    const IpAddress address = peer.unmapped();
    QString host = address.toString();
    if (address.isIPv6())
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("socket://") + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(queue));
}

void loadTetherlyPrinterList(PrinterMenu& printerPop)
{
    printerPop.removeAllRows();
    const auto records = UtilityMod::AvailablePrinters.values();
    if (records.isEmpty()) {
        // This row carries no record and is not selected, so selectedRecord() stays null.
        printerPop.addRow(QString::fromLatin1(kNoPrintersFound));
        return;
    }
    for (const auto& record : records) {
        printerPop.addRow(
            record->Name + QStringLiteral(" @ ") + record->Location + QString::fromLatin1(kTetherlySuffix), record);
    }
    // Every rebuild moves the selection to the first row, whatever was selected before.
    printerPop.select(0);
}

TetherlyClient::TetherlyClient(TetherlySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
}

TetherlyClient::~TetherlyClient()
{
    // Another client may have been registered since, so only this client's own registration is
    // cleared.
    if (mainClientRef() == this)
        mainClientRef() = nullptr;
    // The notifier goes before the socket it watches.
    delete m_readable;
    if (m_socket >= 0)
        ::close(m_socket);
}

bool TetherlyClient::bind()
{
    if (isBound())
        return true;
    // Non-blocking mode is what ends the read loop in TetPrinterSocket_DataAvailable(): with
    // nothing waiting, recvfrom() fails instead of holding up the event loop.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        showError(socketErrorCode(SocketStep::Create, errno));
        return false;
    }
    // Without SO_BROADCAST the system refuses to send to a broadcast address. The TTL limits how
    // many routers the query may cross.
    const int on = 1;
    const int ttl = m_settings.hops;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(m_settings.localPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Saved first, since close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        showError(socketErrorCode(SocketStep::Bind, error));
        return false;
    }
    // Stored only once bound, so isBound() stays false after a failure and the next query tries
    // again.
    m_socket = fd;
    m_readable = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &TetherlyClient::TetPrinterSocket_DataAvailable);
    return true;
}

bool TetherlyClient::isBound() const
{
    return m_socket >= 0;
}
quint16 TetherlyClient::localPort() const
{
    sockaddr_storage local {};
    socklen_t length = sizeof local;
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    quint16 port = 0;
    IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr*>(&local), &port);
    return port;
}

void TetherlyClient::GetAvailableTetherlyPrinters()
{
    // Cleared before anything can fail, so an error leaves an empty list and not the printers of
    // an earlier search.
    UtilityMod::AvailablePrinters = UtilityMod::AvailablePrinterMap();
    if (!isBound() && !bind())
        return;
    m_queried = true;
    // A new query restarts the window. Replies carry nothing that ties them to a query, so a late
    // answer to the previous one counts too.
    m_queryWindow = QDeadlineTimer(m_settings.replyWindowMs);
    sockaddr_storage to {};
    socklen_t length = 0;
    if (!m_settings.queryAddress.unmapped().isIPv4()
        || !m_settings.queryAddress.unmapped().toSocketAddress(m_settings.queryPort, &to, &length)) {
        showError(10); // not an address this IPv4 socket can send to
        return;
    }
    const QByteArray query(kTetherlyQuery);
    if (::sendto(m_socket, query.constData(), size_t(query.size()), 0, reinterpret_cast<const sockaddr*>(&to), length)
        < 0)
        showError(socketErrorCode(SocketStep::Send, errno));
}

// A reply does not close the window, because several printers may answer the same query.
bool TetherlyClient::queryOutstanding() const
{
    return m_queried && !m_queryWindow.hasExpired();
}

void TetherlyClient::TetPrinterSocket_DataAvailable()
{
    // An oversized datagram is read in full (up to the largest a datagram can
    // be) and then refused.
    QByteArray data(65536, Qt::Uninitialized);
    // Reads until nothing is waiting, so one activation handles several datagrams, each refreshing
    // the list separately.
    for (;;) {
        sockaddr_storage from {};
        socklen_t length = sizeof from;
        const ssize_t read
            = ::recvfrom(m_socket, data.data(), size_t(data.size()), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (read < 0) {
            if (errno == EINTR)
                continue;
            break; // nothing more waiting, or an error report of an earlier send
        }
        quint16 port = 0;
        const IpAddress address = IpAddress::fromSocketAddress(reinterpret_cast<const sockaddr*>(&from), &port);
        // The buffer is reused, so only the bytes just read are passed on. An empty datagram is
        // refused by the parser.
        if (ParseTetherlyPrinters(data.left(read), address, port)) {
            if (m_printerPop)
                loadTetherlyPrinterList(*m_printerPop);
            emit printersChanged();
        }
    }
}

// True means the reply was accepted, even if it added no printer because it was empty, repeated
// known ones or met the limit.
bool TetherlyClient::ParseTetherlyPrinters(const QByteArray& data, const IpAddress& address, quint16 /*port*/)
{
    if (!queryOutstanding())
        return false;
    const auto entries = parseTetherlyReply(data, m_settings);
    if (!entries)
        return false;
    for (const TetherlyEntry& e : *entries) {
        if (UtilityMod::AvailablePrinters.size() >= m_settings.maxPrinters)
            break;
        auto record = std::make_shared<UtilityMod::AvailablePrinter>();
        record->Name = e.name;
        record->Location = e.location;
        // The host is the datagram's sender and the port is the configured query port; the reply's
        // source port is not used.
        record->TetherlyBackend = tetherlyUri(address, m_settings.queryPort, e.queue);
        // The first record for a URI stays, so a repeated reply neither duplicates nor replaces
        // it. Two entries without a queue from one host share a URI, and only the first is kept.
        UtilityMod::AvailablePrinters.insertIfAbsent(record->TetherlyBackend, record);
    }
    return true;
}

void TetherlyClient::showError(int code)
{
    DialogService::instance().message(QStringLiteral("Error: ") + QString::number(code));
}

TetherlyClient* TetherlyClient::mainClient()
{
    return mainClientRef();
}
// Stores the bare pointer without taking ownership; the client's destructor resets it.
void TetherlyClient::setMainClient(TetherlyClient* client)
{
    mainClientRef() = client;
}

} // namespace cv

namespace cv::UtilityMod {

// With a client, the map is normally still empty on return and fills as replies are read by the
// event loop. Without one, it is just cleared, so no earlier results remain.
void GetAvailableTetherlyPrinters()
{
    if (TetherlyClient* client = TetherlyClient::mainClient())
        client->GetAvailableTetherlyPrinters();
    else
        AvailablePrinters = AvailablePrinterMap();
}

} // namespace cv::UtilityMod
