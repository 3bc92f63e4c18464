/*
 * Builds two picture dialogs: one paints a fixed example whenever its canvas asks, the other shows
 * a preset's own picture or a line of text. presetPicture returns a null pixmap for a refused
 * name, a missing file or a failed read, and the preset window decides by that alone what to show.
 */
#include "extraction/presets/ui/PresetWindows.h"

#include "app/Pictures.h"
#include "mainwindow/ui/Controls.h"
#include "platform/SystemPaths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace cv {

ExtractionExampleWindow::ExtractionExampleWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExtractionExampleWindow"));
    setWindowTitle(QStringLiteral("Page Extraction Example"));
    setFixedSize(kWidth, kHeight);
    exampleCanv = new Canvas(this);
    exampleCanv->setObjectName(QStringLiteral("exampleCanv"));
    exampleCanv->setGeometry(0, 0, kWidth, kHeight);
    connect(exampleCanv, &Canvas::Paint, this, [](QPainter* g) { g->drawPixmap(0, 2, Pictures::extractionExample()); });
}

namespace {

// The preset's picture: a plain file name in the bundle's resources, no
// larger than prevWindow::kMaxSide in either direction.
QPixmap presetPicture(const QString& image)
{
    // Only a bare file name reaches the resource look-up: "label.png" passes, "../label.png" and
    // ".label" do not.
    if (image.isEmpty() || image.contains(QLatin1Char('/')) || image.startsWith(QLatin1Char('.')))
        return {};
    const QString file = SystemPaths::instance().resource(image);
    if (!QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    // The size is asked for before read(), so an oversized picture is refused before it is read in
    // full. A side of 4000 passes, 4001 does not; a picture whose size the reader cannot tell is
    // refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > prevWindow::kMaxSide || size.height() > prevWindow::kMaxSide)
        return {};
    return QPixmap::fromImage(reader.read());
}

} // namespace

prevWindow::prevWindow(const extracSetting& preset, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("prevWindow"));
    setWindowTitle(preset.name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sampleLbl = new QLabel(this);
    sampleLbl->setObjectName(QStringLiteral("sampleLbl"));
    sampleLbl->setAlignment(Qt::AlignCenter);
    layout->addWidget(sampleLbl);
    const QPixmap picture = presetPicture(preset.image);
    m_hasPicture = !picture.isNull();
    if (m_hasPicture) {
        sampleLbl->setPixmap(picture);
    } else {
        sampleLbl->setTextFormat(Qt::PlainText);
        sampleLbl->setText(QStringLiteral("There is no preview of this label type."));
        sampleLbl->setMargin(20);
    }
}

} // namespace cv
