#include "discovery/Tetherly.h"

#include "discovery/DeviceLines.h"
#include "discovery/PrinterMenu.h"
#include "platform/DialogService.h"

#include <QStringDecoder>
#include <QUdpSocket>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>

namespace cv {

namespace dl = DeviceLines;

namespace {

int envInt(const char* name, int fallback, int low, int high)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v >= low && v <= high ? v : fallback;
}

bool hasControlCharacters(const QString& s)
{
    for (const QChar c : s) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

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
        const QHostAddress a(to);
        if (!a.isNull())
            s.queryAddress = a;
    }
    s.queryPort = quint16(envInt("CORVANTIS_TETHERLY_PORT", s.queryPort, 1, 65535));
    s.localPort = quint16(envInt("CORVANTIS_TETHERLY_LOCAL_PORT", s.localPort, 0, 65535));
    s.replyWindowMs = envInt("CORVANTIS_TETHERLY_WINDOW_MS", s.replyWindowMs, 1, 3600 * 1000);
    return s;
}

std::optional<QList<TetherlyEntry>> parseTetherlyReply(const QByteArray& datagram, const TetherlySettings& settings)
{
    if (datagram.isEmpty() || datagram.size() > settings.maxDatagramBytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(datagram);
    if (decoder.hasError() || hasControlCharacters(text))
        return std::nullopt;

    const QString marker = QStringLiteral("tetprnt:");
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
        e.queue = bar.size() > 1 ? bar.at(1) : QString();
        if (e.name.size() > settings.maxFieldLength || e.location.size() > settings.maxFieldLength
            || !validQueueName(e.queue, settings.maxFieldLength))
            return std::nullopt;
        entries.append(e);
    }
    return entries;
}

QString tetherlyUri(const QHostAddress& peer, quint16 port, const QString& queue)
{
    QHostAddress address = peer;
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    if (isV4)
        address = QHostAddress(v4);
    QString host = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("socket://") + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(queue));
}

void loadTetherlyPrinterList(PrinterMenu& printerPop)
{
    printerPop.removeAllRows();
    const auto records = UtilityMod::AvailablePrinters.values();
    if (records.isEmpty()) {
        printerPop.addRow(QString::fromLatin1(kNoPrintersFound));
        return;
    }
    for (const auto& record : records) {
        printerPop.addRow(
            record->Name + QStringLiteral(" @ ") + record->Location + QString::fromLatin1(kTetherlySuffix), record);
    }
    printerPop.select(0);
}

TetherlyClient::TetherlyClient(TetherlySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_socket(new QUdpSocket(this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &TetherlyClient::TetPrinterSocket_DataAvailable);
    connect(m_socket, &QUdpSocket::errorOccurred, this, &TetherlyClient::TetPrinterSocket_Error);
}

TetherlyClient::~TetherlyClient()
{
    if (mainClientRef() == this)
        mainClientRef() = nullptr;
}

bool TetherlyClient::bind()
{
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), m_settings.localPort))
        return false;
    const int ttl = m_settings.hops;
    ::setsockopt(int(m_socket->socketDescriptor()), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    return true;
}

bool TetherlyClient::isBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}
quint16 TetherlyClient::localPort() const
{
    return m_socket->localPort();
}

void TetherlyClient::GetAvailableTetherlyPrinters()
{
    UtilityMod::AvailablePrinters = UtilityMod::AvailablePrinterMap();
    if (!isBound() && !bind())
        return;
    m_queried = true;
    m_queryWindow = QDeadlineTimer(m_settings.replyWindowMs);
    m_socket->writeDatagram(QByteArray(kTetherlyQuery), m_settings.queryAddress, m_settings.queryPort);
}

bool TetherlyClient::queryOutstanding() const
{
    return m_queried && !m_queryWindow.hasExpired();
}

void TetherlyClient::TetPrinterSocket_DataAvailable()
{
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        QByteArray data(qMax<qint64>(size, 0), Qt::Uninitialized);
        QHostAddress address;
        quint16 port = 0;
        // An oversized datagram is read in full and then refused.
        const qint64 read = m_socket->readDatagram(data.data(), data.size(), &address, &port);
        if (read < 0)
            continue;
        data.truncate(read);
        if (ParseTetherlyPrinters(data, address, port)) {
            if (m_printerPop)
                loadTetherlyPrinterList(*m_printerPop);
            emit printersChanged();
        }
    }
}

bool TetherlyClient::ParseTetherlyPrinters(const QByteArray& data, const QHostAddress& address, quint16 /*port*/)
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
        record->TetherlyBackend = tetherlyUri(address, m_settings.queryPort, e.queue);
        UtilityMod::AvailablePrinters.insertIfAbsent(record->TetherlyBackend, record);
    }
    return true;
}

void TetherlyClient::TetPrinterSocket_Error()
{
    DialogService::instance().message(QStringLiteral("Error: ") + QString::number(int(m_socket->error())));
}

TetherlyClient* TetherlyClient::mainClient()
{
    return mainClientRef();
}
void TetherlyClient::setMainClient(TetherlyClient* client)
{
    mainClientRef() = client;
}

} // namespace cv

namespace cv::UtilityMod {

void GetAvailableTetherlyPrinters()
{
    if (TetherlyClient* client = TetherlyClient::mainClient())
        client->GetAvailableTetherlyPrinters();
    else
        AvailablePrinters = AvailablePrinterMap();
}

} // namespace cv::UtilityMod
