// Queue names matched as the scheduler matches them, against the private
// scheduler: names it keeps apart stay two queues with two copies through
// install, list, export, import, the start-up clean-up and delete; names it
// joins stay one queue with one copy, named as the scheduler names it.
#include "AdjustFixture.h"
#include "FakeSudo.h"
#include "QueueNamePairs.h"

#include "maintenance/QueueActions.h"
#include "maintenance/QueueList.h"
#include "maintenance/QueueRebuild.h"
#include "maintenance/SettingsTransfer.h"
#include "platform/Command.h"
#include "ppd/QueueName.h"
#include "queue/CupsState.h"
#include "queue/PendingCopy.h"

#include <QDir>
#include <QFile>

#include <ostream>

// Names in failure messages as text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace UM = cv::UtilityMod;
using cv::test::fileBytes;

namespace {

const QString kBystander = QStringLiteral("ShopPrinter");

class QueueNames : public cv::test::AdjustFixture {
protected:
    // cv-dev under a time limit: a hang ends as a failure, not a stuck test.
    cv::CommandResult cvDev(const QStringList& args)
    {
        cv::RunOptions options;
        options.extraEnvironment = m_cupsd.clientEnvironment();
        options.mergeErrors = true;
        options.input = "pw\n";
        return cv::CommandRunner::run(QStringLiteral("timeout"),
            QStringList { QStringLiteral("120"), QStringLiteral(CV_BUNDLE_BIN "/cv-dev") } + args, options);
    }
    // Installs the printer `name` on the network road, as the wizard's
    // Install does.
    UM::InstallPlan installAs(const QString& name, const QString& location)
    {
        UM::SetPrintSetDefaults();
        UM::printerVars.setFlag("isInstalling", true);
        UM::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UM::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UM::printerVars.setText("Name", name);
        UM::printerVars.setText("Location", location);
        UM::printerVars.setText("Make", cv::App().driverType);
        UM::clearSizes();
        UM::sizes = { cv::LabelSize("4 x 6", 4, 6, false) };
        QString why;
        UM::InstallPlan plan;
        EXPECT_TRUE(cv::maintenance::installQueue(UM::KindSocket, false, &why, &plan)) << why.toStdString();
        return plan;
    }
    // The scheduler's queues, but the bystander, sorted.
    QStringList schedulerQueues() const
    {
        QStringList out;
        const auto all = cv::CupsState::queues();
        EXPECT_TRUE(all.has_value());
        for (const cv::CupsState::Queue& q : all.value_or(QList<cv::CupsState::Queue>())) {
            if (q.name != kBystander)
                out << q.name;
        }
        out.sort();
        return out;
    }
    // The entries of the PPD folder, but the bystander's copy, sorted.
    QStringList copies() const
    {
        QStringList out = QDir(cv::SystemPaths::instance().ppdFolder())
                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        out.removeAll(kBystander + ".PPD");
        out.sort();
        return out;
    }
    // The scheduler's own PPD of `queue`, by its exact name.
    QByteArray printingPpd(const QString& queue) const
    {
        return fileBytes(m_cupsd.folder() + "/etc/ppd/" + queue + ".ppd");
    }
    QByteArray copyOf(const QString& queue) const { return fileBytes(UM::ppdCopyOf(queue)); }
    QStringList rows() const
    {
        QStringList out;
        const auto listed = cv::maintenance::installedQueues();
        EXPECT_TRUE(listed.has_value());
        for (const cv::maintenance::QueueRow& row : listed.value_or(QList<cv::maintenance::QueueRow>()))
            out << row.displayName + " | " + row.queue;
        out.sort();
        return out;
    }
    // Removes whatever a row before left, straight through lpadmin.
    void clearRow()
    {
        for (const QString& queue : schedulerQueues())
            client(cv::Tool::Lpadmin, { "-x", queue });
        for (const QString& entry : copies())
            QFile::remove(cv::SystemPaths::instance().ppdFolder() + entry);
    }
};

} // namespace

// For each pair of the table, on one scheduler: the first printer is
// installed, then the second. A pair the scheduler keeps apart stays two
// queues, each with its own copy, row, export and import, that neither the
// clean-up nor a delete of one touches in the other; the installer asks no
// "Replace it?" for the second. A pair the scheduler joins is one queue
// under the first spelling, with one copy, and any spelling reaches it.
TEST_F(QueueNames, MatchedAsTheSchedulerMatchesThem)
{
    cv::test::FakeSudo sudo("pw");
    UM::SetDriverTypeFor(UM::buildEdition()); // cv-dev takes only its own edition's files
    installShop({ cv::LabelSize("4 x 6", 4, 6, false) });
    const QByteArray bystander = copyOf(kBystander);
    const QString out = m_root.path() + "/out/";
    QDir().mkpath(out);

    for (const cv::test::QueueNamePair& pair : cv::test::kQueueNamePairs) {
        SCOPED_TRACE(pair.what);
        ASSERT_NO_FATAL_FAILURE(clearRow());
        const QString first = QString::fromUtf8(pair.first);
        const QString second = QString::fromUtf8(pair.second);
        const QString a = cv::queueNameFor(first);
        const QString b = cv::queueNameFor(second);
        const bool apart = !pair.oneQueue;
        const QStringList queues = apart ? QStringList { a, b } : QStringList { a };
        QStringList sortedQueues = queues;
        sortedQueues.sort();

        // The table holds what the scheduler does: lpadmin with the first
        // name, then with the second, makes two queues or one.
        ASSERT_NO_FATAL_FAILURE(addQueue(a, "probe"));
        ASSERT_NO_FATAL_FAILURE(addQueue(b, "probe"));
        ASSERT_EQ(schedulerQueues(), sortedQueues);
        ASSERT_NO_FATAL_FAILURE(clearRow());

        // Install both. What the wizard's question rests on: the queue the
        // scheduler holds under the second name.
        EXPECT_EQ(installAs(first, "Hall A").queue, a);
        const std::optional<UM::QueueNow> now = UM::schedulerQueue(b);
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->name, apart ? QString() : a);
        EXPECT_EQ(UM::queueExists(b), std::optional<bool>(!apart));
        EXPECT_EQ(installAs(second, "Hall B").queue, apart ? b : a);

        // The scheduler, and one copy per queue, of the generation it prints with.
        EXPECT_EQ(schedulerQueues(), sortedQueues);
        QStringList copyNames;
        for (const QString& q : queues)
            copyNames << q + ".PPD";
        copyNames.sort();
        EXPECT_EQ(copies(), copyNames);
        for (const QString& q : queues) {
            EXPECT_EQ(UM::comparableText(copyOf(q)), UM::comparableText(printingPpd(q))) << q.toStdString();
        }
        EXPECT_TRUE(printingPpd(a).contains(apart ? "Location=Hall A;" : "Location=Hall B;"));
        if (apart) {
            EXPECT_TRUE(printingPpd(b).contains("Location=Hall B;"));
        }

        // The Maintenance list: a row per queue.
        QStringList expectedRows { "Shop Printer | " + kBystander };
        if (apart)
            expectedRows << first + " | " + a << second + " | " + b;
        else
            expectedRows << second + " | " + a;
        expectedRows.sort();
        EXPECT_EQ(rows(), expectedRows);

        // Export by each name: each queue's own settings.
        const QString fileA = out + "a.PPrf";
        const QString fileB = out + "b.PPrf";
        EXPECT_EQ(cv::maintenance::exportQueue(a, fileA), QString());
        EXPECT_EQ(cv::maintenance::exportQueue(b, fileB), QString());
        EXPECT_TRUE(fileBytes(fileA).contains(apart ? "Location=Hall A;" : "Location=Hall B;"));
        EXPECT_TRUE(fileBytes(fileB).contains("Location=Hall B;"));
        EXPECT_TRUE(fileBytes(fileB).contains("Name=" + second.toUtf8() + ";"));

        // Import into the second: it changes only the second's queue and copy.
        const QByteArray copyA = copyOf(a);
        const QString changed = m_root.writeFile("/out/changed.PPrf",
            QString::fromUtf8(fileBytes(fileB)).replace("Location=Hall B;", "Location=Yard B;").toUtf8());
        const cv::CommandResult imported = cvDev({ "import", changed, b });
        EXPECT_EQ(imported.exitCode, 0) << imported.output.toStdString();
        EXPECT_EQ(schedulerQueues(), sortedQueues);
        EXPECT_EQ(copies(), copyNames);
        const QString target = apart ? b : a;
        EXPECT_TRUE(printingPpd(target).contains("Location=Yard B;"));
        EXPECT_EQ(UM::comparableText(copyOf(target)), UM::comparableText(printingPpd(target)));
        if (apart) {
            EXPECT_EQ(copyOf(a), copyA);
            EXPECT_TRUE(printingPpd(a).contains("Location=Hall A;"));
        }

        // The start-up clean-up keeps every queue's copy; a copy under
        // another spelling of one queue is a second copy and goes.
        if (!apart) {
            m_root.writeFile("/Library/Printers/Corvantis/PPDS/" + b + ".PPD", copyOf(a));
        }
        UM::RemoveOldPPDs();
        EXPECT_EQ(copies(), copyNames);
        if (apart) {
            EXPECT_EQ(copyOf(a), copyA);
        }

        // A delete ends only the queue it names: the first of two apart (the
        // second is left), the one queue of a pair joined by its second
        // spelling. A copy left without its queue goes at the next start.
        const QByteArray copyB = copyOf(b);
        const cv::maintenance::ActionResult deleted = cv::maintenance::deleteQueue(apart ? a : b);
        EXPECT_TRUE(deleted.ok) << deleted.error.toStdString();
        EXPECT_EQ(schedulerQueues(), apart ? QStringList { b } : QStringList());
        UM::RemoveOldPPDs();
        EXPECT_EQ(copies(), apart ? QStringList { b + ".PPD" } : QStringList());
        if (apart) {
            EXPECT_EQ(copyOf(b), copyB);
            QStringList left { "Shop Printer | " + kBystander, second + " | " + b };
            left.sort();
            EXPECT_EQ(rows(), left);
        }
    }
    EXPECT_EQ(copyOf(kBystander), bystander);
}
