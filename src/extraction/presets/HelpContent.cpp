#include "extraction/presets/HelpContent.h"

#include "app/Web.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cv::extraction {

namespace {

struct SitePage {
    const char* site;
    const char* page;
};
const SitePage kSitePages[] = {
    { "UPS Website", "help/upsi.html" },
    { "eBay Shipping", "help/ebayi.html" },
    { "DPD Website", "help/dpdi.html" },
    { "Fedex Website", "help/fedexi.html" },
};

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

HelpChoice chooseHelp(const QString& application, const QString& site)
{
    const QString a = application.trimmed();
    const QString s = site.trimmed();
    HelpChoice choice;
    if (same(a, "Preview")) {
        choice.pictures = { QStringLiteral("custStepPre"), QStringLiteral("custStep4") };
        return choice;
    }
    if (!same(a, "Amazon Workspaces")) {
        for (const SitePage& p : kSitePages) {
            if (same(s, p.site)) {
                choice.page = QString::fromLatin1(p.page);
                choice.width = 1024;
                return choice;
            }
        }
    }
    choice.pictures = { QStringLiteral("custStep1"), QStringLiteral("custStep2"), QStringLiteral("custStep3"),
        QStringLiteral("custStep4") };
    return choice;
}

QList<QUrl> helpPageUrls()
{
    QList<QUrl> urls;
    for (const SitePage& p : kSitePages)
        urls << Web::under(QString::fromLatin1(p.page));
    return urls;
}

bool helpLoadAllowed(const QUrl& url)
{
    if (!Web::allowedUrl(url))
        return false;
    const QString address = url.toString(QUrl::FullyEncoded);
    for (const QUrl& allowed : helpPageUrls()) {
        if (address.compare(allowed.toString(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool helpImageAllowed(const QUrl& image, const QUrl& page)
{
    return Web::allowedUrl(image) && image.userInfo().isEmpty()
        && image.scheme().compare(page.scheme(), Qt::CaseInsensitive) == 0
        && image.host().compare(page.host(), Qt::CaseInsensitive) == 0 && image.port() == page.port();
}

HelpLoader::HelpLoader(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HelpLoader::~HelpLoader()
{
    // Stop every fetch before the manager goes, so no signal reaches a
    // half-destroyed window.
    for (QNetworkReply* reply : m_manager->findChildren<QNetworkReply*>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

QNetworkReply* HelpLoader::fetch(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = m_manager->get(request);
    // A server that never answers is given up after the bounded wait.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start(timeoutMs);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    return reply;
}

namespace {
// A whole 2xx answer; a redirect or any error is no answer.
bool answered(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}
} // namespace

bool HelpLoader::loadPage(const QUrl& url)
{
    if (!helpLoadAllowed(url))
        return false;
    if (m_pageReply) {
        m_pageReply->disconnect(this);
        m_pageReply->abort();
        m_pageReply->deleteLater();
    }
    m_page = url;
    QNetworkReply* reply = fetch(url);
    m_pageReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (reply != m_pageReply)
            return;
        m_pageReply = nullptr;
        const QByteArray body = answered(reply) ? reply->readAll() : QByteArray();
        if (answered(reply) && body.size() <= kMaxBytes)
            emit pageLoaded(url, body);
        else
            emit pageFailed(url);
    });
    return true;
}

bool HelpLoader::loadImage(const QUrl& url, const QUrl& page)
{
    if (!helpImageAllowed(url, page))
        return false;
    QNetworkReply* reply = fetch(url);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const QByteArray body = answered(reply) ? reply->readAll() : QByteArray();
        if (answered(reply) && body.size() <= kMaxBytes)
            emit imageLoaded(url, body);
    });
    return true;
}

} // namespace cv::extraction
