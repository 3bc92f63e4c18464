/*
 * Drives the administrator prompt with simulated keys and clicks against a fake sudo, and checks
 * what reaches the shared credentials. Before each prompt test the fixture empties those
 * credentials, swaps the quit action for a counter and shows the window; afterwards it puts the
 * action back and empties them again. The tests then judge an attempt by whether the window is
 * still visible, what the credentials hold and how often quitting was asked for. Two tests without
 * the fixture cover the error list and the title of the progress sheet.
 */
#include "platform/DialogService.h"
#include "platform/PrivilegedShell.h"
#include "platform/UserAccounts.h"
#include "privileged/MainMod.h"
#include "privileged/ui/askwin.h"
#include "privileged/ui/collectWindow.h"

#include "FakeSudo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace cv;

namespace {

const QString kPassword = QStringLiteral("right one");

class AskwinTest : public ::testing::Test {
protected:
    test::FakeSudo sudo{kPassword};
    int quits = 0;
    std::function<void()> oldQuit;
    askwin* w = nullptr;

    void SetUp() override
    {
        MainMod::credentials() = {};
        oldQuit = askwin::quitAction();
        askwin::quitAction() = [this] { ++quits; };
        w = askwin::instance();
        w->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test types into a window
        // that never appeared. TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override
    {
        // The counting lambda captures this fixture object. Left in place, a later quit would
        // write into an object that no longer exists.
        askwin::quitAction() = oldQuit;
        delete w;
        MainMod::credentials() = {};
    }
    void typePassword(const QString& text)
    {
        // Key clicks add to what the field holds. Without the clear, the second attempt after a
        // refusal would enter "wrongright one".
        w->EditField1[0]->clear();
        QTest::keyClicks(w->EditField1[0], text);
    }
};

} // namespace

TEST_F(AskwinTest, WrongThenRightPassword)
{
    // Index 1 is the name field, already filled with the login name; index 0 is the password
    // field.
    EXPECT_EQ(w->EditField1[1]->text(), UserAccounts::loginName());
    EXPECT_TRUE(w->EditField1[1]->hasFocus());
    EXPECT_EQ(w->size(), QSize(440, 216));
    EXPECT_FALSE(w->PushButton2->isVisible());
    const int startX = w->x();
    const int startY = w->y();

    typePassword(QStringLiteral("wrong"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    EXPECT_FALSE(MainMod::credentials().userName.has_value());
    EXPECT_FALSE(MainMod::credentials().userPass.has_value());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("The administrator user name or password was incorrect.\nPlease try again"));
    EXPECT_TRUE(w->Label1->styleSheet().contains(QStringLiteral("255, 0, 0")));
    EXPECT_EQ(w->EditField1[0]->text(), QStringLiteral("wrong"));  // left as typed

    // The shake visits both sides and ends where it started.
    int minX = w->x(), maxX = w->x();
    // Both conditions are needed: the tag can reach 5 while the last animation still moves the
    // window, and x would then not be back at its start. The 60 rounds of 10 ms bound the wait if
    // the shake never ends.
    for (int i = 0; i < 60 && (w->animatorTag < 5 || w->Animator1->state() == QAbstractAnimation::Running); ++i) {
        QTest::qWait(10);
        minX = std::min(minX, w->x());
        maxX = std::max(maxX, w->x());
    }
    EXPECT_EQ(w->animatorTag, 5);
    EXPECT_LT(minX, startX);
    EXPECT_GT(maxX, startX);
    EXPECT_EQ(w->x(), startX);
    EXPECT_EQ(w->y(), startY);

    // Return in the password field presses OK.
    typePassword(kPassword);
    QTest::keyClick(w->EditField1[0], Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(MainMod::credentials().userPass, kPassword);
    EXPECT_EQ(MainMod::credentials().userName, UserAccounts::loginName());
    EXPECT_EQ(MainMod::credentials().currentUser, UserAccounts::loginName());
    EXPECT_EQ(quits, 0);
}

TEST_F(AskwinTest, ReturnInNameFieldDoesNotSubmitAndEscapeDoesNotLeave)
{
    // With the right password already typed, an unwanted submit would succeed and hide the window,
    // so the checks below can tell it from a refused one.
    typePassword(kPassword);
    w->EditField1[1]->setFocus();
    QTest::keyClick(w->EditField1[1], Qt::Key_Return);
    QTest::keyClick(w->EditField1[1], Qt::Key_Enter);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->EditField1[1]->hasFocus());
    EXPECT_FALSE(MainMod::credentials().held());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(quits, 0);
}

TEST_F(AskwinTest, OtherUserNameIsRefused)
{
    // The password is the right one, so only the name can cause the refusal.
    w->EditField1[1]->setText(QStringLiteral("someone-else"));
    typePassword(kPassword);
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(MainMod::credentials().held());
}

// The right password of an account that may not use sudo: the prompt says
// so and stays, holding nothing.
TEST_F(AskwinTest, AccountWithoutSudoIsToldSo)
{
    sudo.denyAccount();
    typePassword(kPassword);
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(MainMod::credentials().held());
    EXPECT_EQ(w->Label1->text(), PrivilegedShell::notAllowedText());
    EXPECT_TRUE(w->Label1->styleSheet().contains(QStringLiteral("255, 0, 0")));
}

// The right password of an account whose sudo rule allows only some
// commands: sudo -v passes, but no administrator command would run. The
// prompt says so in plain words, once, in its own label, and stays.
TEST_F(AskwinTest, ARuleThatDoesNotAllowTheCommandsIsToldSo)
{
    sudo.restrictRule();
    struct Recording final : DialogService {
        QStringList messages;
        void message(const QString& text, const QString&, QWidget*) override { messages << text; }
        int ask(const Question& q) override { return q.cancelButton; }
    } dialogs;
    DialogService::install(&dialogs);
    typePassword(kPassword);
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    // The service was installed as a pointer to a local, so it has to be taken out before this
    // test returns.
    DialogService::install(nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(MainMod::credentials().held());
    EXPECT_EQ(w->Label1->text(), PrivilegedShell::ruleRefusesText());
    EXPECT_TRUE(w->Label1->styleSheet().contains(QStringLiteral("255, 0, 0")));
    // heightForWidth gives the height the wrapped text needs at the label's present width; more
    // than the label's own height would mean cut-off lines.
    EXPECT_LE(w->Label1->heightForWidth(w->Label1->width()), w->Label1->height()) << "the text does not fit";
    EXPECT_EQ(dialogs.messages, QStringList());
    EXPECT_EQ(quits, 0);
}

TEST_F(AskwinTest, ClosingFromTheWindowManagerQuits)
{
    w->close();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(MainMod::credentials().quiter);
    EXPECT_FALSE(MainMod::credentials().held());
}

TEST(ErrorsWindow, ListsEntriesAndClosesWithItsButton)
{
    errors win({QStringLiteral("first"), QStringLiteral("second")});
    win.show();
    ASSERT_EQ(win.Listbox1->count(), 2);
    EXPECT_EQ(win.Listbox1->item(0)->text(), QStringLiteral("first"));
    // Qt reads a single ampersand in a button text as a shortcut mark, so the doubled one is shown
    // as one: "Close & Quit".
    EXPECT_EQ(win.PushButton1->text(), QStringLiteral("Close && Quit"));
    QTest::keyClick(&win, Qt::Key_Return);
    EXPECT_FALSE(win.isVisible());
}

// Where the sheet gets a title bar, its title is the phrase it shows, whole.
TEST(ProgressSheet, TitleIsTheFirstLineOfItsText)
{
    QWidget main;
    collectWindow* sheet = collectWindow::instance(&main);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Collecting Printer Information"));
    // The carriage return ends the first line, so the title stops before the blank line and
    // "Please Wait".
    sheet->setText(QStringLiteral("Checking Installation\r\rPlease Wait"));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Checking Installation"));
    delete sheet;
}
