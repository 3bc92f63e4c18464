/*
 * Runs one discovery route and prints the printers it leaves in the shared AvailablePrinters
 * collection. USB and Bonjour are single calls that return whether they found something, while
 * Tetherly starts a query and gives the replies time in a local event loop. The driver type and
 * the credentials are set up before the route is chosen. The exit code is 0 when printers were
 * found, 1 for none or a socket that cannot be bound, and 2 for wrong usage.
 */
#include "AskPassword.h"
#include "DevCommand.h"

#include "app/AppState.h"
#include "discovery/Discovery.h"
#include "discovery/PrinterMenu.h"
#include "discovery/Tetherly.h"
#include "platform/PrivilegedShell.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include <QEventLoop>
#include <QTimer>

namespace {

void printRecord(const cv::UtilityMod::AvailablePrinter& r)
{
    auto& o = cv::dev::out();
    o << r.Name << '\n';
    const QList<QPair<const char*, QString>> fields { { "Location", r.Location }, { "Serial", r.Serial },
        { "CorvantisBackend", r.CorvantisBackend }, { "AppleBackend", r.AppleBackend },
        { "BonjourBackend", r.BonjourBackend }, { "TetherlyBackend", r.TetherlyBackend } };
    for (const auto& [name, value] : fields) {
        if (!value.isEmpty())
            o << "  " << name << ": " << value << '\n';
    }
}

int runDiscover(const QStringList& args)
{
    // With no arguments value(0) gives an empty string instead of failing, and the size check
    // below then prints the usage.
    const QString route = args.value(0);
    QString to;
    if (args.size() == 3 && args.at(1) == QLatin1String("--to"))
        to = args.at(2);
    else if (args.size() != 1) {
        cv::dev::err() << "usage: cv-dev discover usb|bonjour|tetherly [--to ADDRESS]\n";
        return 2;
    }
    cv::UtilityMod::SetDriverType();
    if (cv::SudoShell::runsDirectly()) {
        // Already root: backends run directly and no password is needed.
        cv::MainMod::credentials().userName = cv::MainMod::getUser();
        cv::MainMod::credentials().userPass = QString();
    } else {
        cv::MainMod::setPrompt([] { cv::dev::askPassword(); });
    }

    bool found = false;
    if (route == QLatin1String("usb")) {
        found = cv::UtilityMod::GetAvailableUSBPrinters();
    } else if (route == QLatin1String("bonjour")) {
        found = cv::UtilityMod::GetAvailableBonjourPrinters();
    } else if (route == QLatin1String("tetherly")) {
        cv::TetherlySettings settings = cv::TetherlySettings::fromEnvironment();
        if (!to.isEmpty()) {
            const cv::IpAddress address(to);
            if (address.isNull()) {
                cv::dev::err() << "cv-dev discover: not an IP address: " << to << '\n';
                return 2;
            }
            settings.queryAddress = address;
        }
        settings.localPort = 0; // any free port: the peers answer the sender
        // Caps the wait at three seconds: a configured 5000 becomes 3000, while 1000 stays as it
        // is.
        settings.replyWindowMs = qMin(settings.replyWindowMs, 3000);
        cv::TetherlyClient client(settings);
        if (!client.bind()) {
            cv::dev::err() << "cv-dev discover: cannot bind the Tetherly socket\n";
            return 1;
        }
        cv::PrinterMenu rows;
        client.setPrinterPop(&rows);
        client.GetAvailableTetherlyPrinters();
        // The loop keeps events running while replies may come in. The timer ends it only after
        // the whole window, so an early reply does not shorten the wait; client and rows are
        // declared before it and so outlive it.
        QEventLoop loop;
        QTimer::singleShot(settings.replyWindowMs, &loop, &QEventLoop::quit);
        loop.exec();
        for (const QString& row : rows.texts())
            cv::dev::out() << row << '\n';
        // This route takes no result from its call, so the collection itself tells whether a
        // printer answered.
        found = !cv::UtilityMod::AvailablePrinters.isEmpty();
    } else {
        cv::dev::err() << "usage: cv-dev discover usb|bonjour|tetherly [--to ADDRESS]\n";
        return 2;
    }
    for (const auto& r : cv::UtilityMod::AvailablePrinters.values())
        printRecord(*r);
    if (!found)
        cv::dev::out() << "No printers found\n";
    return found ? 0 : 1;
}

} // namespace

CV_DEV_COMMAND("discover", "usb|bonjour|tetherly [--to ADDRESS]",
    "Lists the printers found over USB (cusb and usb backends), Bonjour (dnssd backend) or Tetherly "
    "(query to ADDRESS, default broadcast).",
    runDiscover);
