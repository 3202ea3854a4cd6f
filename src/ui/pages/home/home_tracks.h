#pragma once

#include "core/records/activity_block.h"
#include "core/records/task_session.h"
#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "ui/pages/home/home_data.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The pure steps of a home load: from the store's rows of one day to timeline tracks and totals. `now` is the
// instant that ends open sessions of the current day.
namespace home {

using ColorMap = QHash<QString, QColor>; // usage-type id -> colour

constexpr qint64 kMaxRunningSeconds = 86'400;

// The todos with the time since their last resume added to running ones (at most a day).
QList<Tasks> withRunningTime(QList<Tasks> todos, const QDateTime& at);

// Device id -> name of every device of the events, named as the device list names them: its alias, else its
// device name (the greatest when it changed), else "Unknown Device". Reads only the day's events, not the
// whole history that the device list goes through. aliases: device id -> alias.
QHash<QString, QString> deviceNames(const QList<UsageEvent>& events, const QHash<QString, QString>& aliases);
// The overview name of the event's device, else its device name, else its device id.
QString eventDeviceName(const UsageEvent& event, const QHash<QString, QString>& names);
// "All", then the distinct device names of the events in their order.
QStringList deviceChoices(const QList<UsageEvent>& events, const QHash<QString, QString>& names);

TimelineTrack buildTaskTrack(const QList<TaskSession>& sessions, const QList<Tasks>& tasks, const QDate& day,
                             const QDateTime& now);
QList<TimelineTrack> buildDeviceTracks(const QList<UsageEvent>& events, const ColorMap& colors,
                                       const QHash<QString, QString>& names,
                                       const std::optional<QString>& ownDeviceId);
TimelineTrack buildActivityTrack(const QList<ActivityBlock>& blocks, const ColorMap& colors);
DailySummary calculateSummary(const QList<TaskSession>& sessions, const QList<Tasks>& tasks, const QDate& day,
                              const QDateTime& now);

} // namespace home
} // namespace orvane
