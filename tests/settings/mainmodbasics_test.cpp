/*
 * Checks iscommafunc, which turns decimal points into commas depending on a process-wide flag, and
 * two path tests. The path tests are not exact opposites: with no path given, both return false.
 */
#include "app/AppState.h"
#include "privileged/MainModBasics.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

namespace MainMod = cv::MainMod;

TEST(MainModBasics, IsCommaFuncFollowsTheLocaleFlag)
{
    struct Case {
        qint32 isComma;
        QString in;
        QString out;
    };
    const QList<Case> cases {
        { 1, "12.5 x 6.25 mm", "12,5 x 6,25 mm" },
        { 1, "Continuous, Wide 2.14", "Continuous, Wide 2,14" },
        { 1, "no points", "no points" },
        { 1, "", "" },
        { 0, "12.5", "12.5" },
        { 2, "12.5", "12.5" }, // only 1 means decimal commas
        { -1, "12.5", "12.5" },
    };
    for (const Case& c : cases) {
        cv::App().isComma = c.isComma;
        EXPECT_EQ(MainMod::iscommafunc(c.in), c.out) << c.isComma << " " << c.in.toStdString();
    }
    // Put the flag back, as it would otherwise change the size names built by later tests in the
    // same process.
    cv::App().isComma = 0;
}

TEST(MainModBasics, ReferenceTests)
{
    cv::test::TempRoot root;
    const QString file = root.writeFile("a/file.txt", "x");
    const QString folder = root.path() + "/a";
    const QString missing = root.path() + "/a/missing";
    const QString dangling = root.path() + "/a/link";
    // The link's target is never created. The checks below need the link itself, so the test stops
    // if it can't be made.
    ASSERT_TRUE(QFile::link(missing, dangling));

    EXPECT_TRUE(MainMod::NotNilAndExists(file));
    EXPECT_TRUE(MainMod::NotNilAndExists(folder));
    // The link counts as existing although its target doesn't; QFile::exists follows links and
    // would say false.
    EXPECT_TRUE(MainMod::NotNilAndExists(dangling));
    EXPECT_FALSE(MainMod::NotNilAndExists(missing));
    EXPECT_FALSE(MainMod::NotNilAndExists(QString()));

    EXPECT_TRUE(MainMod::NotNilAndDoesntExist(missing));
    EXPECT_FALSE(MainMod::NotNilAndDoesntExist(file));
    EXPECT_FALSE(MainMod::NotNilAndDoesntExist(dangling));
    EXPECT_FALSE(MainMod::NotNilAndDoesntExist(QString())); // no reference: false for both
    EXPECT_FALSE(MainMod::NotNilAndDoesntExist(""));
}
