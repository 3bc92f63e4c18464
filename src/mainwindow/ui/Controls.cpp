/*
 * Holds the small widgets of the window: a label that shrinks its font to fit, a page panel, a
 * drawing surface, two shapes and a progress wheel. The label refits after a change of text, size
 * or font, starting again from the designed font. The shapes paint straight from their public
 * fields, so changing one needs an update() call to show.
 */
#include "mainwindow/ui/Controls.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace cv {

Label::Label(QWidget* parent)
    : QLabel(parent)
    , m_designed(font())
{
    // Text that looks like markup is shown as written.
    setTextFormat(Qt::PlainText);
}

void Label::setText(const QString& text)
{
    m_text = text;
    QString shown = text;
    // CR LF pairs go first; otherwise the next step would turn each pair into two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QLabel::setText(shown);
    fitText();
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // setFont inside fitText raises this event too. Without the m_fitting test the shrunken font
    // would be stored as the designed one, and the text could not grow back.
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_designed = font();
        fitText();
    }
}

void Label::fitText()
{
    if (m_fitting || text().isEmpty() || height() <= 0 || width() <= 0)
        return;
    m_fitting = true;
    const auto needed = [this] { return wordWrap() ? heightForWidth(width()) : sizeHint().height(); };
    QFont f = m_designed;
    if (font() != f)
        setFont(f);
    // A font set in points has a pixel size of -1, so the size really used is looked up.
    const int designed = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    // Stops at the first size that fits: a designed 13 is tried as 12, 11 and 10, and 10 stays
    // even if the text is still too tall.
    for (int smaller = 1; smaller <= kMostSmaller && needed() > height(); ++smaller) {
        f.setPixelSize(designed - smaller);
        setFont(f);
    }
    m_fitting = false;
}

PagePanel::PagePanel(QWidget* parent)
    : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this] { emit Change(); });
}

void PagePanel::setPageCount(int count)
{
    // Adding the first page makes it current, which would raise Change while the panel is being
    // built.
    const QSignalBlocker quiet(this);
    // Only adds pages; a count below the present one changes nothing. Page names use the panel's
    // object name, so that must be set beforehand.
    while (this->count() < count) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("%1_page%2").arg(objectName()).arg(this->count()));
        addWidget(page);
    }
}

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Canvas::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (!m_backdrop.isNull())
        g.drawPixmap(0, 0, m_backdrop);
    // Handlers draw over the backdrop. The painter lives only during this call, so they must be
    // connected directly and not keep the pointer.
    emit Paint(&g);
}

RectangleShape::RectangleShape(QWidget* parent)
    : QWidget(parent)
{
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), fillColor);
    g.setPen(borderColor);
    // A one-pixel outline reaches one pixel past the given size, so it is reduced to keep the
    // right and bottom edges inside.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

RoundRectangle::RoundRectangle(QWidget* parent)
    : QWidget(parent)
{
}

void RoundRectangle::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal half = borderWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    QPen pen(borderColor, borderWidth);
    // A pen of width 0 would still draw a thin line in Qt, so no border needs NoPen.
    g.setPen(borderWidth > 0 ? pen : QPen(Qt::NoPen));
    g.setBrush(fillColor);
    g.drawRoundedRect(r, ovalWidth / 2.0, ovalHeight / 2.0);
}

ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ProgressWheel::start() { m_timer->start(); }
void ProgressWheel::stop() { m_timer->stop(); }
bool ProgressWheel::isSpinning() const { return m_timer->isActive(); }

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2.0 - 1;
    const qreal inner = outer * 0.5;
    g.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        // Steps since this spoke was the leading one; adding 12 keeps it from going negative. With
        // m_step 2, spoke 11 has age 3 and alpha 0.75, and spoke 3 has age 11 and is held at 0.15.
        const int age = (m_step - i + 12) % 12;
        QColor c(80, 80, 80);
        // A turning wheel shows its motion even where the window created it
        // disabled (it takes no input either way); a stopped disabled wheel is flat.
        c.setAlphaF(isEnabled() || isSpinning() ? qMax(0.15, 1.0 - age / 12.0) : 0.3);
        g.setPen(QPen(c, qMax(1.5, side / 12.0), Qt::SolidLine, Qt::RoundCap));
        // Spokes stand 30 degrees apart, clockwise from the top.
        const qreal a = i * M_PI / 6.0;
        g.drawLine(QPointF(qSin(a) * inner, -qCos(a) * inner), QPointF(qSin(a) * outer, -qCos(a) * outer));
    }
}

} // namespace cv
