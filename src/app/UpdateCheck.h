#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The update check: asks the maker's web server for the newest version and
// offers it only when it is numerically newer than the running one. Nothing
// is downloaded beyond the short version text; nothing is ever run.
namespace cv::UpdateCheck {

struct Offer {
    QString version;  // field 1 of the reply
    QString link;     // field 2 of the reply (may be empty)
};

// Limits of the version request: the server is given 30 seconds to answer.
inline constexpr int kTimeoutMs = 30000;
inline constexpr qint64 kMaxReplyBytes = 4096;

// Dotted whole numbers ("1.2.10"); null for any other text.
std::optional<QList<int>> parseVersion(const QString& text);
// True when `offered` is a version numerically above `running`.
bool isNewer(const QString& offered, const QString& running);
// The offer a reply makes to a program of version `running`, or none.
std::optional<Offer> evaluate(const QByteArray& body, const QString& running);
// Fetches "upd/latestVers" under the web folder and evaluates it.
std::optional<Offer> fetch(const QString& running, int timeoutMs = kTimeoutMs);
// Skip This Version: replaces the file "updF" in `supportFolder` with
// `version` (no line end). Nothing happens when the folder does not exist.
bool skipVersion(const QString& supportFolder, const QString& version);

} // namespace cv::UpdateCheck
