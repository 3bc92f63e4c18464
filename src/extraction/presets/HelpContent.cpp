/*
 * Decides which help suits the wizard's choices and fetches web pages and their pictures. One
 * table of sites drives both the choice and the list of page addresses that may be loaded, so an
 * entry added there takes part in both. loadPage and loadImage check the address before they ask
 * for the network session, and results come back later as signals.
 */
#include "extraction/presets/HelpContent.h"

#include "app/Web.h"
#include "platform/NetModule.h"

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
    // Amazon Workspaces goes straight to the four pictures even when the site has a page: with
    // "UPS Website" it gives custStep1 to custStep4 and keeps the width of 742.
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
    // port() is -1 when the address names none, so a picture with ":443" does not match a page
    // without it.
    return Web::allowedUrl(image) && image.userInfo().isEmpty()
        && image.scheme().compare(page.scheme(), Qt::CaseInsensitive) == 0
        && image.host().compare(page.host(), Qt::CaseInsensitive) == 0 && image.port() == page.port();
}

HelpLoader::HelpLoader(QObject* parent)
    : QObject(parent)
{
}

// The requests stop with the loader, so no answer reaches a half-destroyed
// window.
HelpLoader::~HelpLoader() = default;

HttpSession* HelpLoader::session()
{
    // Created on first use and then kept; with no network module the result is null and the next
    // call tries again.
    if (!m_session) {
        if (NetModule* net = netModule())
            m_session.reset(net->newSession());
    }
    return m_session.get();
}

bool HelpLoader::loadPage(const QUrl& url)
{
    if (!helpLoadAllowed(url))
        return false;
    m_pageRequest.reset();
    m_page = url;
    HttpSession* net = session();
    if (!net) {
        // The failure is sent from the event loop, after loadPage has returned true, and is
        // dropped if another page was asked for by then.
        QTimer::singleShot(0, this, [this, url] {
            if (m_page == url && !m_pageRequest)
                emit pageFailed(url);
        });
        return true;
    }
    m_pageRequest.reset(net->get(url, timeoutMs, kMaxBytes, [this, url](const HttpAnswer& answer) {
        // Moved out first, so m_pageRequest is already empty if a receiver starts another page,
        // while the finished request lives until this handler ends.
        const std::unique_ptr<HttpRequest> done = std::move(m_pageRequest);
        if (answer.ok)
            emit pageLoaded(url, answer.body);
        else
            emit pageFailed(url);
    }));
    return true;
}

bool HelpLoader::loadImage(const QUrl& url, const QUrl& page)
{
    if (!helpImageAllowed(url, page))
        return false;
    HttpSession* net = session();
    if (!net)
        return true;
    // Several pictures can load at once, each request held under its own id until its answer
    // comes. A failed picture gives no signal.
    const quint64 id = m_nextImage++;
    m_imageRequests[id].reset(net->get(url, timeoutMs, kMaxBytes, [this, id, url](const HttpAnswer& answer) {
        const auto request = m_imageRequests.extract(id);
        if (answer.ok)
            emit imageLoaded(url, answer.body);
    }));
    return true;
}

} // namespace cv::extraction
