#pragma once

#include "ui/components/time_block.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace orvane {

// One row (horizontal layout) or column (vertical layout) of the day timeline. Immutable once built.
//
//     TimelineTrack track(u"manual"_s, t(kTasks), taskIcon, blocks, true);
struct TimelineTrack {
    TimelineTrack() = default;
    TimelineTrack(QString id, QString label, QIcon icon, QList<TimeBlock> blocks, bool isTaskTrack = false)
        : id(std::move(id)), label(std::move(label)), icon(std::move(icon)), blocks(std::move(blocks)),
          isTaskTrack(isTaskTrack)
    {
    }

    QString id;             // "manual", "activity", "dev-<name>" or a device name; owners filter by it
    QString label;
    QIcon icon;
    QList<TimeBlock> blocks; // painted and hit-tested in list order
    bool isTaskTrack = false;
};

} // namespace orvane
