/*
 * Hands out the bundled pictures by name from a cache that fills on demand. An accessor passes its
 * own name to picture(), which tries the cache, then the table, then decodes the file and stores
 * the result. Copies of one QPixmap share a cacheKey(), and same() relies on that.
 */
#include "app/Pictures.h"

#include "app/PictureTable.h"
#include "platform/SystemPaths.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace cv::Pictures {

namespace {

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> c;
    return c;
}

const PictureTable::Entry* entryFor(const QString& name)
{
    // The comparison is case-sensitive: "Add" is found, "add" is not.
    for (const auto& e : PictureTable::kEntries)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

} // namespace

QPixmap picture(const QString& name)
{
    auto it = cache().constFind(name);
    if (it != cache().constEnd())
        return *it;
    const PictureTable::Entry* e = entryFor(name);
    if (!e)
        return {};
    // Read in the format its name gives, without asking every image plug-in
    // whether it knows the file: that question loads them all.
    const QString file = SystemPaths::instance().resource(QString::fromLatin1(e->file));
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    // With detection off, a file whose content does not match its suffix fails to decode and gives
    // a null picture.
    reader.setAutoDetectImageFormat(false);
    const QPixmap loaded = QPixmap::fromImage(reader.read());
    // Leaves before the insert, so a failure is not remembered and the next call reads the file
    // again.
    if (loaded.isNull())
        return {};
    cache().insert(name, loaded);
    return loaded;
}

bool same(const QPixmap& a, const QPixmap& b)
{
    // Null pictures share the key 0, so without the first test two failed loads would count as the
    // same picture.
    return !a.isNull() && a.cacheKey() == b.cacheKey();
}

void clearCache()
{
    // Pictures already handed out stay valid, but a reload gets a new key, so same() is false
    // between old and new.
    cache().clear();
}

// The function name doubles as the table key: CV_PICTURE(tick) calls picture("tick"). A name
// without a matching table entry still compiles and gives a null picture.
#define CV_PICTURE(name)                                                                                               \
    QPixmap name()                                                                                                     \
    {                                                                                                                  \
        return picture(QStringLiteral(#name));                                                                         \
    }
CV_PICTURE(authPassIcon)
CV_PICTURE(tick)
CV_PICTURE(exclaim)
CV_PICTURE(cross)
CV_PICTURE(paused)
CV_PICTURE(resume)
CV_PICTURE(Add)
CV_PICTURE(AddOn)
CV_PICTURE(Maintenance)
CV_PICTURE(MaintenanceOn)
CV_PICTURE(authTick)
CV_PICTURE(amazon)
CV_PICTURE(dpd)
CV_PICTURE(ebay)
CV_PICTURE(fedex)
CV_PICTURE(ups)
CV_PICTURE(usps)
CV_PICTURE(amazon_workspaces)
CV_PICTURE(previewIco)
CV_PICTURE(previewIcoOn)
CV_PICTURE(custStep1)
CV_PICTURE(custStep2)
CV_PICTURE(custStep3)
CV_PICTURE(custStep4)
CV_PICTURE(custStepPre)
CV_PICTURE(extracPrinSet)
CV_PICTURE(extractionExample)
CV_PICTURE(scaleSet)
CV_PICTURE(updateIcon)
#undef CV_PICTURE

} // namespace cv::Pictures
