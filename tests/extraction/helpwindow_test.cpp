// The courier set-up help window: the one rule for its content and width,
// the picture steps that slide, and the help pages fetched from a server on
// loopback through the allow-list (nothing else is ever requested).
#include "LoopbackPeers.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include "app/Web.h"
#include "extraction/presets/HelpContent.h"
#include "extraction/presets/ui/instrWin.h"
#include "extraction/window/ui/ExtracWindow.h"
#include "mainwindow/ui/Window1.h"
#include "settings/UtilityMod.h"
#include "wizard/WizardController.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace cv;
using namespace cv::extraction;
namespace UM = cv::UtilityMod;

namespace {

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
