// The shared question window, the loading window, the menu bar and the
// application shell's wiring of the main window.
#include "advanced/ui/advancedSettings.h"
#include "app/AppState.h"
#include "app/ui/answerwin.h"
#include "app/ui/AppShell.h"
#include "app/ui/loadingWin.h"
#include "app/ui/MenuBar1.h"
#include "app/Web.h"
#include "discovery/ConnectionChooser.h"
#include "discovery/ui/printerSelWindow.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/Window1.h"
#include "platform/ui/WidgetDialogs.h"
#include "settings/UtilityMod.h"
#include "sizes/LabelSizeList.h"
#include "sizes/ui/editSizesWin.h"

#include "OwnedBoxes.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace cv;

namespace {

// Runs `act` on the question window once it is up, then asks.
QString askWith(const QString& question, QWidget* parent, std::function<void(answerwin*)> act)
{
    // App().retstr carries text both ways: the question before the window opens and the answer
    // once it has closed.
    App().retstr = question;
    answerwin* w = answerwin::instance();
    QString shown;
    QString slotWhileUp;
    // The timer fires only when an event loop runs, which here is the one inside
    // ShowModalWithin(), so `act` meets a window that is up. That call blocks until the window
    // closes, so the captured locals stay alive, and `act` must close the window or the test
    // hangs.
    QTimer::singleShot(0, [&, w] {
        shown = w->StaticText1(3)->text();
        slotWhileUp = App().retstr;
        act(w);
    });
    w->ShowModalWithin(parent);
    // The window must empty the slot as it takes the question; otherwise the question text could
    // later be read as an answer.
    EXPECT_TRUE(slotWhileUp.isEmpty());
    return shown;
}

TEST(AnswerWin, QuestionIsConsumedAndOnlyYesIsConsent)
{
    QWidget parent;
    parent.resize(736, 320);
    parent.show();
    // `question` goes into the slot and `shown` is the text expected in the window. They differ in
    // the "No button" case, where an empty question brings up the default one.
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
        // Outside a running event loop, objects given to deleteLater() stay until this call.
        // Flushing here lets each case start without the window of the last one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A second question without a new text is the delete question.
    App().retstr.clear();
    // The slot has to be emptied first, because it still holds the "no" of the last case, which
    // would be shown as the question.
    EXPECT_EQ(askWith({}, &parent, [](answerwin* w) { w->PushButton2->click(); }), answerwin::defaultQuestion());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // ask() wraps the exchange over the slot and returns a bool: true for Yes, false when the
    // window is merely closed. The timer calls instance() when it fires, so it gets the window
    // that ask() has put up.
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
    // Starts from a known hidden state, so the checks below see what ShowWithin() and Hide() do.
    w.hide();
    EXPECT_EQ(w.size(), QSize(348, 110));
    EXPECT_EQ(w.Label1->text(), "Updating Printer Settings\nPlease Wait");
    // Stopping and hiding while hidden changes nothing.
    w.loader->stop();
    w.Hide();
    EXPECT_FALSE(w.isVisible());
    w.ShowWithin(&parent);
    EXPECT_TRUE(w.isVisible());
    // The window must not be modal: ShowWithin() returns at once and the caller goes on working
    // while it is up.
    EXPECT_FALSE(w.isModal());
    w.loader->start();
    EXPECT_TRUE(w.loader->isSpinning());
    w.loader->stop();
    w.Hide();
    EXPECT_FALSE(w.isVisible());
    // The same object is shown a second time, so Hide() must leave it usable.
    w.ShowWithin(&parent);
    EXPECT_TRUE(w.isVisible());
    // Escape does not close it.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

TEST(Menus, ItemsShortcutsAndHelpHandlers)
{
    // The bar is one shared object, so handlers attached to it are seen by later users of
    // instance() in this process.
    MenuBar1* bar = MenuBar1::instance();
    EXPECT_EQ(bar, MenuBar1::instance());
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text();
    // The ampersands mark the keyboard mnemonics and are part of the action's text, so they have
    // to be in the expected strings.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "Help"}));
    QStringList names;
    for (QAction* a : bar->item("EditMenu")->menu()->actions())
        names << a->objectName();
    // Compares object names, not captions. item() looks entries up by these names, so renaming one
    // breaks its callers even if the menu looks the same.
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
    // Makes the field's window the active one without waiting for the window manager, since the
    // Edit items look for the widget that has the focus.
    QApplication::setActiveWindow(&field);
    field.setText("abc");
    field.selectAll();
    bar->item("EditClear")->trigger();
    EXPECT_EQ(field.text(), "");
    // Undo brings "abc" back only if Clear removed the text as an edit. QLineEdit::setText() would
    // drop the undo history and leave nothing to restore.
    bar->item("EditUndo")->trigger();
    EXPECT_EQ(field.text(), "abc");

    // The Help items hand their addresses to the system.
    test::ScopedEnv base("CORVANTIS_WEB_BASE", "https://help.example.invalid/product/");
    test::ScopedEnv mail("CORVANTIS_SUPPORT_EMAIL", "help@example.invalid");
    QList<QUrl> opened;
    bool browser = true;
    // Stands in for the system's opener: it records the address, and its result tells the caller
    // whether a program took it. `browser` is captured by reference, so changing it below switches
    // the handlers to their failure path.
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
    // The guide's address is the configured base with "help/" appended, so the base has to end
    // with a slash.
    EXPECT_EQ(opened[0].toString(), "https://help.example.invalid/product/help/");
    EXPECT_EQ(opened[1].toString(), "mailto:help@example.invalid");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No browser or mail program: the user is told so and shown the address.
    browser = false;
    bar->item("HelpSetup")->trigger();
    bar->item("HelpEmailTech")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0], "No web browser could be opened.");
    EXPECT_TRUE(dialogs.explanations[0].contains("https://help.example.invalid/product/help/"))
        << dialogs.explanations[0].toStdString();
    EXPECT_EQ(dialogs.messages[1], "No e-mail program could be opened.");
    // The leading blank matters: it shows that the address stands alone as a word and not behind
    // "mailto:", which is only for the opener.
    EXPECT_TRUE(dialogs.explanations[1].contains(" help@example.invalid")) << dialogs.explanations[1].toStdString();
}

TEST(MessageBoxes, AtLeastAsWideAsTheirTitles)
{
    // The title bar elides a title wider than the box ("Co…ty"): the box
    // takes the title's width in a bold face, and the title bar's buttons.
    const QString appName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvantis Thermal Printer Utility"));
    // The first case gives no title, and the box must then be as wide as the application name,
    // which stands in its title bar instead.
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
        // ask() blocks until the box closes, so the measurements are taken from a timer that runs
        // inside it. They are copied to locals because the checks come after the box has closed.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            (void)QTest::qWaitForWindowExposed(box);
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            // The title's width in bold plus 60 pixels for the buttons: a title of 250 pixels asks
            // for a box of at least 310.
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

// What a message box shows, read while it is up: the texts of its visible
// labels, the lines of them that do not fit their label (Qt would wrap
// those again, anywhere it may), and what was copied from the label that
// holds `address`.
struct ShownBox {
    QStringList texts;
    QStringList tooNarrow;
    // Visible labels with neither text nor picture. Such a label still takes up room and shows as
    // a blank band.
    int emptyLabels = 0;
    QRect frame;
    QRect screen;
    bool selectable = false;
    QString copied;
};

ShownBox readBox(const std::function<void()>& raise, const QString& address)
{
    ShownBox shown;
    // `raise` blocks while the box is up, so the reading is done from a timer inside it. The
    // closing call at the end lets `raise` return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        // Read only after the box is exposed, since its final size and place are not known before
        // that.
        shown.frame = box->frameGeometry();
        shown.screen = box->screen()->availableGeometry();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            if (label->text().isEmpty()) {
                // Adds one only when there is no picture either. A label that shows the icon also
                // has empty text and must not be counted.
                shown.emptyLabels += label->pixmap().isNull();
                continue;
            }
            shown.texts << label->text();
            const QFontMetrics metrics(label->font());
            // Each line is measured by itself, because Qt wraps again only those lines that are
            // wider than the label.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                    shown.tooNarrow << QStringLiteral("%1 (%2 px in %3)")
                                           .arg(line)
                                           .arg(metrics.horizontalAdvance(line))
                                           .arg(label->contentsRect().width());
            // An empty address is handled separately because indexOf() finds an empty string at
            // position 0 and would start the copy check on every label.
            const qsizetype at = address.isEmpty() ? -1 : label->text().indexOf(address);
            if (at >= 0) {
                shown.selectable = label->textInteractionFlags() & Qt::TextSelectableByMouse;
                // The clipboard is cleared first so that text from an earlier copy cannot pass for
                // this one. The copy goes through the key press, as a user would do it, so if the
                // label ignores the key `copied` stays empty.
                QApplication::clipboard()->clear();
                label->setSelection(int(at), int(address.size()));
                label->setFocus();
                QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
                shown.copied = QApplication::clipboard()->text();
            }
        }
        box->close();
    });
    raise();
    return shown;
}

TEST(MessageBoxes, LinesEndOnlyAtBlanksAndAddressesCanBeCopied)
{
    // Qt wraps a narrow box's text after any hyphen or slash ("A-" / "Z",
    // "https://" / the rest): the box is wide enough for its lines, and they
    // end only at blanks, so words, ranges and addresses stay whole.
    test::ScopedEnv base("CORVANTIS_WEB_BASE", "https://help.example.invalid/corvantis-thermal-printer-utility/");
    test::ScopedEnv mail("CORVANTIS_SUPPORT_EMAIL", "technical-support-desk@example.invalid");
    // The opener always reports failure here, which makes the two Help handlers raise their boxes.
    // The guard puts the former opener back however the test ends.
    const auto opener = std::exchange(AppShell::urlOpener(), [](const QUrl&) { return false; });
    auto restore = qScopeGuard([&] { AppShell::urlOpener() = opener; });
    QWidget window;
    window.setFont(QFont(QStringLiteral("Helvetica Neue")));
    window.resize(736, 320);
    window.show();
    WidgetDialogs dialogs;
    dialogs.setParentWindow(&window);
    // The Help handlers reach the dialogs through the service and not through a parameter. The
    // guard below is declared after `dialogs`, so it runs first and the service never points to a
    // destroyed object.
    DialogService::install(&dialogs);
    auto uninstall = qScopeGuard([] { DialogService::install(nullptr); });
    const QString invalid = QString::fromLatin1(chooser::kInvalidCharactersExplanation);
    const QString long_ = QStringLiteral("Names may hold A-Z, a-z, 0-9, @, - and blanks. The rules are at "
                                         "https://help.example.invalid/corvantis/help/printer-names-and-queues.html "
                                         "and technical-support-desk@example.invalid answers questions about them.");
    struct Case {
        const char* name;
        std::function<void()> raise;
        // Written with single blanks throughout. The test turns line ends back into blanks before
        // comparing, so the expected text does not depend on where the lines break.
        QString words; // every word the box shows, in order
        QString address;
    } cases[] = {
        { "Invalid characters, as the wizard's name pages say it",
            [&] {
                // No message text is set, only a title and an explanation. The explanation must be
                // the only text in the box, and the unused message label must not show as an empty
                // one.
                Question q;
                q.title = QString::fromLatin1(chooser::kInvalidCharacters);
                q.explanation = invalid;
                DialogService::instance().ask(q);
            },
            invalid, {} },
        { "Invalid characters, as the connection chooser says it",
            [&] {
                Question q;
                // Here the title is repeated as the message, so the expected words begin with it.
                q.title = q.text = QString::fromLatin1(chooser::kInvalidCharacters);
                q.explanation = invalid;
                DialogService::instance().ask(q);
            },
            QStringLiteral("Invalid characters ") + invalid, {} },
        { "Setup Guides without a browser", [] { AppShell::HelpSetup(); },
            QStringLiteral("No web browser could be opened. The setup guides are at "
                           "https://help.example.invalid/corvantis-thermal-printer-utility/help/"),
            QStringLiteral("https://help.example.invalid/corvantis-thermal-printer-utility/help/") },
        { "Contact Customer Support without a mail program", [] { AppShell::HelpEmailTech(); },
            QStringLiteral("No e-mail program could be opened. Customer support is at "
                           "technical-support-desk@example.invalid"),
            QStringLiteral("technical-support-desk@example.invalid") },
        { "A message of several lines", [&] { DialogService::instance().message(long_); }, long_,
            QStringLiteral("https://help.example.invalid/corvantis/help/printer-names-and-queues.html") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownBox shown = readBox(c.raise, c.address);
        // Only blanks became line ends.
        EXPECT_EQ(shown.texts.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(),
            c.words.toStdString());
        EXPECT_EQ(shown.tooNarrow.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(shown.emptyLabels, 0); // no blank band above the text
        // Being wide enough for the lines must not push the box past the usable area of the
        // screen.
        EXPECT_TRUE(shown.screen.contains(shown.frame)) << shown.frame.width() << " x " << shown.frame.height();
        if (!c.address.isEmpty()) {
            EXPECT_TRUE(shown.selectable);
            EXPECT_EQ(shown.copied, c.address);
        }
    }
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
        // The starting values are all wrong on purpose: no case expects Critical, and both bold
        // flags hold the opposite of the expected result. If the timer finds no box or no matching
        // label, the checks fail instead of passing by chance.
        QMessageBox::Icon shownIcon = QMessageBox::Critical;
        bool shownBold = !c.bold;
        bool explanationBold = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            // The labels are told apart by their text, so the strings here have to match those put
            // into the question below.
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
        // Holds in every case: `boldText` affects the message and never the explanation.
        EXPECT_FALSE(explanationBold);
    }
}

// A message or question belongs to the modal window that asks it, not to
// the main window behind it: the window manager keeps that window over the
// main window, and once the box is answered it is still the window the user
// works in.
TEST(MessageBoxes, BelongToTheModalWindowThatAsks)
{
    test::TempRoot root;
    UtilityMod::SetPrintSetDefaults();
    Window1 main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    WidgetDialogs boxes;
    // The main window is set as the parent for all boxes, yet each box must attach to the modal
    // window in front of it.
    boxes.setParentWindow(&main);
    DialogService::install(&boxes);
    auto uninstall = qScopeGuard([] { DialogService::install(nullptr); });
    // `open` blocks until its window has closed, so everything else happens in a timer while it
    // waits. `raise` gets that window and does what makes it put up a box.
    struct Case {
        const char* window; // its object name
        std::function<void()> open; // shows it modally, returns once it is closed
        std::function<void(QWidget*)> raise;
        QString text;
    } cases[] = {
        { "advancedSettings", [&] { advancedSettings::run(&main); },
            [](QWidget* w) {
                // Space on the help button, as from the keyboard.
                auto* help = w->findChild<QPushButton*>("darkThreshBtn");
                ASSERT_NE(help, nullptr);
                // Works by focus and key press, so the help button has to be reachable without a
                // mouse.
                help->setFocus(Qt::TabFocusReason);
                QTest::keyClick(help, Qt::Key_Space);
            },
            "Dark Threshold" },
        { "editSizesWin", [&] { editSizesWin::run(&main); },
            [](QWidget* w) {
                auto* list = w->findChild<QTreeWidget*>("sizesLst");
                ASSERT_NE(list, nullptr);
                // With nothing selected, the remove button must answer with a message instead of
                // removing a size.
                list->clearSelection();
                w->findChild<QPushButton*>("remLblSizBtn")->click();
            },
            LabelSizeList::removeNoSelectionMessage() },
        { "printerSelWindow", [&] { printerSelWindow::instance().ShowModalWithin(&main); },
            [](QWidget* w) {
                // The cast is unchecked. It relies on the caller having compared the object name
                // before it calls `raise`.
                auto* chooser = static_cast<printerSelWindow*>(w);
                // A name of blanks only has to count as no name, so the chooser asks for one.
                chooser->TextField3->setText("   ");
                chooser->nextBtn2->click();
            },
            QString::fromLatin1(chooser::kNeedName) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            // A guarded pointer, because the window may be deleted while the box is being
            // answered; the guard below then finds null and does nothing.
            QPointer<QWidget> w = QApplication::activeModalWidget();
            ASSERT_FALSE(w.isNull());
            // A failed ASSERT only leaves this lambda. Without the guard the modal window would
            // stay up and c.open() would never return.
            auto leave = qScopeGuard([&] {
                if (w)
                    w->close();
            });
            ASSERT_EQ(w->objectName(), c.window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            // Set only after the name and activation checks. If the timer never ran or left early,
            // the check after c.open() reports it.
            ran = true;
            const test::ShownBox box = test::answerNextBox([&] { c.raise(w); });
            ASSERT_TRUE(box.seen);
            // simplified() folds line ends and repeated blanks, so only the words of the message
            // are compared, not its line breaks.
            EXPECT_EQ(box.text, c.text.simplified());
            EXPECT_EQ(test::windowName(box.parentWindow), c.window);
            // Checks the link the window manager goes by, besides the Qt parent: it is what keeps
            // the box above the window that asked.
            EXPECT_EQ(box.transientFor, w->windowHandle());
            // Run after the box has been answered, with the main window as the one that must not
            // have come to the front.
            EXPECT_EQ(test::notOnTop(w, { &main }).toStdString(), "");
        });
        c.open();
        EXPECT_TRUE(ran);
        // Deletes what the closed window left to deleteLater(), so the next case does not meet it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
