#pragma once

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace cv {

// A row of segments of which one is selected; a click selects a segment and
// reports its index. Segments keep their own widths; `sizeToFit` makes the
// control as wide as they are together.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title;
        int width = 0;
    };

    explicit SegmentedControl(QWidget* parent = nullptr);
    void setItems(const QList<Item>& items);
    const QList<Item>& items() const { return m_items; }
    int selected() const { return m_selected; }
    void setSelected(int index);
    void sizeToFit();
    // The segment under a point of the control; -1 when none.
    int segmentAt(const QPoint& point) const;
    QRect segmentRect(int index) const;

signals:
    void Action(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<Item> m_items;
    int m_selected = 0;
};

// Up/down arrows: two halves, never focused.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// A round help button showing a question mark.
class HelpButton : public QPushButton {
    Q_OBJECT
public:
    explicit HelpButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace cv
