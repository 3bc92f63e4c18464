#include "platform/SharedLibrary.h"

#include "BuildConfig.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace cv {

namespace {

QString loaderError(const QString& fallback)
{
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : fallback;
}

} // namespace

SharedLibrary::SharedLibrary(const char* file)
{
    // RTLD_LOCAL: its symbols stay out of the global scope, so nothing else
    // binds to them by accident.
    m_handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = loaderError(QStringLiteral("%1: cannot be opened").arg(QString::fromLocal8Bit(file)));
}

void* SharedLibrary::symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    dlerror(); // clear an old error
    void* found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = loaderError(QStringLiteral("undefined symbol: %1").arg(QString::fromLatin1(name)));
    return found;
}

QStringList moduleFolders()
{
    QStringList folders;
    const QString own = SystemPaths::executableFolder();
    if (!own.isEmpty())
        folders.append(own);
    // A bundle carries its own modules: a missing one is never taken from the
    // build folder, which need not exist where the bundle was installed.
    const bool inBundle = !own.isEmpty() && SystemPaths::isBundleFolder(own + QStringLiteral("/.."));
    const QString build = QStringLiteral(CV_BUILD_BUNDLE_BIN);
    if (!inBundle && QDir::isAbsolutePath(build) && QDir::cleanPath(build) != own)
        folders.append(QDir::cleanPath(build));
    return folders;
}

void* loadModuleFunction(const QString& fileName, const char* symbol, const QStringList& folders, QString* error)
{
    QStringList reasons;
    for (const QString& folder : folders) {
        if (!QDir::isAbsolutePath(folder))
            continue; // never a path the loader would look up in the current folder
        SharedLibrary module(QFile::encodeName(folder + QLatin1Char('/') + fileName).constData());
        void* function = nullptr;
        module.resolve(function, symbol);
        if (module.ok())
            return function;
        reasons.append(module.error());
    }
    if (error)
        *error = reasons.isEmpty() ? QStringLiteral("no folder to look in") : reasons.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace cv
