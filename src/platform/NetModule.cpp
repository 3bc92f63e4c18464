#include "platform/NetModule.h"

#include "BuildConfig.h"
#include "platform/SharedLibrary.h"

#include <QDebug>

namespace cv {

NetModule* netModule()
{
    // Loaded once, on the first use; a failure is logged once.
    static NetModule* const module = [] {
        QString why;
        const auto entry = reinterpret_cast<NetModuleFunction>(
            loadModuleFunction(QStringLiteral(CV_NET_MODULE), CV_NET_MODULE_SYMBOL, moduleFolders(), &why));
        NetModule* found = entry ? entry() : nullptr;
        if (!found)
            qWarning().noquote() << "The network module could not be loaded:" << why;
        return found;
    }();
    return module;
}

} // namespace cv
