/*
 * Points environment variables at test values and puts the former ones back on destruction.
 * SystemPaths is reloaded after each change so that it follows the environment; nested objects
 * must therefore end in reverse order of creation.
 */
#include "TempRoot.h"

#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace cv::test {

TempRoot::TempRoot()
    : m_dir(QDir::tempPath() + QStringLiteral("/cvroot-XXXXXX"))
{
    // Other users' processes (cupsd's filters run as lp) may need to reach
    // files below the root.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    // qgetenv() gives an empty array for an unset variable and for an empty one alike; this flag
    // lets the destructor tell them apart.
    m_hadRoot = qEnvironmentVariableIsSet("CORVANTIS_ROOT");
    m_oldRoot = qgetenv("CORVANTIS_ROOT");
    qputenv("CORVANTIS_ROOT", QFile::encodeName(m_dir.path()));
    SystemPaths::reload();
}

TempRoot::~TempRoot()
{
    if (m_hadRoot)
        qputenv("CORVANTIS_ROOT", m_oldRoot);
    else
        qunsetenv("CORVANTIS_ROOT");
    // m_dir deletes the folder only after this body, when the variable no longer names it.
    SystemPaths::reload();
}

// The mode is set by chmod after writing, so the umask does not narrow it.
QString TempRoot::writeFile(const QString& relative, const QByteArray& content, int mode) const
{
    const QString full = m_dir.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(content);
        f.close();
    }
    ::chmod(QFile::encodeName(full).constData(), static_cast<mode_t>(mode));
    return full;
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name)
{
    m_had = qEnvironmentVariableIsSet(name);
    m_old = qgetenv(name);
    qputenv(name, value);
    SystemPaths::reload();
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        qputenv(m_name.constData(), m_old);
    else
        qunsetenv(m_name.constData());
    SystemPaths::reload();
}

} // namespace cv::test
