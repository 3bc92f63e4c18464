/*
 * Keeps one pointer for the whole program to the extraction window's implementation, replaced
 * without deleting the old one.
 */
#include "wizard/ExtractionHost.h"

namespace cv {

namespace {
ExtractionHost* g_host = nullptr;
}

ExtractionHost* ExtractionHost::current()
{
    return g_host;
}

void ExtractionHost::install(ExtractionHost* host)
{
    g_host = host;
}

} // namespace cv
