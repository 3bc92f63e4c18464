/*
 * Builds two modal questions asked around a test print: which label size to use, and which
 * document to extract a label from. Each constructor lays its widgets out at fixed pixel positions
 * and connects the buttons to slots that end the dialog or, for Browse, open a file chooser. The
 * answers leave by different routes: sizeWin keeps a row index in its own response, while
 * pdfSelect writes the path to UtilityMod::extractionImage. The chooser behind Browse is a
 * file-level function pointer shared by all pdfSelect windows.
 */
#include "queue/ui/sizeWin.h"

#include "settings/UtilityMod.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace cv {

namespace {

// A child widget normally lets its parent show through, so the fill must be switched on for the
// palette's Window colour to be painted.
QWidget* filled(QWidget* parent, const QRect& geometry, const QColor& colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(geometry);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

QFont designFont(int pixelSize)
{
    // Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel
    // geometries whatever the screen's resolution.
    QFont f(QStringLiteral("Helvetica Neue"));
    f.setPixelSize(pixelSize);
    return f;
}

// The texts mark a line break with a carriage return, which is turned into the line feed that
// QLabel breaks at.
QString crLines(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString openDialog(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

// Never null: setChooser puts openDialog back when given a null pointer, so Browse calls it
// unchecked.
pdfSelect::Chooser g_chooser = &openDialog;

} // namespace

// ---- sizeWin ---------------------------------------------------------------------------

sizeWin::sizeWin(const QStringList& rows, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("sizeWin"));
    setFixedSize(kWidth, kHeight);

    Rectangle2 = filled(this, QRect(0, 0, kWidth, kHeight), Qt::white);
    Rectangle2->setObjectName(QStringLiteral("Rectangle2"));
    mainLbl = new QLabel(crLines(QStringLiteral("Please select the type of test label you wish to print from the "
                                                "popup and\rclick the print button.")),
        Rectangle2);
    mainLbl->setObjectName(QStringLiteral("mainLbl"));
    mainLbl->setGeometry(17, 47, 630, 50);
    mainLbl->setFont(designFont(16));
    mainLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mainLbl->setWordWrap(true);
    sizesPop = new QComboBox(Rectangle2);
    sizesPop->setObjectName(QStringLiteral("sizesPop"));
    sizesPop->addItems(rows);
    sizesPop->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    // Each row reads whole: the menu grows about the window's centre to its
    // widest row.
    sizesPop->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The width stays between 262 and 636, which leaves 17 pixels at each side. A hint of 400
    // gives x = (670 - 400) / 2 = 135; a hint of 200 is raised to 262 and gives x = 204.
    const int popWidth = qBound(262, sizesPop->sizeHint().width(), kWidth - 2 * 17);
    sizesPop->setGeometry((kWidth - popWidth) / 2, 105, popWidth, 20);
    doneBtn = new QPushButton(QStringLiteral("Print"), Rectangle2);
    doneBtn->setObjectName(QStringLiteral("doneBtn"));
    doneBtn->setGeometry(301, 142, 69, 20);
    doneBtn->setFont(designFont(12));
    doneBtn->setDefault(true);
    cancelBtn = new QPushButton(QStringLiteral("Cancel"), Rectangle2);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setGeometry(17, 142, 69, 20);
    cancelBtn->setFont(designFont(12));
    // Buttons in a dialog are auto-default, so Cancel would answer Enter while it has the focus.
    // With this off, Enter still presses Print.
    cancelBtn->setAutoDefault(false);

    // The header band is drawn over the top of the white area.
    Rectangle1 = filled(this, QRect(0, 0, kWidth, 37), QColor(0x32, 0x7B, 0xBC));
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Label2 = new QLabel(QStringLiteral("Select Current Label Size"), Rectangle1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(15, 8, 637, 23);
    Label2->setFont(designFont(18));
    Label2->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Two one-pixel lines, light above dark, fill the last two rows (35 and 36) of the 37-pixel
    // band.
    Rectangle4 = filled(Rectangle1, QRect(0, 35, kWidth, 1), QColor(0x7D, 0xAF, 0xEC));
    Rectangle3 = filled(Rectangle1, QRect(0, 36, kWidth, 1), QColor(0x22, 0x56, 0x84));

    connect(doneBtn, &QPushButton::clicked, this, &sizeWin::doneBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &sizeWin::cancelBtn_Action);
}

// The index is stored as text, so the third row gives "2". With no rows the current index is -1
// and response stays empty although the dialog is accepted; a caller must therefore test response
// and not the dialog's result alone.
void sizeWin::doneBtn_Action()
{
    if (sizesPop->currentIndex() >= 0)
        response = QString::number(sizesPop->currentIndex());
    accept();
}

void sizeWin::cancelBtn_Action()
{
    reject();
}

// ---- pdfSelect ---------------------------------------------------------------------------

pdfSelect::pdfSelect(QWidget* parent)
    : QDialog(parent, Qt::Sheet)
{
    setObjectName(QStringLiteral("pdfSelect"));
    // The window is still hidden here, so Qt holds the resize event back until it is shown. By
    // then the label and button that resizeEvent moves exist.
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    decLbl = new QLabel(crLines(QStringLiteral("Please select your label file to extract and print \ras a test "
                                               "label and click the print button.")),
        this);
    decLbl->setObjectName(QStringLiteral("decLbl"));
    decLbl->setGeometry(20, 11, 488, 44);
    decLbl->setFont(designFont(14));
    decLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    decLbl->setWordWrap(true);
    decLbl->setTextInteractionFlags(Qt::NoTextInteraction);
    printBtn = new QPushButton(QStringLiteral("Print"), this);
    printBtn->setObjectName(QStringLiteral("printBtn"));
    printBtn->setGeometry(224, 110, 80, 20);
    printBtn->setDefault(true);
    locFld = new QLineEdit(this);
    locFld->setObjectName(QStringLiteral("locFld"));
    locFld->setGeometry(20, 69, 400, 22);
    // Read-only, so that a path enters only through Browse, which checks it and stores it in
    // extractionImage as well.
    locFld->setReadOnly(true);
    locFld->setPlaceholderText(QStringLiteral("Click the browse button to select the file."));
    browseBtn = new QPushButton(QStringLiteral("Browse"), this);
    browseBtn->setObjectName(QStringLiteral("browseBtn"));
    browseBtn->setGeometry(432, 69, 76, 20);
    browseBtn->setAutoDefault(false);
    // Each call places its second widget after its first, so the chain has to be built in this
    // order: Print, the field, then Browse.
    setTabOrder(decLbl, printBtn);
    setTabOrder(printBtn, locFld);
    setTabOrder(locFld, browseBtn);

    connect(browseBtn, &QPushButton::clicked, this, &pdfSelect::browseBtn_Action);
    connect(printBtn, &QPushButton::clicked, this, &pdfSelect::printBtn_Action);
}

void pdfSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The numbers repeat the constructor's layout at the starting size: 528 - 40 = 488 for the
    // label's width and 146 - 36 = 110 for the button's top.
    decLbl->setGeometry(20, 11, std::max(0, width() - 40), 44);
    printBtn->move(224, height() - 36);
}

// Takes effect for windows already open too, since the pointer is read at each click on Browse,
// and lasts until the next call.
void pdfSelect::setChooser(Chooser chooser)
{
    g_chooser = chooser ? chooser : &openDialog;
}

QString pdfSelect::fileFilter()
{
    // Both letter cases are listed for a dialog that matches names case-sensitively.
    return QStringLiteral("Sample documents (*.pdf *.PDF *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG)");
}

void pdfSelect::browseBtn_Action()
{
    const QString file = g_chooser(this, fileFilter());
    // A cancelled dialog, a folder or a path that does not exist leaves the earlier choice and the
    // shown text as they were.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The path is stored as the chooser returned it; only the field shows it in absolute form with
    // native separators.
    UtilityMod::extractionImage = file;
    locFld->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

// Accepts whether or not a file was picked in this sheet, and leaves extractionImage untouched.
void pdfSelect::printBtn_Action()
{
    accept();
}

} // namespace cv
