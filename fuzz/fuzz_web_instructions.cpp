// fuzz-dict: json
//
// A web set-up instruction set's main.json.
#include "FuzzSupport.h"

#include "app/WebInstructions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto steps = cv::WebInstructions::parseMainJson(cv::fuzz::bytes(data, size));
    if (steps) {
        // Titles and images are parallel lists, matched by index, so their lengths must agree.
        cv::fuzz::require(steps->titles.size() == steps->images.size());
        for (const QString& image : steps->images) {
            // The split keeps empty parts: "a//b" hands validName "a", an empty name and "b".
            for (const QString& part : image.split(QLatin1Char('/')))
                cv::WebInstructions::validName(part);
        }
    }
    return 0;
}
