// The disk fills up after the scheduler has taken a queue's new PPD, so the
// queue's saved copy cannot be written: the user is told that the printer
// changed and what happens next, the new PPD waits in the pending file, no
// test label follows, nothing is read or built from the copy that is behind,
// and once the disk has room the next read makes the new PPD the copy.
#include "AdjustFixture.h"
#include "FileSizeLimit.h"

#include "maintenance/QueueRebuild.h"
#include "ppd/PpdWriter.h"
#include "queue/PendingCopy.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace UM = cv::UtilityMod;
using cv::test::fileBytes;

namespace {

class FullDisk : public cv::test::AdjustFixture {
protected:
    void TearDown() override
    {
        cv::maintenance::testing::onRebuildStep({});
        AdjustFixture::TearDown();
    }
    QString told() const
    {
        QStringList all;
        for (qsizetype i = 0; i < m_dialogs.messages.size(); ++i)
            all << m_dialogs.messages.at(i) + " / " + m_dialogs.explanations.value(i);
        return all.join('|');
    }
    void clearTold()
    {
        m_dialogs.messages.clear();
        m_dialogs.explanations.clear();
    }
};

const QString kTooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

} // namespace

// Each road that changes the queue: the pause, delay and chunk saves, an
// adjustment, and the wizard's install over the queue (with its test label).
TEST_F(FullDisk, ChangedPrinterWhoseCopyCannotBeWrittenIsToldAndSettledLater)
{
    const struct {
        const char* road;
        std::function<void()> change;
    } roads[] = {
        { "pause Save",
            [this] {
                m_view.pause = "25";
                m_controller->pauseSaveBtn_Action();
            } },
        { "delay and chunk Save",
            [this] {
                m_view.delay = "3";
                m_view.chunk = "512";
                m_controller->delChunkSaveBtn_Action();
            } },
        { "adjustment",
            [this] {
                m_view.window = [] {
                    UM::printerVars.setText("Location", "Window Room");
                    return true;
                };
                m_controller->maintAdjDefBtn_Action();
            } },
        { "the wizard's install",
            [] {
                ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0);
                UM::printerVars.setText("Location", "Front Room");
                QString why;
                EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), true, &why));
                EXPECT_EQ(why, QString()) << "told already";
            } },
    };
    const QString pending = UM::pendingCopyOf("ShopPrinter");
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
        const QByteArray copy = fileBytes(m_copy);
        ASSERT_TRUE(UM::comparableText(schedulerPpd("ShopPrinter")) == UM::comparableText(copy));
        cv::test::PlainHost host;
        const int jobs = int(lpstat({ "-W", "all", "-o" }).count("ShopPrinter-"));

        // The disk fills as soon as the scheduler has the new PPD.
        std::optional<cv::test::FileSizeLimit> full;
        cv::maintenance::testing::onRebuildStep([&full](cv::maintenance::RebuildStep step) {
            if (step == cv::maintenance::RebuildStep::SchedulerChanged)
                full.emplace(1000);
        });
        clearTold();
        r.change();
        cv::maintenance::testing::onRebuildStep({});
        ASSERT_TRUE(full && full->active());
        full.reset();

        const QByteArray changed = schedulerPpd("ShopPrinter");
        ASSERT_TRUE(UM::comparableText(changed) != UM::comparableText(copy)) << "the printer was changed";
        EXPECT_TRUE(fileBytes(m_copy) == copy) << "the copy stays as it was";
        EXPECT_TRUE(UM::comparableText(fileBytes(pending)) == UM::comparableText(changed)) << "the new PPD waits";
        // Said as it is: the printer changed, its copy was not written, and when it will be.
        ASSERT_EQ(m_dialogs.messages.size(), 1) << told().toStdString();
        EXPECT_EQ(m_dialogs.messages.first().toStdString(),
            "The printer now prints with the new settings, but its saved copy of them could not be written.");
        EXPECT_TRUE(m_dialogs.explanations.first().contains(kTooLarge)) << told().toStdString();
        EXPECT_TRUE(m_dialogs.explanations.first().contains("the next time the utility starts or reads this printer"))
            << told().toStdString();
        EXPECT_FALSE(host.states.contains(2)) << "no test label";
        EXPECT_EQ(int(lpstat({ "-W", "all", "-o" }).count("ShopPrinter-")), jobs);

        {
            // Still no copy can be written: the copy that is behind is neither
            // read nor built upon, and the waiting PPD is kept. (The switch
            // fails only the copy's write; a size limit would fail the
            // scheduler's PPD fetched into a temporary file, too.)
            cv::ppd::testing::failWrites(true);
            const auto writable = qScopeGuard([] { cv::ppd::testing::failWrites(false); });
            clearTold();
            EXPECT_NE(UM::readBackQueue("ShopPrinter"), 0);
            EXPECT_TRUE(told().contains("newer settings than its saved copy")) << told().toStdString();
            EXPECT_TRUE(told().contains("Cannot write " + m_copy)) << told().toStdString();
            clearTold();
            UM::printerVars.setText("Location", "Elsewhere");
            QString why;
            EXPECT_FALSE(cv::maintenance::installQueue(UM::recordConnectionKind(), false, &why));
            EXPECT_TRUE(why.contains("Nothing was changed")) << why.toStdString();
            EXPECT_TRUE(schedulerPpd("ShopPrinter") == changed);
            EXPECT_TRUE(UM::comparableText(fileBytes(pending)) == UM::comparableText(changed));
            EXPECT_TRUE(fileBytes(m_copy) == copy);
        }

        // Room again: the next read makes the new PPD the copy.
        clearTold();
        ASSERT_EQ(UM::readBackQueue("ShopPrinter"), 0) << told().toStdString();
        EXPECT_TRUE(UM::comparableText(fileBytes(m_copy)) == UM::comparableText(changed));
        EXPECT_FALSE(QFileInfo::exists(pending));
        EXPECT_TRUE(m_dialogs.messages.isEmpty()) << told().toStdString();
        m_cupsd.client("/usr/sbin/lpadmin", { "-x", "ShopPrinter" });
        QFile::remove(m_copy);
    }
}
