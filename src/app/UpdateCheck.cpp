/*
 * Decides whether the web server offers a newer version and records one the user wants to skip.
 * fetch() gets the reply, evaluate() splits it into version and link, and isNewer() compares the
 * parsed numbers. Any failure on the way gives no offer, so callers cannot tell it from being up
 * to date.
 */
#include "app/UpdateCheck.h"

#include "app/Web.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace cv::UpdateCheck {

std::optional<QList<int>> parseVersion(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    QList<int> parts;
    for (const QString& part : t.split(QLatin1Char('.'))) {
        // Nine digits reach at most 999999999, which fits an int; ten could overflow. An empty
        // part, as in "1..2", rejects the whole text.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        parts << part.toInt();
    }
    return parts;
}

bool isNewer(const QString& offered, const QString& running)
{
    const auto a = parseVersion(offered);
    const auto b = parseVersion(running);
    if (!a || !b)
        return false;
    const qsizetype n = std::max(a->size(), b->size());
    for (qsizetype i = 0; i < n; ++i) {
        // Missing parts count as 0, so "1.2" equals "1.2.0". Parts compare as numbers: "1.10" is
        // above "1.9".
        const int x = i < a->size() ? a->at(i) : 0;
        const int y = i < b->size() ? b->at(i) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

std::optional<Offer> evaluate(const QByteArray& body, const QString& running)
{
    const QString text = QString::fromUtf8(body).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QStringList fields = text.split(QLatin1Char(';'));
    Offer offer;
    offer.version = fields.value(0).trimmed();
    // value() gives an empty text for a missing field, so a reply of just "1.3" is still an offer.
    // Fields after the second are ignored.
    offer.link = fields.value(1).trimmed();
    if (!isNewer(offer.version, running))
        return std::nullopt;
    return offer;
}

std::optional<Offer> fetch(const QString& running, int timeoutMs)
{
    const Web::GetResult r = Web::get(Web::under(QStringLiteral("upd/latestVers")), timeoutMs, kMaxReplyBytes);
    if (!r.ok)
        return std::nullopt;
    return evaluate(r.body, running);
}

bool skipVersion(const QString& supportFolder, const QString& version)
{
    if (supportFolder.isEmpty() || !QFileInfo(supportFolder).isDir())
        return false;
    QSaveFile f(QDir(supportFolder).filePath(QStringLiteral("updF")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(version.toUtf8());
    // The old file is replaced only here; if opening, writing or committing fails it stays as it
    // was.
    return f.commit();
}

} // namespace cv::UpdateCheck
