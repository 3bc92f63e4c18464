#pragma once

#include "wizard/WizardView.h"

#include <QHash>
#include <QObject>

class QComboBox;
class QWidget;

namespace cv {

class Window1;

// The wizard's view over the main window's controls: the glue between
// WizardController and Window1's widgets. It also mirrors the controller's
// printer list into the `printerPop` menu and makes a pop-up's change
// handling run when the user chooses the row that is already chosen.
class Window1WizardView final : public QObject, public WizardView {
    Q_OBJECT
public:
    explicit Window1WizardView(Window1& window);

    // Connects the controller's printer list to `printerPop` and the
    // re-selection of the pop-ups' rows to their handlers.
    void wire();

    int page() const override;
    void showPage(int page) override;
    int printerPanelPage() const override;
    void setPrinterPanelPage(int page) override;
    int panelTop() const override;
    void animateHeight(int height) override;

    QString text(WizardControl control) const override;
    void setText(WizardControl control, const QString& text) override;
    bool isShown(WizardControl control) const override;
    void setShown(WizardControl control, bool shown) override;
    void paintNow() override;
    void clearAddressVerdict() override;
    void setEnabled(WizardControl control, bool enabled) override;
    bool isChecked(WizardControl control) const override;
    int selectedRow(WizardControl popup) const override;
    QString selectedText(WizardControl popup) const override;
    void selectRow(WizardControl popup, int row) override;
    void setRows(WizardControl popup, const QStringList& rows) override;
    void setSpinning(bool spinning) override;
    std::optional<AddressCheckResult> runAddressCheck(const QString& address, const QString& protocol) override;
    void showAddressVerdict(bool warning, const QString& tip) override;

    void showResolutionWindow() override;
    void showLanguageWindow() override;
    bool askYesNo(const QString& question) override;
    void showLoader(bool shown) override;
    void resetSizePage() override;
    void quit() override;
    void showInstallTab() override;

    bool fromTest() const override;
    void setFromTest(bool fromTest) override;
    int tries() const override;
    void setTries(int tries) override;

private:
    QWidget* widget(WizardControl control) const;
    QComboBox* popup(WizardControl control) const;
    void mirrorPrinterRows();
    // Runs `handler` when the user chooses the row already chosen (a change
    // of row runs it through the menu's change event).
    void runOnReselect(QComboBox* menu, void (Window1::*handler)());

    Window1& m_window;
    QHash<QComboBox*, bool> m_changed;
};

} // namespace cv
