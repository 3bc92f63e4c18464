#pragma once

#include <QString>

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

} // namespace cv
