#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <memory>

namespace cv {
class HttpRequest;
class HttpSession;
} // namespace cv

// What the courier set-up help shows, and the loader of its four web pages.
namespace cv::extraction {

// The help for the wizard's two choices (application, courier site), both
// trimmed and compared without regard to letter case. Either a help page
// (`page`, relative to the web folder; the window is then 1024 wide) or
// picture steps (`pictures`, accessor names of the bundle's pictures; 742 wide).
struct HelpChoice {
    QString page;
    QStringList pictures;
    int width = 742;
};
HelpChoice chooseHelp(const QString& application, const QString& site);

// The four help pages' full addresses under the web folder.
QList<QUrl> helpPageUrls();
// True only for one of the four addresses (the whole address, letter case
// ignored) over HTTPS, or plain HTTP to this machine: no fragment, query,
// other path, port or scheme.
bool helpLoadAllowed(const QUrl& url);
// A picture of a help page: same scheme, host and port as the page.
bool helpImageAllowed(const QUrl& image, const QUrl& page);

// Fetches help pages and their pictures without blocking: every address goes
// through the rules above before any request, redirects are never followed,
// and each fetch ends after `timeoutMs` at the latest.
class HelpLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 5000;
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    explicit HelpLoader(QObject* parent = nullptr);
    ~HelpLoader() override;

    int timeoutMs = kDefaultTimeoutMs;

    // False (and nothing requested) when the address is refused. Otherwise
    // pageLoaded or pageFailed follows. A new page stops the one loading.
    bool loadPage(const QUrl& url);
    // False (and nothing requested) when the picture's address is refused;
    // otherwise imageLoaded follows on success.
    bool loadImage(const QUrl& url, const QUrl& page);

    QUrl currentPage() const { return m_page; }

signals:
    void pageLoaded(const QUrl& url, const QByteArray& html);
    void pageFailed(const QUrl& url);
    void imageLoaded(const QUrl& url, const QByteArray& data);

private:
    HttpSession* session();

    // Declared first, so it goes after the requests made through it.
    std::unique_ptr<HttpSession> m_session;
    std::unique_ptr<HttpRequest> m_pageRequest;
    std::map<quint64, std::unique_ptr<HttpRequest>> m_imageRequests;
    quint64 m_nextImage = 0;
    QUrl m_page;
};

} // namespace cv::extraction
