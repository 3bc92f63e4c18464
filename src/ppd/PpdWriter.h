#pragma once

#include <QByteArray>
#include <QString>

namespace cv::ppd {

// Outcome of writing a queue's PPD copy.
struct PpdWriteResult {
    bool ok = false;
    QString path; // the PPD copy (written or, on failure, the one meant)
    QString error; // why nothing was written; the old copy is untouched
    QByteArray bytes; // what was written
};

// Path of the template in the bundle's resources.
QString templatePath();
// Forgets the template read so far, so that the next UtilityMod::zpl reads it
// again (tests that change CORVANTIS_RESOURCES).
void resetTemplate();

// Replaces `path` by `data` atomically: the data goes into a temporary file in
// the same folder, which is then renamed over `path` (a symlink at `path` is
// replaced, never followed). On failure the old file is left as it was.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

namespace testing {
// While set, writeFileAtomically fails after writing its temporary file.
void failWrites(bool fail);
} // namespace testing

} // namespace cv::ppd

namespace cv::UtilityMod {

// The PPD template's text: read on the first call, kept for the run (a failed
// read leaves it empty for the run).
QString zpl();

// Generates the PPD of the printer described by printerVars, sizes and
// defaultSizeIndex and writes it as the queue's PPD copy
// "<PPD folder>/<queue name>.PPD", the queue being the one an installation
// over `kind` creates (UtilityMod::installQueueName); without `kind`, the
// kind of the record's `Connection`. The PPD names itself ("@!PRNAME",
// *PCFileName) by that file name. On success PPDLoc holds the copy's path and
// the record and sizes carry the changes the PPD made (DPIOpts, Language, the
// Dymo edition's reduced sizes). On failure nothing changes, the old copy stays,
// and the result says why; it shows no message.
[[nodiscard]] ppd::PpdWriteResult MakePPD();
[[nodiscard]] ppd::PpdWriteResult MakePPD(int kind);
// The same, written to `target` in the PPD folder instead of the copy (a
// rebuild's pending file); PPDLoc then holds `target`.
[[nodiscard]] ppd::PpdWriteResult MakePPD(int kind, const QString& target);
// The PPD of the queue `queue` (the queue an installation creates, as the
// scheduler names it), written to `target`. The PPD names itself
// ("@!PRNAME", *PCFileName) as the copy "<queue>.PPD".
[[nodiscard]] ppd::PpdWriteResult MakeQueuePPD(const QString& queue, const QString& target);

// The *Resolution choice lines of a comma-separated list of resolutions.
QString MakeDPIs(const QString& list);

} // namespace cv::UtilityMod
