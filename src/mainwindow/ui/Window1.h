#pragma once

#include <QWidget>

namespace cv {

// The utility's main window.
class Window1 : public QWidget {
    Q_OBJECT
public:
    explicit Window1(QWidget* parent = nullptr);

    static constexpr int kWidth = 736;
    static constexpr int kStartHeight = 480;
};

} // namespace cv
