/*
 * Checks PPD files in two independent ways and reports problems as text, where an empty result
 * means a pass. cupstestppdFailures() runs the command-line checker on a batch of files and
 * filters its report line by line through allowedWarning(). libcupsProblem() opens a single file
 * with the loaded library and stops at the first problem it meets.
 */
#pragma once
// The checks every generated PPD must pass: cupstestppd (only the known
// warnings: non-Adobe size names, the PCFileName) and libcups.

#include "platform/Command.h"
#include "platform/CupsLibrary.h"
#include "platform/SystemPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace cv::test {

// Expects a line already trimmed, since the patterns are anchored at its start.
inline bool allowedWarning(const QString& line)
{
    static const QRegularExpression size(QStringLiteral("^WARN\\s+Size \"[^\"]+\" should be the Adobe standard name"));
    return size.match(line).hasMatch() || line.startsWith(QLatin1String("WARN    PCFileName longer than 8.3"))
        || line.startsWith(QLatin1String("REF: Pages 61-62"));
}

// Runs cupstestppd on `files`: the failures and the warnings other than the
// allowed ones, each after the file it belongs to.
inline QStringList cupstestppdFailures(const QStringList& files, int* exitCode)
{
    // The exit code is stored even when the tool did not start, so `exitCode` must not be null.
    const CommandResult r = CommandRunner::run(SystemPaths::instance().tool(Tool::Cupstestppd), files);
    *exitCode = r.exitCode;
    if (!r.started)
        return { QStringLiteral("cupstestppd did not run: ") + r.output };
    QString current;
    QStringList failures;
    for (const QString& raw : r.output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("Warning: This program will be removed")))
            continue;
        // The untrimmed line is tested because indentation separates findings from file headings.
        // "a.ppd: PASS" only becomes `current`; "a.ppd: FAIL" is also recorded itself; an indented
        // line below is reported with that heading in front.
        if (!raw.startsWith(QLatin1Char(' ')) && !raw.startsWith(QLatin1Char('\t'))) {
            current = line;
            if (line.endsWith(QLatin1String(": FAIL")))
                failures << line;
            continue;
        }
        if (!allowedWarning(line))
            failures << current + QStringLiteral("  ") + line;
    }
    return failures;
}

// Opens a PPD with libcups; empty when all is well.
inline QString libcupsProblem(const QString& path)
{
    if (!cupsLibrary())
        return QStringLiteral("libcups could not be loaded");
    const QByteArray file = QFile::encodeName(path);
    ppd_file_t* ppd = cups().ppdOpenFile(file.constData());
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = cups().ppdLastError(&line);
        return QStringLiteral("ppdOpenFile: %1 (line %2)")
            .arg(QString::fromUtf8(cups().ppdErrorString(status)))
            .arg(line);
    }
    QString problem;
    // Must come first: the conflict test and the page size lookup with a null name both work on
    // the marked choices.
    cups().ppdMarkDefaults(ppd);
    if (cups().ppdConflicts(ppd) != 0)
        problem = QStringLiteral("conflicts among the defaults");
    else if (!cups().ppdPageSize(ppd, nullptr))
        problem = QStringLiteral("no default page size");
    else if (!cups().ppdFindAttr(ppd, "QuasiSet0", nullptr))
        problem = QStringLiteral("no settings lines");
    else if (ppd_attr_t* a = cups().ppdFindAttr(ppd, "cupsSNMPSupplies", nullptr);
             !a || qstrcmp(a->value, "False") != 0)
        problem = QStringLiteral("cupsSNMPSupplies is not False");
    // The attributes looked up above belong to `ppd`, so they are not used past this point.
    cups().ppdClose(ppd);
    return problem;
}

} // namespace cv::test
