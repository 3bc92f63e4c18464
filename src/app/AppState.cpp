/*
 * Creates the application state on first use and shares that one instance.
 */
#include "app/AppState.h"

#include "BuildConfig.h"

namespace cv {

AppState::AppState()
    : ShortVersion(QStringLiteral(CV_VERSION))
    , LongVersion(QStringLiteral(CV_VERSION))
{
}

AppState& App()
{
    static AppState app;
    return app;
}

} // namespace cv
