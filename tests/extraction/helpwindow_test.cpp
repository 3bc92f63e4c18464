// The courier set-up help window: the one rule for its content and width,
// the picture steps that slide, the help pages fetched from a server on
// loopback through the allow-list (nothing else is ever requested), and the
// window reading whole beside the extraction window and the main window on
// every screen the program finds from 1024 x 768 up. Offscreen it has three:
// a desktop (1920 x 1080) and laptop screens of 1280 x 800 and 1024 x 768.
#include "LoopbackPeers.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"
#include "WindowFixtures.h"
#include "WindowGeometry.h"

#include "app/PictureTable.h"
#include "app/Web.h"
#include "extraction/presets/HelpContent.h"
#include "extraction/presets/ui/instrWin.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "extraction/canvas/ui/SelectCanvas.h"
#include "extraction/canvas/ui/SelectControl.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/WindowAnimator.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace cv;
using namespace cv::extraction;
namespace UM = cv::UtilityMod;

namespace {

// The three screens for this program, set before the application starts
// (the test entry point keeps a platform that is already chosen).
const bool kScreens = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CV_TEST_SUPPORT_DIR "/three-screens.json");
    return true;
}();

// A small HTTP/1.0 server on 127.0.0.1 that records every path asked for.
// A route's answer is sent whole; "HANG" never answers.
class HttpServer : public QObject {
public:
    HttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    buffer[s] += s->readAll();
                    if (!buffer[s].contains("\r\n\r\n"))
                        return;
                    const QByteArray path = buffer[s].split(' ').value(1);
                    requested << QString::fromLatin1(path);
                    const QByteArray answer = routes.value(path, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                    if (answer == "HANG")
                        return;
                    s->write(answer);
                    s->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    QString base() const { return QString("http://127.0.0.1:%1/prod/").arg(port()); }
    void page(const QByteArray& path, const QByteArray& body, const QByteArray& type = "text/html")
    {
        routes[path] = "HTTP/1.0 200 OK\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    QTcpServer server;
    QHash<QByteArray, QByteArray> routes;
    QHash<QTcpSocket*, QByteArray> buffer;
    QStringList requested;
};

QByteArray png()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_web = std::make_unique<test::ScopedEnv>("CORVANTIS_WEB_BASE", m_server.base().toUtf8());
        UM::SetPrintSetDefaults();
        UM::clearSizes();
        UM::sizes = { LabelSize("4 x 6", 4, 6, false) };
        m_main = std::make_unique<Window1>();
        m_main->TabPanel1->setValue(Window1::kInstallTab);
    }
    void TearDown() override
    {
        if (ExtracWindow* w = ExtracWindow::current())
            delete w;
        delete instrWin::sharedIfOpen();
        m_main.reset();
        UM::clearSizes();
    }
    void choose(int application, const QString& site)
    {
        m_main->courierPop1->setCurrentIndex(application);
        m_main->courierPop->setCurrentText(site);
    }
    // Next, waiting for the slide to end.
    void next(instrWin* w)
    {
        w->nextBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->prevBtn->isEnabled() || w->pageOn == 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w->nextBtn->isEnabled(), 5000);
    }

    HttpServer m_server;
    std::unique_ptr<test::ScopedEnv> m_web;
    std::unique_ptr<Window1> m_main;
    test::ScriptedDialogs m_dialogs;
};

} // namespace

TEST(HelpChoiceRule, ContentAndWidthFromTheTwoChoices)
{
    struct Case {
        QString application, site, page;
        int steps, width;
    };
    const QList<Case> cases {
        { "Preview", "UPS Website", "", 2, 742 },
        { "Amazon Workspaces", "Fedex Website", "", 4, 742 },
        { "Web Browser (ie Safari, Chrome etc)", "  ups website ", "help/upsi.html", 0, 1024 },
        { "Web Browser (ie Safari, Chrome etc)", "eBay Shipping", "help/ebayi.html", 0, 1024 },
        { "Web Browser (ie Safari, Chrome etc)", "DPD WEBSITE", "help/dpdi.html", 0, 1024 },
        { "Web Browser (ie Safari, Chrome etc)", "Fedex Website", "help/fedexi.html", 0, 1024 },
        { "Web Browser (ie Safari, Chrome etc)", "Other Website Or Application", "", 4, 742 },
        { "Web Browser (ie Safari, Chrome etc)", "", "", 4, 742 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.application + " / " + c.site).toStdString());
        const HelpChoice h = chooseHelp(c.application, c.site);
        EXPECT_EQ(h.page, c.page);
        EXPECT_EQ(h.pictures.size(), c.steps);
        EXPECT_EQ(h.width, c.width);
    }
    EXPECT_EQ(chooseHelp("Preview", "").pictures, (QStringList { "custStepPre", "custStep4" }));
}

TEST_F(HelpWindow, AllowListRefusesEverythingButTheFourPages)
{
    const QString base = m_server.base();
    for (const char* page :
        { "help/upsi.html", "HELP/UPSI.HTML", "help/ebayi.html", "help/dpdi.html", "help/FedexI.html" })
        EXPECT_TRUE(helpLoadAllowed(QUrl(base + page))) << page;
    const QStringList refused {
        base + "help/upsi.html#top",
        base + "help/upsi.html?x=1",
        base + "help/other.html",
        base + "help/",
        QString("http://127.0.0.1:%1/prod/help/upsi.html").arg(test::closedPort()),
        "file:///etc/passwd",
        "file://" + base.mid(7) + "help/upsi.html",
        "https://example.invalid/prod/help/upsi.html",
    };
    HelpLoader loader;
    for (const QString& url : refused) {
        EXPECT_FALSE(helpLoadAllowed(QUrl(url))) << url.toStdString();
        EXPECT_FALSE(loader.loadPage(QUrl(url))) << url.toStdString();
    }

    // The four pages load, whatever the letter case of the path.
    m_server.page("/prod/help/upsi.html", "<p>UPS steps</p>");
    m_server.page("/prod/HELP/UPSI.HTML", "<p>UPS steps</p>");
    QSignalSpy loaded(&loader, &HelpLoader::pageLoaded);
    QSignalSpy failed(&loader, &HelpLoader::pageFailed);
    ASSERT_TRUE(loader.loadPage(QUrl(base + "help/upsi.html")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 5000);
    ASSERT_TRUE(loader.loadPage(QUrl(base + "HELP/UPSI.HTML")));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 5000);

    // A redirect to an allowed page is not followed.
    m_server.routes["/prod/help/dpdi.html"]
        = "HTTP/1.0 302 Found\r\nLocation: " + (base + "help/ebayi.html").toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    ASSERT_TRUE(loader.loadPage(QUrl(base + "help/dpdi.html")));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
    QTest::qWait(50);
    EXPECT_EQ(
        m_server.requested, (QStringList { "/prod/help/upsi.html", "/prod/HELP/UPSI.HTML", "/prod/help/dpdi.html" }));

    // Pictures only from the page's own site.
    const QUrl page(base + "help/upsi.html");
    EXPECT_TRUE(helpImageAllowed(QUrl(base + "help/a.png"), page));
    EXPECT_FALSE(helpImageAllowed(QUrl(QString("http://127.0.0.1:%1/a.png").arg(test::closedPort())), page));
    EXPECT_FALSE(helpImageAllowed(QUrl("file:///tmp/a.png"), page));
}

TEST_F(HelpWindow, FourPictureStepsSlideAndCloseOnDone)
{
    choose(0, "Other Website Or Application");
    QPointer<instrWin> w = instrWin::shared();
    EXPECT_EQ(instrWin::shared(), w.data());
    EXPECT_EQ(w->images.size(), 4);
    EXPECT_GE(w->HTMLView->x(), w->width());
    EXPECT_FALSE(w->prevBtn->isEnabled());
    w->show();

    next(w);
    EXPECT_EQ(w->pageOn, 1);
    EXPECT_EQ(w->stepLbl2->text(), "2");
    EXPECT_EQ(w->view1->x(), 0);
    EXPECT_EQ(w->nextBtn->text(), "Next");
    // Back to step 1: Previous off again, Next still "Next".
    w->prevBtn->click();
    EXPECT_FALSE(w->nextBtn->isEnabled()); // a second press during the slide does nothing
    w->nextBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(w->nextBtn->isEnabled(), 5000);
    EXPECT_EQ(w->pageOn, 0);
    EXPECT_FALSE(w->prevBtn->isEnabled());
    EXPECT_EQ(w->nextBtn->text(), "Next");
    EXPECT_EQ(w->stepLbl1->text(), "1");

    next(w);
    next(w);
    next(w);
    EXPECT_EQ(w->pageOn, 3);
    EXPECT_EQ(w->nextBtn->text(), "Done");
    EXPECT_EQ((w->canvOn == 0 ? w->stepLbl1 : w->stepLbl2)->text(), "4");
    w->nextBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 5000);
    EXPECT_EQ(instrWin::sharedIfOpen(), nullptr);
}

// The step pictures leave the badge's box to the badge: "Step" before it and
// "of 4: ..." after it, nothing of the heading's text under it.
TEST_F(HelpWindow, StepBadgeCoversNoTextOfTheStepPictures)
{
    choose(0, "Other Website Or Application");
    instrWin* w = instrWin::shared();
    ASSERT_EQ(w->images.size(), 4);
    const QRect box = w->stepRect->geometry(); // in the picture view's coordinates
    const auto textPixels = [](const QImage& image, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) > 200;
        return n;
    };
    for (int i = 0; i < w->images.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QImage image = w->images.at(i).toImage();
        ASSERT_TRUE(QRect(QPoint(), image.size()).contains(box));
        EXPECT_EQ(textPixels(image, box), 0) << "text under the badge";
        EXPECT_GT(textPixels(image, QRect(0, box.top(), box.left(), box.height())), 0) << "\"Step\" before it";
        EXPECT_GT(textPixels(image, QRect(box.right() + 1, box.top(), 150, box.height())), 0) << "\"of\" after it";
    }
}

TEST_F(HelpWindow, PreviewHasTwoStepsAndAnOpenWindowIsReusedUnchanged)
{
    choose(1, "UPS Website");
    instrWin* w = instrWin::shared();
    ASSERT_EQ(w->images.size(), 2);
    EXPECT_EQ(w->choice().width, 742);
    w->show();
    next(w);
    EXPECT_EQ(w->stepLbl2->text(), "2");
    EXPECT_EQ(w->nextBtn->text(), "Done");
    // The wizard's choices changed: the open window keeps its content.
    choose(0, "UPS Website");
    EXPECT_EQ(instrWin::shared(), w);
    EXPECT_EQ(w->images.size(), 2);
    EXPECT_EQ(w->pageOn, 1);
    EXPECT_TRUE(m_server.requested.isEmpty());
}

TEST_F(HelpWindow, CourierPageFromTheServerBesideTheExtractionWindow)
{
    m_server.page("/prod/help/upsi.html",
        "<h1>UPS set-up</h1><img src=\"pic.png\"><img src=\"http://127.0.0.1:9/evil.png\">"
        "<a href=\"other.html\">other</a> <a href=\"fedexi.html#x\">frag</a> <a href=\"FEDEXI.HTML\">fedex</a>");
    m_server.page("/prod/help/pic.png", png(), "image/png");
    m_server.page("/prod/help/FEDEXI.HTML", "<h1>FedEx set-up</h1>");
    choose(0, "UPS Website");

    ExtracWindow* x = ExtracWindow::instance();
    x->show();
    instrWin* w = instrWin::sharedIfOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // 1024 wide, or narrowed to the room the screen has beside the
    // extraction window; the page fills it below the header.
    EXPECT_EQ(w->designWidth(), 1024);
    EXPECT_EQ(w->HTMLView->x(), 0);
    EXPECT_EQ(w->HTMLView->width(), w->width() + 2);
    // It hangs below the extraction window, so that window's modality never blocks it.
    EXPECT_EQ(w->parentWidget(), x);
    QTRY_VERIFY_WITH_TIMEOUT(w->HTMLView->toPlainText().contains("UPS set-up"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requested.contains("/prod/help/pic.png"), 5000);

    w->followLink(QUrl("other.html"));
    w->followLink(QUrl("fedexi.html#x"));
    w->followLink(QUrl("file:///etc/passwd"));
    w->followLink(QUrl("FEDEXI.HTML"));
    QTRY_VERIFY_WITH_TIMEOUT(w->HTMLView->toPlainText().contains("FedEx set-up"), 5000);
    EXPECT_EQ(
        m_server.requested, (QStringList { "/prod/help/upsi.html", "/prod/help/pic.png", "/prod/help/FEDEXI.HTML" }));

    // When the extraction window goes without closing it (Save), the help
    // stays open below the main window.
    QPointer<instrWin> kept = w;
    x->hide();
    delete x;
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parentWidget(), m_main.get());
    EXPECT_TRUE(kept->isVisible());
    // Back on the wizard road closes it.
    x = ExtracWindow::instance();
    EXPECT_EQ(instrWin::sharedIfOpen(), kept.data());
    x->cancelBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(kept.isNull(), 5000);
}

TEST_F(HelpWindow, SlowServerShowsATextAfterABoundedWait)
{
    m_server.routes["/prod/help/ebayi.html"] = "HANG";
    choose(0, "eBay Shipping");
    QElapsedTimer clock;
    clock.start();
    instrWin* w = instrWin::shared();
    // The window never waits for the server: it shows before the fetch's
    // bound, still loading.
    EXPECT_LT(clock.elapsed(), HelpLoader::kDefaultTimeoutMs);
    EXPECT_EQ(w->HTMLView->toPlainText(), instrWin::loadingText());
    w->loader->timeoutMs = 300;
    // A new load with the short limit, through the same road the window takes.
    ASSERT_TRUE(w->loader->loadPage(Web::under("help/ebayi.html")));
    QTRY_COMPARE_WITH_TIMEOUT(w->HTMLView->toPlainText(), instrWin::failedText(), 5000);
}

TEST_F(HelpWindow, NoticeShowsThePrintingSettingAndClose)
{
    choose(0, "UPS Website");
    instrWin* n = instrWin::notice(m_main.get());
    EXPECT_FALSE(n->nextBtn->isVisibleTo(n));
    EXPECT_FALSE(n->stepRect->isVisibleTo(n));
    EXPECT_TRUE(n->closeBtn->isVisibleTo(n));
    EXPECT_GE(n->HTMLView->x(), n->width());
    EXPECT_FALSE(n->view0->pixmap().isNull());
    QPointer<instrWin> gone = n;
    n->show();
    n->closeBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 5000);
}

// CV_SCREENSHOT_DIR names a folder: the help window (pictures, then a help
// page from the loopback server) beside the extraction window.
TEST_F(HelpWindow, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("CV_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CV_SCREENSHOT_DIR not set";
    m_server.page("/prod/help/upsi.html",
                  "<h1>Printing UPS labels</h1><ol><li>Open the shipment in your web browser.</li>"
                  "<li>Choose <b>Print label</b> and save the page as a PDF.</li>"
                  "<li>Drag the saved PDF onto the extraction window.</li></ol><img src=\"pic.png\">");
    m_server.page("/prod/help/pic.png", png(), "image/png");
    const auto shoot = [](const QString& file) {
        ExtracWindow* x = ExtracWindow::current();
        instrWin* h = instrWin::sharedIfOpen();
        const QPixmap a = x->grab(), b = h->grab();
        QPixmap both(a.width() + 8 + b.width(), qMax(a.height(), b.height()));
        both.fill(Qt::darkGray);
        QPainter p(&both);
        p.drawPixmap(0, 0, a);
        p.drawPixmap(a.width() + 8, 0, b);
        p.end();
        ASSERT_TRUE(both.save(QDir(qEnvironmentVariable("CV_SCREENSHOT_DIR")).filePath(file)));
    };
    choose(0, "Other Website Or Application");
    ExtracWindow::instance()->show();
    QTest::qWait(100);
    shoot("help-pictures-beside-extraction.png");
    ExtracWindow::current()->cancelBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(instrWin::sharedIfOpen() == nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ExtracWindow::current() == nullptr, 5000);

    choose(0, "UPS Website");
    ExtracWindow::instance()->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requested.contains("/prod/help/pic.png"), 5000);
    QTest::qWait(200);
    shoot("help-page-beside-extraction.png");
}

namespace {

QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

using cv::test::settle;

// What keeps the help from reading whole: narrower than it may be, its
// title bar's text cut, its header cut, anything of it behind a sideways
// scroll, the step picture not whole in its view or its step badge off the
// picture's step number.
QStringList readingFaults(instrWin* help)
{
    QStringList faults;
    // At least 400 px wide, or as wide as designed where that is less.
    const int least = std::min(400, help->designWidth());
    if (help->width() < least)
        faults << QStringLiteral("the help is %1 px wide, less than %2").arg(help->width()).arg(least);

    // The title bar shows the window's title, or the program's name: in
    // the title font, beside the window's icon and buttons.
    const QString title
        = help->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : help->windowTitle();
    const int bar = std::max(20, help->geometry().top() - help->frameGeometry().top());
    const int titleRoom = help->frameGeometry().width() - 4 * bar - 16;
    const int titleWidth
        = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(title);
    if (titleWidth > titleRoom)
        faults << QStringLiteral("the title \"%1\" needs %2 px, its title bar has %3 beside its buttons")
                      .arg(title)
                      .arg(titleWidth)
                      .arg(titleRoom);

    QLabel* header = help->Label1;
    if (header->heightForWidth(header->width()) > header->height())
        faults << QStringLiteral("the header needs %1 px of height, it has %2")
                      .arg(header->heightForWidth(header->width()))
                      .arg(header->height());

    const bool page = help->HTMLView->x() < help->width();
    if (page) {
        QTextBrowser* view = help->HTMLView;
        if (view->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("the help page scrolls sideways");
        if (view->document()->size().width() > view->viewport()->width())
            faults << QStringLiteral("the help page is %1 px wide, its view %2")
                          .arg(view->document()->size().width())
                          .arg(view->viewport()->width());
        return faults;
    }
    QScrollArea* stage = help->stage;
    if (stage->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("the step picture scrolls sideways");
    QLabel* shown = help->canvOn == 0 ? help->view0 : help->view1;
    const QRect box(shown->mapTo(stage->viewport(), QPoint()), shown->size());
    if (!stage->viewport()->rect().contains(box))
        faults << QStringLiteral("the step picture %1 lies beyond its view %2")
                      .arg(rectText(box), rectText(stage->viewport()->rect()));
    const QSize picture = shown->pixmap().size();
    if (shown->hasScaledContents()) {
        // Drawn in its box, its shape kept to a pixel.
        if (std::abs(picture.width() * box.height() - picture.height() * box.width())
            > std::max(picture.width(), picture.height()))
            faults << QStringLiteral("the step picture of %1 x %2 is drawn in %3")
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(rectText(box));
    } else if (box.width() < picture.width() || box.height() < picture.height()) {
        faults << QStringLiteral("the step picture of %1 x %2 is cut to %3")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(rectText(box));
    }
    // The badge stays on the picture's box for the step number.
    const double scale = double(box.width()) / picture.width();
    const auto& b = PictureTable::kStepBadge;
    const QRect numberBox(
        qRound(b.left * scale), qRound(b.top * scale), qRound(b.width * scale), qRound(b.height * scale));
    QWidget* badge = shown == help->view0 ? help->stepRect : help->stepRect1;
    if (badge->isVisibleTo(help)) {
        const QRect drawn = badge->geometry();
        if (std::abs(drawn.left() - numberBox.left()) > 3 || std::abs(drawn.top() - numberBox.top()) > 3
            || std::abs(drawn.right() - numberBox.right()) > 3 || std::abs(drawn.bottom() - numberBox.bottom()) > 3)
            faults << QStringLiteral("the step badge %1 is off the picture's step number %2")
                          .arg(rectText(drawn), rectText(numberBox));
    }
    return faults;
}

// The controls of `window` that show and that the help's frame covers:
// buttons, fields, menus, sliders, the dial, the check boxes.
QStringList coveredControls(const instrWin* help, const QWidget* window, const QString& name)
{
    QStringList faults;
    const QRect h = help->frameGeometry();
    for (const cv::test::ShownControl& c : cv::test::controlsUnder(h, window)) {
        const QWidget* w = c.control;
        faults << QStringLiteral("the help %1 covers %2's %3 %4")
                      .arg(rectText(h), name, w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName(),
                          rectText(c.shown));
    }
    return faults;
}

// The frame lies wholly within the available area of `screen`.
QStringList offScreenFaults(const QWidget* window, const QScreen* screen, const QString& name)
{
    const QRect area = screen->availableGeometry();
    if (area.contains(window->frameGeometry()))
        return {};
    return { QStringLiteral("%1: frame %2 is not wholly on the screen %3")
                 .arg(name, rectText(window->frameGeometry()), rectText(area)) };
}

// The help beside the extraction window and then the main window, the main
// window shown on each screen in turn.
class HelpOnEveryScreen : public HelpWindow {
protected:
    void SetUp() override
    {
        HelpWindow::SetUp();
        // The title bars read as the program's own.
        m_appName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvantis Thermal Printer Utility"));
        m_main->setAnimator(&m_animator);
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void TearDown() override
    {
        HelpWindow::TearDown();
        QGuiApplication::setApplicationDisplayName(m_appName);
    }

    static QList<QScreen*> screens()
    {
        QList<QScreen*> out;
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->size().width() >= 1024 && screen->size().height() >= 768)
                out << screen;
        return out;
    }
    static QString screenText(const QScreen* screen)
    {
        return QStringLiteral("%1 x %2 screen").arg(screen->size().width()).arg(screen->size().height());
    }

    // The main window in the middle of the screen, as a window manager puts
    // a new window.
    void mainWindowOn(QScreen* screen)
    {
        const QRect area = screen->availableGeometry();
        const QRect frame = m_main->frameGeometry();
        const QPoint at
            = area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2);
        m_main->move(at);
        QTRY_VERIFY_WITH_TIMEOUT(m_main->frameGeometry().topLeft() == at && m_main->screen() == screen, 3000);
        m_screen = screen;
    }

    // The extraction window with picture steps (742 wide) or a courier's
    // page (1024 wide) beside it, settled.
    instrWin* openWithHelp(bool page)
    {
        choose(0, page ? "UPS Website" : "Other Website Or Application");
        UM::sizes = { LabelSize("4 x 6", 4, 6, false) };
        ExtracWindow* extraction = ExtracWindow::instance();
        extraction->show();
        instrWin* help = instrWin::sharedIfOpen();
        if (!QTest::qWaitForWindowExposed(extraction) || !help || !QTest::qWaitForWindowExposed(help))
            return nullptr;
        settle({ extraction, help });
        return help;
    }

    // The help reads whole, lies on the main window's screen and covers none
    // of the extraction window's controls.
    void expectReadableBeside(instrWin* help, ExtracWindow* extraction, const QString& where)
    {
        QStringList faults = readingFaults(help);
        faults << coveredControls(help, extraction, QStringLiteral("the extraction window"))
               << offScreenFaults(help, m_screen, QStringLiteral("the help"))
               << offScreenFaults(extraction, m_screen, QStringLiteral("the extraction window"));
        EXPECT_TRUE(faults.isEmpty()) << where.toStdString() << ": help " << rectText(help->frameGeometry()).toStdString()
                                      << " beside the extraction window "
                                      << rectText(extraction->frameGeometry()).toStdString() << "\n"
                                      << faults.join('\n').toStdString();
    }

    InstantWindowAnimator m_animator;
    QString m_appName;
    QScreen* m_screen = nullptr; // the main window's
};

} // namespace

// As it comes up, on a later step and wherever the user moves the
// extraction window: the help is at least 400 px wide (the design width
// where there is room), reads whole and covers none of the extraction
// window's controls.
TEST_F(HelpOnEveryScreen, ReadsWholeBesideTheExtractionWindowAndCoversNoneOfItsControls)
{
    m_server.page("/prod/help/upsi.html",
        "<h1>Printing UPS labels</h1><p>Open the shipment in your web browser and choose "
        "<b>Print label</b>.</p><img src=\"pic.png\"><p>https://www.ups.com/ship/guided/origin?loc=en_GB&amp;x=1</p>");
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    QByteArray wideBytes;
    QBuffer buffer(&wideBytes);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    m_server.page("/prod/help/pic.png", wideBytes, "image/png");
    for (QScreen* screen : screens()) {
        for (const bool page : { false, true }) {
            const QString where
                = screenText(screen) + (page ? QStringLiteral(", courier page") : QStringLiteral(", picture steps"));
            SCOPED_TRACE(where.toStdString());
            mainWindowOn(screen);
            instrWin* help = openWithHelp(page);
            ASSERT_NE(help, nullptr);
            ExtracWindow* extraction = ExtracWindow::current();
            if (page) {
                QTRY_VERIFY_WITH_TIMEOUT(m_server.requested.contains("/prod/help/pic.png"), 5000);
                QTest::qWait(100);
            }
            expectReadableBeside(help, extraction, where + QStringLiteral(", as it comes up"));
            if (!page) {
                next(help);
                expectReadableBeside(help, extraction, where + QStringLiteral(", step 2"));
            }
            // Moved by the user: to x = 60, to the right and left edges, a
            // third of the way across at the foot, and to the top.
            const QRect area = screen->availableGeometry();
            const QSize size = extraction->frameGeometry().size();
            const int top = extraction->frameGeometry().top();
            const QPoint places[] = {
                { area.left() + 60, top },
                { area.left() + area.width() - size.width(), top },
                { area.left(), area.top() },
                { area.left() + (area.width() - size.width()) / 3, area.top() + area.height() - size.height() },
            };
            for (const QPoint& at : places) {
                extraction->move(at);
                QTRY_VERIFY_WITH_TIMEOUT(extraction->frameGeometry().topLeft() == at, 3000);
                settle({ extraction, help });
                expectReadableBeside(
                    help, extraction, where + QStringLiteral(", extraction window moved to %1").arg(rectText(QRect(at, size))));
            }
            extraction->cancelBtn->click();
            QTRY_VERIFY_WITH_TIMEOUT(ExtracWindow::current() == nullptr, 5000);
            delete instrWin::sharedIfOpen();
        }
    }
}

// On the maintenance road the help stays open after Save, Cancel or the
// close box: beside the main window it is at least 400 px wide, reads whole,
// lies on the screen and covers none of the main window's controls.
TEST_F(HelpOnEveryScreen, ReadsWholeBesideTheMainWindowAfterTheExtractionWindow)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(test::writeSheetPdf(pdf, test::labelSheet(612, 792, 1, 1)));
    enum class Way { Save, Cancel, CloseBox };
    const std::pair<const char*, Way> ways[] = { { "Save", Way::Save }, { "Cancel", Way::Cancel },
        { "the close box", Way::CloseBox } };
    m_main->MainTabs->setSelectedCell(1);
    ASSERT_EQ(m_main->TabPanel1->value(), Window1::kMaintenanceTab);
    for (QScreen* screen : screens()) {
        for (const auto& [what, way] : ways) {
            const QString where = screenText(screen) + QStringLiteral(", after ") + QString::fromLatin1(what);
            SCOPED_TRACE(where.toStdString());
            mainWindowOn(screen);
            QPointer<instrWin> help = openWithHelp(false);
            ASSERT_FALSE(help.isNull());
            ExtracWindow* extraction = ExtracWindow::current();
            switch (way) {
            case Way::Save: {
                extraction->SelectControl1->editCanvas()->setImageLocation(pdf);
                ASSERT_TRUE(extraction->SelectControl1->editCanvas()->waitForLoad());
                ASSERT_TRUE(QTest::qWaitFor([&] { return extraction->repeatsPopup->isVisible(); }));
                extraction->repeatsNBtn->click();
                // The notice that follows Save is closed as soon as it shows.
                QTimer notice;
                QObject::connect(&notice, &QTimer::timeout, [] {
                    if (auto* n = qobject_cast<instrWin*>(QApplication::activeModalWidget()); n && n->closeBtn->isVisible())
                        n->closeBtn->click();
                });
                notice.start(20);
                extraction->saveBtn->click();
                break;
            }
            case Way::Cancel:
                extraction->cancelBtn->click();
                break;
            case Way::CloseBox:
                extraction->close();
                break;
            }
            QTRY_VERIFY_WITH_TIMEOUT(ExtracWindow::current() == nullptr, 5000);
            ASSERT_FALSE(help.isNull());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
            settle({ m_main.get(), help.data() });
            QStringList faults = readingFaults(help);
            faults << coveredControls(help, m_main.get(), QStringLiteral("the main window"))
                   << offScreenFaults(help, screen, QStringLiteral("the help"));
            EXPECT_TRUE(faults.isEmpty()) << "help " << rectText(help->frameGeometry()).toStdString()
                                          << " beside the main window "
                                          << rectText(m_main->frameGeometry()).toStdString() << "\n"
                                          << faults.join('\n').toStdString();
            delete help;
        }
    }
}
