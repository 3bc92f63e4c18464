#include "queue/ui/sizeWin.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace cv {

sizeWin::sizeWin(const QStringList& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sizeWin"));
    setWindowTitle(QStringLiteral("Test Label"));
    setFixedSize(360, 120);
    auto* caption = new QLabel(QStringLiteral("Choose the label size to print:"), this);
    caption->setGeometry(20, 14, 320, 20);
    sizeMenu = new QComboBox(this);
    sizeMenu->setObjectName(QStringLiteral("sizeMenu"));
    sizeMenu->setGeometry(20, 40, 320, 26);
    sizeMenu->addItems(rows);
    sizeMenu->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    printBtn = new QPushButton(QStringLiteral("Print"), this);
    printBtn->setObjectName(QStringLiteral("printBtn"));
    printBtn->setGeometry(250, 80, 90, 28);
    printBtn->setDefault(true);
    cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setGeometry(150, 80, 90, 28);
    connect(printBtn, &QPushButton::clicked, this, [this] {
        response = QString::number(sizeMenu->currentIndex());
        accept();
    });
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString pdfSelect::choose(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Choose a Sample Page"), QString(),
                                        QStringLiteral("Sample pages (*.pdf *.PDF *.jpg *.jpeg *.JPG *.png *.PNG)"));
}

} // namespace cv
