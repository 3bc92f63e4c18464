// The update check's reply ("<version>;<link>"), weighed against a few
// running versions.
#include "FuzzSupport.h"

#include "app/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = cv::fuzz::bytes(data, size);
    for (const char* running : { "0", "1.0.0", "9.9.9", "2147483647.1" }) {
        const auto offer = cv::UpdateCheck::evaluate(body, QString::fromLatin1(running));
        if (offer)
            cv::fuzz::require(cv::UpdateCheck::parseVersion(offer->version).has_value());
    }
    return 0;
}
