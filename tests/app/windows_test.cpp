// The shared question window, the loading window, the menu bar and the
// application shell's wiring of the main window.
#include "app/AppState.h"
#include "app/ui/answerwin.h"
#include "app/ui/AppShell.h"
#include "app/ui/loadingWin.h"
#include "app/ui/MenuBar1.h"
#include "app/Web.h"
#include "mainwindow/ui/Controls.h"
#include "platform/ui/WidgetDialogs.h"

#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cv;

namespace {

// Runs `act` on the question window once it is up, then asks.
QString askWith(const QString& question, QWidget* parent, std::function<void(answerwin*)> act)
{
    App().retstr = question;
    answerwin* w = answerwin::instance();
    QString shown;
    QString slotWhileUp;
    QTimer::singleShot(0, [&, w] {
        shown = w->StaticText1(3)->text();
        slotWhileUp = App().retstr;
        act(w);
    });
    w->ShowModalWithin(parent);
    EXPECT_TRUE(slotWhileUp.isEmpty());
    return shown;
}

TEST(AnswerWin, QuestionIsConsumedAndOnlyYesIsConsent)
{
    QWidget parent;
    parent.resize(736, 320);
    parent.show();
    struct Case {
        const char* name;
        QString question;
        std::function<void(answerwin*)> act;
        const char* answer;
        QString shown;
    } cases[] = {
        {"Yes button", "Did the label printed have text on it?", [](answerwin* w) { w->PushButton1->click(); },
         "yes", "Did the label printed have text on it?"},
        {"No button", "", [](answerwin* w) { w->PushButton2->click(); }, "no", answerwin::defaultQuestion()},
        {"Return is yes", "Q?", [](answerwin* w) { QTest::keyClick(w, Qt::Key_Return); }, "yes", "Q?"},
        {"Escape is no", "Q?", [](answerwin* w) { QTest::keyClick(w, Qt::Key_Escape); }, "no", "Q?"},
        {"Closing is no", "Q?", [](answerwin* w) { w->close(); }, "no", "Q?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(askWith(c.question, &parent, c.act), c.shown);
        EXPECT_EQ(App().retstr, c.answer);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A second question without a new text is the delete question.
    App().retstr.clear();
    EXPECT_EQ(askWith({}, &parent, [](answerwin* w) { w->PushButton2->click(); }), answerwin::defaultQuestion());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTimer::singleShot(0, [] { answerwin::instance()->PushButton1->click(); });
    EXPECT_TRUE(answerwin::ask("Proceed?", &parent));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTimer::singleShot(0, [] { answerwin::instance()->close(); });
    EXPECT_FALSE(answerwin::ask("Proceed?", &parent));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LoadingWin, ShowsSpinsAndHidesAgain)
{
    QWidget parent;
    parent.resize(736, 320);
    parent.show();
    loadingWin w(&parent);
    w.hide();
    EXPECT_EQ(w.size(), QSize(348, 110));
    EXPECT_EQ(w.Label1->text(), "Updating Printer Settings\nPlease Wait");
    // Stopping and hiding while hidden changes nothing.
    w.loader->stop();
    w.Hide();
    EXPECT_FALSE(w.isVisible());
    w.ShowWithin(&parent);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    w.loader->start();
    EXPECT_TRUE(w.loader->isSpinning());
    w.loader->stop();
    w.Hide();
    EXPECT_FALSE(w.isVisible());
    w.ShowWithin(&parent);
    EXPECT_TRUE(w.isVisible());
    // Escape does not close it.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

TEST(Menus, ItemsShortcutsAndHelpHandlers)
{
    MenuBar1* bar = MenuBar1::instance();
    EXPECT_EQ(bar, MenuBar1::instance());
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "Help"}));
    QStringList names;
    for (QAction* a : bar->item("EditMenu")->menu()->actions())
        names << a->objectName();
    EXPECT_EQ(names, QStringList({"EditUndo", "UntitledMenu0", "EditCut", "EditCopy", "EditPaste", "EditClear"}));
    EXPECT_EQ(bar->item("FileQuit")->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(bar->item("EditCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_TRUE(bar->item("EditClear")->shortcut().isEmpty());
    EXPECT_EQ(bar->item("HelpSetup")->text(), "Setup Guides");
    EXPECT_EQ(bar->item("HelpEmailTech")->text(), "Contact Customer Support");

    // The Edit items act on the focused field.
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    field.setText("abc");
    field.selectAll();
    bar->item("EditClear")->trigger();
    EXPECT_EQ(field.text(), "");
    bar->item("EditUndo")->trigger();
    EXPECT_EQ(field.text(), "abc");

    // The Help items hand their addresses to the system.
    test::ScopedEnv base("CORVANTIS_WEB_BASE", "https://help.example.invalid/product/");
    test::ScopedEnv mail("CORVANTIS_SUPPORT_EMAIL", "help@example.invalid");
    QList<QUrl> opened;
    bool browser = true;
    AppShell::urlOpener() = [&](const QUrl& u) {
        opened << u;
        return browser;
    };
    QWidget window;
    AppShell::installMenus(&window);
    test::ScriptedDialogs dialogs;
    bar->item("HelpSetup")->trigger();
    bar->item("HelpEmailTech")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), "https://help.example.invalid/product/help/");
    EXPECT_EQ(opened[1].toString(), "mailto:help@example.invalid");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No browser: the user is told so and shown the address.
    browser = false;
    bar->item("HelpSetup")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], "No web browser could be opened.");
    EXPECT_TRUE(dialogs.explanations[0].contains("https://help.example.invalid/product/help/"))
        << dialogs.explanations[0].toStdString();
}

TEST(MessageBoxes, AtLeastAsWideAsTheirTitles)
{
    // The title bar elides a title wider than the box ("Co…ty"): the box
    // takes the title's width in a bold face, and the title bar's buttons.
    const QString appName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvantis Thermal Printer Utility"));
    struct Case {
        QString title, text, shownTitle;
    } cases[] = {
        { {}, QStringLiteral("Done."), QStringLiteral("Corvantis Thermal Printer Utility") },
        { QStringLiteral("Could not reach the printer over the network"), QStringLiteral("OK?"),
            QStringLiteral("Could not reach the printer over the network") },
    };
    WidgetDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownTitle.toStdString());
        QString title;
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::qWaitForWindowExposed(box);
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(title) + 60;
            box->close();
        });
        Question q;
        q.title = c.title;
        q.text = c.text;
        dialogs.ask(q);
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_GE(width, needed);
    }
    QGuiApplication::setApplicationDisplayName(appName);
}

// A caution shows the warning triangle; the message is bold only when asked.
TEST(MessageBoxes, CautionIconAndBoldMessage)
{
    struct Case {
        const char* name;
        DialogIcon icon;
        bool bold;
        QMessageBox::Icon shownIcon;
    } cases[] = {
        { "plain", DialogIcon::None, false, QMessageBox::NoIcon },
        { "caution", DialogIcon::Caution, false, QMessageBox::Warning },
        { "caution in bold", DialogIcon::Caution, true, QMessageBox::Warning },
    };
    WidgetDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox::Icon shownIcon = QMessageBox::Critical;
        bool shownBold = !c.bold;
        bool explanationBold = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == QLatin1String("Dark Threshold"))
                    shownBold = label->font().bold();
                else if (label->text() == QLatin1String("What the setting does."))
                    explanationBold = label->font().bold();
            }
            box->close();
        });
        Question q;
        q.text = QStringLiteral("Dark Threshold");
        q.explanation = QStringLiteral("What the setting does.");
        q.icon = c.icon;
        q.boldText = c.bold;
        dialogs.ask(q);
        EXPECT_EQ(shownIcon, c.shownIcon);
        EXPECT_EQ(shownBold, c.bold);
        EXPECT_FALSE(explanationBold);
    }
}

TEST(WebAddresses, OnlyHttpsOrLoopback)
{
    EXPECT_TRUE(Web::allowedUrl(QUrl("https://example.invalid/a")));
    EXPECT_TRUE(Web::allowedUrl(QUrl("http://127.0.0.1:8080/a")));
    EXPECT_TRUE(Web::allowedUrl(QUrl("http://localhost/a")));
    EXPECT_TRUE(Web::allowedUrl(QUrl("http://[::1]/a")));
    EXPECT_FALSE(Web::allowedUrl(QUrl("http://example.invalid/a")));
    EXPECT_FALSE(Web::allowedUrl(QUrl("http://10.0.0.1/a")));
    EXPECT_FALSE(Web::allowedUrl(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(Web::allowedUrl(QUrl("ftp://example.invalid/a")));
}

} // namespace
