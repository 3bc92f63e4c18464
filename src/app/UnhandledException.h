#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// The one application-wide handler of exceptions that nothing else handles:
// a message with the exception's type name, a blank line and the call stack,
// one frame a line; then the platform's default handling (the program ends).
namespace cv::UnhandledException {

// "<type>\n\n<frame>\n<frame>...".
QString format(const QString& typeName, const QStringList& frames);
// The readable type name of an exception (demangled); empty for none.
QString typeName(const std::exception_ptr& exception);
// The current call stack, one frame a line, without the `skip` innermost.
QStringList callStack(int skip = 0);
// Shows the message for `exception` with the given frames (DialogService).
void report(const std::exception_ptr& exception, const QStringList& frames);
// Installs the handler as the terminate handler.
void install();

} // namespace cv::UnhandledException
