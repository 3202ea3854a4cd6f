#pragma once

#include "core/app_log_service.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// A daily limit with allowed hours for an application key, a website host or "category:" and a usage type.
struct AppLimitRule {
    std::optional<QString> id; // none until stored
    QString appKey;
    std::optional<QString> deviceId;
    std::optional<QString> categoryId; // usage-type id of a category rule
    bool isEnabled = true;
    qint64 dailyLimitMinutes = 0;
    bool isAutoClose = false;
    bool isShowDialog = true;
    qint64 warningMinutes = 0;
    qint64 startMinute = 0; // allowed hours, minutes of the day, both ends inclusive; end < start spans midnight
    qint64 endMinute = 1440;
    QDateTime updatedAt = QDateTime::fromMSecsSinceEpoch(0);

    // Lenient reader for table rows and downloaded maps; raises std::runtime_error without a text app_key.
    static AppLimitRule fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // booleans as 1 or 0, updated_at in milliseconds

    LimitRuleSummary summary() const { return {appKey, static_cast<int>(dailyLimitMinutes)}; }

    // null → 0, integer, text spelling an integer (else 0), floating point truncated towards zero.
    static qint64 parseInt(const QVariant& value);
    // ISO text (epoch when unreadable), or a count of seconds (up to 2,000,000,000) or milliseconds.
    static QDateTime parseUpdatedAt(const QVariant& value);
};

} // namespace orvane
