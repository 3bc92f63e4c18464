#pragma once

#include "extraction/presets/ExtractionPresets.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/GridDisplayListbox.h"
#include "platform/ui/ElidingComboBox.h"
#include "queue/InstallHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QKeyEvent;

namespace cv {

namespace BonjourModule {
class BonjourControl;
}
class AuthorizationShell;
class TetherlyClient;
class WindowAnimator;
class MaintenanceController;
class Window1MaintenanceView;
class WizardController;
class Window1WizardView;
struct ControlRow;
class Window1;

// Builds the main window's hidden pages when that has not happened yet.
void buildHiddenPagesOf(Window1* window);

// A control member of the main window. The controls of pages not shown at
// the first paint are built after it; reading such a member before then
// builds those pages first, so no caller ever sees a control that does not
// exist yet.
template <class T>
class WindowControl {
public:
    using element_type = T;
    explicit WindowControl(Window1* owner)
        : m_owner(owner)
    {
    }
    WindowControl(const WindowControl&) = default;
    WindowControl& operator=(const WindowControl&) = delete;
    WindowControl& operator=(T* control)
    {
        m_control = control;
        return *this;
    }

    T* get() const
    {
        if (!m_control)
            buildHiddenPagesOf(m_owner);
        return m_control;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    Window1* m_owner;
    T* m_control = nullptr;
};

// The utility's main window: a header band, the tab bar and two tabs
// (Install: the setup wizard's 24 pages; Maintenance) and a status page shown
// while the driver is uninstalled. Every control is built from the layout
// tables at its absolute place and is a member under its own name, so other
// windows and modules reach `Window1.EditField5` and the like. Handlers are
// the slots named control_event; the subsystems that own them fill them in.
class Window1 : public QWidget, public InstallHost {
    Q_OBJECT
public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    static constexpr int kWidth = 736;
    static constexpr int kStartHeight = 316;

    // Page values of the panels.
    static constexpr int kInstallTab = 0; // TabPanel1: the wizard
    static constexpr int kMaintenanceTab = 2; // TabPanel1: the maintenance page
    static constexpr int kMainInterface = 0; // mainPanel
    static constexpr int kStatusPage = 1; // mainPanel
    // The maintenance page's Option group, in the order it is shown or hidden.
    QList<QWidget*> optionGroup() const;
    // The Option key went down in this window: on the Maintenance tab the
    // Option group is shown, as when the tab is chosen with the key held
    // (a window manager may take Option+click for itself).
    void optionKeyPressed();

    // The open main window; null when none exists.
    static Window1* current();

    // ---- Install status page and test-label questions (InstallHost) ---------
    // 2 printing, 0 sent, 1 finished; other values do nothing.
    void InstallStatus(int state) override;
    void testPrintNotSent() override;
    std::optional<int> askTestLabelSize(const QStringList& rows) override;
    void chooseSamplePage() override;
    bool optionKeyHeld() override;
    // The open main window, created and shown when none exists.
    static Window1& instance();

    // The setup wizard's logic over this window's pages (made on first use).
    WizardController& wizard();
    // The maintenance tab's logic over this window's controls (made on first use).
    MaintenanceController& maintenance();

    // ---- Cross-window values ------------------------------------------------
    bool appOpen = false;
    bool dontReload = false;
    bool extracWinOpen = false;
    bool fromTest = false;
    QString gname;
    QString gport;
    QPointer<QDialog> loader; // the loading window (start-up sequence)
    QPointer<QWidget> pre; // a preset's sample preview window
    int retval = 0;
    QString ShellReturned;
    int tries = 0;
    QList<extracSetting> extractions; // the stored extraction presets, read at start

    // ---- Heights ------------------------------------------------------------
    // Animated change of the height (0.2 s, linear); a new change stops a
    // running one. The width stays 736 and the top edge stays put.
    void animateHeight(int height);
    // The tab bar's animated resize; the same mechanism and rules.
    void smoothResize(int height);
    // Sets the height at once, stopping any running change.
    void setHeightNow(int height);
    // The height the running or last change leads to.
    int targetHeight() const { return m_targetHeight; }
    // The animator in use (not owned); nullptr restores the real one.
    void setAnimator(WindowAnimator* animator);

    // ---- Sheets -------------------------------------------------------------
    // Shows a dialog as a sheet: window-modal, at the top centre of this window.
    void showSheet(QDialog* dialog);
    int execSheet(QDialog* dialog);

    // ---- Pictures -----------------------------------------------------------
    // The picture of a name (tab icons and the like); the application's
    // picture accessors install the lookup. Without one: a null picture.
    static std::function<QPixmap(const QString&)> pictureLookup;
    static QPixmap picture(const QString& name);

    // ---- Building -----------------------------------------------------------
    // A control by name (building the hidden pages first when it is on one).
    QWidget* control(const QString& name) const;
    // Every control in creation order.
    const QStringList& controlNames() const { return m_order; }
    // Events of the tables whose handler could not be connected (empty when all are).
    const QStringList& unwiredEvents() const;
    // The controls of pages not shown when the window opens are built after
    // its first paint, or before that as soon as anything reaches for one
    // (a control member, control(), a page panel showing another page).
    // Building them more than once does nothing.
    void buildHiddenPages();
    bool hiddenPagesBuilt() const;
    // Layout tables, one per part of the window, in creation order.
    static const QList<ControlRow>& frameRows();
    static const QList<ControlRow>& installRows0to9();
    static const QList<ControlRow>& installRows10to23();
    static const QList<ControlRow>& outsideRows();

    // ---- Controls, in creation order -------------------------------------------
    // Frame and status page.
    WindowControl<PagePanel> mainPanel { this };
    WindowControl<RectangleShape> Rectangle1 { this };
    WindowControl<Label> checkingInstallLbl { this };
    WindowControl<ProgressWheel> loadCanv { this };
    WindowControl<QPushButton> unCompBtn { this };
    WindowControl<GridDisplayListbox> MainTabs { this };
    WindowControl<PagePanel> TabPanel1 { this };
    // Maintenance page: the Option group.
    WindowControl<RectangleShape> Rectangle6 { this };
    WindowControl<QPushButton> pauseSaveBtn { this };
    WindowControl<QLineEdit> pauseTxt { this };
    WindowControl<Label> pauseLbl { this };
    WindowControl<QPushButton> delChunkSaveBtn { this };
    WindowControl<QLineEdit> chunkTxt { this };
    WindowControl<Label> chunkLbl { this };
    WindowControl<QLineEdit> delayTxt { this };
    WindowControl<Label> delayLbl { this };
    WindowControl<QCheckBox> debugChk { this };
    WindowControl<Label> debugLbl { this };
    WindowControl<QPushButton> sendBtn { this };
    WindowControl<QLineEdit> sendTxt { this };
    WindowControl<Label> sendLbl { this };
    // Maintenance page: command rows.
    WindowControl<QPushButton> maintTestBtn { this };
    WindowControl<Label> StaticText322 { this };
    WindowControl<QPushButton> maintQueueBtn { this };
    WindowControl<Label> StaticText3221 { this };
    WindowControl<QPushButton> maintIntNameBtn { this };
    WindowControl<Label> StaticText32211 { this };
    WindowControl<QPushButton> maintDelBtn { this };
    WindowControl<Label> uninstLbl { this };
    WindowControl<QPushButton> uninstBtn { this };
    WindowControl<Label> StaticText3222 { this };
    WindowControl<QPushButton> maintAdjDefBtn { this };
    WindowControl<Label> StaticText32221 { this };
    WindowControl<QPushButton> maintAdjExtracBtn { this };
    WindowControl<Label> StaticText32212 { this };
    WindowControl<QPushButton> maintExportBtn { this };
    WindowControl<QPushButton> maintImportBtn { this };
    WindowControl<Label> StaticText32222 { this };
    WindowControl<QPushButton> maintAdjPageBtn { this };
    // The wizard.
    WindowControl<PagePanel> PagePanel3 { this };
    WindowControl<Label> startLbl2 { this };
    WindowControl<QPushButton> startNextBtn { this };
    WindowControl<QComboBox> connectionPop { this };
    WindowControl<Label> StaticText131 { this };
    WindowControl<QPushButton> nextBtn3 { this };
    WindowControl<PagePanel> PagePanel4 { this };
    WindowControl<QComboBox> printerPop { this };
    WindowControl<Label> StaticText1311 { this };
    WindowControl<QLineEdit> EditField6 { this };
    WindowControl<Label> StaticText20 { this };
    WindowControl<QLineEdit> EditField5 { this };
    WindowControl<Label> StaticText17 { this };
    WindowControl<Label> StaticText18 { this };
    WindowControl<QCheckBox> CheckBox1 { this };
    WindowControl<Canvas> valIPCanv { this };
    WindowControl<QComboBox> PopupMenu5 { this };
    WindowControl<Label> StaticText171 { this };
    WindowControl<Label> collected { this };
    WindowControl<QPushButton> nextBtn4 { this };
    WindowControl<QComboBox> printerModelPop { this };
    WindowControl<QPushButton> nextBtn5 { this };
    WindowControl<Label> StaticText13111 { this };
    WindowControl<QLineEdit> EditField3 { this };
    WindowControl<Label> StaticText9 { this };
    WindowControl<QPushButton> nextBtn7 { this };
    WindowControl<Label> locationLbl { this };
    WindowControl<QLineEdit> EditField4 { this };
    WindowControl<QPushButton> backBtn3 { this };
    WindowControl<QPushButton> backBtn4 { this };
    WindowControl<QPushButton> backBtn5 { this };
    WindowControl<QPushButton> backBtn7 { this };
    WindowControl<QPushButton> backBtn8 { this };
    WindowControl<QPushButton> nextBtn8 { this };
    WindowControl<Label> StaticText16 { this };
    WindowControl<QPushButton> backBtn6 { this };
    WindowControl<QPushButton> ribbonNoBtn { this };
    WindowControl<Label> infoLblRibbon { this };
    WindowControl<QPushButton> ribbonYesBtn { this };
    WindowControl<QPushButton> printFromSalesForceNoBtn { this };
    WindowControl<Label> printFromSalesForceLbl { this };
    WindowControl<QPushButton> printFromSalesForceYesBtn { this };
    WindowControl<QPushButton> printFromSalesForceBackBtn { this };
    WindowControl<Canvas> completeIcon { this };
    WindowControl<Label> instCompLbl { this };
    WindowControl<Label> instCompLbl2 { this };
    WindowControl<QPushButton> instAnotherBtn { this };
    WindowControl<ElidingComboBox> sizesPop { this };
    WindowControl<QPushButton> nextBtn9 { this };
    WindowControl<QPushButton> backBtn81 { this };
    WindowControl<QPushButton> sizeAddBtn { this };
    WindowControl<Label> sizeDesclbl { this };
    WindowControl<QComboBox> measPop { this };
    WindowControl<QLineEdit> heiTxt { this };
    WindowControl<QLineEdit> widTxt { this };
    WindowControl<QLineEdit> sizNameFld { this };
    WindowControl<QPushButton> sizeCancelBtn { this };
    WindowControl<QPushButton> AddPrinterBackBtn { this };
    WindowControl<Label> locationLbl111 { this };
    WindowControl<QLineEdit> nameFld2 { this };
    WindowControl<QPushButton> nextBtn12 { this };
    WindowControl<QPushButton> backBtn8112 { this };
    WindowControl<Canvas> upsCanv { this };
    WindowControl<QPushButton> printFromUPSNoBtn { this };
    WindowControl<QPushButton> printFromUPSYesBtn { this };
    WindowControl<Label> printFromUPSLbl { this };
    WindowControl<Label> labelSizeListLbl { this };
    WindowControl<QTreeWidget> sizesLst { this };
    WindowControl<Label> Label3 { this };
    WindowControl<Label> checkingInstallLbl1 { this };
    WindowControl<ProgressWheel> printInstallSpin { this };
    WindowControl<Label> locationLbl112 { this };
    WindowControl<QPushButton> nextBtn821 { this };
    WindowControl<QPushButton> backBtn81131 { this };
    WindowControl<QPushButton> defLblSizBtn { this };
    WindowControl<QComboBox> courierPop { this };
    WindowControl<QPushButton> custsizebut { this };
    WindowControl<QPushButton> backBtn81111 { this };
    WindowControl<Label> StaticText13112 { this };
    WindowControl<QComboBox> printerPop1 { this };
    WindowControl<QPushButton> testAppleBtn { this };
    WindowControl<QPushButton> didPrintBtn { this };
    WindowControl<QPushButton> didNotPrintBtn { this };
    WindowControl<QPushButton> whatAppBackBtn { this };
    WindowControl<QPushButton> whatAppNextBtn { this };
    WindowControl<QComboBox> courierPop1 { this };
    WindowControl<Label> locationLbl1121 { this };
    WindowControl<Label> startLbl { this };
    WindowControl<QPushButton> backBtn8113111 { this };
    WindowControl<QPushButton> backBtn82111 { this };
    WindowControl<QComboBox> labeltypepop { this };
    WindowControl<Label> locationLbl11211 { this };
    WindowControl<RoundRectangle> RoundRectangle1 { this };
    WindowControl<QPushButton> addPrinterBtn { this };
    WindowControl<QPushButton> backBtn20 { this };
    WindowControl<QPushButton> nextBtn20 { this };
    WindowControl<QComboBox> ditherpop { this };
    WindowControl<Label> locationLbl112111 { this };
    WindowControl<Label> locationLbl112112 { this };
    WindowControl<QPushButton> amazNoBtn { this };
    WindowControl<QPushButton> amazYesBtn { this };
    WindowControl<Label> locationLbl1 { this };
    WindowControl<QPushButton> PushButton10 { this };
    WindowControl<QPushButton> nextBtn10 { this };
    WindowControl<QPushButton> backBtn82 { this };
    WindowControl<QPushButton> nextBtn11 { this };
    WindowControl<QPushButton> backBtn811 { this };
    WindowControl<Label> locationLbl11 { this };
    WindowControl<QPushButton> customExtracBtn { this };
    WindowControl<QComboBox> extracPresetPop { this };
    WindowControl<Label> Label1 { this };
    WindowControl<Label> Label2 { this };
    WindowControl<QPushButton> backBtn8113 { this };
    WindowControl<QComboBox> pageSizPop { this };
    WindowControl<Label> Label6 { this };
    WindowControl<QPushButton> printingFromBackBtn { this };
    WindowControl<QPushButton> printingFromNextBtn { this };
    WindowControl<QTreeWidget> printFromLst { this };
    WindowControl<Label> Label7 { this };
    WindowControl<Canvas> Canvas1 { this };
    WindowControl<QPushButton> printingLabelTypeBackBtn { this };
    WindowControl<QPushButton> printingLabelTypeNextBtn { this };
    WindowControl<QTreeWidget> printTypeLst { this };
    WindowControl<Label> Label8 { this };
    WindowControl<Label> Label9 { this };
    WindowControl<Canvas> selCourImg { this };
    WindowControl<QPushButton> remLblSizBtn { this };
    WindowControl<Label> StaticText32 { this };
    WindowControl<Label> Label10 { this };
    WindowControl<QPushButton> maintCalibrateBtn { this };
    WindowControl<Label> Label11 { this };
    WindowControl<QPushButton> maintResetPrinterBtn { this };
    // Maintenance page: the printer chooser band.
    WindowControl<RectangleShape> Rectangle4 { this };
    WindowControl<QPushButton> refrBtn { this };
    WindowControl<QComboBox> port { this };
    WindowControl<Label> StaticText31 { this };
    WindowControl<ProgressWheel> portloader { this };
    // Outside the visible width, header labels and non-visual members.
    WindowControl<QTreeWidget> ListBox1 { this };
    WindowControl<QTreeWidget> ListBox2 { this };
    QTimer* tmPoller = nullptr;
    WindowControl<Label> titleTxt { this };
    QTimer* IPCheckTimer = nullptr;
    WindowControl<QComboBox> PopupMenu3 { this };
    WindowControl<QPushButton> advSettBtn { this };
    WindowControl<Label> makeLbl { this };
    // The printer-sharing socket: made and bound by the start-up sequence
    // after the first paint (null until then).
    TetherlyClient* TetPrinterSocket = nullptr;
    // Runs one tool with administrator rights for Authorise; polled by
    // tmPoller, its output taken into ShellReturned.
    AuthorizationShell* authSh = nullptr;
    // The Bonjour browse control (left 760, top 7, 32 x 32: never seen),
    // registered with the Bonjour controls when made. A service it finds is
    // resolved and listed in the wizard's printer list; nothing starts its
    // browsing.
    BonjourModule::BonjourControl* BonjourControl1 = nullptr;

    // ---- Methods other subsystems fill ---------------------------------------
    // Refills a pop-up with the driver's installed queues (maintenance).
    void fillprintmenu(QComboBox* menu);
    // Fills the advanced settings window being opened from the settings record.
    void setadvanced();
    // Starts tmPoller and then authSh with the command line cut into the tool
    // and its arguments (no shell reads it): "OK", or "Error: " and the
    // shell's error number.
    QString Authorise(const QString& commandLine);

public slots:
    // The stored extraction presets into `extractions` and `printFromLst`
    // (once, from the start-up sequence).
    void loadPrintFromList();

    // ---- Event handlers (control_event) ---------------------------------------
    // Maintenance.
    void unCompBtn_Action();
    // Tab bar.
    void MainTabs_Open();
    void MainTabs_CellPaint(QPainter* g, int index);
    void MainTabs_SelectionChanged(int index);
    // Maintenance.
    void pauseSaveBtn_Action();
    void delChunkSaveBtn_Action();
    void debugChk_Action();
    void debugChk_Open();
    void sendBtn_Action();
    void maintTestBtn_Action();
    void maintQueueBtn_Action();
    void maintIntNameBtn_Action();
    void maintDelBtn_Action();
    void uninstBtn_Action();
    void maintAdjDefBtn_Action();
    void maintAdjExtracBtn_Action();
    void maintExportBtn_Action();
    void maintImportBtn_Action();
    void maintAdjPageBtn_Action();
    // Wizard.
    void PagePanel3_Change();
    void startNextBtn_Action();
    void connectionPop_Open();
    void connectionPop_Change();
    void nextBtn3_Action();
    void printerPop_Change();
    void EditField5_TextChange();
    bool EditField5_KeyDown(QKeyEvent* key);
    void PopupMenu5_Open();
    void PopupMenu5_Change();
    void nextBtn4_Action();
    void printerModelPop_Open();
    void printerModelPop_Change();
    void nextBtn5_Action();
    void nextBtn7_Action();
    void backBtn3_Action();
    void backBtn4_Action();
    void backBtn5_Action();
    void backBtn7_Action();
    void backBtn8_Action();
    // Label sizes.
    void nextBtn8_Action();
    // Wizard.
    void backBtn6_Action();
    void ribbonNoBtn_Action();
    void ribbonYesBtn_Action();
    void printFromSalesForceNoBtn_Action();
    void printFromSalesForceYesBtn_Action();
    void printFromSalesForceBackBtn_Action();
    void completeIcon_Paint(QPainter* g);
    void instAnotherBtn_Action();
    // Label sizes.
    void sizesPop_Open();
    void sizesPop_Change();
    void nextBtn9_Action();
    void backBtn81_Action();
    void sizeAddBtn_Action();
    void measPop_Change();
    void measPop_Open();
    void sizeCancelBtn_Action();
    // Wizard.
    void AddPrinterBackBtn_Action();
    // Presets.
    void nextBtn12_Action();
    void backBtn8112_Action();
    // Wizard.
    void printFromUPSNoBtn_Action();
    void printFromUPSYesBtn_Action();
    // Label sizes.
    bool sizesLst_KeyDown(QKeyEvent* key);
    bool sizesLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column);
    // Presets.
    void nextBtn821_Action();
    void backBtn81131_Action();
    // Label sizes.
    void defLblSizBtn_Action();
    void custsizebut_Action();
    // Wizard.
    void backBtn81111_Action();
    void printerPop1_Change();
    void testAppleBtn_Action();
    void didPrintBtn_Action();
    void didNotPrintBtn_Action();
    // Presets.
    void whatAppBackBtn_Action();
    void whatAppNextBtn_Action();
    // Wizard.
    void backBtn8113111_Action();
    void backBtn82111_Action();
    void addPrinterBtn_Action();
    void backBtn20_Action();
    void nextBtn20_Action();
    // Presets.
    void amazNoBtn_Action();
    void amazYesBtn_Action();
    void PushButton10_Action();
    void nextBtn10_Action();
    void backBtn82_Action();
    void nextBtn11_Action();
    void backBtn811_Action();
    void customExtracBtn_Action();
    void extracPresetPop_Change();
    void backBtn8113_Action();
    void printingFromBackBtn_Action();
    void printingFromNextBtn_Action();
    bool printFromLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column);
    bool printFromLst_CellTextPaint(QPainter* g, const QRect& cell, int row, int column);
    void printFromLst_Change();
    void printingLabelTypeBackBtn_Action();
    void printingLabelTypeNextBtn_Action();
    bool printTypeLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column);
    bool printTypeLst_CellTextPaint(QPainter* g, const QRect& cell, int row, int column);
    void printTypeLst_Change();
    bool printTypeLst_CellClick(int row, int column, int x, int y);
    void selCourImg_Paint(QPainter* g);
    // Label sizes.
    void remLblSizBtn_Action();
    // Maintenance.
    void maintCalibrateBtn_Action();
    void maintResetPrinterBtn_Action();
    void refrBtn_Action();
    void port_Change();
    // Privileged commands.
    void tmPoller_Action();
    void authSh_Completed();
    void authSh_DataAvailable();
    // Discovery.
    void IPCheckTimer_Action();
    // Advanced settings.
    void advSettBtn_Action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static const QList<const QList<ControlRow>*>& layoutTables();
    static bool onHiddenPage(const ControlRow& row);
    void buildRow(const ControlRow& row);
    void applyRow(const ControlRow& row, QWidget* widget);
    void wireEvents(const ControlRow& row, QWidget* widget);
    bool connectHandler(QWidget* widget, const char* signal, const QString& handler);
    QWidget* parentFor(const ControlRow& row) const;
    QPoint windowOrigin(const QWidget* widget) const;
    void setFocusOrders();
    void runOpenHandlers();
    QPushButton* keyButton(bool defaultButton) const;
    void startHeightChange(int height);
    void makeAuthorizationShell();
    void showOptionGroup(bool shown);
    // After a test print or rebuild started on the Maintenance tab: shows the
    // tab again, clears fromTest and gives true; otherwise false.
    bool returnToMaintenance();
    void watchOptionKey();
    // The preset of the chosen label-type row (an index into extractions), or -1.
    int chosenPreset() const;
    // Stores extractions[index] in the record; false (with its message) when
    // one of its values cannot be stored.
    bool storePreset(int index);

    QHash<QString, QWidget*> m_controls;
    QStringList m_order;
    QList<const ControlRow*> m_hiddenRows; // not built yet
    bool m_buildingPages = false;
    bool m_pagesQueued = false;
    QStringList m_unwired;
    QStringList m_openHandlers;
    QHash<QObject*, QString> m_keyDownHandlers;
    WindowAnimator* m_ownAnimator = nullptr;
    WindowAnimator* m_animator = nullptr;
    int m_targetHeight = kStartHeight;
    WizardController* m_wizard = nullptr;
    Window1WizardView* m_wizardView = nullptr;
    std::unique_ptr<Window1MaintenanceView> m_maintenanceView;
    std::unique_ptr<MaintenanceController> m_maintenance;
    QPointer<QDialog> m_exampleWindow; // "Show Example" on the page explaining extraction
};

} // namespace cv
