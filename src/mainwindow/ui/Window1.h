#pragma once

#include "extraction/presets/ExtractionPresets.h"
#include "queue/InstallHost.h"
#include "mainwindow/ui/Controls.h"
#include "mainwindow/ui/GridDisplayListbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QKeyEvent;

namespace cv {

class WindowAnimator;
class MaintenanceController;
class Window1MaintenanceView;
class WizardController;
class Window1WizardView;
struct ControlRow;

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
    static constexpr int kInstallTab = 0;       // TabPanel1: the wizard
    static constexpr int kMaintenanceTab = 2;   // TabPanel1: the maintenance page
    static constexpr int kMainInterface = 0;    // mainPanel
    static constexpr int kStatusPage = 1;       // mainPanel
    // The maintenance page's Option group, in the order it is shown or hidden.
    QList<QWidget*> optionGroup() const;

    // The open main window; null when none exists.
    static Window1* current();

    // ---- Install status page and test-label questions (InstallHost) ---------
    // 2 printing, 0 sent, 1 finished; other values do nothing.
    void InstallStatus(int state) override;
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
    QPointer<QDialog> loader;     // the loading window (start-up sequence)
    QPointer<QWidget> pre;        // a preset's sample preview window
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
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    // Every control in creation order.
    const QStringList& controlNames() const { return m_order; }
    // Events of the tables whose handler could not be connected (empty when all are).
    const QStringList& unwiredEvents() const { return m_unwired; }
    // Layout tables, one per part of the window, in creation order.
    static const QList<ControlRow>& frameRows();
    static const QList<ControlRow>& installRows0to9();
    static const QList<ControlRow>& installRows10to23();
    static const QList<ControlRow>& outsideRows();

    // ---- Controls, in creation order -------------------------------------------
    // Frame and status page.
    PagePanel* mainPanel = nullptr;
    RectangleShape* Rectangle1 = nullptr;
    Label* checkingInstallLbl = nullptr;
    ProgressWheel* loadCanv = nullptr;
    QPushButton* unCompBtn = nullptr;
    GridDisplayListbox* MainTabs = nullptr;
    PagePanel* TabPanel1 = nullptr;
    // Maintenance page: the Option group.
    RectangleShape* Rectangle6 = nullptr;
    QPushButton* pauseSaveBtn = nullptr;
    QLineEdit* pauseTxt = nullptr;
    Label* pauseLbl = nullptr;
    QPushButton* delChunkSaveBtn = nullptr;
    QLineEdit* chunkTxt = nullptr;
    Label* chunkLbl = nullptr;
    QLineEdit* delayTxt = nullptr;
    Label* delayLbl = nullptr;
    QCheckBox* debugChk = nullptr;
    Label* debugLbl = nullptr;
    QPushButton* sendBtn = nullptr;
    QLineEdit* sendTxt = nullptr;
    Label* sendLbl = nullptr;
    // Maintenance page: command rows.
    QPushButton* maintTestBtn = nullptr;
    Label* StaticText322 = nullptr;
    QPushButton* maintQueueBtn = nullptr;
    Label* StaticText3221 = nullptr;
    QPushButton* maintIntNameBtn = nullptr;
    Label* StaticText32211 = nullptr;
    QPushButton* maintDelBtn = nullptr;
    Label* uninstLbl = nullptr;
    QPushButton* uninstBtn = nullptr;
    Label* StaticText3222 = nullptr;
    QPushButton* maintAdjDefBtn = nullptr;
    Label* StaticText32221 = nullptr;
    QPushButton* maintAdjExtracBtn = nullptr;
    Label* StaticText32212 = nullptr;
    QPushButton* maintExportBtn = nullptr;
    QPushButton* maintImportBtn = nullptr;
    Label* StaticText32222 = nullptr;
    QPushButton* maintAdjPageBtn = nullptr;
    // The wizard.
    PagePanel* PagePanel3 = nullptr;
    Label* startLbl2 = nullptr;
    QPushButton* startNextBtn = nullptr;
    QComboBox* connectionPop = nullptr;
    Label* StaticText131 = nullptr;
    QPushButton* nextBtn3 = nullptr;
    PagePanel* PagePanel4 = nullptr;
    QComboBox* printerPop = nullptr;
    Label* StaticText1311 = nullptr;
    QLineEdit* EditField6 = nullptr;
    Label* StaticText20 = nullptr;
    QLineEdit* EditField5 = nullptr;
    Label* StaticText17 = nullptr;
    Label* StaticText18 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    Canvas* valIPCanv = nullptr;
    QComboBox* PopupMenu5 = nullptr;
    Label* StaticText171 = nullptr;
    Label* collected = nullptr;
    QPushButton* nextBtn4 = nullptr;
    QComboBox* printerModelPop = nullptr;
    QPushButton* nextBtn5 = nullptr;
    Label* StaticText13111 = nullptr;
    QLineEdit* EditField3 = nullptr;
    Label* StaticText9 = nullptr;
    QPushButton* nextBtn7 = nullptr;
    Label* locationLbl = nullptr;
    QLineEdit* EditField4 = nullptr;
    QPushButton* backBtn3 = nullptr;
    QPushButton* backBtn4 = nullptr;
    QPushButton* backBtn5 = nullptr;
    QPushButton* backBtn7 = nullptr;
    QPushButton* backBtn8 = nullptr;
    QPushButton* nextBtn8 = nullptr;
    Label* StaticText16 = nullptr;
    QPushButton* backBtn6 = nullptr;
    QPushButton* ribbonNoBtn = nullptr;
    Label* infoLblRibbon = nullptr;
    QPushButton* ribbonYesBtn = nullptr;
    QPushButton* printFromSalesForceNoBtn = nullptr;
    Label* printFromSalesForceLbl = nullptr;
    QPushButton* printFromSalesForceYesBtn = nullptr;
    QPushButton* printFromSalesForceBackBtn = nullptr;
    Canvas* completeIcon = nullptr;
    Label* instCompLbl = nullptr;
    Label* instCompLbl2 = nullptr;
    QPushButton* instAnotherBtn = nullptr;
    QComboBox* sizesPop = nullptr;
    QPushButton* nextBtn9 = nullptr;
    QPushButton* backBtn81 = nullptr;
    QPushButton* sizeAddBtn = nullptr;
    Label* sizeDesclbl = nullptr;
    QComboBox* measPop = nullptr;
    QLineEdit* heiTxt = nullptr;
    QLineEdit* widTxt = nullptr;
    QLineEdit* sizNameFld = nullptr;
    QPushButton* sizeCancelBtn = nullptr;
    QPushButton* AddPrinterBackBtn = nullptr;
    Label* locationLbl111 = nullptr;
    QLineEdit* nameFld2 = nullptr;
    QPushButton* nextBtn12 = nullptr;
    QPushButton* backBtn8112 = nullptr;
    Canvas* upsCanv = nullptr;
    QPushButton* printFromUPSNoBtn = nullptr;
    QPushButton* printFromUPSYesBtn = nullptr;
    Label* printFromUPSLbl = nullptr;
    Label* labelSizeListLbl = nullptr;
    QTreeWidget* sizesLst = nullptr;
    Label* Label3 = nullptr;
    Label* checkingInstallLbl1 = nullptr;
    ProgressWheel* printInstallSpin = nullptr;
    Label* locationLbl112 = nullptr;
    QPushButton* nextBtn821 = nullptr;
    QPushButton* backBtn81131 = nullptr;
    QPushButton* defLblSizBtn = nullptr;
    QComboBox* courierPop = nullptr;
    QPushButton* custsizebut = nullptr;
    QPushButton* backBtn81111 = nullptr;
    Label* StaticText13112 = nullptr;
    QComboBox* printerPop1 = nullptr;
    QPushButton* testAppleBtn = nullptr;
    QPushButton* didPrintBtn = nullptr;
    QPushButton* didNotPrintBtn = nullptr;
    QPushButton* whatAppBackBtn = nullptr;
    QPushButton* whatAppNextBtn = nullptr;
    QComboBox* courierPop1 = nullptr;
    Label* locationLbl1121 = nullptr;
    Label* startLbl = nullptr;
    QPushButton* backBtn8113111 = nullptr;
    QPushButton* backBtn82111 = nullptr;
    QComboBox* labeltypepop = nullptr;
    Label* locationLbl11211 = nullptr;
    RoundRectangle* RoundRectangle1 = nullptr;
    QPushButton* addPrinterBtn = nullptr;
    QPushButton* backBtn20 = nullptr;
    QPushButton* nextBtn20 = nullptr;
    QComboBox* ditherpop = nullptr;
    Label* locationLbl112111 = nullptr;
    Label* locationLbl112112 = nullptr;
    QPushButton* amazNoBtn = nullptr;
    QPushButton* amazYesBtn = nullptr;
    Label* locationLbl1 = nullptr;
    QPushButton* PushButton10 = nullptr;
    QPushButton* nextBtn10 = nullptr;
    QPushButton* backBtn82 = nullptr;
    QPushButton* nextBtn11 = nullptr;
    QPushButton* backBtn811 = nullptr;
    Label* locationLbl11 = nullptr;
    QPushButton* customExtracBtn = nullptr;
    QComboBox* extracPresetPop = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    QPushButton* backBtn8113 = nullptr;
    QComboBox* pageSizPop = nullptr;
    Label* Label6 = nullptr;
    QPushButton* printingFromBackBtn = nullptr;
    QPushButton* printingFromNextBtn = nullptr;
    QTreeWidget* printFromLst = nullptr;
    Label* Label7 = nullptr;
    Canvas* Canvas1 = nullptr;
    QPushButton* printingLabelTypeBackBtn = nullptr;
    QPushButton* printingLabelTypeNextBtn = nullptr;
    QTreeWidget* printTypeLst = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;
    Canvas* selCourImg = nullptr;
    QPushButton* remLblSizBtn = nullptr;
    Label* StaticText32 = nullptr;
    Label* Label10 = nullptr;
    QPushButton* maintCalibrateBtn = nullptr;
    Label* Label11 = nullptr;
    QPushButton* maintResetPrinterBtn = nullptr;
    // Maintenance page: the printer chooser band.
    RectangleShape* Rectangle4 = nullptr;
    QPushButton* refrBtn = nullptr;
    QComboBox* port = nullptr;
    Label* StaticText31 = nullptr;
    ProgressWheel* portloader = nullptr;
    // Outside the visible width, header labels and non-visual members.
    QTreeWidget* ListBox1 = nullptr;
    QTreeWidget* ListBox2 = nullptr;
    QTimer* tmPoller = nullptr;
    Label* titleTxt = nullptr;
    QTimer* IPCheckTimer = nullptr;
    QComboBox* PopupMenu3 = nullptr;
    QPushButton* advSettBtn = nullptr;
    Label* makeLbl = nullptr;
    QUdpSocket* TetPrinterSocket = nullptr;
    // `authSh` and `BonjourControl1` are added by the privileged-command and
    // discovery layers that own their kinds.

    // ---- Methods other subsystems fill ---------------------------------------
    // Refills a pop-up with the driver's installed queues (maintenance).
    void fillprintmenu(QComboBox* menu);
    // Fills the advanced settings window being opened from the settings record.
    void setadvanced();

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
    // Discovery.
    void IPCheckTimer_Action();
    // Advanced settings.
    void advSettBtn_Action();
    // Discovery.
    void TetPrinterSocket_DataAvailable();
    void TetPrinterSocket_Error();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRows(const QList<ControlRow>& rows);
    void applyRow(const ControlRow& row, QWidget* widget);
    void wireEvents(const ControlRow& row, QWidget* widget);
    bool connectHandler(QWidget* widget, const char* signal, const QString& handler);
    QWidget* parentFor(const ControlRow& row) const;
    QPoint windowOrigin(const QWidget* widget) const;
    void setFocusOrderOfPage9();
    void runOpenHandlers();
    QPushButton* keyButton(bool defaultButton) const;
    void startHeightChange(int height);

    QHash<QString, QWidget*> m_controls;
    QStringList m_order;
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
};

} // namespace cv
