#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// A goal's result for one day; date is local midnight of that day.
struct GoalRecord {
    std::optional<QString> id;
    std::optional<QString> userId; // only on rows that carry an owner
    QString goalId;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(0);
    qint64 actualMinutes = 0;
    qint64 targetMinutes = 0;
    bool isAchieved = false;
    QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0);

    // Raises std::runtime_error when user_id holds something other than text.
    static GoalRecord fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // seven columns; times in milliseconds

    GoalRecord copyWith(qint64 newActualMinutes, std::optional<qint64> newTargetMinutes = {},
                        std::optional<bool> newIsAchieved = {}) const;
};

} // namespace orvane
