#pragma once

#include "extraction/window/PreviewLayout.h"

#include <QScrollBar>
#include <QWidget>

#include <functional>

namespace cv {

class SelectCanvasModel;

// The strip of repeated labels under the selection canvas: paints the row
// that layoutPreview() cuts from the selection canvas, with a horizontal
// scroll bar and the horizontal wheel.
class labelPreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit labelPreviewCanvas(QWidget* parent = nullptr);

    QScrollBar* horizontalScrollbar = nullptr;
    void setSelectionCanvas(const SelectCanvasModel* canvas) { m_source = canvas; }
    const SelectCanvasModel* selectionCanvas() const { return m_source; }
    // The row of the last paint (tests, screenshots).
    const extraction::PreviewLayout& lastLayout() const { return m_layout; }
    // The source as layoutPreview() reads it.
    extraction::PreviewSource source() const;
    // The wheel's sideways turn scrolls the row.
    void wheelScroll(QPoint angleDelta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const SelectCanvasModel* m_source = nullptr;
    extraction::PreviewLayout m_layout;
};

// The strip with its scroll bar. Inside a window the strip may be disabled,
// as the extraction window has it: presses, drags and the wheel then pass to
// the window, and the scroll bar, a child of the window laid over the strip's
// foot, keeps working.
class PreviewControl : public QWidget {
    Q_OBJECT
public:
    explicit PreviewControl(QWidget* parent = nullptr);

    labelPreviewCanvas* previewCanvas = nullptr;
    QScrollBar* previewScroller = nullptr;

    // Presses, drags and releases on the strip's top rows go to the window,
    // which moves the border (window coordinates).
    std::function<bool(int y)> borderPress;
    std::function<void(int y)> borderDrag;
    std::function<void()> borderRelease;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeScroller();

    bool m_dragging = false;
};

} // namespace cv
