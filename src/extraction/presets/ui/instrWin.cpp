#include "extraction/presets/ui/instrWin.h"

#include "app/Pictures.h"
#include "app/Web.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/ControlAnimator.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

#include <QtMath>

#include <algorithm>

namespace cv {

namespace {

QPointer<instrWin> g_shared;

QFrame* filledRect(QWidget* parent, const QColor& fill, const QColor& border = QColor())
{
    auto* f = new QFrame(parent);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, fill);
    f->setPalette(pal);
    if (border.isValid()) {
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(1);
        pal.setColor(QPalette::WindowText, border);
        f->setPalette(pal);
    }
    return f;
}

QLabel* badgeLabel(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("1"), parent);
    QFont f(QStringLiteral("Helvetica Neue"));
    f.setPixelSize(28);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
}

QPixmap pictureAt(const QList<QPixmap>& images, int index)
{
    return index >= 0 && index < images.size() ? images.at(index) : QPixmap();
}

} // namespace

// ---- the help view ------------------------------------------------------------------------

HelpBrowser::HelpBrowser(extraction::HelpLoader* loader, QWidget* parent)
    : QTextBrowser(parent)
    , m_loader(loader)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The page flows in the view's width: a word longer than a line breaks
    // where it must, and pictures are drawn at most as wide as the text.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(m_loader, &extraction::HelpLoader::imageLoaded, this, [this](const QUrl& url, const QByteArray& data) {
        QImage image;
        if (!image.loadFromData(data) || image.width() > 4096 || image.height() > 4096)
            return;
        m_images.insert(url, image);
        // Lay the page out again so the picture takes its place.
        relayOut();
    });
}

int HelpBrowser::pictureRoom() const
{
    // The view's width less its frame, a vertical scroll bar (the page may
    // need one once laid out) and the page's margins.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int margins = 2 * qCeil(document()->documentMargin());
    return std::max(1, width() - 2 * frameWidth() - bar - margins);
}

void HelpBrowser::relayOut()
{
    const int scroll = verticalScrollBar()->value();
    m_laidOutRoom = pictureRoom();
    setHtml(m_html);
    verticalScrollBar()->setValue(scroll);
}

void HelpBrowser::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    if (!m_images.isEmpty() && pictureRoom() != m_laidOutRoom)
        relayOut();
}

void HelpBrowser::showPage(const QUrl& url, const QByteArray& html)
{
    m_page = url;
    m_html = QString::fromUtf8(html);
    m_images.clear();
    m_requested.clear();
    m_laidOutRoom = pictureRoom();
    setHtml(m_html);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Pictures come from the help page's own site; nothing else (style
    // sheets, frames, other pages) is fetched for the document.
    if (type != QTextDocument::ImageResource || m_page.isEmpty())
        return {};
    const QUrl url = m_page.resolved(name);
    if (const auto it = m_images.constFind(url); it != m_images.constEnd()) {
        const int room = pictureRoom();
        if (it->width() <= room)
            return *it;
        return it->scaledToWidth(room, Qt::SmoothTransformation);
    }
    if (!m_requested.contains(url)) {
        m_requested.insert(url);
        m_loader->loadImage(url, m_page);
    }
    return {};
}

// ---- the window -------------------------------------------------------------------------------

instrWin* instrWin::shared()
{
    if (!g_shared)
        g_shared = new instrWin(ExtracWindow::current());
    return g_shared;
}

instrWin* instrWin::sharedIfOpen()
{
    return g_shared.data();
}

instrWin* instrWin::notice(QWidget* parent)
{
    auto* w = new instrWin(parent);
    w->m_noticeOnly = true;
    w->nextBtn->hide();
    w->prevBtn->hide();
    w->stepRect->hide();
    w->stepRect1->hide();
    w->stepLbl1->hide();
    w->stepLbl2->hide();
    w->view0->setPixmap(Pictures::extracPrinSet());
    w->closeBtn->show();
    w->HTMLView->move(w->width(), w->HTMLView->y());
    return w;
}

void instrWin::installExtractionHooks()
{
    ExtracWindow::HelpHooks& hooks = ExtracWindow::help();
    hooks.showBeside = [](int) {
        // The width follows the window's own content, chosen by the one rule
        // when it was created, also when an open window is reused.
        instrWin* w = shared();
        w->setWindowWidth(w->choice().width);
        w->showBeside(ExtracWindow::current());
    };
    hooks.close = [] {
        if (instrWin* w = sharedIfOpen())
            w->close();
    };
    hooks.showSavedNotice = [] {
        instrWin* w = notice(ExtracWindow::current());
        w->setWindowModality(Qt::ApplicationModal);
        w->exec();
    };
}

instrWin::instrWin(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("instrWin"));
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(50, 123, 188));
    setPalette(pal);
    loader = new extraction::HelpLoader(this);
    m_frameWatch = new QTimer(this);
    m_frameWatch->setInterval(50);
    connect(m_frameWatch, &QTimer::timeout, this, [this] {
        if (++m_frameLooks >= 40)
            m_frameWatch->stop();
        placeAgainIfFramedOtherwise();
    });
    createControls();
    keepAboveOwner(parent);
    Event_Open();
}

void instrWin::createControls()
{
    auto place = [this](QWidget* w, const QRect& windowRect, bool left, bool right) {
        // Places are given in window coordinates; a child is placed in its parent.
        const QPoint origin = w->parentWidget() == this ? QPoint() : w->parentWidget()->mapTo(this, QPoint());
        const QRect r = windowRect.translated(-origin);
        w->setGeometry(r);
        m_anchored.append({ w, r, left, right });
    };

    // The picture views slide within the stage, a view that scrolls where
    // the window is narrower than a picture. Their places are given in the
    // stage's content, which starts at the window's (0, 47).
    stage = new QScrollArea(this);
    stage->setObjectName(QStringLiteral("stage"));
    stage->setFrameShape(QFrame::NoFrame);
    stage->setWidgetResizable(false);
    // The pictures are drawn to fit the stage (see layOut): it never scrolls.
    stage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stage->setFocusPolicy(Qt::NoFocus);
    stage->viewport()->setAutoFillBackground(false);
    auto* stageContent = new QWidget;
    stageContent->setAutoFillBackground(false);
    stage->setWidget(stageContent);
    stage->setGeometry(0, 47, kWidth, 495);
    stageContent->setGeometry(0, 0, kWidth, 495);

    view1 = new QLabel(stageContent);
    view1->setObjectName(QStringLiteral("view1"));
    view1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view1->setScaledContents(true);
    view1->setGeometry(741, 0, 742, 495);
    stepRect1 = filledRect(view1, QColor(32, 100, 174));
    stepRect1->setGeometry(70, 2, 41, 39);
    stepLbl2 = badgeLabel(stepRect1);
    stepLbl2->setGeometry(3, 6, 19, 29);

    view0 = new QLabel(stageContent);
    view0->setObjectName(QStringLiteral("view0"));
    view0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view0->setScaledContents(true);
    view0->setGeometry(0, 0, 742, 495);
    stepRect = filledRect(view0, QColor(32, 100, 174));
    stepRect->setGeometry(68, 3, 41, 39);
    stepLbl1 = badgeLabel(stepRect);
    stepLbl1->setGeometry(4, 5, 19, 29);

    bgRect = filledRect(this, QColor(231, 231, 231), QColor(151, 151, 151));
    bgRect->setGeometry(-2, 542, 746, 51); // see layOut
    white6 = filledRect(bgRect, Qt::white);
    place(white6, QRect(-2, 543, 746, 1), true, true);

    QFont buttonFont(QStringLiteral("Arial"));
    auto button = [&](const QString& caption, const QRect& r, bool left, bool right) {
        auto* b = new QPushButton(caption, bgRect);
        b->setFont(buttonFont);
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, r, left, right);
        return b;
    };
    nextBtn = button(QStringLiteral("Next"), QRect(644, 557, 80, 20), false, true);
    prevBtn = button(QStringLiteral("Previous"), QRect(552, 557, 80, 20), false, true);
    prevBtn->setEnabled(false);
    doneBtn = button(QStringLiteral("Skip"), QRect(18, 557, 80, 20), true, false);
    doneBtn->hide();
    doneBtn->setEnabled(false);
    dontChk = new QCheckBox(QStringLiteral("Don't show this window again"), bgRect);
    place(dontChk, QRect(110, 557, 242, 20), false, true);
    dontChk->hide();
    dontChk->setEnabled(false);
    closeBtn = button(QStringLiteral("Close"), QRect(331, 557, 80, 20), true, false);
    closeBtn->hide();

    Animator1 = new QtControlAnimator(this);

    Label1 = new QLabel(QStringLiteral("You will only need to do this setup once.\n"
                                       "After this setup you can print straight from your web browser or other app."),
        this);
    Label1->setAlignment(Qt::AlignCenter);
    // Both lines fit the designed width; a narrowed window wraps them.
    Label1->setWordWrap(true);
    QFont headerFont = Label1->font();
    headerFont.setPixelSize(15);
    Label1->setFont(headerFont);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, QColor(255, 254, 254));
    Label1->setPalette(lp);
    Label1->setGeometry(0, 0, 741, 47);
    Rectangle2 = filledRect(this, QColor(22, 80, 122));
    Rectangle2->setGeometry(0, 46, 742, 1);

    HTMLView = new HelpBrowser(loader, this);
    HTMLView->setObjectName(QStringLiteral("HTMLView"));
    HTMLView->setGeometry(1495, 46, 744, 545);

    connect(nextBtn, &QPushButton::clicked, this, &instrWin::nextBtn_Action);
    connect(prevBtn, &QPushButton::clicked, this, &instrWin::prevBtn_Action);
    connect(closeBtn, &QPushButton::clicked, this, &instrWin::closeBtn_Action);
    connect(Animator1, &ControlAnimator::AnimationFinished, this, &instrWin::Animator1_AnimationFinished);
    connect(HTMLView, &QTextBrowser::anchorClicked, this, &instrWin::followLink);
    connect(loader, &extraction::HelpLoader::pageLoaded, this,
        [this](const QUrl& url, const QByteArray& html) { HTMLView->showPage(url, html); });
    connect(loader, &extraction::HelpLoader::pageFailed, this,
        [this](const QUrl&) { HTMLView->setPlainText(failedText()); });
}

QString instrWin::loadingText()
{
    return QStringLiteral("Loading the instructions…");
}

QString instrWin::failedText()
{
    return QStringLiteral(
        "Could not load the instructions. Please check your internet connection and try again later.");
}

void instrWin::Event_Open()
{
    QString application;
    QString site;
    if (Window1* main = Window1::current()) {
        application = main->courierPop1->currentText();
        site = main->courierPop->currentText();
    }
    m_choice = extraction::chooseHelp(application, site);
    images.clear();
    pageOn = 0;
    if (!m_choice.page.isEmpty()) {
        HTMLView->move(0, HTMLView->y());
        HTMLView->setPlainText(loadingText());
        const QUrl url = Web::under(m_choice.page);
        if (HTMLView_CancelLoad(url) || !loader->loadPage(url))
            HTMLView->setPlainText(failedText());
        return;
    }
    HTMLView->move(width(), HTMLView->y());
    for (const QString& name : std::as_const(m_choice.pictures))
        images << Pictures::picture(name);
    view0->setPixmap(pictureAt(images, 0));
}

bool instrWin::HTMLView_CancelLoad(const QUrl& url)
{
    return !extraction::helpLoadAllowed(url);
}

void instrWin::followLink(const QUrl& link)
{
    const QUrl url = loader->currentPage().resolved(link);
    if (HTMLView_CancelLoad(url))
        return;
    loader->loadPage(url);
}

void instrWin::nextBtn_Action()
{
    if (pageOn < images.size() - 1) {
        ++pageOn;
        nextBtn->setEnabled(false);
        prevBtn->setEnabled(false);
        slide(true);
    } else {
        close();
    }
}

void instrWin::prevBtn_Action()
{
    if (pageOn <= 0)
        return;
    --pageOn;
    nextBtn->setEnabled(false);
    prevBtn->setEnabled(false);
    slide(false);
}

void instrWin::slide(bool forward)
{
    const QString badge = QString::number(pageOn + 1);
    const int w = stage->widget()->width();
    const int from = forward ? pageOn - 1 : pageOn + 1;
    QLabel* outgoing = canvOn == 0 ? view0 : view1;
    QLabel* incoming = canvOn == 0 ? view1 : view0;
    (canvOn == 0 ? stepLbl2 : stepLbl1)->setText(badge);
    canvOn = canvOn == 0 ? 1 : 0;
    Animator1->Tag = canvOn == 1 ? 1 : 2;
    outgoing->setPixmap(pictureAt(images, from));
    incoming->setPixmap(pictureAt(images, pageOn));
    incoming->move(forward ? w : -incoming->width(), incoming->y());
    incoming->raise();
    Animator1->Move(outgoing, forward ? -outgoing->width() : w, outgoing->y());
    Animator1->Move(incoming, 0, incoming->y());
    Animator1->StartAnimation(kSlideMs);
}

void instrWin::Animator1_AnimationFinished(bool stopped)
{
    const int tag = Animator1->Tag.toInt();
    if (!stopped && (tag == 1 || tag == 2)) {
        nextBtn->setEnabled(true);
        prevBtn->setEnabled(true);
    }
    nextBtn->setText(pageOn == images.size() - 1 ? QStringLiteral("Done") : QStringLiteral("Next"));
    if (pageOn == 0)
        prevBtn->setEnabled(false);
}

void instrWin::closeBtn_Action()
{
    close();
}

void instrWin::setWindowWidth(int width)
{
    m_designWidth = width;
    setFixedSize(width, kHeight);
}

int instrWin::headerHeight(int width) const
{
    if (width >= m_designWidth)
        return 47;
    return std::max(47, Label1->heightForWidth(width - 1) + 8);
}

int instrWin::pictureHeight(int width)
{
    constexpr int pictureWidth = 742, pictureHeight = 495;
    return width >= pictureWidth ? pictureHeight : (pictureHeight * width + pictureWidth / 2) / pictureWidth;
}

QSize instrWin::sizeForWidth(int width) const
{
    width = std::max(std::min(width, m_designWidth), std::min(kLeastWidth, m_designWidth));
    if (width >= m_designWidth)
        return { m_designWidth, kHeight };
    // Header, a picture at the window's width, the bottom bar.
    return { width, headerHeight(width) + pictureHeight(width) + 50 };
}

void instrWin::scalePictures(double scale)
{
    m_pictureScale = scale;
    const auto scaled = [scale](const QRect& r) {
        return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
            qRound(r.height() * scale));
    };
    // The badges over the pictures' step numbers, as designed at full size;
    // smaller, the number fills its badge's height, at the designed indent.
    const struct {
        QFrame* box;
        QLabel* number;
        QRect boxDesign, numberDesign;
    } badges[] = {
        { stepRect, stepLbl1, QRect(68, 3, 41, 39), QRect(4, 5, 19, 29) },
        { stepRect1, stepLbl2, QRect(70, 2, 41, 39), QRect(3, 6, 19, 29) },
    };
    for (const auto& b : badges) {
        b.box->setGeometry(scaled(b.boxDesign));
        QFont f = b.number->font();
        f.setPixelSize(std::max(1, qRound(28 * scale)));
        b.number->setFont(f);
        if (scale >= 1.0) {
            b.number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            b.number->setGeometry(b.numberDesign);
        } else {
            const int indent = qRound(b.numberDesign.x() * scale);
            b.number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            b.number->setGeometry(indent, 0, b.box->width() - indent, b.box->height());
        }
    }
}

void instrWin::layOut()
{
    const int w = width(), h = height();
    const int header = headerHeight(w);
    const int barTop = h - 50;
    const int grow = w - kWidth;
    for (const Anchored& a : std::as_const(m_anchored)) {
        QRect r = a.design;
        if (a.left && a.right)
            r.setWidth(r.width() + grow);
        else if (a.right)
            r.moveLeft(r.left() + grow);
        a.widget->setGeometry(r);
    }
    Label1->setGeometry(0, 0, w - 1, header);
    Rectangle2->setGeometry(0, header - 1, w, 1);
    bgRect->setGeometry(-2, barTop, w + 4, h + 1 - barTop);

    // The stage between header and bottom bar; a step picture is drawn as
    // large as the stage holds it whole, never larger than designed, in the
    // middle.
    stage->setGeometry(0, header, w, barTop - header);
    const QSize room = stage->maximumViewportSize();
    const double scale = std::min({ 1.0, room.width() / 742.0, room.height() / 495.0 });
    const QSize picture(std::max(1, int(742 * scale)), std::max(1, int(495 * scale)));
    stage->widget()->resize(picture);
    for (QLabel* view : { view0, view1 })
        view->setGeometry(view->x(), 0, picture.width(), picture.height());
    if (scale != m_pictureScale)
        scalePictures(scale);
    // Unless they are sliding: the picture on show at the left edge, the
    // other waiting beyond the edge it left by.
    if (!Animator1 || !Animator1->isRunning()) {
        (canvOn == 0 ? view0 : view1)->move(0, 0);
        QLabel* waiting = canvOn == 0 ? view1 : view0;
        if (waiting->x() > 0)
            waiting->move(picture.width() - 1, 0);
        else if (waiting->x() < 0)
            waiting->move(-picture.width(), 0);
    }

    // The help view either covers the window below the header (what lies
    // under it is hidden, so the keyboard never reaches it) or waits beyond
    // its right edge.
    const bool page = !m_choice.page.isEmpty() && !m_noticeOnly;
    HTMLView->setGeometry(page ? 0 : w, header - 1, w + 2, h - header);
    stage->setVisible(!page);
    bgRect->setVisible(!page);
}

void instrWin::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
    placeAgainIfFramedOtherwise();
}

void instrWin::showBeside(QWidget* other)
{
    keepAboveOwner(other);
    m_besideOwner = other != nullptr;
    watchPanels(other, true);
    // The owner's place is known once it shows (a dialog is centred on its
    // parent then): the help window comes up with it, beside it.
    if (other && !other->isVisible())
        return;
    placeBesideOwner();
    show();
    raise();
}

namespace {

// The frame as the window system will draw it: before a window is first
// shown its frame is not known, so it counts as the window itself.
QRect frameOf(const QWidget* w)
{
    return w->isVisible() ? w->frameGeometry() : QRect(w->pos(), w->size());
}

// The available area of the screen the window lies on: the one under its
// frame's middle (a window's own screen may follow a move late), else its
// own, else the primary screen.
QRect availableArea(const QWidget* w)
{
    QScreen* screen = w ? QGuiApplication::screenAt(frameOf(w).center()) : nullptr;
    if (!screen && w)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the frame adds to the window's size.
QSize frameExtra(const QWidget* w)
{
    return frameOf(w).size() - w->size();
}

// The controls of `window` that show (buttons, fields, menus, sliders,
// dials, check boxes), relative to its frame's top-left: where another
// window is not to lie. Each is cut to what shows of it within its parents.
Controls controlsOf(const QWidget* window)
{
    Controls out;
    const QPoint inFrame = window->isVisible() ? window->geometry().topLeft() - window->frameGeometry().topLeft()
                                               : QPoint();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w)
            && !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSlider*>(w)
            && !qobject_cast<const QAbstractSpinBox*>(w))
            continue;
        QRect shown(w->mapTo(window, QPoint()), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            shown &= QRect(p->mapTo(window, QPoint()), p->size());
        shown &= window->rect();
        if (!shown.isEmpty())
            out << shown.translated(inFrame);
    }
    return out;
}

// The controls of `window` in screen coordinates.
Controls controlsOnScreen(const QWidget* window)
{
    Controls out = controlsOf(window);
    const QPoint at = frameOf(window).topLeft();
    for (QRect& r : out)
        r.translate(at);
    return out;
}

} // namespace

HeightForWidth instrWin::frameHeightFor(const QSize& extra) const
{
    return [this, extra](int frameWidth) { return sizeForWidth(frameWidth - extra.width()).height() + extra.height(); };
}

void instrWin::setFrame(const QRect& frame, const QSize& extra)
{
    const QSize client = frame.size() - extra;
    if (client != size())
        setFixedSize(client);
    if (frame.topLeft() != frameOf(this).topLeft())
        move(frame.topLeft());
}

void instrWin::placeBesideOwner()
{
    QWidget* owner = m_owner;
    if (!m_besideOwner || !owner || !owner->isVisible())
        return;
    const QRect ownerFrame = frameOf(owner);
    m_placedFrame = frameExtra(this);
    m_placedOwnerFrame = frameExtra(owner);
    if (m_placedFrame.isEmpty() || m_placedOwnerFrame.isEmpty()) {
        m_frameLooks = 0;
        m_frameWatch->start();
    } else {
        m_frameWatch->stop();
    }
    const int extra = m_placedFrame.width();
    const PairFit at = placePair(ownerFrame, controlsOf(owner), m_designWidth + extra, kLeastWidth + extra,
        frameHeightFor(m_placedFrame), availableArea(owner), kGap);
    if (at.first != ownerFrame.topLeft())
        owner->move(at.first);
    setFrame(at.second, m_placedFrame);
}

void instrWin::placeSoon(bool& due, void (instrWin::*place)())
{
    if (due)
        return;
    due = true;
    QTimer::singleShot(0, this, [this, &due, place] {
        due = false;
        (this->*place)();
    });
}

void instrWin::placeBesideOwnerSoon()
{
    // The window manager places and frames a window after it is shown and
    // reports each move: the pair is placed again once those reports are in.
    placeSoon(m_placementDue, &instrWin::placeBesideOwner);
}

void instrWin::placeAsideOfOwner()
{
    QWidget* owner = m_owner;
    if (!m_besideOwner || !owner || !owner->isVisible())
        return;
    const QSize extra = frameExtra(this);
    setFrame(besideFixed(frameOf(owner), controlsOnScreen(owner), m_designWidth + extra.width(),
                 kLeastWidth + extra.width(), frameHeightFor(extra), availableArea(owner), kGap),
        extra);
}

void instrWin::placeAsideOfOwnerSoon()
{
    // A move is reported as it happens, several while the user drags:
    // this window follows once they are in.
    placeSoon(m_asideDue, &instrWin::placeAsideOfOwner);
}

void instrWin::placeAgainIfFramedOtherwise()
{
    QWidget* owner = m_owner;
    if (!m_besideOwner || !isVisible() || !owner || !owner->isVisible())
        return;
    if (frameExtra(this) != m_placedFrame || frameExtra(owner) != m_placedOwnerFrame)
        placeBesideOwnerSoon();
}

void instrWin::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    placeAgainIfFramedOtherwise();
}

void instrWin::placeClearOfMainWindow(const QRect& frame, const QSize& extra)
{
    auto* main = qobject_cast<Window1*>(m_owner.data());
    const QRect area = availableArea(main ? static_cast<QWidget*>(main) : this);
    if (!main || !main->isVisible()) {
        setFrame(QRect(keptOnScreen(frame, area), frame.size()), extra);
        return;
    }
    setFrame(clearOf(frame, main->frameGeometry(), controlsOnScreen(main), m_designWidth + extra.width(),
                 kLeastWidth + extra.width(), frameHeightFor(extra), area, kGap),
        extra);
}

void instrWin::keepAboveOwner(QWidget* owner)
{
    // While the extraction window is up (application-modal), the help window
    // must stay usable: it hangs below it. When that window goes, the help
    // window moves to the main window and stays open.
    if (!owner || owner == m_owner)
        return;
    if (m_owner) {
        m_owner->removeEventFilter(this);
        watchPanels(m_owner, false);
    }
    m_owner = owner;
    if (parentWidget() != owner) {
        const QRect frame = frameOf(this);
        const bool wasVisible = isVisible();
        setParent(owner, windowFlags());
        move(frame.topLeft());
        if (wasVisible)
            show();
    }
    owner->installEventFilter(this);
}

void instrWin::watchPanels(QWidget* owner, bool on)
{
    if (!owner)
        return;
    for (QObject* child : owner->children()) {
        auto* panel = qobject_cast<QWidget*>(child);
        if (!panel || panel->isWindow())
            continue;
        if (on)
            panel->installEventFilter(this);
        else
            panel->removeEventFilter(this);
    }
}

bool instrWin::eventFilter(QObject* watched, QEvent* event)
{
    if (m_besideOwner && m_owner && watched->parent() == m_owner
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // A panel of the owner came or went (a popover, a question, a list
        // beside the canvas): this window moves off its controls.
        placeAsideOfOwnerSoon();
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_owner && m_besideOwner) {
        switch (event->type()) {
        case QEvent::Show:
            // Shown as the owner shows; placed once the owner has its place
            // (the owner is not moved yet: a dialog centres itself over its
            // parent when nothing moved it).
            if (!isVisible() && !m_noticeOnly)
                show();
            break;
        case QEvent::ShowToParent:
            // Sent once the owner has shown, after a dialog has placed
            // itself over its parent, where it comes up: the pair is placed
            // from there, this window above the owner.
            placeBesideOwner();
            if (isVisible())
                raise();
            placeBesideOwnerSoon();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Moved or resized, by the user or by the window manager: the
            // owner stays where it is put and this window moves aside.
            placeAsideOfOwnerSoon();
            break;
        default:
            break;
        }
    } else if (watched == m_owner && m_owner == Window1::current() && isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The main window moved or grew over this window.
        if (m_owner->isVisible() && frameOf(this).intersects(m_owner->frameGeometry()))
            placeClearOfMainWindow(frameOf(this), frameExtra(this));
    }
    if (watched == m_owner && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        QWidget* main = Window1::current();
        if (main != m_owner) {
            m_owner->removeEventFilter(this);
            watchPanels(m_owner, false);
            const QRect frame = frameOf(this);
            const QSize extra = frameExtra(this);
            const bool wasVisible = isVisible();
            m_owner = main;
            m_besideOwner = false;
            setParent(main, windowFlags());
            placeClearOfMainWindow(frame, extra);
            if (main)
                main->installEventFilter(this);
            if (wasVisible && !m_noticeOnly)
                show();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv
