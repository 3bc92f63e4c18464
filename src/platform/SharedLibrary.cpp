#include "platform/SharedLibrary.h"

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

} // namespace cv
