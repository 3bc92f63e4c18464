// The yardstick of the start-up benchmark: a minimal Qt widgets program (a
// label and a button) that prints "ready <resident KiB>" at its first paint
// and quits.
#include "FirstPaintReport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
    cv::bench::FirstPaintReport paint([] { QCoreApplication::exit(0); });
    window.installEventFilter(&paint);
    window.show();
    return app.exec();
}
