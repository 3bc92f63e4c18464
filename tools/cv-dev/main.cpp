// cv-dev: the developers' command-line tool over the utility's core.
#include "DevCommand.h"

#include <QCoreApplication>

namespace cv::dev {

namespace {
QList<DevCommand>& registry()
{
    // Built on the first call, so a registration made during static initialisation in another
    // source file finds a constructed list whatever the initialisation order.
    static QList<DevCommand> list;
    return list;
}
} // namespace

// The constant true gives callers a value, so a call can initialise a namespace-scope variable and
// run before main.
bool registerCommand(const DevCommand& command)
{
    registry().append(command);
    return true;
}

const QList<DevCommand>& commands()
{
    return registry();
}

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

} // namespace cv::dev

// Zero prints to stdout, anything else to stderr; the status comes back unchanged for main to
// return.
static int usage(int status)
{
    auto& s = status == 0 ? cv::dev::out() : cv::dev::err();
    s << "usage: cv-dev COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& c : cv::dev::commands())
        s << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    s.flush();
    return status;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(2);
    // Removing the name leaves the command its own arguments: "cv-dev foo a b" passes [a, b].
    const QString name = args.takeFirst();
    if (name == QLatin1String("help") || name == QLatin1String("--help") || name == QLatin1String("-h"))
        return usage(0);
    // The first match in registration order wins, so a later duplicate name is listed but never
    // run.
    for (const auto& c : cv::dev::commands()) {
        if (name == QLatin1String(c.name)) {
            const int status = c.run(args);
            cv::dev::out().flush();
            cv::dev::err().flush();
            return status;
        }
    }
    // No flush here, because usage(2) writes to the same stream and flushes it.
    cv::dev::err() << "cv-dev: unknown command '" << name << "'\n";
    return usage(2);
}
