#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cv {

// What queue installation and test printing need of the main window: its
// install status page, the test-label size question, the sample-page chooser
// and the Option key. The main window installs itself; without one the
// operations run headless (no status, first size, no sample chooser).
class InstallHost {
public:
    virtual ~InstallHost() = default;

    // Install status: 2 printing, 0 sent, 1 finished; other values do nothing.
    virtual void InstallStatus(int state) = 0;
    // The test print after status 2 sent nothing (no size or sample page was
    // chosen, the label could not be made, or lpr did not take it in time or
    // refused it): nothing is asked about it, and the host goes back to where
    // the test print was started.
    virtual void testPrintNotSent() = 0;
    // The size question: rows in list order; the chosen row, or nothing when
    // the window was closed without an answer.
    virtual std::optional<int> askTestLabelSize(const QStringList& rows) = 0;
    // Lets the user choose the sample page; it is stored in
    // UtilityMod::extractionImage, which is left unchanged when none is chosen.
    virtual void chooseSamplePage() = 0;
    // The Option key's state at this moment.
    virtual bool optionKeyHeld() = 0;

    static InstallHost* current();
    static void install(InstallHost* host);
};

} // namespace cv
