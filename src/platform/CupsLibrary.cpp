/*
 * Opens libcups once and fills a table with its function pointers, giving callers either a
 * complete table or null.
 */
#include "platform/CupsLibrary.h"

#include "platform/SharedLibrary.h"

#include <QDebug>

#include <memory>

namespace cv {

const CupsLibrary* cupsLibrary()
{
    // A failed load is kept as null too, so later calls neither retry nor log again.
    static const std::unique_ptr<const CupsLibrary> loaded = []() -> std::unique_ptr<const CupsLibrary> {
        SharedLibrary library("libcups.so.2");
        auto table = std::make_unique<CupsLibrary>();
#define CV_CUPS_RESOLVE(name) library.resolve(table->name, #name);
        CV_CUPS_FUNCTIONS(CV_CUPS_RESOLVE)
#undef CV_CUPS_RESOLVE
        if (!library.ok()) {
            qWarning().noquote() << "libcups could not be loaded:" << library.error();
            return nullptr;
        }
        return table;
    }();
    return loaded.get();
}

} // namespace cv
