/*
 * Runs a MaintenanceController without any window or dialog. PlainView and PlainHost answer
 * questions from fields a test sets beforehand, and record in other fields what they were told or
 * asked. AdjustFixture builds a fresh controller over its view before each test; installShop then
 * creates a real queue and selects it in that view. Print settings live in UtilityMod, shared by
 * the whole process, so set-up and installShop put the ones they rely on into a known state. The
 * fixture creates no PlainHost; a test that needs one makes its own.
 */
#pragma once

// The maintenance tab's logic over a plain view, with a queue "Shop Printer"
// installed on the private scheduler as the wizard installs it.
#include "MaintenanceFixture.h"

#include "app/AppState.h"
#include "maintenance/MaintenanceController.h"
#include "maintenance/MaintenanceView.h"
#include "ppd/PpdReadBack.h"
#include "ppd/PpdWriter.h"
#include "queue/InstallHost.h"
#include "queue/QueueInstall.h"

#include <QDirIterator>
#include <QFile>

#include <functional>
#include <memory>
#include <optional>

namespace cv::test {

// The tab's view as plain values; the adjust windows are functions.
class PlainView final : public MaintenanceView {
public:
    QList<maintenance::QueueRow> rows;
    // -1 means no row is selected. Any other value must be a valid index into rows, because
    // queueMenuText and queueMenuTag check only the sign.
    int selected = -1;
    QString port, name;
    bool queueButtons = true;
    QString pause, delay, chunk;
    bool debugChecked = false;
    // Stands for a window's whole run. A replacement can change this view's fields as a user would
    // before returning its result; the default changes nothing and returns false.
    std::function<bool()> window = [] { return false; };
    int windowsShown = 0;
    int heightRestored = 0;
    int loaderShown = 0;
    // The first two are answers returned to the controller, empty unless a test sets them; the
    // last two record what it passed in.
    QString exportPath, importPath, suggested, revealed;
    int choosers = 0;
    bool fromTest = false;

    // A row lists the display name first, the reverse of the parameter order here. The port field
    // receives the queue name, not a device address.
    void choose(const QString& queue, const QString& display)
    {
        rows = { { display, queue } };
        selected = 0;
        port = queue;
        name = display;
    }

    void setQueueRows(const QList<maintenance::QueueRow>& r) override { rows = r; }
    void setNoPrintersRow() override
    {
        rows.clear();
        selected = -1;
    }
    int queueRowCount() const override { return int(rows.size()); }
    int selectedQueueRow() const override { return selected; }
    void selectQueueRow(int row) override { selected = row; }
    QString queueMenuText() const override { return selected >= 0 ? rows.at(selected).displayName : QString(); }
    QString queueMenuTag() const override { return selected >= 0 ? rows.at(selected).queue : QString(); }
    void setQueueMenuEnabled(bool) override { }
    void setListBusy(bool) override { }
    void setQueueButtonsEnabled(bool enabled) override { queueButtons = enabled; }
    void setCalibrateEnabled(bool) override { }
    void setResetEnabled(bool) override { }
    bool maintenanceTabShown() const override { return true; }
    // The order is delay, chunk, pause. All three are strings, so swapped arguments would still
    // compile.
    void setOptionFields(const QString& d, const QString& c, const QString& p) override
    {
        delay = d;
        chunk = c;
        pause = p;
    }
    QString sendText() const override { return {}; }
    // Counts showings only: show, hide, show gives 2.
    void setLoadingShown(bool shown) override { loaderShown += shown ? 1 : 0; }
    QString gport() const override { return port; }
    QString gname() const override { return name; }
    void setChosenQueue(const QString& p, const QString& n) override
    {
        port = p;
        name = n;
    }
    void showMessagePage(const QString&) override { }
    void setMessagePageText(const QString&, int) override { }
    void finishMessagePage() override { }
    void quitApplication() override { }
    QString pauseText() const override { return pause; }
    QString delayText() const override { return delay; }
    QString chunkText() const override { return chunk; }
    void setDebugChecked(bool checked) override { debugChecked = checked; }
    // The three windows share one function and one counter, so windowsShown tells how many ran but
    // not which.
    bool runAdvancedSettings() override { return run(); }
    bool runExtractionWindow() override { return run(); }
    bool runSizeEditor() override { return run(); }
    void restoreTabHeight() override { ++heightRestored; }
    QString chooseExportFile(const QString& s) override
    {
        suggested = s;
        return exportPath;
    }
    QString chooseImportFile() override { return importPath; }
    void revealFile(const QString& path) override { revealed = path; }
    void showConnectionChooser() override { ++choosers; }
    void setFromTest(bool f) override { fromTest = f; }
    void runEventsFor(int) override { }
    void showQueueViewer(const QString&, const QString&, const maintenance::ViewerState&) override { }

private:
    bool run()
    {
        // Counted before the call, so the function already sees 1 during the first window.
        ++windowsShown;
        return window();
    }
};

// Answers the test print's questions: a size row, a sample document.
class PlainHost final : public InstallHost {
public:
    // Registered for exactly the object's lifetime. Keep one at a time: destroying either of two
    // passes nullptr, whichever was installed last.
    PlainHost() { install(this); }
    ~PlainHost() override { install(nullptr); }
    // Holds 0 by default, which is an answer; a test assigns std::nullopt to give none.
    std::optional<int> sizeAnswer = 0;
    QStringList sizeRows;
    QString sample;
    int sampleAsked = 0;
    QList<int> states;
    int notSent = 0;

    void InstallStatus(int state) override { states << state; }
    void testPrintNotSent() override { ++notSent; }
    std::optional<int> askTestLabelSize(const QStringList& rows) override
    {
        sizeRows = rows;
        return sizeAnswer;
    }
    // The answer travels through UtilityMod::extractionImage, not a return value. With an empty
    // sample the request is counted and the image stays as it was.
    void chooseSamplePage() override
    {
        ++sampleAsked;
        if (!sample.isEmpty())
            UtilityMod::extractionImage = sample;
    }
    bool optionKeyHeld() override { return false; }
};

// A file that cannot be opened gives the same empty result as an empty file, so check for content
// before comparing two results.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AdjustFixture : public MaintenanceFixture {
protected:
    explicit AdjustFixture(PrivateCupsd::Options options = {})
        : MaintenanceFixture(std::move(options))
    {
    }
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        UtilityMod::SetDriverTypeFor("Datamax");
        UtilityMod::eol = QStringLiteral("\r");
        UtilityMod::spe = QStringLiteral("\"");
        UtilityMod::extractionImage.clear();
        m_controller = std::make_unique<MaintenanceController>(m_view);
    }
    void TearDown() override
    {
        // The controller goes first, so it no longer exists while the base class tears down its
        // part.
        m_controller.reset();
        UtilityMod::extractionImage.clear();
        MaintenanceFixture::TearDown();
    }

    // Installs "Shop Printer" (queue ShopPrinter) printing to the fake printer,
    // as the wizard's Install does, and chooses it in the view; `model` names
    // its catalogue model.
    void installShop(const QList<LabelSize>& sizes, bool extrac = false, const QString& model = {})
    {
        // Defaults come first so that they cannot overwrite the values set below.
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::printerVars.setFlag("isInstalling", false);
        UtilityMod::printerVars.setText("Connection", "TCP-IP RAW (Jet Direct)");
        UtilityMod::printerVars.setText("Address", QString("127.0.0.1:%1").arg(m_printer.port()));
        UtilityMod::printerVars.setText("Name", "Shop Printer");
        UtilityMod::printerVars.setText("Location", "Back Room");
        UtilityMod::printerVars.setText("Make", App().driverType);
        UtilityMod::printerVars.setFlag("extrac", extrac);
        if (!model.isEmpty())
            UtilityMod::printerVars.setText("Model", model);
        UtilityMod::clearSizes();
        UtilityMod::sizes = sizes;
        // A failed ASSERT leaves only this helper, which must therefore return void; the test body
        // carries on unless it checks HasFatalFailure.
        ASSERT_TRUE(UtilityMod::MakePPD().ok);
        // The driver's filter, as the driver installation puts it in place.
        ASSERT_TRUE(
            test::PrivateCupsd::writeExecutable(SystemPaths::instance().filtersFolder() + UtilityMod::rasterName,
                "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n"));
        // The filter script written above passes data through unchanged, from the file named in
        // its sixth argument or else from standard input. If the install fails, the collected
        // dialog messages are printed.
        ASSERT_TRUE(UtilityMod::Installprinter(UtilityMod::recordConnectionKind(), false))
            << m_dialogs.messages.join('|').toStdString();
        m_view.choose("ShopPrinter", "Shop Printer");
        m_copy = ppd::ppdCopyPath("ShopPrinter");
        ASSERT_TRUE(QFile::exists(m_copy));
        // What is in memory now must not matter: every road reads the copy back.
        UtilityMod::SetPrintSetDefaults();
        // Deliberately differs from the installed "Shop Printer", so a result showing this name
        // came from memory and not from the copy.
        UtilityMod::printerVars.setText("Name", "Other Printer");
        UtilityMod::printerVars.setText("defHeat", "99");
        // The Maintenance tab works on installed queues.
        UtilityMod::printerVars.setFlag("isInstalling", false);
    }
    // Returns lpstat's whole line, not the bare device address, so look for the address within it.
    QString deviceOf(const QString& queue) const { return lpstat({ "-v", queue }).trimmed(); }
    QString locationOf(const QString& queue) const
    {
        const QString out = lpstat({ "-l", "-p", queue });
        const qsizetype at = out.indexOf("Location:");
        // Skips the 9 characters of "Location:" and keeps the rest of that line: "Location: Back
        // Room" gives "Back Room". Without the label the result is a null string.
        return at < 0 ? QString() : out.mid(at + 9).section('\n', 0, 0).trimmed();
    }
    // The PPD the scheduler keeps for the queue: lpadmin replaces it.
    QByteArray schedulerPpd(const QString& queue) const
    {
        // Searches the private scheduler's folder at every depth and takes the first match; no
        // match gives empty bytes. Read it before and after an action to see whether the PPD
        // changed.
        QDirIterator it(m_cupsd.folder(), { queue + ".ppd" }, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? fileBytes(it.next()) : QByteArray();
    }

    PlainView m_view;
    // Declared after m_view, so it is also destroyed before the view if TearDown has not reset it.
    std::unique_ptr<MaintenanceController> m_controller;
    // Empty until installShop has installed the queue.
    QString m_copy;
};

} // namespace cv::test
