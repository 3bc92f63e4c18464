#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one place that reads CUPS state: queue lists, queue states and job
// lists. Everything is asked of the scheduler over IPP with libcups, as the
// user, one request per read; no administrator rights and no parsing of
// localised command output. CUPS_SERVER is honoured at every call.
namespace cv::CupsState {

// One queue as the scheduler describes it.
struct Queue {
    QString name; // printer-name
    QString info; // printer-info, the display name
    int state = 3; // printer-state: 3 idle, 4 processing, 5 stopped
    QStringList reasons; // printer-state-reasons
    QString stateMessage; // printer-state-message
    bool accepting = true; // printer-is-accepting-jobs
    int type = 0; // printer-type, CUPS_PRINTER_* bits

    // The scheduler treats the queue as one of another computer (its PPD
    // carries *APRemoteQueueID): it refuses to change its sharing.
    bool remote() const;

    bool stopped() const { return state == 5; }
    // The backend or the scheduler reports the printer as off line.
    bool offline() const;
};

// One job that has not finished.
struct Job {
    int id = 0;
    QString owner; // job-originating-user-name
    QString title; // job-name
    qint64 kiloBytes = 0; // job-k-octets
    int state = 3; // job-state: 3 pending, 4 held, 5 processing, 6 stopped
};

// Every queue, in the scheduler's order. nullopt when the scheduler does not
// answer or refuses the request; an empty list when it has no queue.
std::optional<QList<Queue>> queues();

// The queueNameKey of every queue's name (the scheduler ignores the case of
// ASCII letters only); nullopt as for queues().
std::optional<QStringList> queueNames();

// What the scheduler says of one queue.
struct QueueRead {
    bool answered = false; // the scheduler answered
    bool found = false; // it knows the queue
    Queue queue;
    QList<Job> jobs; // its unfinished jobs, in the scheduler's order
};
QueueRead readQueue(const QString& name);

// The PPD the scheduler keeps for a queue, as it serves it to any user, read
// with the limits of a PPD copy (ppd::readPpdFile).
struct PpdRead {
    bool answered = false; // the scheduler answered
    bool found = false; // it has a PPD for the queue
    QByteArray bytes;
    QString problem; // set when the PPD came but could not be read
};
PpdRead schedulerPpd(const QString& queue);

} // namespace cv::CupsState
