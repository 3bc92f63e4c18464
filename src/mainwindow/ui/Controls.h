#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QWidget>

class QTimer;

namespace cv {

// A label that keeps its text as given (with CR line ends) and shows each CR
// as a line break.
//
// The window was laid out with the designed face; the face this platform
// draws with may need more lines or taller ones. A text that would not fit
// the label's box is drawn up to kMostSmaller pixels smaller, the size where
// it fits whole (or the smallest of those).
class Label : public QLabel {
    Q_OBJECT
public:
    static constexpr int kMostSmaller = 3;

    explicit Label(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitText();

    QString m_text;
    QFont m_designed; // the font given to the label
    bool m_fitting = false;
};

// A page panel without tabs: one page shows at a time, chosen by its value
// (0-based). Change is raised whenever the value changes.
class PagePanel : public QStackedWidget {
    Q_OBJECT
public:
    explicit PagePanel(QWidget* parent = nullptr);
    // Makes the panel hold `count` pages.
    void setPageCount(int count);
    int value() const { return currentIndex(); }
    void setValue(int page) { setCurrentIndex(page); }
    QWidget* page(int value) const { return widget(value); }

signals:
    void Change();
};

// A transparent drawing surface without focus; shows its backdrop picture and
// lets its owner draw through Paint.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    QPixmap backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap& picture);

signals:
    void Paint(QPainter* g);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap m_backdrop;
};

// A filled rectangle with a one-pixel border; a container for what lies on it.
class RectangleShape : public QWidget {
    Q_OBJECT
public:
    explicit RectangleShape(QWidget* parent = nullptr);
    QColor fillColor{Qt::white};
    QColor borderColor{Qt::black};

protected:
    void paintEvent(QPaintEvent*) override;
};

// A filled rounded rectangle with a border of a given width.
class RoundRectangle : public QWidget {
    Q_OBJECT
public:
    explicit RoundRectangle(QWidget* parent = nullptr);
    QColor fillColor{Qt::white};
    QColor borderColor{Qt::black};
    int borderWidth = 1;
    int ovalWidth = 16;
    int ovalHeight = 16;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A spinning progress wheel.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    void start();
    void stop();
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};

} // namespace cv
