// Start-up draws first: the main window is painted before the driver checks
// begin, and the "Checking Installation" sheet is painted, sits at the top
// centre of the window's content and its bar moves while the checks run.
#include "app/ui/AppShell.h"
#include "platform/LaunchAgent.h"
#include "platform/SystemPaths.h"
#include "privileged/DriverMod.h"
#include "privileged/ui/collectWindow.h"
#include "settings/UtilityMod.h"

#include "DirectShell.h"
#include "ScriptedDialogs.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProgressBar>
#include <QTest>

using namespace cv;

namespace {

struct QuietAgent final : LaunchAgent {
    void stop(const QString&) override { }
    void unload(const QString&) override { }
    void load(const QString&) override { }
    void start(const QString&) override { }
};

// Counts the paints of one widget.
struct PaintCounter final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The widget layer's windows, with what was on screen when the checks began;
// failures are recorded instead of shown (the test bundle is empty).
struct ObservingUi final : DriverMod::InstallUi {
    DriverMod::InstallUi& real;
    PaintCounter& window;
    int windowPaintsAtStart = -1;
    int sheetPaintsAtStart = -1;
    QRect sheetFrame;
    explicit ObservingUi(DriverMod::InstallUi& r, PaintCounter& w)
        : real(r)
        , window(w)
    {
    }
    void showProgress(const QString& t) override
    {
        windowPaintsAtStart = window.paints;
        real.showProgress(t);
        sheetPaintsAtStart = collectWindow::instance()->paintCount();
        sheetFrame = collectWindow::instance()->frameGeometry();
    }
    void setProgressText(const QString& t) override { real.setProgressText(t); }
    void closeProgress() override { real.closeProgress(); }
    void keepAlive() override { real.keepAlive(); }
    void showErrors(const QStringList&) override { }
    void quit() override { }
};

} // namespace

TEST(FirstPaint, WindowAndSheetArePaintedBeforeTheChecks)
{
    test::TempRoot root;
    test::ScopedEnv resources("CORVANTIS_RESOURCES", QFile::encodeName(root("/Resources")));
    test::ScopedEnv backends("CORVANTIS_CUPS_BACKEND_DIR", QFile::encodeName(root("/backend")));
    test::ScopedEnv cups("CUPS_SERVER", QFile::encodeName(root("/no-scheduler.sock")));
    test::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(root("/home/.config")));
    test::ScopedEnv sharing("CORVANTIS_TETHERLY_LOCAL_PORT", "0"); // any free port
    SystemPaths::reload();
    UtilityMod::resetCaches();
    test::DirectShell shell;
    test::ScriptedDialogs dialogs;
    QuietAgent agent;
    LaunchAgent::install(&agent);
    installPrivilegedWidgets();
    PaintCounter counter;
    ObservingUi ui(DriverMod::installUi(), counter);
    DriverMod::setInstallUi(&ui);

    QWidget window;
    window.resize(736, 316);
    window.move(100, 120);
    window.installEventFilter(&counter);
    bool finished = false;
    AppShell::openMainWindow(&window, [&](bool) { finished = true; });
    EXPECT_EQ(ui.windowPaintsAtStart, -1); // nothing ran inside show()
    for (int i = 0; i < 1000 && !finished; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(finished);

    EXPECT_GT(ui.windowPaintsAtStart, 0);
    EXPECT_GT(ui.sheetPaintsAtStart, 0);
    // Top centre of the content: below the window's own title bar.
    const QRect content = window.geometry();
    EXPECT_GE(ui.sheetFrame.top(), content.top());
    EXPECT_LE(std::abs(ui.sheetFrame.center().x() - content.center().x()), 2); // rounding of the centres

    DriverMod::setInstallUi(nullptr);
    LaunchAgent::install(nullptr);
    UtilityMod::MainWindow = nullptr;
}

TEST(CheckingSheet, BarMovesWhileTheEventLoopRuns)
{
    QWidget window;
    window.resize(736, 316);
    window.show();
    collectWindow* sheet = collectWindow::instance(&window);
    sheet->showSheet();
    sheet->spin();
    sheet->setText(DriverMod::checkingText());
    ASSERT_TRUE(sheet->waitUntilPainted());
    const QImage first = sheet->loader->grab().toImage();
    bool moved = false;
    for (int i = 0; i < 50 && !moved; ++i) {
        QTest::qWait(20);
        moved = sheet->loader->grab().toImage() != first;
    }
    EXPECT_TRUE(moved);
    sheet->close();
}
