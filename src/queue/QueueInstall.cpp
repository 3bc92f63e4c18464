#include "queue/QueueInstall.h"

#include "queue/CupsState.h"

#include "platform/Command.h"
#include "platform/DialogService.h"
#include "platform/IpAddress.h"
#include "platform/PrintSystem.h"
#include "platform/SystemPaths.h"
#include "ppd/QueueName.h"
#include "privileged/MainMod.h"
#include "queue/InstallHost.h"
#include "queue/PendingCopy.h"
#include "queue/QueueLock.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QHash>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>

namespace cv::UtilityMod {

namespace {

const QString kErrorPrefix = QStringLiteral("An error occurred please check your settings and try again Code: 99 ");

QString textOf(const QString& key)
{
    return printerVars.hasKey(key) ? printerVars.text(key) : QString();
}

bool flagOf(const QString& key)
{
    return printerVars.hasKey(key) && printerVars.flag(key);
}

// The leading whole number of a text, 0 when there is none.
qint64 leadingNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toLongLong() : 0;
}

// The queue path of an lpd:// or ipp:// URI: every character but the
// unreserved ones and "/" is percent-encoded.
QString encodedQueuePath(const QString& queue)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(queue, "/"));
}

} // namespace

int connectionKind(const QString& connection)
{
    auto is = [&](const char* name) { return connection.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Bonjour"))
        return KindBonjour;
    if (is("TCP-IP LPR/LPD"))
        return KindLpd;
    if (is("TCP-IP IPP"))
        return KindIpp;
    if (is("TCP-IP RAW (Jet Direct)"))
        return KindSocket;
    return KindUsb;
}

int recordConnectionKind()
{
    return connectionKind(textOf(QStringLiteral("Connection")));
}

namespace {

// The local relay: a USB connection without a chosen printer's name.
bool isLocalRelay(int kind)
{
    return kind == KindUsb && textOf(QStringLiteral("Address")).isEmpty();
}

// The display name the queue gets: "UPSThermalPrinter" in UPS mode.
QString installDisplayName(int kind)
{
    if (!isLocalRelay(kind) && flagOf(QStringLiteral("UPS")))
        return QStringLiteral("UPSThermalPrinter");
    return textOf(QStringLiteral("Name")).trimmed();
}

} // namespace

QString installQueueName(int kind)
{
    if (flagOf(QStringLiteral("SalesForce")) && kind >= KindLpd && kind <= KindBonjour)
        return QStringLiteral("ZEBRA");
    return queueNameFor(installDisplayName(kind));
}

bool isValidPrinterAddress(const QString& address)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:\\[([0-9A-Fa-f:.]+)\\]|([A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*))(?::([0-9]{1,5}))?$"));
    const auto m = re.match(address);
    if (!m.hasMatch() || address.size() > 255)
        return false;
    if (!m.captured(1).isEmpty()) {
        if (!IpAddress(m.captured(1)).isIPv6())
            return false;
    }
    if (!m.captured(3).isEmpty()) {
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}

InstallPlan planInstall(int kind, const QueueNow& now)
{
    InstallPlan plan;
    const QString ppd = textOf(QStringLiteral("PPDLoc"));
    if (textOf(QStringLiteral("Name")).trimmed().isEmpty()) {
        plan.error = QStringLiteral("You need to enter a printer name");
        return plan;
    }
    if (kind < KindUsb || kind > KindBonjour) {
        plan.error = QStringLiteral("Unknown connection type");
        return plan;
    }

    const QString address = textOf(QStringLiteral("Address"));
    const QString backend = textOf(QStringLiteral("Backend"));
    const bool localRelay = isLocalRelay(kind);
    QString uri = backend;
    if (!localRelay) {
        if (flagOf(QStringLiteral("UPS")))
            printerVars.setText(QStringLiteral("Name"), QStringLiteral("UPSThermalPrinter"));
        if (textOf(QStringLiteral("Location")).trimmed().isEmpty())
            printerVars.setText(QStringLiteral("Location"), QStringLiteral("Location"));
        if (backend.contains(QLatin1String("cusb:"), Qt::CaseInsensitive)) {
            uri += QStringLiteral("&Opt=BXVG");
            const QString slowdown = textOf(QStringLiteral("slowdown"));
            const QString bufsize = textOf(QStringLiteral("bufsize"));
            if (!slowdown.isEmpty())
                uri += QStringLiteral("&Buf=") + slowdown;
            if (!bufsize.isEmpty())
                uri += QStringLiteral("&Chu=") + bufsize;
            if (flagOf(QStringLiteral("checkOutOfPaper")))
                uri += QStringLiteral("&DSp=1");
        }
    }
    if (backend.compare(QLatin1String("port"), Qt::CaseInsensitive) == 0)
        uri = QStringLiteral("socket://localhost:6631");
    else if (backend.compare(QLatin1String("tetPrnt"), Qt::CaseInsensitive) == 0)
        uri = QStringLiteral("socket://localhost:6632");

    plan.displayName = installDisplayName(kind);
    plan.queue = installQueueName(kind);
    if (!now.name.isEmpty() && sameQueueName(now.name, plan.queue))
        plan.queue = now.name;

    if (kind == KindLpd || kind == KindIpp || kind == KindSocket) {
        if (!isValidPrinterAddress(address)) {
            plan.error = QStringLiteral("The printer address is not valid. Enter a host name or an IP address, "
                                        "optionally followed by a colon and a port.");
            return plan;
        }
        const QString queueKey = QStringLiteral("QueueName");
        if (textOf(queueKey).trimmed().isEmpty()) {
            const char* def = kind == KindLpd ? "Printer_0" : kind == KindIpp ? "631" : "9100";
            printerVars.setText(queueKey, QString::fromLatin1(def));
        }
        if (kind == KindSocket && leadingNumber(textOf(queueKey).trimmed()) == 0)
            printerVars.setText(queueKey, QString());
        const QString queuePath = textOf(queueKey);
        if (kind == KindLpd)
            uri = QStringLiteral("lpd://") + address + QLatin1Char('/') + encodedQueuePath(queuePath);
        else if (kind == KindIpp)
            uri = QStringLiteral("ipp://") + address + QLatin1Char('/') + encodedQueuePath(queuePath);
        else
            uri = QStringLiteral("socket://") + address + QLatin1Char('/');
    } else if (uri.trimmed().isEmpty() || (uri == backend && !backend.contains(QLatin1Char(':')))) {
        // A printer listed without a device URI for its route (or none chosen).
        plan.error = QStringLiteral("Choose the printer to install first.");
        return plan;
    }

    const bool raw = flagOf(QStringLiteral("SalesForce"));
    if (const QString problem = queueNameProblem(plan.queue); !problem.isEmpty()) {
        plan.error = problem;
        return plan;
    }
    plan.deviceUri = uri;
    const QString location = textOf(QStringLiteral("Location")).trimmed();

    // The scheduler refuses to change the sharing of a queue it treats as
    // remote: one whose PPD carries *APRemoteQueueID (a Bonjour printer
    // shared by another computer), now or after this call.
    const bool remote = now.remote || (!raw && flagOf(QStringLiteral("isShared")));

    // Option words and values alternate; values are quoted in the shell line.
    QList<QPair<QString, QString>> opts;
    if (kind == KindUsb || kind == KindBonjour) {
        const QString description = raw ? plan.queue : plan.displayName;
        opts = {{QStringLiteral("-p"), plan.queue}, {QStringLiteral("-v"), uri}, {QStringLiteral("-L"), location}};
        if (!raw)
            opts.append({QStringLiteral("-P"), ppd});
        opts.append({QStringLiteral("-D"), description});
        if (!remote)
            opts.append({QStringLiteral("-o"), QStringLiteral("printer-is-shared=false")});
        opts.append({QStringLiteral("-E"), QString()});
    } else {
        opts = {{QStringLiteral("-p"), plan.queue}, {QStringLiteral("-D"), plan.displayName},
                {QStringLiteral("-L"), location}};
        if (!raw)
            opts.append({QStringLiteral("-P"), ppd});
        opts.append({QStringLiteral("-E"), QString()});
        opts.append({QStringLiteral("-v"), uri});
    }
    QString line = shellQuote(SystemPaths::instance().tool(Tool::Lpadmin));
    for (const auto& [word, value] : opts) {
        plan.arguments.append(word);
        line += QLatin1Char(' ') + word;
        if (word != QLatin1String("-E")) {
            plan.arguments.append(value);
            line += QLatin1Char(' ') + shellQuote(value);
        }
    }
    plan.commandLine = line;
    return plan;
}

bool Installprinter(int kind, bool printTest)
{
    InstallPlan plan;
    if (!createQueue(kind, &plan))
        return false;
    finishInstall(plan.queue, printTest);
    return true;
}

bool createQueue(int kind, InstallPlan* done)
{
    InstallPlan plan = planInstall(kind);
    if (!plan.error.isEmpty()) {
        DialogService::instance().message(plan.error);
        return false;
    }
    // A scheduler that does not answer is sent no change.
    auto silent = [] {
        PrintSystem::tellNoAnswer(QStringLiteral("Nothing was changed."));
        return false;
    };
    // The queue made before keeps its name as the scheduler spells it, and
    // may be one the scheduler treats as remote.
    const std::optional<QueueNow> now = schedulerQueue(plan.queue);
    if (!now)
        return silent();
    if (!now->name.isEmpty())
        plan = planInstall(kind, *now);
    const CommandResult result = MainMod::doPrintSystemCommand(plan.commandLine);
    if (result.output.contains(QLatin1String(MainMod::kRefusalText))) {
        DialogService::instance().message(kErrorPrefix + QStringLiteral("\r\r") + QLatin1String(MainMod::kRefusalText));
        return false;
    }
    if (result.timedOut)
        return silent();
    if (!result.ok()) {
        // lpadmin's own complaint (a URI or PPD it rejects) ends the install.
        QString why = result.output.trimmed();
        if (why.isEmpty())
            why = QStringLiteral("lpadmin could not be run.");
        DialogService::instance().message(kErrorPrefix + QStringLiteral("\r\r") + why);
        return false;
    }
    if (done)
        *done = plan;
    return true;
}

void finishInstall(const QString& queue, bool printTest)
{
    InstallHost* host = InstallHost::current();
    const bool option = host && host->optionKeyHeld();
    if (!option && printTest) {
        if (host)
            host->InstallStatus(2);
        PrintTestLabel(queue);
    } else if (host) {
        host->InstallStatus(1);
    }
}

int dpiFromText(const QString& dpi)
{
    QString t = dpi;
    t.replace(QLatin1Char(' '), QLatin1Char('x'));
    const qint64 n = leadingNumber(t);
    return n > 0 && n <= 4800 ? int(n) : 0;
}

QString testPrintOptions(const QString& size)
{
    return QStringLiteral(" -o com.apple.print.PageToPaperMappingMediaName=") + size + QStringLiteral("  -o PageSize=")
        + size + QStringLiteral("  -o media=") + size + QLatin1Char(' ');
}

QImage makeTestLabel(double widthInches, double heightInches, int dpi, int* textSize)
{
    const int W = std::max(1, int(widthInches * dpi));
    const int H = std::max(1, int(heightInches * dpi));
    const int m = int(dpi * 0.1388888888888889);
    const QString text = QStringLiteral("Test Label");
    QImage picture(W, H, QImage::Format_RGB32);
    picture.fill(Qt::white);

    QFont font;
    auto metricsAt = [&](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font);
    };
    // The largest size at or below 8000 at which the text leaves the margin
    // free, found by halving the range; the smallest size is 1 however small
    // the label.
    auto fits = [&](int size) {
        const QFontMetrics fm = metricsAt(size);
        const int w = fm.horizontalAdvance(text);
        const int h = fm.boundingRect(QRect(0, 0, W, 0), Qt::TextWordWrap, text).height();
        return W - m >= w && H - m >= h;
    };
    int size = 8000;
    {
        const QFontMetrics fm = metricsAt(size);
        if (W - m < fm.horizontalAdvance(text) || H - m < fm.ascent()) {
            int lo = 1, hi = 7999;
            size = 1;
            while (lo <= hi) {
                const int mid = lo + (hi - lo) / 2;
                if (fits(mid)) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
    }
    const QFontMetrics fm = metricsAt(size);
    const int w = fm.horizontalAdvance(text);
    const int h = size == 8000 ? fm.ascent() : fm.boundingRect(QRect(0, 0, W, 0), Qt::TextWordWrap, text).height();
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText((W - w) / 2, (H - h) / 2 + fm.ascent(), text);
    p.end();
    if (textSize)
        *textSize = size;
    return picture;
}

void PrintTestLabel(const QString& queue)
{
    // A part of the install or change that prints it, or an action of its own.
    const PrintSystem::Action action;
    InstallHost* host = InstallHost::current();
    if (host)
        host->InstallStatus(2);
    // Nothing sent, nothing asked.
    auto notSent = [&] {
        if (host)
            host->testPrintNotSent();
    };
    // A call of the action it is part of got no answer: nothing is asked.
    if (PrintSystem::Action::silent()) {
        PrintSystem::tellNoAnswer(QStringLiteral("The test label was not sent."));
        notSent();
        return;
    }

    const bool extrac = flagOf(QStringLiteral("extrac"));
    int row = 0;
    if (sizes.size() > 1 && !extrac) {
        QStringList rows;
        for (const LabelSize& s : sizes)
            rows.append(s.Name() + QStringLiteral(" Test Label"));
        if (host) {
            // Escape or the close box answers nothing: nothing is printed.
            const std::optional<int> answer = host->askTestLabelSize(rows);
            if (!answer) {
                notSent();
                return;
            }
            row = *answer;
        }
    }
    const bool extractionTest = (extrac && row == 0) || flagOf(QStringLiteral("amazSpecial"));

    QString size;
    QString file;
    QTemporaryFile picture(QDir::tempPath() + QStringLiteral("/cvtestlabel-XXXXXX.jpg"));
    if (extractionTest) {
        size = QStringLiteral("cvtExtrac");
        if (extractionImage.isEmpty() || !QFileInfo::exists(extractionImage)) {
            if (host)
                host->chooseSamplePage();
        }
        if (extractionImage.isEmpty() || !QFileInfo::exists(extractionImage)) {
            DialogService::instance().message(QStringLiteral("No sample page was chosen, so no test label was printed."));
            notSent();
            return;
        }
        file = extractionImage;
    } else {
        if (row < 0 || row >= sizes.size()) {
            DialogService::instance().message(QStringLiteral("The printer has no label sizes, so no test label was printed."));
            notSent();
            return;
        }
        const LabelSize& label = sizes.at(row);
        size = label.InternalName();
        const int dpi = dpiFromText(textOf(QStringLiteral("DPI")));
        if (dpi <= 0 || label.WidthInches() <= 0 || label.HeightInches() <= 0) {
            DialogService::instance().message(QStringLiteral("The label size or resolution is not valid, so no test label was printed."));
            notSent();
            return;
        }
        const QImage image = makeTestLabel(label.WidthInches(), label.HeightInches(), dpi);
        if (!picture.open() || !image.save(&picture, "JPG", 100)) {
            DialogService::instance().message(QStringLiteral("The test label could not be prepared."));
            notSent();
            return;
        }
        picture.close();
        file = picture.fileName();
    }

    // A test print runs as the user; its result is judged by the user's
    // answer, unless lpr did not take it: then nothing was sent, and nothing
    // is asked about it.
    const CommandResult sent = PrintSystem::runTool(SystemPaths::instance().tool(Tool::Lpr),
        {QStringLiteral("-P"), queue, QStringLiteral("-o"),
         QStringLiteral("com.apple.print.PageToPaperMappingMediaName=") + size, QStringLiteral("-o"),
         QStringLiteral("PageSize=") + size, QStringLiteral("-o"), QStringLiteral("media=") + size, file});
    // The scratch picture, when one was made, goes with `picture`.
    if (sent.timedOut) {
        PrintSystem::tellNoAnswer(QStringLiteral("The test label was not sent."));
        notSent();
        return;
    }
    if (!sent.ok()) {
        QString why = sent.output.trimmed();
        if (why.isEmpty())
            why = sent.started ? QStringLiteral("lpr ended with status %1.").arg(sent.exitCode)
                               : QStringLiteral("lpr could not be run.");
        DialogService::instance().message(QStringLiteral("The test label was not sent."), why);
        notSent();
        return;
    }
    if (host)
        host->InstallStatus(0);
}

std::optional<bool> queueExists(const QString& queue)
{
    const std::optional<QStringList> known = CupsState::queueNames();
    if (!known)
        return std::nullopt;
    return known->contains(queueNameKey(queue));
}

std::optional<QueueNow> schedulerQueue(const QString& queue)
{
    const auto all = CupsState::queues();
    if (!all)
        return std::nullopt;
    for (const CupsState::Queue& q : *all) {
        if (sameQueueName(q.name, queue))
            return QueueNow { q.name, q.remote() };
    }
    return QueueNow {};
}

QString schedulerName(const QString& queue)
{
    const std::optional<QueueNow> now = schedulerQueue(queue);
    return now && !now->name.isEmpty() ? now->name : queue;
}

QList<PpdCopy> ppdCopies()
{
    QList<PpdCopy> copies;
    const QString folder = SystemPaths::instance().ppdFolder();
    if (!QFileInfo(folder).isDir())
        return copies;
    // Entries whose extension is "ppd" with its letters in either case, as
    // queue names match (a name whose only "." comes first has no extension,
    // nor has one whose extension holds a blank). Whatever kind of entry it is: a copy that is a folder or a pipe
    // still names a queue, and reading it says what is wrong.
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        if (dot <= 0)
            continue;
        const QString extension = name.mid(dot + 1);
        if (extension.contains(QLatin1Char(' ')) || queueNameKey(extension) != QLatin1String("ppd"))
            continue;
        copies.append({name, name.left(dot).trimmed()});
    }
    return copies;
}

void RemoveOldPPDs()
{
    const QueueLock lock;
    if (!lock.held())
        return; // another program is changing the copies; the next start looks again
    const QString folder = SystemPaths::instance().ppdFolder();
    const QList<PpdCopy> copies = ppdCopies();
    if (copies.isEmpty())
        return;

    // Read the scheduler's queue list once; without it nothing is deleted.
    const auto known = CupsState::queues();
    if (!known)
        return;
    // Queue names match as the scheduler matches them.
    QHash<QString, QString> queues;
    for (const CupsState::Queue& q : *known)
        queues.insert(queueNameKey(q.name), q.name);

    for (const PpdCopy& copy : copies) {
        const auto it = queues.constFind(queueNameKey(copy.queue));
        if (it == queues.cend())
            QFile::remove(folder + copy.fileName);
        else if (copy.fileName != *it + QStringLiteral(".PPD") && QFileInfo::exists(ppdCopyOf(*it)))
            QFile::remove(folder + copy.fileName); // a second copy of one queue: the scheduler's name has the one
        QCoreApplication::processEvents();
    }
}

} // namespace cv::UtilityMod
