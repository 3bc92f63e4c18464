#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The maker's web site: help pages, support address, update check and web
// set-up pictures. Host, folder and address are build settings; the
// environment can override them (CORVANTIS_WEB_BASE, a full base URL ending
// in "/", and CORVANTIS_SUPPORT_EMAIL) so tests use a server on loopback.
namespace cv::Web {

// The product's web folder on the web host, ending with "/".
QUrl baseUrl();
// A page or resource under the product's web folder.
QUrl under(const QString& relative);
// The help page of the Help menu ("help/" under the web folder).
QUrl helpPage();
// "mailto:" and the support address.
QUrl supportMail();

// Only HTTPS goes out; plain HTTP only to this machine (loopback).
bool allowedUrl(const QUrl& url);

struct GetResult {
    QByteArray body;
    int status = 0;          // HTTP status; 0 when no answer came
    bool ok = false;         // a 2xx answer within the limits
    bool timedOut = false;
    bool tooLarge = false;
};

// One GET that waits (running the event loop) for at most `timeoutMs` and
// takes at most `maxBytes` of body. Redirects are not followed; a URL that
// allowedUrl() refuses is not fetched.
GetResult get(const QUrl& url, int timeoutMs, qint64 maxBytes);

} // namespace cv::Web
