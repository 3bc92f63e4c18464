/*
 * Sets up a temporary folder with a copy of the sudo script and the files that describe the
 * account's rule, and redirects CORVANTIS_SUDO to it until destruction. Each change of the
 * variable is followed by SystemPaths::reload().
 */
#include "FakeSudo.h"

#include "platform/SystemPaths.h"

#include <QFile>

#include <sys/stat.h>

namespace cv::test {

FakeSudo::FakeSudo(const QString& password, Rule rule)
{
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    QFile::copy(QStringLiteral(CV_TEST_SUPPORT_DIR "/fake-sudo.sh"), path());
    ::chmod(QFile::encodeName(path()).constData(), 0755);
    QFile pw(m_dir.path() + QStringLiteral("/password"));
    if (pw.open(QIODevice::WriteOnly))
        pw.write(password.toUtf8() + '\n');
    if (rule == Rule::NeedsNoPassword)
        QFile(m_dir.path() + QStringLiteral("/nopasswd")).open(QIODevice::WriteOnly);
    // Kept apart from the value, because qgetenv() returns an empty array both for an unset
    // variable and for an empty one.
    m_had = qEnvironmentVariableIsSet("CORVANTIS_SUDO");
    m_old = qgetenv("CORVANTIS_SUDO");
    qputenv("CORVANTIS_SUDO", QFile::encodeName(path()));
    SystemPaths::reload();
}

FakeSudo::~FakeSudo()
{
    if (m_had)
        qputenv("CORVANTIS_SUDO", m_old);
    else
        qunsetenv("CORVANTIS_SUDO");
    SystemPaths::reload();
}

QString FakeSudo::path() const
{
    return m_dir.path() + QStringLiteral("/sudo");
}

void FakeSudo::denyAccount()
{
    QFile(m_dir.path() + QStringLiteral("/norule")).open(QIODevice::WriteOnly);
}

void FakeSudo::restrictRule()
{
    QFile(m_dir.path() + QStringLiteral("/restricted")).open(QIODevice::WriteOnly);
}

QStringList FakeSudo::calls() const
{
    QFile f(m_dir.path() + QStringLiteral("/calls.log"));
    // Without a log file there are no calls to report, so the list is empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace cv::test
