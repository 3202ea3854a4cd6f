#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// A daily or weekly target on the user's time.
struct Goal {
    std::optional<QString> id;
    QString title;
    std::optional<QString> description;
    QString targetType = u"increase"_s; // or "decrease"
    QString metricType = u"category"_s; // "category", "app", "task", "total" or "manual"
    std::optional<QString> metricKey; // usage-type ids joined by ",", an app key or host, or a task id
    qint64 targetMinutes = 60;
    QString period = u"daily"_s; // or "weekly"
    bool isActive = true;
    qint64 currentStreak = 0;
    qint64 longestStreak = 0;
    qint64 sortOrder = 0;
    QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0);
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> lastAchievedAt;

    // Raises std::runtime_error without a text title or with a non-text value in a text field (user_id included).
    static Goal fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // fifteen columns; times in milliseconds

    bool isDaily() const { return period == QLatin1String("daily"); }
    bool isWeekly() const { return period == QLatin1String("weekly"); }
    bool isIncrease() const { return targetType == QLatin1String("increase"); }
    bool isManual() const { return metricType == QLatin1String("manual"); }
};

} // namespace orvane
