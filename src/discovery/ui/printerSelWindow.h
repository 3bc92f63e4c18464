#pragma once

#include "discovery/AddressCheck.h"
#include "discovery/ConnectionChooser.h"
#include "discovery/PrinterMenu.h"
#include "discovery/WindowPrinterLists.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace cv {

class Canvas;
class ControlAnimator;
class Label;
class PagePanel;
class RectangleShape;
class RoundRectangle;
class Window1;

// The connection chooser of a settings import: a 600 x 250 sheet over the
// main window whose four panes slide sideways (connection kind, printer or
// network address, printer name, install). It writes the connection keys and
// the name into the settings record and hands the record to the wizard's
// install step. Its logic is ConnectionChooser; this window holds the
// controls, the slides and the hand-over to the main window.
class printerSelWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 250;

    // The implicit instance: the open chooser, or a new one in its initial
    // state over the main window. Closing the chooser destroys it.
    static printerSelWindow& instance();
    // The open chooser, or null.
    static printerSelWindow* openWindow();
    // Shows the chooser as a sheet modal within `parent`'s window and
    // returns once it has been hidden or closed.
    void ShowModalWithin(QWidget* parent);

    // The animation helper in use (not owned); nullptr restores the window's own.
    void setAnimator(ControlAnimator* animator);
    ControlAnimator* Animator() const { return m_animator; }
    // The pane in view (or sliding into view).
    ConnectionChooser::Pane currentPane() const { return m_pane; }
    // Time limit of the address check.
    int checkTimeoutMs = kAddressCheckTimeoutMs;
    // The rows of printerPop with the printer record of each.
    const PrinterMenu& printerRows() const { return m_printerRows; }
    // The Bonjour listing (the main window's lists of Window1.getbackendsbonjour).
    WindowPrinterLists lists;

    QWidget* control(const QString& name) const;
    QPushButton* button(const QString& name) const;

    // ---- Controls, in creation order ------------------------------------------
    RectangleShape* Rectangle2 = nullptr;
    RectangleShape* Rectangle3 = nullptr;
    QWidget* Rectangle1 = nullptr; // pane 1: connection kind
    Label* Label1 = nullptr;
    Label* nextlbl = nullptr;
    QPushButton* nextBtn = nullptr;
    QComboBox* connectionPop = nullptr;
    QPushButton* cancelBtn = nullptr;
    QWidget* Rectangle4 = nullptr; // pane 2: printer or network address
    QPushButton* nextBtn1 = nullptr;
    Label* nextLbl1 = nullptr;
    PagePanel* PagePanel1 = nullptr;
    Label* Label6 = nullptr;
    QComboBox* printerPop = nullptr;
    Label* Label3 = nullptr;
    Label* collected = nullptr;
    Label* Label7 = nullptr;
    Label* Label5 = nullptr;
    QLineEdit* TextField2 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    Canvas* valIPCanv = nullptr;
    Label* Label4 = nullptr;
    QLineEdit* TextField1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* cancelBtn1 = nullptr;
    RectangleShape* Rectangle5 = nullptr;
    Label* Label2 = nullptr;
    QWidget* Rectangle6 = nullptr; // pane 4: install
    RoundRectangle* RoundRectangle1 = nullptr;
    QPushButton* addPrinterBtn = nullptr;
    Label* Label8 = nullptr;
    QPushButton* cancelBtn2 = nullptr;
    QWidget* Rectangle7 = nullptr; // pane 3: printer name
    Label* Label9 = nullptr;
    QPushButton* cancelBtn3 = nullptr;
    QPushButton* nextBtn2 = nullptr;
    QLineEdit* TextField3 = nullptr;
    Label* nextlbl2 = nullptr;

public slots:
    void nextBtn_Action();
    void connectionPop_Open();
    void connectionPop_Change();
    void cancelBtn_Action();
    void nextBtn1_Action();
    void printerPop_Change();
    void TextField2_TextChange();
    bool TextField2_KeyDown(int key);
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    void cancelBtn1_Action();
    void addPrinterBtn_Action();
    void cancelBtn2_Action();
    void Animator_AnimationFinished(bool stopped);
    void cancelBtn3_Action();
    void nextBtn2_Action();

public:
    // One TCP connection attempt: "Open TCP Port", "Socket Error" or
    // "No connection " (time-out).
    QString checkconnection(const QString& address, const QString& port);
    // The address check of the network form: shows the result beside the
    // address field and returns its text ("" when another check is running).
    QString checkprinterip();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit printerSelWindow(QWidget* parent = nullptr);
    void build();
    QWidget* pane(ConnectionChooser::Pane pane) const;
    void slideTo(ConnectionChooser::Pane to);
    bool sliding() const;
    void showPrinterRows();
    void applyProtocolChoice();
    void setDefaultButtonForPane();
    // The address check; nullopt when another one is running.
    std::optional<AddressCheckResult> runAddressCheck();

    ControlAnimator* m_ownAnimator = nullptr;
    ControlAnimator* m_animator = nullptr;
    ConnectionChooser::Pane m_pane = ConnectionChooser::ConnectionPane;
    QPointer<QWidget> m_outgoing;
    PrinterMenu m_printerRows;
    bool m_closed = false;
};

} // namespace cv
