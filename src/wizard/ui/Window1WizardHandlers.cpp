// The main window's handlers of the setup wizard's pages: each hands over to
// the wizard's logic (WizardController), which works on the window's
// controls through Window1WizardView.
#include "mainwindow/ui/Window1.h"

#include "app/Pictures.h"
#include "wizard/WizardController.h"

#include <QKeyEvent>
#include <QPainter>

namespace cv {

// ---- Start, connection and printer ------------------------------------------------------

void Window1::startNextBtn_Action() { wizard().startNextBtn_Action(); }
// wizard() builds the controller and its view on first use, so whichever handler runs first
// creates both. This handler is reached in two ways: by a change of row, and through
// Window1WizardView::runOnReselect when the user picks the current row again.
void Window1::connectionPop_Change() { wizard().connectionPop_Change(); }
void Window1::nextBtn3_Action() { wizard().nextBtn3_Action(); }
// Also runs on picking the current row again, so the controller must cope with being told of the
// same protocol row twice.
void Window1::PopupMenu5_Change() { wizard().PopupMenu5_Change(); }
void Window1::nextBtn4_Action() { wizard().nextBtn4_Action(); }
void Window1::backBtn3_Action() { wizard().backBtn3_Action(); }
void Window1::backBtn4_Action() { wizard().backBtn4_Action(); }
void Window1::printFromUPSNoBtn_Action() { wizard().printFromUPSNoBtn_Action(); }
void Window1::printFromUPSYesBtn_Action() { wizard().printFromUPSYesBtn_Action(); }

// Only the index is passed on. It fits the controller's own printer list because
// mirrorPrinterRows() copies that list's texts into this menu in the same order; sorting or
// filtering the menu alone would make the index point at another printer. The index is -1 when no
// row is chosen. Mirroring blocks the menu's signals, so this runs for choices made in the menu
// and not for updates coming from the controller.
void Window1::printerPop_Change()
{
    wizard().choosePrinterRow(printerPop->currentIndex());
}

void Window1::EditField5_TextChange()
{
    wizard().EditField5_TextChange();
}

// Return and the keypad's Enter both reach the controller as "\r", so it has one value to test
// for. Other keys pass the text they produce, which is empty for keys such as Shift or the arrows.
// The controller's answer goes back to the caller unchanged.
bool Window1::EditField5_KeyDown(QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return wizard().EditField5_KeyDown(enter ? QStringLiteral("\r") : key->text());
}

// ---- Model ----------------------------------------------------------------------------------

void Window1::printerModelPop_Open() { wizard().printerModelPop_Open(); }
// Choosing a model does nothing by itself; the row stays in the menu, where the controller can
// read it through the view's selectedRow() and selectedText().
void Window1::printerModelPop_Change() {}
void Window1::nextBtn5_Action() { wizard().nextBtn5_Action(); }
void Window1::backBtn5_Action() { wizard().backBtn5_Action(); }

// ---- Ribbon, label type, dithering, name ----------------------------------------------------

void Window1::printFromSalesForceNoBtn_Action() { wizard().printFromSalesForceNoBtn_Action(); }
void Window1::printFromSalesForceYesBtn_Action() { wizard().printFromSalesForceYesBtn_Action(); }
void Window1::printFromSalesForceBackBtn_Action() { wizard().printFromSalesForceBackBtn_Action(); }
void Window1::ribbonNoBtn_Action() { wizard().ribbonNoBtn_Action(); }
void Window1::ribbonYesBtn_Action() { wizard().ribbonYesBtn_Action(); }
void Window1::backBtn6_Action() { wizard().backBtn6_Action(); }
void Window1::backBtn8113111_Action() { wizard().backBtn8113111_Action(); }
void Window1::backBtn82111_Action() { wizard().backBtn82111_Action(); }
void Window1::nextBtn20_Action() { wizard().nextBtn20_Action(); }
void Window1::backBtn20_Action() { wizard().backBtn20_Action(); }
void Window1::nextBtn7_Action() { wizard().nextBtn7_Action(); }
void Window1::backBtn7_Action() { wizard().backBtn7_Action(); }
void Window1::backBtn8_Action() { wizard().backBtn8_Action(); }

// ---- Extraction pages -------------------------------------------------------------------------

void Window1::whatAppNextBtn_Action() { wizard().whatAppNextBtn_Action(); }
void Window1::whatAppBackBtn_Action() { wizard().whatAppBackBtn_Action(); }
void Window1::nextBtn821_Action() { wizard().nextBtn821_Action(); }
void Window1::backBtn81131_Action() { wizard().backBtn81131_Action(); }
void Window1::nextBtn12_Action() { wizard().nextBtn12_Action(); }
void Window1::backBtn8112_Action() { wizard().backBtn8112_Action(); }

// ---- Install, test print and completion -----------------------------------------------------------

void Window1::addPrinterBtn_Action() { wizard().addPrinterBtn_Action(); }
void Window1::AddPrinterBackBtn_Action() { wizard().AddPrinterBackBtn_Action(); }
void Window1::didPrintBtn_Action() { wizard().didPrintBtn_Action(); }
void Window1::didNotPrintBtn_Action() { wizard().didNotPrintBtn_Action(); }
void Window1::testAppleBtn_Action() { wizard().testAppleBtn_Action(); }
void Window1::instAnotherBtn_Action() { wizard().instAnotherBtn_Action(); }
void Window1::backBtn81111_Action() { wizard().backBtn81111_Action(); }

// The painter's origin is the icon's own corner. The tick is stretched to the icon's full width
// and height, so an icon with other proportions than the picture would distort it.
void Window1::completeIcon_Paint(QPainter* g)
{
    g->drawPixmap(QRect(0, 0, completeIcon->width(), completeIcon->height()), Pictures::authTick());
}

} // namespace cv
