/*
 * Brings a freshly built main window to the wizard's first page in a fixed order of steps. run()
 * drives the window through MainWindowHost and everything else through StartupServices, whose
 * defaults forward to the real modules. It stops early when a quit is requested, the credentials
 * are missing or the driver installation fails. The privileged steps come after the credential
 * check because they depend on it.
 */
#include "app/StartupSequence.h"

#include "app/AppState.h"
#include "app/MainWindowHost.h"
#include "platform/Command.h"
#include "platform/SystemPaths.h"
#include "privileged/DriverMod.h"
#include "privileged/MainMod.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cv {

namespace {

// Null until setPromptFunction is called. Without a prompt showAdminPrompt returns at once, and
// run() then stops if the credentials are not held.
void (*g_prompt)() = nullptr;

} // namespace

void StartupServices::setPromptFunction(void (*prompt)()) { g_prompt = prompt; }

void StartupServices::setDriverType() { UtilityMod::SetDriverType(); }
bool StartupServices::credentialsHeld() { return MainMod::credentials().held(); }
void StartupServices::showAdminPrompt()
{
    if (g_prompt)
        g_prompt();
}
bool StartupServices::quitRequested() { return MainMod::credentials().quiter; }
void StartupServices::setPrintSetDefaults() { UtilityMod::SetPrintSetDefaults(); }
void StartupServices::makeFolders() { DriverMod::makeFolders(); }
bool StartupServices::installDriverParts()
{
    // The call's outcome is read from the shared error list: an empty list afterwards means
    // success.
    DriverMod::installDriverParts();
    return DriverMod::fileErrors.isEmpty();
}
QString StartupServices::supportLoc() { return App().supportLoc(); }
bool StartupServices::runPrivileged(const QString& line) { return MainMod::doSecureShell(line); }
void StartupServices::processEvents() { QCoreApplication::processEvents(); }

StartupSequence::StartupSequence(MainWindowHost& window, StartupServices& services)
    : m_window(window)
    , m_services(services)
{
}

QString StartupSequence::titleText() { return QStringLiteral("Corvantis Thermal Printer Utility"); }
QString StartupSequence::makeText(const QString& driverType) { return QStringLiteral("For ") + driverType; }

// Called before the step's action, so the last name recorded is the step at which a run stopped,
// for example "prompt" after a cancelled prompt.
void StartupSequence::step(const char* name) { m_steps.append(QString::fromLatin1(name)); }

bool StartupSequence::run()
{
    m_steps.clear();
    step("drag");
    m_window.makeMovableByBackground();
    step("mainWindow");
    UtilityMod::MainWindow = m_window.mainWindowObject();
    // A quit requested before the start ends the run here, with only "drag" and "mainWindow"
    // recorded.
    if (m_services.quitRequested())
        return false;

    step("height310");
    m_window.setHeightNow(kStartHeight);
    step("loader");
    m_window.createLoader();
    step("driverType");
    m_services.setDriverType();
    step("header");
    // Has to follow setDriverType: until then driverType still holds its initial value and the
    // header would show that.
    m_window.setHeaderTexts(titleText(), makeText(App().driverType));

    if (!m_services.credentialsHeld()) {
        step("prompt");
        m_services.showAdminPrompt();
    }
    // Cancel in the prompt requested the quit: nothing further runs.
    if (m_services.quitRequested() || !m_services.credentialsHeld())
        return false;

    step("defaults");
    m_services.setPrintSetDefaults();
    step("folders");
    m_services.makeFolders();
    step("installTab");
    m_window.showTabPanelPage(0);
    step("driverParts");
    // A quit can also be requested while the installation runs, so it is tested again before the
    // main interface appears.
    if (!m_services.installDriverParts() || m_services.quitRequested())
        return false;

    step("mainInterface");
    m_window.showMainInterface();
    step("wizardStart");
    m_window.showWizardPage(0);
    step("height320");
    // Does not wait for the resize, so the steps below run while the window grows from 310 to 320.
    m_window.animateHeight(kWizardHeight);
    step("printFrom");
    m_window.loadPrintFromList();
    step("debugPerms");
    fixDebugPermissions(m_services);
    step("socket");
    // The result does not affect the return value: true means this step was reached, not that the
    // port was bound.
    m_window.bindSharingSocket();
    return true;
}

void StartupSequence::fixDebugPermissions(StartupServices& services)
{
    const QString support = services.supportLoc();
    if (support.isEmpty())
        return;
    const QString debug = QDir(support).filePath(QStringLiteral("Debug"));
    // isDir() follows links, so a link to a folder needs the second test to be turned away.
    if (!QFileInfo(debug).isDir() || QFileInfo(debug).isSymLink())
        return;
    // Lists the direct entries, hidden ones included. Deeper content is reached through -R, and
    // only below an entry whose own mode differs from 755.
    const QFileInfoList items = QDir(debug).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QString chmod = SystemPaths::instance().tool(Tool::Chmod);
    for (const QFileInfo& item : items) {
        // A link is never followed by a command run as root.
        if (!item.isSymLink() && item.exists()) {
            // An entry with mode 644 gets the chmod command; one with 755 or with an empty mode
            // gets none.
            const QString mode = DriverMod::modeOf(item.absoluteFilePath());
            if (!mode.isEmpty() && mode != QLatin1String("755"))
                services.runPrivileged(chmod + QStringLiteral(" -R 755 ") + shellQuote(item.absoluteFilePath()));
        }
        // Runs once per entry, skipped ones included, so the window keeps responding through a
        // long folder.
        services.processEvents();
    }
}

bool runStartupSequence(MainWindowHost& window)
{
    StartupServices services;
    StartupSequence sequence(window, services);
    return sequence.run();
}

} // namespace cv
