#pragma once

// The Avahi client libraries, opened on first use rather than at start-up.
// The system headers still give the types and macros; calls go through the
// table below.
#if defined(CV_HAVE_AVAHI)

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/timeval.h>

// The functions the program calls, from libavahi-common ...
#define CV_AVAHI_COMMON_FUNCTIONS(F)                                                                                   \
    F(avahi_address_snprint)                                                                                           \
    F(avahi_age)                                                                                                       \
    F(avahi_free)                                                                                                      \
    F(avahi_service_name_join)                                                                                         \
    F(avahi_strerror)                                                                                                  \
    F(avahi_string_list_free)                                                                                          \
    F(avahi_string_list_get_next)                                                                                      \
    F(avahi_string_list_get_pair)                                                                                      \
    F(avahi_string_list_parse)

// ... and from libavahi-client.
#define CV_AVAHI_CLIENT_FUNCTIONS(F)                                                                                   \
    F(avahi_client_errno)                                                                                              \
    F(avahi_client_free)                                                                                               \
    F(avahi_client_new)                                                                                                \
    F(avahi_record_browser_free)                                                                                       \
    F(avahi_record_browser_new)                                                                                        \
    F(avahi_service_browser_free)                                                                                      \
    F(avahi_service_browser_new)                                                                                       \
    F(avahi_service_resolver_free)                                                                                     \
    F(avahi_service_resolver_new)

namespace cv {

// The functions of the loaded Avahi libraries, named as in their headers.
struct AvahiLibrary {
#define CV_AVAHI_POINTER(name) decltype(&::name) name = nullptr;
    CV_AVAHI_COMMON_FUNCTIONS(CV_AVAHI_POINTER)
    CV_AVAHI_CLIENT_FUNCTIONS(CV_AVAHI_POINTER)
#undef CV_AVAHI_POINTER
};

// libavahi-common and libavahi-client, opened on the first call (once, from
// any thread). Null when a library or one of its functions cannot be loaded;
// the loader's reason is logged once (as information, like a missing daemon),
// and callers take their "no daemon" path.
const AvahiLibrary* avahiLibrary();

// The table, for code that already found avahiLibrary() non-null.
inline const AvahiLibrary& avahi()
{
    return *avahiLibrary();
}

} // namespace cv

#endif
