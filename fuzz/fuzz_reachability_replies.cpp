// The replies the reachability check reads: a ping's summary and an SNMP
// walk's answer, and the edition's make it reads them for: three texts cut at
// the first NUL.
#include "FuzzSupport.h"

#include "discovery/ReachabilityCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QString> in = cv::fuzz::texts(data, size, 3);
    cv::fuzz::require(cv::pingPacketsReceived(in.at(0)) >= 0);

    int fields = 0;
    const std::optional<QString> name = cv::modelNameOf(in.at(1), in.at(2), [&] { ++fields; });
    cv::fuzz::require(fields == int(in.at(1).count(QLatin1Char(';'))));
    cv::fuzz::require(!name || (!name->contains(QLatin1Char(';')) && !name->contains(QLatin1Char(':'))));
    return 0;
}
