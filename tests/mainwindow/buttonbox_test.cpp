/*
 * Drives a real button widget with synthetic enter, leave, press and release events and checks its
 * state flags, its signals and its painted pixels. Each test gets a fresh button in a shown host
 * window, and the signals are appended by name to one list, so their order is compared as well as
 * their number. The colour and caption tests grab the widget before reading its fields, because
 * painting is what brings those fields up to date.
 */
#include "mainwindow/ui/ButtonBox.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

struct Box : ::testing::Test {
    QWidget host;
    // The host is its parent and deletes it, so the fixture needs no destructor.
    cv::ButtonBox* box = new cv::ButtonBox(&host);
    QStringList events;
    Box()
    {
        host.resize(200, 60);
        box->setGeometry(10, 10, 140, 28);
        // Pinned to true so that no result depends on whether the desktop has given this process
        // the focus.
        box->applicationActive = [] { return true; };
        QObject::connect(box, &cv::ButtonBox::Action, [this] { events << "Action"; });
        QObject::connect(box, &cv::ButtonBox::MouseDown, [this] { events << "MouseDown"; });
        QObject::connect(box, &cv::ButtonBox::MouseUp, [this] { events << "MouseUp"; });
        QObject::connect(box, &cv::ButtonBox::MouseEnter, [this] { events << "MouseEnter"; });
        QObject::connect(box, &cv::ButtonBox::MouseExit, [this] { events << "MouseExit"; });
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Paints anew on each call, so fields changed just before are seen; the mask drops alpha and
    // leaves 0xRRGGBB to compare.
    QRgb pixel(int x, int y) { return box->grab().toImage().pixel(x, y) & 0xFFFFFF; }
};

} // namespace

TEST_F(Box, EnterLeavePressAndReleaseFollowTheStateTable)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool over, down;
        QStringList raised;
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QEvent leave(QEvent::Leave);
    const Step steps[] = {
        {"enter", [&] { QCoreApplication::sendEvent(box, &enter); }, true, false, {"MouseEnter"}},
        {"leave", [&] { QCoreApplication::sendEvent(box, &leave); }, false, false, {"MouseExit"}},
        {"enter again", [&] { QCoreApplication::sendEvent(box, &enter); }, true, false, {"MouseEnter"}},
        {"press", [&] { QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5)); }, true, true, {"MouseDown"}},
        // Released outside: still Action, then MouseUp; the release clears the hover.
        {"release outside", [&] { QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(500, 500)); }, false, false, {"Action", "MouseUp"}},
    };
    // The steps build on each other: the press expects the hover left by the second enter.
    // Clearing the list first means each step is held only to the signals it raised itself.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        events.clear();
        s.act();
        EXPECT_EQ(box->mouseOver, s.over);
        EXPECT_EQ(box->mouseIsDown, s.down);
        EXPECT_EQ(events, s.raised);
    }
}

TEST_F(Box, DisabledTakesNoPressButPushStillRaises)
{
    box->setEnabled(false);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(events.isEmpty());
    // Qt delivers no mouse press to a disabled widget, but push() does not need one. It raises
    // MouseUp before Action, the reverse of a mouse release.
    box->push();
    EXPECT_EQ(events, (QStringList{"MouseUp", "Action"}));
}

TEST_F(Box, PaintsTheGreyPaletteByDefaultAndTheBlueOneForDefault)
{
    box->grab();
    EXPECT_EQ(box->borderColour, QColor(153, 153, 153));
    EXPECT_EQ(box->fillColour, QColor(254, 254, 254));
    EXPECT_EQ(box->textColour, QColor(66, 62, 62));
    EXPECT_FALSE(box->textInset);
    EXPECT_EQ(box->textFont, "System");
    EXPECT_EQ(box->textSize, 12.0);

    box->isDefault = true;
    const QImage shot = box->grab().toImage();
    // Half way down the 28 pixel height, so roughly (40,136,249), and close to the left edge but
    // inside the border at column 0.
    const QColor middle(shot.pixel(4, 14));
    // Between the gradient's top (45,148,250) and bottom (36,124,249).
    EXPECT_GE(middle.red(), 36);
    EXPECT_LE(middle.red(), 45);
    EXPECT_GE(middle.green(), 124);
    EXPECT_LE(middle.green(), 148);
    EXPECT_GE(middle.blue(), 248);
    EXPECT_EQ(QColor(shot.pixel(0, 14)).rgb() & 0xFFFFFF, 0x1375E3u); // border (19,117,227)
    EXPECT_EQ(box->textColour, QColor(255, 255, 255));
}

TEST_F(Box, UntitledTextTakesTheTrimmedCaption)
{
    box->text = "untitled";
    box->Caption = "  Install  ";
    box->grab();
    EXPECT_EQ(box->text, "Install");

    // The first grab wrote "Install" over the placeholder, so it is put back; a caption of blanks
    // trims to nothing and must not replace it.
    box->text = "untitled";
    box->Caption = "   ";
    box->grab();
    EXPECT_EQ(box->text, "untitled");
}

TEST_F(Box, DimmedWhenDisabledOrAppearingDisabled)
{
    box->isDefault = true;
    // Row 28 is past the widget's own rows 0 to 27, so this needs the larger render; at twice the
    // scale it is the point (4,14).
    const int normal = qAlpha(box->renderDouble().pixel(8, 28));
    box->appearsDisabled = true;
    const int dimmed = qAlpha(box->renderDouble().pixel(8, 28));
    EXPECT_EQ(normal, 255);
    EXPECT_NEAR(dimmed, 128, 2); // transparency raised by 50
    events.clear();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(events.contains("Action")); // still takes presses
}

TEST_F(Box, NoBorderMeansNoTabLine)
{
    // With the default colours on, painting would put its own palette over the fill set below.
    // Without a gradient the fill is flat, so a single pixel can be compared exactly.
    box->UseDefaultColors = false;
    box->hasGradient = false;
    box->fillColour = QColor(10, 200, 10);
    box->borderWidth = 0;
    box->isTab = true;
    box->controlIndex = 0;
    box->selected = 0;
    EXPECT_EQ(pixel(70, 27), 0x0AC80Au); // bottom row is the fill, no line
    box->borderWidth = 1;
    box->borderColour = QColor(200, 10, 10);
    EXPECT_EQ(pixel(0, 14), 0xC80A0Au);
}
