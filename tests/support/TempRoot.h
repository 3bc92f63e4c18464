#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace cv::test {

// A fresh private root folder for one test: CORVANTIS_ROOT points at it while
// the object lives, and SystemPaths is rebuilt on entry and exit.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString path() const { return m_dir.path(); }
    // An absolute path of the designed layout inside this root.
    QString operator()(const QString& absolute) const { return m_dir.path() + absolute; }
    // Writes a file (creating its folders) and returns its path.
    QString writeFile(const QString& relative, const QByteArray& content, int mode = 0644) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldRoot;
    bool m_hadRoot = false;
};

// Sets an environment variable for the life of the object and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray m_name;
    QByteArray m_old;
    bool m_had = false;
};

} // namespace cv::test
