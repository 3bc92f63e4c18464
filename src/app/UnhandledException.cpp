/*
 * Turns an exception that nobody caught into a readable report before the program ends. install()
 * registers onTerminate, which collects the exception and the call stack and passes them to
 * report(); that formats the text, writes it to stderr and shows it in a dialog. The process then
 * aborts, whether or not there was an exception to report.
 */
#include "app/UnhandledException.h"

#include "platform/DialogService.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace cv::UnhandledException {

namespace {

QString demangle(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as deleter.
    // "St13runtime_error" becomes "std::runtime_error"; when demangling fails the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && out ? out.get() : name);
}

// "module(symbol+0x1f) [0x...]": the symbol demangled when there is one.
QString readableFrame(const char* raw)
{
    QString frame = QString::fromLocal8Bit(raw);
    const int open = frame.indexOf(QLatin1Char('('));
    const int plus = frame.indexOf(QLatin1Char('+'), open);
    // Requires at least one character between "(" and "+": "prog(_ZN1a1bEv+0x1f)" becomes
    // "prog(a::b()+0x1f)", while "prog(+0x1f)" stays as it is.
    if (open >= 0 && plus > open + 1) {
        const QByteArray symbol = frame.mid(open + 1, plus - open - 1).toLatin1();
        frame.replace(open + 1, plus - open - 1, demangle(symbol.constData()));
    }
    return frame;
}

void onTerminate()
{
    // If reporting itself ends in terminate, the second entry skips the report and goes straight
    // to abort instead of looping.
    static bool running = false;
    if (!running) {
        running = true;
        if (std::exception_ptr e = std::current_exception())
            report(e, callStack(1));
    }
    std::fflush(nullptr);
    std::abort();
}

} // namespace

QString format(const QString& typeName, const QStringList& frames)
{
    return typeName + QStringLiteral("\n\n") + frames.join(QLatin1Char('\n'));
}

QString typeName(const std::exception_ptr& exception)
{
    if (!exception)
        return {};
    try {
        // The type can be asked for only while the exception is being handled, so it is thrown
        // again and caught here.
        std::rethrow_exception(exception);
    } catch (...) {
        const std::type_info* t = abi::__cxa_current_exception_type();
        return t ? demangle(t->name()) : QStringLiteral("unknown exception");
    }
}

QStringList callStack(int skip)
{
    // Stacks deeper than 128 frames lose their outermost ones. With skip 1, as onTerminate passes,
    // the loop starts at 2 and leaves out callStack and its caller.
    void* addresses[128];
    const int n = ::backtrace(addresses, 128);
    QStringList frames;
    char** symbols = ::backtrace_symbols(addresses, n);
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < n; ++i)
        frames << (symbols ? readableFrame(symbols[i]) : QStringLiteral("0x%1").arg(quintptr(addresses[i]), 0, 16));
    // The strings lie in the same block as the array, so a single free releases them all. A null
    // array is fine here; the loop then printed bare addresses.
    std::free(symbols);
    return frames;
}

void report(const std::exception_ptr& exception, const QStringList& frames)
{
    if (!exception)
        return;
    const QString text = format(typeName(exception), frames);
    // Written before the dialog opens, so the text is already out should the dialog fail.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    DialogService::instance().message(text);
}

void install() { std::set_terminate(onTerminate); }

} // namespace cv::UnhandledException
