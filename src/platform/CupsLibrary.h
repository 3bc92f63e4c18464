#pragma once

// libcups, opened on first use rather than at start-up (it pulls in GnuTLS,
// Kerberos and more). The system headers still give the types and macros;
// calls go through the table below.

// libcups marks its PPD functions deprecated; they are still the way to open
// a PPD as the scheduler will.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>

// Every libcups function the program calls (the PPD checks of the tests use
// the last group).
#define CV_CUPS_FUNCTIONS(F)                                                                                           \
    F(cupsDoRequest)                                                                                                   \
    F(cupsEncryption)                                                                                                  \
    F(cupsGetPPD3)                                                                                                     \
    F(cupsServer)                                                                                                      \
    F(cupsSetServer)                                                                                                   \
    F(cupsUser)                                                                                                        \
    F(httpAssembleURIf)                                                                                                \
    F(httpClose)                                                                                                       \
    F(httpConnect2)                                                                                                    \
    F(httpSetTimeout)                                                                                                  \
    F(ippAddString)                                                                                                    \
    F(ippAddStrings)                                                                                                   \
    F(ippDelete)                                                                                                       \
    F(ippFirstAttribute)                                                                                               \
    F(ippGetBoolean)                                                                                                   \
    F(ippGetCount)                                                                                                     \
    F(ippGetGroupTag)                                                                                                  \
    F(ippGetInteger)                                                                                                   \
    F(ippGetName)                                                                                                      \
    F(ippGetStatusCode)                                                                                                \
    F(ippGetString)                                                                                                    \
    F(ippNewRequest)                                                                                                   \
    F(ippNextAttribute)                                                                                                \
    F(ippPort)                                                                                                         \
    F(ppdClose)                                                                                                        \
    F(ppdErrorString)                                                                                                  \
    F(ppdLastError)                                                                                                    \
    F(ppdOpenFile)                                                                                                     \
    F(ppdConflicts)                                                                                                    \
    F(ppdFindAttr)                                                                                                     \
    F(ppdFindChoice)                                                                                                   \
    F(ppdFindOption)                                                                                                   \
    F(ppdMarkDefaults)                                                                                                 \
    F(ppdPageSize)

namespace cv {

// The functions of the loaded libcups, named as in its headers.
struct CupsLibrary {
#define CV_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    CV_CUPS_FUNCTIONS(CV_CUPS_POINTER)
#undef CV_CUPS_POINTER
};

// libcups, opened on the first call (once, from any thread). Null when the
// library or one of its functions cannot be loaded; the loader's reason is
// logged once, and callers take their "scheduler not reachable" path.
const CupsLibrary* cupsLibrary();

// The table, for code that already found cupsLibrary() non-null.
inline const CupsLibrary& cups()
{
    return *cupsLibrary();
}

} // namespace cv

#pragma GCC diagnostic pop
