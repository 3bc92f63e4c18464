#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace cv {

// What a finished command gave back: its output text and its exit status.
struct CommandResult {
    QString output;          // standard output followed by standard error (unless kept apart)
    QString errorOutput;     // standard error, when RunOptions::mergeErrors is false
    int exitCode = -1;
    bool started = false;    // false: the program could not be run at all
    bool timedOut = false;   // the time limit ran out and the command was killed

    bool ok() const { return started && !timedOut && exitCode == 0; }
};

struct RunOptions {
    int timeoutMs = 120000;
    // CUPS tools and everything else whose English output is parsed run with
    // LC_ALL=C. Only commands whose output is shown as it is turn this off.
    bool cLocale = true;
    bool mergeErrors = true;
    QByteArray input;        // written to standard input, which is then closed
    QString workingDirectory;
    // Added to (or replacing in) the inherited environment.
    QProcessEnvironment extraEnvironment;
    QStringList removeFromEnvironment;
    // While the command runs, windows keep repainting (and timers such as a
    // busy wheel's keep running); user input waits until the command ends.
    // Only for commands run from the event loop's thread.
    bool keepPainting = false;
};

// Quotes one argument for the POSIX shell: single quotes, with ' as '\''.
QString shellQuote(const QString& argument);
// Quotes each argument and joins them with blanks.
QString shellJoin(const QStringList& arguments);

// While an object of this class lives, commands run from the main thread wait
// with the event loop turning (timers and painting, no user input), so a busy
// wheel keeps moving while a slow command runs. Scopes nest.
class ResponsiveWait {
public:
    ResponsiveWait();
    ~ResponsiveWait();
    ResponsiveWait(const ResponsiveWait&) = delete;
    ResponsiveWait& operator=(const ResponsiveWait&) = delete;
    static bool active();
};

// The one place that runs external programs. Arguments are passed as a
// vector; a shell line is only run through runShellLine, and callers build
// such lines with shellQuote so that no outside text can change them.
class CommandRunner {
public:
    static CommandResult run(const QString& program, const QStringList& arguments, const RunOptions& options = {});
    static CommandResult runShellLine(const QString& line, const RunOptions& options = {});
};

} // namespace cv
