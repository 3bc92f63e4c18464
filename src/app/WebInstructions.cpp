/*
 * Reads step-by-step instructions from local JSON files and downloads the pictures they name.
 * loadInstructions() finds the folder and loadFrom() visits its subfolders, parsing each main.json
 * with parseMainJson() and fetching pictures through Web::get(). Every subfolder that parses adds
 * one record to the caller's list, which is never cleared here, so a second run appends again.
 */
#include "app/WebInstructions.h"

#include "app/Web.h"
#include "platform/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace cv::WebInstructions {

namespace {

QString asText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    // Uses the default six significant digits: 3 gives "3", but 1234567 gives "1.23457e+06".
    // Objects, arrays and null fall through to an empty text.
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

// Fetches images/<folder>/<file> into `target`; false on any failure.
bool fetchPicture(const QString& folder, const QString& file, const QString& target)
{
    // Both names go into the address as they are, so the caller has to check them with validName()
    // first.
    const QUrl url = Web::under(QStringLiteral("images/") + folder + QLatin1Char('/') + file);
    const Web::GetResult r = Web::get(url, kPictureTimeoutMs, kMaxPictureBytes);
    if (!r.ok)
        return false;
    // The target appears only on commit, so a failed write leaves no partial picture that a later
    // run would take for a finished one.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(r.body);
    return out.commit();
}

} // namespace

bool validName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The pattern alone would accept "." and "..", which name folders, so they are refused
    // separately. An empty name fails because the pattern needs at least one character.
    return name != QLatin1String(".") && name != QLatin1String("..") && name.size() <= 255 && re.match(name).hasMatch();
}

std::optional<Steps> parseMainJson(const QByteArray& json)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Only broken JSON or a top level that is not an object is refused. Missing keys just give
    // empty texts and lists.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    Steps steps;
    const QJsonObject contents = doc.object().value(QStringLiteral("contents")).toObject();
    steps.extraction = asText(contents.value(QStringLiteral("extraction")));
    const QJsonValue sections = contents.value(QStringLiteral("sections"));
    if (sections.isArray()) {
        for (const QJsonValue& step : sections.toArray()) {
            const QJsonObject s = step.toObject();
            // Title and image are added in pairs, so equal indexes belong to the same step. An
            // entry that is not an object adds two empty texts.
            steps.titles << asText(s.value(QStringLiteral("title")));
            steps.images << asText(s.value(QStringLiteral("image")));
        }
    }
    return steps;
}

void loadFrom(const QString& corva, QList<webSetupInstruction>& records)
{
    if (!QFileInfo(corva).isDir())
        return;
    const QDir instructions(QDir(corva).filePath(QStringLiteral("instructions")));
    if (!instructions.exists())
        return;
    // Sorting by name fixes the order of the records.
    const QFileInfoList entries = instructions.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() || entry.isSymLink())
            continue;
        QFile json(QDir(entry.absoluteFilePath()).filePath(QStringLiteral("main.json")));
        // The size is tested before reading, so an oversized file is never loaded into memory. A
        // folder that fails here is skipped without a message.
        if (!json.exists() || json.size() > kMaxJsonBytes || !json.open(QIODevice::ReadOnly))
            continue;
        const std::optional<Steps> steps = parseMainJson(json.readAll());
        if (!steps)
            continue;
        webSetupInstruction record;
        record.extraction = steps->extraction;
        record.titles = steps->titles;
        for (const QString& imageText : steps->images) {
            // "set1/a.png" gives two parts and is fetched; "a/b/c.png" gives three and shows the
            // error. An empty text, a step without a picture, passes silently.
            const QStringList image = imageText.split(QLatin1Char('/'));
            // Only "folder/file" with plain names is fetched or stored.
            if (image.size() == 2 && validName(image[0]) && validName(image[1])) {
                const QString local = QDir(entry.absoluteFilePath()).filePath(image[1]);
                // A picture already on disk is neither fetched nor listed. exists() is false for a
                // link whose target is gone, so the link test keeps such a link from being written
                // to.
                if (!QFileInfo::exists(local) && !QFileInfo(local).isSymLink()) {
                    if (fetchPicture(image[0], image[1], local))
                        record.imageLocs << local;
                    else
                        DialogService::instance().message(QStringLiteral("Error"));
                }
            } else if (!image.value(0).isEmpty()) {
                DialogService::instance().message(QStringLiteral("Error"));
            }
            // Lets pending events run between pictures, since a long list can take a while.
            QCoreApplication::processEvents();
        }
        // Added even when pictures failed, so imageLocs can be shorter than titles and their
        // indexes need not match.
        records.append(record);
        QCoreApplication::processEvents();
    }
}

} // namespace cv::WebInstructions

namespace cv {

void AppState::loadInstructions()
{
    const QString support = supportLoc();
    if (support.isEmpty())
        return;
    // A missing "helper.corva" folder leaves the list unchanged, as loadFrom() then returns at
    // once.
    WebInstructions::loadFrom(QDir(support).filePath(QStringLiteral("helper.corva")), webInstructions);
}

} // namespace cv
