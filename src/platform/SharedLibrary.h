#pragma once

#include <QString>
#include <QStringList>

namespace cv {

// A shared library opened at run time (dlopen) instead of at start-up, for
// the libraries that only a few actions need. It is never closed: the
// function pointers taken from it stay valid for the whole run.
class SharedLibrary {
public:
    // Opens `file`: a soname ("libcups.so.2"), found as the dynamic loader
    // finds libraries, or an absolute path.
    explicit SharedLibrary(const char* file);

    // Looks up `name` into `function`; a missing symbol is kept as the error
    // (the first one only) and leaves `function` null.
    template <class Function>
    void resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(symbol(name));
    }

    // The library opened and every symbol resolved.
    bool ok() const { return m_error.isEmpty(); }
    // The loader's reason (dlerror) for the first failure.
    QString error() const { return m_error; }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    QString m_error;
};

// ---- the utility's own modules (plug-ins beside the executables) ----

// Where a module is looked for, in order: the running executable's folder;
// then, for a program that is not part of a bundle (tests, benchmarks), the
// build's bundle. Absolute folders only.
QStringList moduleFolders();
// The function `symbol` of the module file `fileName` from the first of
// `folders` whose module loads; null with the loader's reasons in *error.
// Relative folders are never searched.
void* loadModuleFunction(const QString& fileName, const char* symbol, const QStringList& folders, QString* error);

} // namespace cv
