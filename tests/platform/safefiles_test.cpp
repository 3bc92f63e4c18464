// Removing an entry of a folder other accounts may write into: the entry
// itself goes, whatever it is, and nothing a link leads to, at any depth,
// also while another account keeps swapping the entry for a link.
#include "EntrySwapper.h"

#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder full of files (and a folder of files inside), as a root-only
// folder elsewhere on the machine would be.
QStringList fillOutside(const QString& folder, int files)
{
    QDir().mkpath(folder + "/deeper");
    for (int i = 0; i < files; ++i) {
        QFile f(folder + (i % 2 ? "/deeper/" : "/") + QString("file%1").arg(i));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        + QDir(folder + "/deeper").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        + QDir(folder + "/deeper").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

bool entryExists(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

// Each kind of entry goes, and only the entry: a link to a folder or a file
// outside, a dangling link, a pipe, a file, and folders holding hidden files,
// links to outside and folders of their own.
TEST(RemoveEntry, RemovesTheEntryItselfNeverWhatALinkLeadsTo)
{
    QTemporaryDir dir;
    const QString outside = dir.path() + "/outside";
    const QStringList kept = fillOutside(outside, 20);
    const QString folder = dir.path() + "/shared";
    QDir().mkpath(folder);
    const QString entry = folder + "/.Q.PPD.pending";
    auto link = [](const QString& to, const QString& at) { ASSERT_TRUE(QFile::link(to, at)); };

    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const QList<Case> cases {
        { "file", [&] { QFile f(entry); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); } },
        { "pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0); } },
        { "link to a folder outside", [&] { link(outside, entry); } },
        { "link to a file outside", [&] { link(outside + "/file0", entry); } },
        { "dangling link", [&] { link(outside + "/none", entry); } },
        { "folder with links to outside inside",
            [&] {
                QDir().mkpath(entry + "/a/b/c");
                link(outside, entry + "/a/out");
                link(outside, entry + "/a/b/c/out");
                link(outside + "/file0", entry + "/a/b/file");
                QFile hidden(entry + "/a/.hidden");
                ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
            } },
        { "empty folder", [&] { QDir().mkpath(entry); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        ASSERT_TRUE(entryExists(entry));
        EXPECT_TRUE(cv::removeEntry(entry));
        EXPECT_FALSE(entryExists(entry));
        EXPECT_EQ(filesIn(outside), kept);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    // Nothing there is nothing to do.
    EXPECT_TRUE(cv::removeEntry(entry));
}

// Another account swaps the entry (a folder holding a file), or a folder
// inside it, with a link to a folder outside as fast as it can while the
// entry is removed over and over: not one file outside goes.
TEST(RemoveEntry, AnEntrySwappedForALinkNeverLeadsOutside)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/shared";
    const QString entry = folder + "/.Q.PPD.pending.Ab12Cd";
    struct Case {
        const char* what;
        QString swapped; // what the other account swaps
    };
    for (const Case& c : { Case { "the entry", entry }, Case { "a folder inside the entry", entry + "/sub" } }) {
        SCOPED_TRACE(c.what);
        const QString tag = QString::number(qHash(c.swapped));
        const QString outside = dir.path() + "/outside-" + tag;
        const QStringList kept = fillOutside(outside, 60);
        QDir().mkpath(c.swapped);
        long removals = 0;
        {
            cv::test::EntrySwapper swapper(c.swapped, dir.path() + "/other/spare-" + tag, outside);
            QElapsedTimer timer;
            timer.start();
            // Bounded in count and in time; ends early once a file outside went.
            while (removals < 20000 && timer.elapsed() < 20000 && filesIn(outside).size() == kept.size()) {
                cv::removeEntry(entry);
                ++removals;
            }
            swapper.stop();
            EXPECT_GT(swapper.swaps(), 0);
        }
        EXPECT_EQ(filesIn(outside), kept) << "after " << removals << " removals";
        // The other account gone, what it left goes, and still only that.
        EXPECT_TRUE(cv::removeEntry(entry));
        EXPECT_FALSE(entryExists(entry));
        EXPECT_EQ(filesIn(outside), kept);
    }
}
