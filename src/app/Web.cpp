#include "app/Web.h"

#include "BuildConfig.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cv::Web {

QUrl baseUrl()
{
    QString base = qEnvironmentVariable("CORVANTIS_WEB_BASE");
    if (base.isEmpty())
        base = QStringLiteral(CV_WEB_HOST) + QStringLiteral(CV_WEB_FOLDER);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base);
}

QUrl under(const QString& relative) { return baseUrl().resolved(QUrl(relative)); }

QUrl helpPage() { return under(QStringLiteral("help/")); }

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
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

GetResult get(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    GetResult result;
    if (!allowedUrl(url))
        return result;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        result.body += reply->read(maxBytes + 1 - result.body.size());
        if (result.body.size() > maxBytes) {
            result.tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (!result.tooLarge && !result.timedOut && reply->bytesAvailable() > 0) {
        result.body += reply->read(maxBytes + 1 - result.body.size());
        result.tooLarge = result.body.size() > maxBytes;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.ok = !result.timedOut && !result.tooLarge && reply->error() == QNetworkReply::NoError
                && result.status >= 200 && result.status < 300;
    if (!result.ok)
        result.body.clear();
    reply->deleteLater();
    return result;
}

} // namespace cv::Web
