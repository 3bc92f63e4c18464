#pragma once

#include "discovery/AvailablePrinter.h"
#include "platform/IpAddress.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QSocketNotifier;

namespace cv {

class PrinterMenu;

// Where the Tetherly query goes and how replies are taken. The defaults are
// the protocol's; the environment can override them (CORVANTIS_TETHERLY_TO,
// CORVANTIS_TETHERLY_PORT, CORVANTIS_TETHERLY_LOCAL_PORT,
// CORVANTIS_TETHERLY_WINDOW_MS), and tests set them directly.
struct TetherlySettings {
    IpAddress queryAddress = IpAddress::broadcast();
    quint16 queryPort = 6632; // the peers' service port: queries and print jobs
    quint16 localPort = 6633;
    int replyWindowMs = 10000; // replies count this long after a query
    int hops = 32; // time to live of the query

    // Bounds on what a reply may carry.
    int maxDatagramBytes = 4096;
    int maxEntriesPerReply = 32;
    int maxFieldLength = 127;
    int maxPrinters = 64; // entries of one discovery

    static TetherlySettings fromEnvironment();
};

inline constexpr const char* kTetherlyQuery = "tetprnt:list";
inline constexpr const char* kTetherlySuffix = " - Using Corvantis Tetherly";
inline constexpr const char* kNoPrintersFound = "No Printers Found";

// The printers of one reply, read strictly: null when the datagram breaks
// the reply grammar or its bounds.
struct TetherlyEntry {
    QString name; // cleaned and trimmed
    QString location; // trimmed
    QString queue; // as sent
};
std::optional<QList<TetherlyEntry>> parseTetherlyReply(const QByteArray& datagram, const TetherlySettings& settings);
// "socket://<peer>:<port>/<queue, percent-encoded>".
QString tetherlyUri(const IpAddress& peer, quint16 port, const QString& queue);

// Rebuilds a printer list from UtilityMod::AvailablePrinters: one row per
// shared printer, or the single row "No Printers Found".
void loadTetherlyPrinterList(PrinterMenu& printerPop);

// The main window's Tetherly socket (`TetPrinterSocket`): bound once, sends
// the query and reads the peers' replies as they arrive. Replies count only
// while a query is outstanding (the reply window after the last query).
class TetherlyClient : public QObject {
    Q_OBJECT
public:
    explicit TetherlyClient(TetherlySettings settings = TetherlySettings::fromEnvironment(), QObject* parent = nullptr);
    ~TetherlyClient() override;

    // Binds the local port (IPv4, any interface, broadcasts allowed); a
    // failure is shown as "Error: <code>". A failed send is shown the same way.
    bool bind();
    bool isBound() const;
    quint16 localPort() const;
    const TetherlySettings& settings() const { return m_settings; }

    // The list that replies rebuild (the wizard's `printerPop`); may be null.
    void setPrinterPop(PrinterMenu* menu) { m_printerPop = menu; }

    // UtilityMod::GetAvailableTetherlyPrinters: a new, empty dictionary, then
    // the query. Returns at once.
    void GetAvailableTetherlyPrinters();
    bool queryOutstanding() const;

    // The client that UtilityMod::GetAvailableTetherlyPrinters uses.
    static TetherlyClient* mainClient();
    static void setMainClient(TetherlyClient* client);

signals:
    // A reply was taken and the list rebuilt.
    void printersChanged();

private:
    void TetPrinterSocket_DataAvailable();
    // Adds one reply's printers; false when the reply is not taken.
    bool ParseTetherlyPrinters(const QByteArray& data, const IpAddress& address, quint16 port);
    void showError(int code);

    TetherlySettings m_settings;
    int m_socket = -1;
    QSocketNotifier* m_readable = nullptr;
    QPointer<PrinterMenu> m_printerPop;
    QDeadlineTimer m_queryWindow { QDeadlineTimer::Forever };
    bool m_queried = false;
};

} // namespace cv

namespace cv::UtilityMod {
// Starts a Tetherly query on the main window's socket (nothing without one).
void GetAvailableTetherlyPrinters();
} // namespace cv::UtilityMod
