// fuzz-dict: quasiset
//
// Settings records whose text values and size names are made of the stored
// formats' markers, non-ASCII text and the longest lengths, chosen by the
// input: on the wizard's road (the PPD writer and the read-back of its copy)
// and on the import's (the settings file and its import), each record is
// either refused with a message or comes back equal on every key and
// exports the same text again.
#include "FuzzSupport.h"

#include "../tests/support/HostileRecords.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QString& shippedTemplate()
{
    static const QString text = [] {
        QFile f(QStringLiteral(CV_SOURCE_DIR "/resources/bundle/zpl.ppd"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    cv::UtilityMod::SetDriverTypeFor(QStringLiteral("Datamax"));
    cv::UtilityMod::eol = QStringLiteral("\r");
    cv::UtilityMod::spe = QStringLiteral("\"");
    cv::fuzz::require(!shippedTemplate().isEmpty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    auto pick = [&input](int n) { return input.ConsumeIntegralInRange<int>(0, n - 1); };
    const cv::test::HostileRecord record = cv::test::hostileRecord(pick);
    cv::fuzz::require(cv::test::writerRoad(shippedTemplate(), record).fault.isEmpty());
    cv::fuzz::require(cv::test::importRoad(record.vars, record.sizes).fault.isEmpty());
    cv::fuzz::forgetRecord();
    return 0;
}
