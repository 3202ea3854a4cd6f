#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The twelve tables that the local store keeps in step with the hosted backend, in sync order. Every loop over
// all synced tables walks them in this order.
inline const QStringList& syncedTableNames()
{
    static const QStringList names{
        QStringLiteral("usage_events"),  QStringLiteral("tasks"),           QStringLiteral("task_sessions"),
        QStringLiteral("slug_aliases"),  QStringLiteral("app_limits"),      QStringLiteral("usage_types"),
        QStringLiteral("app_usage_types"), QStringLiteral("app_settings"), QStringLiteral("activity_blocks"),
        QStringLiteral("ai_reports"),    QStringLiteral("goals"),           QStringLiteral("goal_records"),
    };
    return names;
}

} // namespace orvane
