#include "maintenance/QueueRebuild.h"

#include "platform/DialogService.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdWriter.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// libcups opens a PPD as the scheduler will.
#include "platform/CupsLibrary.h"

namespace cv::maintenance {

namespace {

void tell(const QString& text, const QString& explanation = {})
{
    DialogService::instance().message(text, explanation);
}

// The old copy's bytes, put back when the rebuild fails.
struct SavedCopy {
    QString path;
    bool existed = false;
    QByteArray bytes;

    void restore() const
    {
        if (existed)
            ppd::writeFileAtomically(path, bytes);
        else
            QFile::remove(path);
    }
};

} // namespace

QString ppdProblem(const QString& path)
{
    if (!cupsLibrary())
        return QStringLiteral("libcups could not be loaded.");
    const QByteArray file = QFile::encodeName(path);
    ppd_file_t* ppd = cups().ppdOpenFile(file.constData());
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = cups().ppdLastError(&line);
        return QStringLiteral("%1 (line %2)").arg(QString::fromUtf8(cups().ppdErrorString(status))).arg(line);
    }
    cups().ppdClose(ppd);
    return {};
}

bool rebuildQueue(bool printTest)
{
    const int kind = UtilityMod::recordConnectionKind();
    SavedCopy saved;
    saved.path = SystemPaths::instance().ppdFolder() + UtilityMod::installQueueName(kind) + QStringLiteral(".PPD");
    QFile old(saved.path);
    saved.existed = old.exists();
    if (saved.existed) {
        if (!old.open(QIODevice::ReadOnly)) {
            tell(QStringLiteral("The printer settings could not be read."), old.errorString());
            return false;
        }
        saved.bytes = old.readAll();
        old.close();
    }

    const ppd::PpdWriteResult made = UtilityMod::MakePPD(kind);
    if (!made.ok) {
        tell(QStringLiteral("The printer settings could not be saved."), made.error);
        return false;
    }
    const QString problem = ppdProblem(made.path);
    if (!problem.isEmpty()) {
        saved.restore();
        tell(QStringLiteral("The printer settings could not be saved."), problem);
        return false;
    }
    // Installprinter tells the user what went wrong when it fails.
    if (!UtilityMod::Installprinter(kind, printTest)) {
        saved.restore();
        return false;
    }
    return true;
}

// ---- Debug marker --------------------------------------------------------------

QString debugMarkerPath()
{
    return QDir(SystemPaths::instance().debugFolder()).filePath(QStringLiteral("On"));
}

bool debugMarkerExists()
{
    return QFileInfo(SystemPaths::instance().debugFolder()).isDir() && QFileInfo::exists(debugMarkerPath());
}

void setDebugMode(bool on)
{
    const QString folder = SystemPaths::instance().debugFolder();
    if (!QFileInfo(folder).isDir())
        return;
    if (on) {
        if (!QFileInfo(debugMarkerPath()).exists()) {
            QFile marker(debugMarkerPath());
            if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                marker.close();
        }
        return;
    }
    QDir dir(folder);
    const QStringList items = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const QString item = dir.filePath(*it);
        const QFileInfo info(item);
        // One entry each: a link goes, never what it points to; a folder that
        // is not empty stays.
        if (info.isDir() && !info.isSymLink())
            dir.rmdir(*it);
        else
            QFile::remove(item);
    }
}

// ---- Pause, delay and chunk size -----------------------------------------------

QString pacingProblem(const QString& typed, const QString& what)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (digits.match(t).hasMatch() && t.toInt() <= kMaxPacing)
        return {};
    return QStringLiteral("%1 must be a whole number from 0 to %2.").arg(what).arg(kMaxPacing);
}

} // namespace cv::maintenance
