#pragma once

#include <QString>
#include <QStringList>

namespace cv {

class MainWindowHost;

// What the start-up sequence asks of the rest of the program. The default
// implementation calls the real modules (settings, privileged commands,
// driver installation); tests replace single steps.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    // UtilityMod::SetDriverType.
    virtual void setDriverType();
    // Both administrator credentials held (MainMod::credentials()).
    virtual bool credentialsHeld();
    // Shows the administrator prompt modally; returns when it has closed.
    // The default runs the prompt the widget layer installed (setPrompt).
    virtual void showAdminPrompt();
    // A quit was requested (Cancel in the administrator prompt).
    virtual bool quitRequested();
    // UtilityMod::SetPrintSetDefaults.
    virtual void setPrintSetDefaults();
    // DriverMod::makeFolders.
    virtual void makeFolders();
    // DriverMod::installDriverParts; false when failures were listed (the
    // program's quit has been requested).
    virtual bool installDriverParts();
    // App().supportLoc().
    virtual QString supportLoc();
    // One command line with administrator rights (MainMod::doSecureShell).
    virtual bool runPrivileged(const QString& line);
    // Lets the event loop run once.
    virtual void processEvents();

    // The administrator prompt of the widget layer (askwin); none headless.
    static void setPromptFunction(void (*prompt)());
};

// The main window's open handler: the steps from a freshly built main window
// to the wizard's first page with the driver installed and the sharing socket
// bound. Each step runs to its end before the next; after a quit request
// nothing further runs.
class StartupSequence {
public:
    static constexpr int kStartHeight = 310;
    static constexpr int kWizardHeight = 320;

    StartupSequence(MainWindowHost& window, StartupServices& services);

    // Runs the sequence. True when it ran to its end (the socket step was
    // reached), false when it stopped at a quit request.
    bool run();

    // The steps that ran, by name, in order (diagnostics and tests).
    const QStringList& stepsRun() const { return m_steps; }

    // Step 17: every item of the support folder's Debug folder gets mode 755
    // with administrator rights where it has another mode. Symbolic links
    // are left alone.
    static void fixDebugPermissions(StartupServices& services);

    // The header's texts.
    static QString titleText();
    static QString makeText(const QString& driverType);

private:
    void step(const char* name);
    MainWindowHost& m_window;
    StartupServices& m_services;
    QStringList m_steps;
};

// Window1.Event_Open with the real services.
bool runStartupSequence(MainWindowHost& window);

} // namespace cv
