#pragma once

#include <QComboBox>

namespace cv {

// A drop-down menu for a row of fixed width: closed, it shows its chosen row
// cut at a whole character with "…" when the row is wider than the menu, the
// whole row as its tool tip; open, its list is as wide as its widest row.
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The text the closed menu shows: its chosen row, elided to fit.
    QString shownText() const;
    void showPopup() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace cv
