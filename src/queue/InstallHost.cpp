/*
 * Holds the one host pointer, not owned here and null until install sets it.
 */
#include "queue/InstallHost.h"

namespace cv {

namespace {
InstallHost* g_host = nullptr;
}

InstallHost* InstallHost::current()
{
    return g_host;
}

void InstallHost::install(InstallHost* host)
{
    g_host = host;
}

} // namespace cv
