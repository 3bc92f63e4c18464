#pragma once

#include "maintenance/QueueActions.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

namespace cv {

class ProgressWheel;

// The queue viewer: one queue's state and unfinished jobs, with deleting one
// job (the cross of its row), deleting all jobs, pausing and resuming. One
// window at a time; closing it ends it.
class returneddata : public QWidget {
    Q_OBJECT
public:
    // The open viewer, or a new one, shown.
    static returneddata* instance();
    // The open viewer, or null.
    static returneddata* openViewer();

    // Shows `state` of the queue `queue` titled "Queue " + `displayName`.
    void fill(const QString& queue, const QString& displayName, const maintenance::ViewerState& state);

    QString cport;
    int gpaused = 0;

    // Controls, in creation order.
    QWidget* Rectangle2 = nullptr;
    QWidget* isOkCanv = nullptr;
    QWidget* checkCanv = nullptr;
    QLabel* queuestatus = nullptr;
    ProgressWheel* doingWheel = nullptr;
    QPushButton* PushButton1 = nullptr;
    QTableWidget* queuelist = nullptr;
    QPushButton* PushButton2 = nullptr;
    QLabel* queuename = nullptr;
    QWidget* pauseCanv = nullptr;

    // Handlers.
    void queuelist_CellClick(int row, int column);
    void PushButton1_Action();
    void PushButton2_Action();
    void pauseCanv_MouseUp();
    void deletejob(const QString& queue, const QString& job, int row);

    static constexpr int kDeleteColumn = 5;
    static constexpr int kDeleteColumnWidth = 36; // the 26-pixel cross and its margins
    static constexpr int kFileColumn = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit returneddata(QWidget* parent = nullptr);
    // Reads the queue's state and jobs again and shows them.
    void refresh();
    void showState(const maintenance::ViewerState& state);

    QString m_displayName;
};

} // namespace cv
