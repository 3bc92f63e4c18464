#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace cv::UtilityMod {

// Connection kinds of queue installation.
enum ConnectionKind { KindUsb = 1, KindLpd = 2, KindIpp = 3, KindSocket = 4, KindBonjour = 5 };

// The kind for a `Connection` text: "USB" 1, "TCP-IP LPR/LPD" 2, "TCP-IP IPP" 3,
// "TCP-IP RAW (Jet Direct)" 4, "Bonjour" 5, anything else 1.
int connectionKind(const QString& connection);

// The lpadmin call worked out from the settings record. Working it out writes
// back what the installation writes (Name in UPS mode, a blank Location,
// the protocol's default QueueName).
struct InstallPlan {
    QString queue;          // the CUPS queue name
    QString displayName;    // the queue's description
    QString deviceUri;
    QStringList arguments;  // lpadmin's arguments, in order
    QString commandLine;    // the shell line: option words bare, every value quoted
    QString error;          // not empty: nothing may run; the message to show
};
// The queue of the same name (sameQueueName) as the scheduler holds it
// now; an empty name when it has none, or was not asked.
struct QueueNow {
    QString name; // as the scheduler names it
    bool remote = false; // it treats the queue as one of another computer
};
// A USB or Bonjour queue (kinds 1 and 5) has its sharing switched off,
// except for a queue the scheduler treats as remote (the record's isShared,
// whose PPD carries *APRemoteQueueID, or `now.remote`), where the scheduler
// refuses that option; a network queue (kinds 2 to 4) is given no sharing
// option and keeps the scheduler's own (its default for a new queue). An
// existing queue `now` is named as the scheduler names it.
InstallPlan planInstall(int kind, const QueueNow& now = {});

// The CUPS queue an installation of the record's printer over `kind` creates:
// the queue name of the display name, "UPSThermalPrinter" in UPS mode (not for
// the local relay), "ZEBRA" for a raw network or Bonjour queue. Reads the
// record only. The PPD copy is named after it before the queue is created, so
// that the copy always names the queue it belongs to.
QString installQueueName(int kind);
// The kind of the record's `Connection`.
int recordConnectionKind();

// Whether a queue of that name exists in CUPS (read as the user); nullopt when
// the scheduler does not answer or its queue list cannot be read.
std::optional<bool> queueExists(const QString& queue);
// The scheduler's queue of the name `queue`, matched as the scheduler
// matches names (sameQueueName); nullopt when the scheduler
// does not answer, an empty name when it has no such queue.
std::optional<QueueNow> schedulerQueue(const QString& queue);
// The name the scheduler gives the queue `queue`; `queue` itself when it has
// none of that name or does not answer.
QString schedulerName(const QString& queue);

// True when `address` is a host name, an IPv4 address or an IPv6 address in
// brackets, optionally followed by ":" and a port.
bool isValidPrinterAddress(const QString& address);

// Creates (or changes in place) the queue of the record's printer with the
// PPD at `PPDLoc`, then prints a test label or reports the installation as
// finished. True when the queue was created.
bool Installprinter(int kind, bool printTest);
// Installprinter in two halves: the lpadmin call (true when the queue was
// created; `done` receives the plan it ran; on false the user has been told
// why), then the test label or the report that the installation finished.
bool createQueue(int kind, InstallPlan* done = nullptr);
void finishInstall(const QString& queue, bool printTest);

// ---- Test label ---------------------------------------------------------
// The resolution in dots per inch: the leading number of `DPI`.
int dpiFromText(const QString& dpi);
// The options of a test print for the page size keyword `size`.
QString testPrintOptions(const QString& size);
// The test label picture: "Test Label" centred at the largest text size that
// leaves a margin of 10/72 inch; `textSize` receives the size chosen.
QImage makeTestLabel(double widthInches, double heightInches, int dpi, int* textSize = nullptr);
// Prints a test label on `queue`: a picture of the chosen label size, or the
// sample page for a printer that extracts its labels. When nothing was sent
// (lpr among the causes: past the time bound, or refused), the user is told
// why where a message is due and the host's testPrintNotSent is called, not
// InstallStatus(0).
void PrintTestLabel(const QString& queue);

// ---- PPD copies ---------------------------------------------------------
// The queue copies in the driver's PPD folder, ordered by file name.
struct PpdCopy {
    QString fileName;  // as it lies in the folder
    QString queue;     // the file name without "." and the extension, trimmed
};
QList<PpdCopy> ppdCopies();

// Deletes the PPD copies whose queue no longer exists in CUPS, and second
// copies of one queue whose names differ from its copy's only in the case of
// ASCII letters.
// Deletes nothing when the scheduler does not answer or its queue list cannot
// be read. Holds the QueueLock.
void RemoveOldPPDs();

} // namespace cv::UtilityMod
