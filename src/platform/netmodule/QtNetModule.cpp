// The network module: web requests and TCP connection checks over Qt Network,
// which the utility loads only when it first goes on the network. Links Qt
// and never the core.
#include "platform/NetModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <type_traits>

namespace {

class QtHttpRequest final : public cv::HttpRequest {
public:
    QtHttpRequest(QNetworkAccessManager& manager, const QUrl& url, int timeoutMs, qint64 maxBytes,
        std::function<void(const cv::HttpAnswer&)> done)
        : m_maxBytes(maxBytes)
        , m_done(std::move(done))
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(timeoutMs);
        m_reply = manager.get(request);
        // A server that never answers is given up after the bounded wait.
        m_timer = new QTimer(m_reply);
        m_timer->setSingleShot(true);
        m_links[0] = QObject::connect(m_timer, &QTimer::timeout, m_reply, [this] {
            m_answer.timedOut = true;
            m_reply->abort();
        });
        m_timer->start(timeoutMs);
        m_links[1] = QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { take(); });
        m_links[2] = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { finish(); });
    }

    // Stops the transfer: its connection is closed, and nothing of it
    // reaches this request again.
    ~QtHttpRequest() override
    {
        if (QNetworkReply* reply = m_reply) {
            release(reply);
            reply->abort();
        }
    }

private:
    void take()
    {
        if (m_answer.tooLarge)
            return;
        m_answer.body += m_reply->read(m_maxBytes + 1 - m_answer.body.size());
        if (m_answer.body.size() > m_maxBytes) {
            m_answer.tooLarge = true;
            m_reply->abort();
        }
    }

    void finish()
    {
        QNetworkReply* reply = m_reply;
        if (!m_answer.tooLarge && !m_answer.timedOut && reply->bytesAvailable() > 0)
            take();
        m_answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_answer.ok = !m_answer.timedOut && !m_answer.tooLarge && reply->error() == QNetworkReply::NoError
            && m_answer.status >= 200 && m_answer.status < 300;
        if (!m_answer.ok)
            m_answer.body.clear();
        release(reply);
        m_reply = nullptr;
        // The callback may delete this request: nothing of it is used after.
        const std::function<void(const cv::HttpAnswer&)> done = std::move(m_done);
        const cv::HttpAnswer answer = std::move(m_answer);
        if (done)
            done(answer);
    }

    // Nothing of the reply or its timer reaches this request again; both go
    // at the next turn of the event loop (this may run inside their signals).
    // Only this request's own connections are cut: the reply's links to the
    // network thread stay, so an abort still reaches the connection.
    void release(QNetworkReply* reply)
    {
        for (const QMetaObject::Connection& link : m_links)
            QObject::disconnect(link);
        if (m_timer)
            m_timer->stop();
        reply->deleteLater();
    }

    qint64 m_maxBytes;
    std::function<void(const cv::HttpAnswer&)> m_done;
    QPointer<QNetworkReply> m_reply;
    QPointer<QTimer> m_timer;
    QMetaObject::Connection m_links[3];
    cv::HttpAnswer m_answer;
};

class QtHttpSession final : public cv::HttpSession {
public:
    QtHttpSession() { m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); }

    cv::HttpRequest* get(
        const QUrl& url, int timeoutMs, qint64 maxBytes, std::function<void(const cv::HttpAnswer&)> done) override
    {
        return new QtHttpRequest(m_manager, url, timeoutMs, maxBytes, std::move(done));
    }

private:
    // Its replies are its children: they go with it, and its network
    // thread is shut down when it goes.
    QNetworkAccessManager m_manager;
};

class QtNetModule final : public cv::NetModule {
public:
    cv::HttpSession* newSession() override { return new QtHttpSession; }

    TcpOutcome connectTcp(const QString& host, quint16 port, int timeoutMs) override
    {
        QTcpSocket socket;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(timeoutMs);
        socket.connectToHost(host, port);
        if (socket.state() != QAbstractSocket::ConnectedState && socket.error() == QAbstractSocket::UnknownSocketError)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        TcpOutcome outcome = TcpOutcome::NotConnected;
        if (socket.state() == QAbstractSocket::ConnectedState)
            outcome = TcpOutcome::Connected;
        else if (socket.error() != QAbstractSocket::UnknownSocketError)
            outcome = TcpOutcome::Failed;
        else if (timedOut)
            outcome = TcpOutcome::TimedOut;
        socket.abort();
        return outcome;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) cv::NetModule* cvNetModule2()
{
    static_assert(std::is_same_v<decltype(&cvNetModule2), cv::NetModuleFunction>);
    static QtNetModule module;
    return &module;
}
