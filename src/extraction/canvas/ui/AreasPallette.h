#pragma once

#include "extraction/canvas/CanvasGeometry.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace cv {

class SelectCanvasModel;

// The list of move sections shown beside the canvas while they are edited
// (240 x 244 as designed). It never changes the canvas: it raises events that
// the window turns into canvas changes, and the window calls its methods when
// the canvas reports one.
class AreasPallette : public QWidget {
    Q_OBJECT
public:
    explicit AreasPallette(QWidget* parent = nullptr);

    // The canvas whose page the thumbnails show (not owned).
    const SelectCanvasModel* selCanvas = nullptr;

    void AddedArea(const RectRef& source, const PointRef& target);
    void AreasMoved(const RectRef& source, const PointRef& target, int row);
    void RemovedArea(int row);
    void ChangeSelection(int row);
    void LoadAreas(const QList<RectRef>& rects, const QList<PointRef>& points);

    QLabel* areasLbl() const { return areasLbl_; }
    QPushButton* areasRemBtn() const { return areasRemBtn_; }
    QPushButton* areasAddBtn() const { return areasAddBtn_; }
    QTreeWidget* areasList() const { return areasList_; }
    QPushButton* areasDoneBtn() const { return areasDoneBtn_; }
    // The source rectangle of a row (its tag); null for a row that does not exist.
    RectRef rowRect(int row) const;
    // The position text of a row, with its CR.
    QString rowText(int row) const;

signals:
    void AddArea();
    void RemoveArea(int row);
    void SelectionChanged(int row);
    void AreasDone();

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRow(const RectRef& source, const PointRef& target);
    void removeSelected();
    void selectionMoved();
    void layoutChildren();

    QLabel* areasLbl_;
    QPushButton* areasRemBtn_;
    QPushButton* areasAddBtn_;
    QTreeWidget* areasList_;
    QPushButton* areasDoneBtn_;
    QWidget* rule1_;
    QWidget* rule2_;
    QList<RectRef> tags_;
    bool setting = false;
    int shownRow_ = -1; // the selection last reported
};

} // namespace cv
