// fuzz-dict: tetherly
//
// A Tetherly peer's reply datagram, and the queue URIs made from what it lists.
#include "FuzzSupport.h"

#include "discovery/PrinterMenu.h"
#include "discovery/Tetherly.h"
#include "platform/IpAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept across runs, and handed to the parser as well as to the checks below, so both sides
    // work with the same limits.
    static const cv::TetherlySettings settings;
    const auto entries = cv::parseTetherlyReply(cv::fuzz::bytes(data, size), settings);
    if (!entries)
        return 0;
    cv::fuzz::require(entries->size() <= settings.maxEntriesPerReply);
    for (const cv::TetherlyEntry& e : *entries) {
        cv::fuzz::require(e.name.size() <= settings.maxFieldLength && e.location.size() <= settings.maxFieldLength
            && e.queue.size() <= settings.maxFieldLength);
        // The queue text comes from the reply; whatever it holds, the address must still begin
        // with the socket scheme, the loopback host and a port.
        const QString uri = cv::tetherlyUri(cv::IpAddress::localHost(), settings.queryPort, e.queue);
        cv::fuzz::require(uri.startsWith(QLatin1String("socket://127.0.0.1:")));
    }
    return 0;
}
