#pragma once

#include "extraction/canvas/SelectCanvasModel.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QProgressBar;
class QScrollBar;

namespace cv {

// The extraction window's drawing surface: the canvas state and input logic
// of SelectCanvasModel plus Qt event translation, file drop and painting.
class SelectCanvas : public QWidget, public SelectCanvasModel {
    Q_OBJECT
public:
    explicit SelectCanvas(QWidget* parent = nullptr);

    // The window's page menu, refilled (signals blocked) after each PDF render.
    QComboBox* pdfPagesPopup = nullptr;
    // The selection control's scroll bars; painting sets their range.
    QScrollBar* horizontalScrollbar = nullptr;
    QScrollBar* verticalScrollbar = nullptr;

    // Qt key to the character code the canvas acts on (0 for others).
    static int keyCode(int qtKey, const QString& text);

signals:
    void AddedMoveSection(int index);
    void MoveSelectionChanged(int index);
    void MovedMoveSection(int index);
    void ResizedMoveSection(int index);
    void RemovedMoveSection(int index);
    void FileDropped(const QString& extension);
    void Redrew();
    void selectionChanged();

protected:
    void onAddedMoveSection(int i) override { emit AddedMoveSection(i); }
    void onMoveSelectionChanged(int i) override { emit MoveSelectionChanged(i); }
    void onMovedMoveSection(int i) override { emit MovedMoveSection(i); }
    void onResizedMoveSection(int i) override { emit ResizedMoveSection(i); }
    void onRemovedMoveSection(int i) override { emit RemovedMoveSection(i); }
    void onFileDropped(const QString& ext) override { emit FileDropped(ext); }
    void onSelectionChanged() override { emit selectionChanged(); }
    void onRepaint() override { update(); }
    void onPointer(Pointer p) override;
    void onPagesRefilled(int count) override;
    void onBusy(bool on) override;

    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void syncScrollBars();
    const QImage& dimmedPage();

    QProgressBar* busyBar_ = nullptr; // shown while a page loads
    QImage dimmed_; // the page blended onto the background, built once per picture
    qint64 dimmedKey_ = 0;
    QPoint wheelRemainder_; // wheel turns not yet worth a pixel, in eighths of a degree
};

} // namespace cv
