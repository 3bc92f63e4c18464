/*
 * Holds the wizard's controls as plain containers, so a test can set a selection or text, call a
 * controller action and read back what changed. Page changes loop back: showing a new page calls
 * the controller's page entry logic at once, and that logic may show another page before the first
 * call returns. The status host writes to the same view, turning install states into page, text
 * and button changes, so a test sees the controller's and the host's effects in one place. It
 * refers to the view and must not outlive it.
 */
#pragma once
// A wizard view of plain values for driving WizardController headless, and
// an install host that applies the status page's states to it.
#include "queue/InstallHost.h"
#include "settings/UtilityMod.h"
#include "wizard/ChoiceWindows.h"
#include "wizard/WizardController.h"

#include <QHash>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace cv::test {

class FakeWizardView final : public WizardView {
public:
    using C = WizardControl;

    FakeWizardView()
    {
        // Tests pick rows by index, so the order here is part of the fixture: row 1 of
        // connectionPop is the network form, and row 2 of courierPop1 is "Amazon Workspaces".
        rows[C::connectionPop] = {"USB Connected Printer", "Network Connected Printer", "Bonjour Shared Printer",
                                  "Corvantis Tetherly Shared Printer"};
        rows[C::PopupMenu5] = {"HP Jet Direct - RAW", "IPP-Internet Printing Protocol", "TCP-IP LPR/LPD"};
        rows[C::labeltypepop] = {"Die Cut Standard Labels On Rolls (with backing between each label)",
                                 "Continuous Paper (Not Labels)", "See Through Reflective Sensed Labels (very rare)",
                                 "Black Marked on underside of backing or Slotted Labels"};
        rows[C::ditherpop] = {"Barcodes & Text", "Images with more than one colour (Dither)"};
        rows[C::courierPop] = {"Other Website Or Application", "UPS Website", "eBay Shipping", "DPD Website",
                               "Fedex Website"};
        rows[C::courierPop1] = {"Web Browser (ie Safari, Chrome etc)", "Preview", "Amazon Workspaces",
                                "Other Application i.e. Pages"};
        for (C c : {C::connectionPop, C::labeltypepop, C::ditherpop, C::courierPop, C::courierPop1})
            selected[c] = 0;
        // No protocol is selected at first, so selectedText gives an empty string for it until a
        // row is chosen.
        selected[C::PopupMenu5] = -1;
        texts[C::EditField6] = "Printer_0";
        texts[C::EditField3] = "My Printer";
        checked[C::CheckBox1] = true;
        hidden = {C::collected, C::didPrintBtn, C::didNotPrintBtn};
    }

    // Set after construction, because the controller needs the view first. While it is null,
    // showPage records the page but runs no entry logic.
    WizardController* controller = nullptr;

    int page() const override { return m_page; }
    void showPage(int page) override
    {
        // Showing the current page again does nothing: no entry in pages and no entry logic. A
        // test that wants page 4 entered twice must first put m_page back to another value.
        if (page == m_page)
            return;
        // Stored before the controller is called, so that a nested showPage compares with the new
        // page. If page 4 finds no printers and returns to 3, pages ends with 4, 3.
        m_page = page;
        pages.append(page);
        if (controller)
            controller->PagePanel3_Change();
    }
    int printerPanelPage() const override { return panel4; }
    void setPrinterPanelPage(int page) override { panel4 = page; }
    int panelTop() const override { return 83; }
    void animateHeight(int height) override { heights.append(height); }

    QString text(C c) const override { return texts.value(c); }
    void setText(C c, const QString& t) override { texts[c] = t; }
    bool isShown(C c) const override { return !hidden.contains(c); }
    void setShown(C c, bool shown) override
    {
        if (shown)
            hidden.removeAll(c);
        else if (!hidden.contains(c))
            hidden.append(c);
    }
    void setEnabled(C, bool) override {}
    bool isChecked(C c) const override { return checked.value(c); }
    int selectedRow(C c) const override { return selected.value(c, -1); }
    QString selectedText(C c) const override
    {
        const int i = selected.value(c, -1);
        return i >= 0 && i < rows.value(c).size() ? rows.value(c).at(i) : QString();
    }
    void selectRow(C c, int row) override { selected[c] = row; }
    void setRows(C c, const QStringList& r) override
    {
        // New rows drop the old selection, so the caller has to select a row after filling the
        // menu.
        rows[c] = r;
        selected[c] = -1;
    }
    void setSpinning(bool s) override { spinning = s; }
    std::optional<AddressCheckResult> runAddressCheck(const QString& address, const QString& protocol) override
    {
        ++addressChecks;
        // The address is really contacted, so a test needs its own listening socket to get a good
        // verdict.
        return checkprinterip(address, protocol, 2000);
    }
    void showAddressVerdict(bool w, const QString& tip) override
    {
        warning = w;
        verdictTip = tip;
    }

    void showResolutionWindow() override
    {
        ++resolutionWindows;
        // The first row is chosen before the scripted one, so an empty resolutionChoice leaves the
        // first row in force. With "203,300" and the choice "300", the second call is the one that
        // decides the DPI.
        ChoiceWindows::resolutionChosen(ChoiceWindows::resolutionRows().value(0));
        if (!resolutionChoice.isEmpty())
            ChoiceWindows::resolutionChosen(resolutionChoice);
    }
    void showLanguageWindow() override
    {
        ++languageWindows;
        // Opening sets a language of its own, and a scripted choice then replaces it.
        ChoiceWindows::languageWindowOpened();
        if (!languageChoice.isEmpty())
            ChoiceWindows::languageChosen(languageChoice);
    }
    bool askYesNo(const QString& question) override
    {
        asked.append(question);
        // Answers are used in the order queued; once they run out the reply is No.
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
    }
    void showLoader(bool) override {}
    void resetSizePage() override { ++sizePageResets; }
    void quit() override { ++quits; }
    void showInstallTab() override { ++installTabShown; }

    bool fromTest() const override { return m_fromTest; }
    void setFromTest(bool f) override { m_fromTest = f; }
    int tries() const override { return m_tries; }
    void setTries(int t) override { m_tries = t; }

    // Plain values.
    int m_page = 0;
    int panel4 = 0;
    bool m_fromTest = false;
    int m_tries = 0;
    QList<int> pages;
    QList<int> heights;
    QHash<C, QString> texts;
    QHash<C, QStringList> rows;
    QHash<C, int> selected;
    QHash<C, bool> checked;
    QList<C> hidden;
    bool spinning = false;
    bool warning = false;
    QString verdictTip;
    int addressChecks = 0;
    int resolutionWindows = 0;
    int languageWindows = 0;
    QString resolutionChoice;
    QString languageChoice;
    QStringList asked;
    QQueue<bool> yesNoAnswers;
    int sizePageResets = 0;
    int quits = 0;
    int installTabShown = 0;
};

// The status page's states applied to the fake view, as the main window
// applies them to its controls.
class FakeStatusHost final : public InstallHost {
public:
    // Registers itself for its own lifetime. The destructor has to clear the registration, or
    // later status calls would reach a destroyed object.
    explicit FakeStatusHost(FakeWizardView& view) : m_view(view) { install(this); }
    ~FakeStatusHost() override { install(nullptr); }

    void InstallStatus(int state) override
    {
        using C = WizardControl;
        states.append(state);
        if (state == 2) {
            m_view.spinning = true;
            m_view.setShown(C::printInstallSpin, true);
            m_view.showPage(15);
            m_view.setText(C::checkingInstallLbl1, "Printing A Test Label\r\rPlease Wait");
        } else if (state == 0) {
            m_view.spinning = false;
            m_view.setShown(C::printInstallSpin, false);
            m_view.showPage(15);
            const PrinterModel& model = UtilityMod::model;
            // The two answer buttons appear just when the model has neither languages to try nor
            // notes. Otherwise they are hidden and the spinner control stays visible although
            // spinning is false.
            if (model.TryLanguages.isEmpty() && model.Notes.isEmpty()) {
                m_view.setText(C::checkingInstallLbl1, "Did the test label print?");
                m_view.setShown(C::didPrintBtn, true);
                m_view.setShown(C::didNotPrintBtn, true);
            } else {
                m_view.setShown(C::didPrintBtn, false);
                m_view.setShown(C::didNotPrintBtn, false);
                m_view.setShown(C::printInstallSpin, true);
            }
        } else if (state == 1) {
            m_view.spinning = false;
            m_view.setShown(C::printInstallSpin, false);
            // A test print begun from maintenance ends without a page change and clears its flag,
            // so the next finished install goes to page 16 again.
            if (m_view.m_fromTest) {
                maintenanceTabShown = true;
                m_view.m_fromTest = false;
            } else {
                m_view.showPage(16);
            }
        }
    }
    void testPrintNotSent() override { ++notSent; }
    std::optional<int> askTestLabelSize(const QStringList&) override { return 0; }
    void chooseSamplePage() override {}
    bool optionKeyHeld() override { return option; }

    QList<int> states;
    int notSent = 0;
    bool option = false;
    bool maintenanceTabShown = false;

private:
    FakeWizardView& m_view;
};

} // namespace cv::test
