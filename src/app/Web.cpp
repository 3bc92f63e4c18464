/*
 * Builds the addresses of the web site and performs single guarded GET requests. Addresses come
 * from the build settings unless the environment overrides them, and get() checks each against
 * allowedUrl() before using the network. It looks synchronous to callers but runs a nested event
 * loop until the answer arrives.
 */
#include "app/Web.h"

#include "BuildConfig.h"

#include "platform/IpAddress.h"
#include "platform/NetModule.h"

#include <QEventLoop>

#include <memory>

namespace cv::Web {

QUrl baseUrl()
{
    QString base = qEnvironmentVariable("CORVANTIS_WEB_BASE");
    if (base.isEmpty())
        base = QStringLiteral(CV_WEB_HOST) + QStringLiteral(CV_WEB_FOLDER);
    // Without the final "/" resolving would replace the last folder: "help/" under "/a/b" gives
    // "/a/help/", under "/a/b/" it gives "/a/b/help/".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base);
}

QUrl under(const QString& relative)
{
    return baseUrl().resolved(QUrl(relative));
}

QUrl helpPage()
{
    return under(QStringLiteral("help/"));
}

QUrl supportMail()
{
    QString address = qEnvironmentVariable("CORVANTIS_SUPPORT_EMAIL");
    if (address.isEmpty())
        address = QStringLiteral(CV_SUPPORT_EMAIL);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url;
}

bool allowedUrl(const QUrl& url)
{
    // The host test also turns away addresses such as "mailto:", which have none.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QUrl gives an IPv6 host without its brackets.
    return IpAddress(host).isLoopback();
}

GetResult get(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    GetResult result;
    if (!allowedUrl(url))
        return result;
    NetModule* net = netModule();
    // The untouched result has ok false and status 0, the same as for a refused URL.
    if (!net)
        return result;
    // A session of its own, closed (with its connections) on return.
    const std::unique_ptr<HttpSession> session(net->newSession());
    // The callback writes to these locals by reference, so the function must not return while the
    // request can still answer.
    QEventLoop loop;
    bool finished = false;
    const std::unique_ptr<HttpRequest> request(session->get(url, timeoutMs, maxBytes, [&](const HttpAnswer& answer) {
        result.body = answer.body;
        result.status = answer.status;
        result.ok = answer.ok;
        result.timedOut = answer.timedOut;
        result.tooLarge = answer.tooLarge;
        finished = true;
        loop.quit();
    }));
    // The answer may arrive before get() returns; quit() then has no loop to end, and exec() would
    // wait for a second one. Clicks and keys are held back during the wait. No timer runs here:
    // the session has to answer on time-out too.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace cv::Web
