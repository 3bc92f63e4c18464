#pragma once

#include "extraction/canvas/CanvasGeometry.h"

#include <QWidget>

class QScrollBar;

namespace cv {

class SelectCanvas;

// The selection canvas between its two scroll bars (894 x 527 as designed).
// Re-raises the canvas's events to the window and forwards the window's
// set-up calls; everything else the window reaches through editCanvas().
class SelectControl : public QWidget {
    Q_OBJECT
public:
    explicit SelectControl(QWidget* parent = nullptr);

    SelectCanvas* editCanvas() const { return editCanvas_; }
    QScrollBar* vertScroller() const { return vertScroller_; }
    QScrollBar* horizScroller() const { return horizScroller_; }
    QWidget* Rectangle1() const { return rectangle1_; }

    void setLabelSize(double width, double height, const QString& unit);
    void setPosition(double left, double top, bool inInches);
    void setRotation(qint32 degrees);
    void setScale(double percent);

signals:
    // The canvas's own section objects (not copies).
    void AddedMoveSection(cv::RectRef source, cv::PointRef target);
    void FileDropped(const QString& extension);
    void MovedMoveSection(int index);
    void MoveSelectionChanged(int index);
    void RedrewCanvas();
    void RemovedMoveSection(int index);
    void ResizedMoveSection(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    void layoutChildren();

    SelectCanvas* editCanvas_;
    QScrollBar* vertScroller_;
    QScrollBar* horizScroller_;
    QWidget* rectangle1_;
};

} // namespace cv
