// The main window's handlers of the location page (wizard page 8) and the
// label-size page (wizard page 9). The list itself is LabelSizeListUi.
#include "mainwindow/ui/Window1.h"

#include "app/AppState.h"
#include "platform/DialogService.h"
#include "ppd/QuasiSet.h"
#include "settings/UtilityMod.h"
#include "sizes/ui/LabelSizeListUi.h"

namespace cv {

namespace {
// PagePanel3 is set to these numbers directly, so they must stay in step with the order of the
// wizard's pages.
constexpr int kLabelSizePage = 9;
constexpr int kLocationPage = 8;
constexpr int kPrintFromPage = 18;
} // namespace

// ---- Location page ---------------------------------------------------------------------

void Window1::nextBtn8_Action()
{
    const QString location = EditField4->text();
    // The location travels in the PPD's settings lines: refuse what they cannot hold.
    PrinterVars check;
    // The text goes into a scratch record first, so a refused location never reaches
    // UtilityMod::printerVars and the wizard stays on page 8.
    check.setText(QStringLiteral("Location"), location);
    const QString problem = ppd::quasiSetProblem(check);
    if (!problem.isEmpty()) {
        DialogService::instance().message(problem);
        return;
    }
    UtilityMod::printerVars.setText(QStringLiteral("Location"), location);
    // Makes other than the postage make go on to page 9 to collect sizes. The postage make skips
    // that page: its sizes are added here and the wizard jumps from page 8 to page 18.
    if (App().driverType != UtilityMod::postageMake()) {
        PagePanel3->setValue(kLabelSizePage);
        return;
    }
    LabelSizeListUi& list = LabelSizeListUi::wizard(*this);
    if (list.model().addPostageSizes())
        list.showRows();
    PagePanel3->setValue(kPrintFromPage);
}

// ---- Label-size page -------------------------------------------------------------------

void Window1::sizesPop_Open()
{
    // wizard() builds the group on first use, so whichever handler runs first may create it. The
    // handlers below that call wizard() then share that one group and its model.
    LabelSizeListUi::wizard(*this).sizesPop_Open();
}
void Window1::sizesPop_Change()
{
    LabelSizeListUi::wizard(*this).sizesPop_Change();
}
void Window1::sizeAddBtn_Action()
{
    LabelSizeListUi::wizard(*this).sizeAddBtn_Action();
}
void Window1::measPop_Change()
{
    LabelSizeListUi::wizard(*this).measPop_Change();
}
void Window1::sizeCancelBtn_Action()
{
    LabelSizeListUi::wizard(*this).sizeCancelBtn_Action();
}
bool Window1::sizesLst_KeyDown(QKeyEvent* key)
{
    return LabelSizeListUi::wizard(*this).sizesLst_KeyDown(key);
}
void Window1::defLblSizBtn_Action()
{
    LabelSizeListUi::wizard(*this).defLblSizBtn_Action();
}
void Window1::custsizebut_Action()
{
    LabelSizeListUi::wizard(*this).custsizebut_Action();
}
void Window1::remLblSizBtn_Action()
{
    LabelSizeListUi::wizard(*this).remLblSizBtn_Action();
}

bool Window1::sizesLst_CellBackgroundPaint(QPainter* g, const QRect& cell, int row, int column)
{
    // Painting goes to a static method, so drawing a cell does not create the group.
    return LabelSizeListUi::sizesLst_CellBackgroundPaint(g, cell, row, column);
}

void Window1::nextBtn9_Action()
{
    // The check counts the rows shown in the list box, not those in the model, so the model's rows
    // must have been shown before Next can pass.
    if (sizesLst->topLevelItemCount() == 0) {
        DialogService::instance().message(LabelSizeList::emptyListMessage());
        return;
    }
    PagePanel3->setValue(kPrintFromPage);
}

void Window1::backBtn81_Action()
{
    PagePanel3->setValue(kLocationPage);
}

} // namespace cv
