/*
 * Fills one table of function pointers from two shared libraries and hands out the same pointer on
 * each call. The client library is opened only after libavahi-common has resolved, and a failure
 * in either drops the partly filled table.
 */
#include "platform/AvahiLibrary.h"

#if defined(CV_HAVE_AVAHI)

#include "platform/SharedLibrary.h"

#include <QDebug>

#include <memory>

namespace cv {

const AvahiLibrary* avahiLibrary()
{
    // The lambda's result is kept even when it is null, so a failed load is not tried again.
    static const std::unique_ptr<const AvahiLibrary> loaded = []() -> std::unique_ptr<const AvahiLibrary> {
        auto table = std::make_unique<AvahiLibrary>();
        SharedLibrary common("libavahi-common.so.3");
#define CV_AVAHI_RESOLVE(name) common.resolve(table->name, #name);
        CV_AVAHI_COMMON_FUNCTIONS(CV_AVAHI_RESOLVE)
#undef CV_AVAHI_RESOLVE
        if (!common.ok()) {
            qInfo().noquote() << "Avahi could not be loaded:" << common.error();
            return nullptr;
        }
        SharedLibrary client("libavahi-client.so.3");
#define CV_AVAHI_RESOLVE(name) client.resolve(table->name, #name);
        CV_AVAHI_CLIENT_FUNCTIONS(CV_AVAHI_RESOLVE)
#undef CV_AVAHI_RESOLVE
        if (!client.ok()) {
            qInfo().noquote() << "Avahi could not be loaded:" << client.error();
            return nullptr;
        }
        return table;
    }();
    return loaded.get();
}

} // namespace cv

#endif
