/*
 * Paints with MainMod::gradient into small off-screen images and reads pixels back, to check the
 * top-to-bottom blend, the cut corners and the calls that must leave the picture untouched.
 */
#include "privileged/Gradient.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace cv;

TEST(Gradient, FillsTheContextFromTopToBottomColour)
{
    QImage img(10, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        MainMod::gradient(p, 0xFF0000, 0x0000FF, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));       // square corners at 0
    EXPECT_EQ(img.pixelColor(9, 0), QColor(255, 0, 0));
    const QColor last = img.pixelColor(5, 19);
    // The bounds leave room because the last row need not reach the pure end colour.
    EXPECT_GT(last.blue(), 240);
    EXPECT_LT(last.red(), 15);

    QImage rounded(20, 20, QImage::Format_ARGB32);
    rounded.fill(Qt::transparent);
    {
        QPainter p(&rounded);
        MainMod::gradient(p, 0x00FF00, 0x00FF00, 16, 0, 0, 0, 0);
    }
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);            // outside the rounded corner
    EXPECT_EQ(rounded.pixelColor(10, 10), QColor(0, 255, 0));
}

TEST(Gradient, ZeroSizedContextDrawsNothingAndDoesNotFail)
{
    QPainter p;  // not active: no device
    MainMod::gradient(p, 0xFFFFFF, 0, 4, 0, 0, 0, 0);
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(Qt::transparent);
    QPainter q(&one);
    // Even with a live 1 x 1 picture, a last argument of -1 must paint nothing.
    MainMod::gradient(q, 0xFFFFFF, 0, 4, 0, 0, 0, -1);
    q.end();
    EXPECT_EQ(one.pixelColor(0, 0).alpha(), 0);
}
