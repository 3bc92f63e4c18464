#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace cv::dev {

// One subcommand of cv-dev. Each lives in its own file and registers itself
// with CV_DEV_COMMAND, so adding one touches nothing else.
struct DevCommand {
    const char* name;
    const char* usage;   // arguments, shown by `cv-dev help`
    const char* summary;
    std::function<int(const QStringList& args)> run;
};

bool registerCommand(const DevCommand& command);
const QList<DevCommand>& commands();

QTextStream& out();
QTextStream& err();

} // namespace cv::dev

#define CV_DEV_CONCAT2(a, b) a##b
#define CV_DEV_CONCAT(a, b) CV_DEV_CONCAT2(a, b)
#define CV_DEV_COMMAND(name, usage, summary, fn)                                                            \
    static const bool CV_DEV_CONCAT(cvDevRegistered_, __LINE__) =                                            \
        ::cv::dev::registerCommand(::cv::dev::DevCommand{name, usage, summary, fn})
