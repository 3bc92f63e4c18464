#include "platform/PrintSystem.h"

#include "BuildConfig.h"

#include <QtGlobal>

namespace cv::PrintSystem {

int timeLimitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("CORVANTIS_SCHEDULER_TIME_LIMIT_MS", &ok);
    return ok && ms > 0 ? ms : CV_SCHEDULER_TIME_LIMIT_MS;
}

QString silenceText()
{
    return QStringLiteral("The print system did not answer.");
}

} // namespace cv::PrintSystem
