// The export and import dialogs start in the same folder: the last one used,
// else the user's documents folder, else the home folder.
#include "maintenance/ui/Window1MaintenanceView.h"
#include "mainwindow/ui/Window1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct Answer {
    QString startedIn;
    QString chosen;
};

template <typename Open>
Answer run(Open open, const QString& file)
{
    Answer answer;
    std::function<void()> poll = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, poll);
            return;
        }
        answer.startedIn = QDir(dialog->directory().absolutePath()).canonicalPath();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
    };
    QTimer::singleShot(0, poll);
    answer.chosen = open();
    return answer;
}

} // namespace

TEST(SettingsFileDialogs, StartInTheLastFolderElseDocumentsElseHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString root = QDir(home.path()).canonicalPath();
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());

    cv::Window1 window;
    cv::Window1MaintenanceView view(window);
    const auto exportDialog = [&] { return view.chooseExportFile(QStringLiteral("Label Printer.PPrf")); };
    const auto importDialog = [&] { return view.chooseImportFile(); };

    // No documents folder yet: both start at home.
    EXPECT_EQ(run(exportDialog, QString()).startedIn, root);
    EXPECT_EQ(run(importDialog, QString()).startedIn, root);

    ASSERT_TRUE(QDir(root).mkpath("Documents"));
    EXPECT_EQ(run(exportDialog, QString()).startedIn, root + "/Documents");
    EXPECT_EQ(run(importDialog, QString()).startedIn, root + "/Documents");

    // A file saved elsewhere: both dialogs start there from then on.
    ASSERT_TRUE(QDir(root).mkpath("shared/printers"));
    const QString saved = root + "/shared/printers/Label Printer.PPrf";
    EXPECT_EQ(run(exportDialog, saved).chosen, saved);
    EXPECT_EQ(run(importDialog, QString()).startedIn, root + "/shared/printers");
    EXPECT_EQ(run(exportDialog, QString()).startedIn, root + "/shared/printers");

    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}
