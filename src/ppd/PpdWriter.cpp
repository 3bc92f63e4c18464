/*
 * Generates a queue's PPD from the template and the program's current printer record and puts it
 * on disk in one step. The MakePPD overloads lead to MakeQueuePPD, which takes the cached template
 * text, has the builder fill it in, replaces the target file and only then copies the builder's
 * changes into the shared record. A failure on the way returns before that last step.
 */
#include "ppd/PpdWriter.h"

#include "platform/SafeFiles.h"
#include "platform/SystemPaths.h"
#include "ppd/PpdBuilder.h"
#include "ppd/QueueName.h"
#include "privileged/DriverMod.h"
#include "queue/QueueInstall.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cv::ppd {

namespace {

struct TemplateCache {
    bool tried = false;
    QString text;
};

TemplateCache& templateCache()
{
    static TemplateCache cache;
    return cache;
}

bool g_failWrites = false;

} // namespace

QString templatePath()
{
    return UtilityMod::reasourcesLoc() + QStringLiteral("zpl.ppd");
}

void resetTemplate()
{
    // Clears `tried` along with the text; emptying only the text would make zpl return nothing for
    // the rest of the run.
    templateCache() = TemplateCache {};
}

namespace testing {
void failWrites(bool fail)
{
    g_failWrites = fail;
}
} // namespace testing

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A link is replaced; a pipe, a device or a folder stays as it is.
    if (const QString problem = replaceableFileProblem(path); !problem.isEmpty())
        return fail(problem);
    const QFileInfo target(path);
    if (!target.dir().exists())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(target.absolutePath()));

    // Made beside the target because rename() cannot cross file systems. It removes itself on each
    // early return below, so a failed write leaves no stray file.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fail(QStringLiteral("Cannot create a file in %1: %2").arg(target.absolutePath(), temp.errorString()));
    const QString why = writeWhole(temp, data);
    if (!why.isEmpty())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, why));
    // QTemporaryFile creates its file for the owner alone; the mode is widened before the rename,
    // so the new file never stands at `path` unreadable to others.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther);
    if (g_failWrites)
        return fail(QStringLiteral("Cannot write %1: writing is switched off for a test.").arg(path));
    // rename() replaces the directory entry itself, so a symlink standing at
    // the target is replaced, not followed.
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // QFile::rename would refuse a target that exists, so the C function is used.
    if (std::rename(from.constData(), to.constData()) != 0)
        return fail(QStringLiteral("Cannot replace %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary name no longer exists after the rename, so the destructor must not try to
    // delete it.
    temp.setAutoRemove(false);
    if (error)
        error->clear();
    return true;
}

} // namespace cv::ppd

namespace cv::UtilityMod {

QString zpl()
{
    ppd::TemplateCache& cache = ppd::templateCache();
    if (!cache.tried) {
        cache.tried = true; // marked before the read: a failed read is not repeated
        QFile f(ppd::templatePath());
        if (f.open(QIODevice::ReadOnly))
            cache.text = QString::fromUtf8(f.readAll());
    }
    return cache.text;
}

ppd::PpdWriteResult MakePPD()
{
    return MakePPD(recordConnectionKind());
}

ppd::PpdWriteResult MakePPD(int kind)
{
    return MakePPD(kind, QString());
}

ppd::PpdWriteResult MakePPD(int kind, const QString& target)
{
    // Named after the queue the installation creates, whatever renames it.
    return MakeQueuePPD(installQueueName(kind), target);
}

ppd::PpdWriteResult MakeQueuePPD(const QString& queue, const QString& target)
{
    ppd::PpdWriteResult result;
    const QString folder = SystemPaths::instance().ppdFolder();
    const QString fileName = queue + QStringLiteral(".PPD");
    result.path = target.isEmpty() ? folder + fileName : target;
    // A name the scheduler would refuse leaves no copy of a queue that is never made.
    result.error = queueNameProblem(queue);
    if (!result.error.isEmpty())
        return result;

    const QString templ = zpl();
    if (templ.isEmpty()) {
        result.error = QStringLiteral("The PPD template %1 is missing or empty.").arg(ppd::templatePath());
        return result;
    }
    // The PPD names itself as the file it is written to.
    ppd::PpdContext context = ppd::currentContext();
    // Taken from `queue`, not `target`, so a PPD written to another path already names itself as
    // the queue's copy.
    context.fileName = fileName;
    ppd::PpdBuild build = ppd::buildPpdText(templ, printerVars, sizes, defaultSizeIndex, context, &ppd::reducedSizes());
    if (!build.ok()) {
        result.error = build.error;
        return result;
    }

    QString folderPath = folder;
    if (folderPath.endsWith(QLatin1Char('/')))
        folderPath.chop(1);
    // Reached only after the build succeeded, so a bad name, template or record stops before the
    // folder is touched.
    DriverMod::enableWriting(folderPath);
    const QByteArray bytes = build.text.toUtf8();
    if (!ppd::writeFileAtomically(result.path, bytes, &result.error))
        return result;

    // The file is in place: keep what the PPD decided.
    for (const char* key : { "DPIOpts", "Language" }) {
        const QString k = QString::fromLatin1(key);
        // Sets a value only where the record lacks it or differs; a key missing from the build
        // leaves the record's own value alone.
        if (build.vars.hasKey(k) && (!printerVars.hasKey(k) || !(printerVars.value(k) == build.vars.value(k))))
            printerVars.set(k, build.vars.value(k));
    }
    // Each index must mean the same label in `sizes` and `build.sizes`, so `sizes` must not be
    // reordered after the build. The list extended here is the one the builder is given on the
    // next call.
    for (int i : std::as_const(build.reducedIndexes)) {
        LabelSize original = sizes.at(i);
        original.setWidthMM(build.sizes.at(i).WidthMM());
        original.setHeightMM(build.sizes.at(i).HeightMM());
        ppd::reducedSizes().add(original);
    }
    printerVars.setText(QStringLiteral("PPDLoc"), result.path);
    result.bytes = bytes;
    result.ok = true;
    return result;
}

QString MakeDPIs(const QString& list)
{
    // An empty `eol` or `spe` falls back to a carriage return or a double quote.
    return ppd::makeDPIs(list, eol.isEmpty() ? QStringLiteral("\r") : eol, spe.isEmpty() ? QStringLiteral("\"") : spe);
}

} // namespace cv::UtilityMod
