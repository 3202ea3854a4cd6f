#pragma once

#include "core/records/tasks.h"
#include "ui/components/timeline_track.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvane {

using namespace Qt::StringLiterals;

// A todo as one load holds it: shared by the loads' copies and the todo list's rows, never copied, so that a
// task action that changes one todo copies one record.
using SharedTask = std::shared_ptr<const Tasks>;

// The totals of one day on the home page.
struct DailySummary {
    qint64 focusSeconds = 0; // task sessions within the day
    int efficiency = 0;      // no such figure is computed; always 0
    int completedTasks = 0;  // todo tasks with the status "completed"
    int totalTasks = 0;      // todo tasks of any status

    bool operator==(const DailySummary&) const = default;
};

// One day of the home page, as one load produced it.
struct HomeData {
    QDateTime date;              // the day shown (only its calendar day counts)
    QStringList devices;         // "All", then the day's devices in order of first appearance (newest event first)
    QString selectedDevice;      // "All" or one device name
    QList<TimelineTrack> tracks; // the tasks track, the activity track, then one track per device
    DailySummary summary;
    QList<Tasks> categories;     // live, unarchived categories, newest created first
    QList<SharedTask> todoTasks; // open todos, newest created first, running time added as of fetchedAt
    QDateTime fetchedAt;         // when the full load started

    static inline const QString kAllDevices = u"All"_s;
    static inline const QString kTaskTrackId = u"manual"_s;
    static inline const QString kActivityTrackId = u"activity"_s;
    static inline const QString kDeviceTrackPrefix = u"dev-"_s;
};

} // namespace orvane
