#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// One interval of foreground use: an application, a website or an idle stretch.
struct UsageEvent {
    std::optional<QString> id; // empty until stored
    QString platform;
    QString deviceId;
    std::optional<QString> deviceName;
    std::optional<QString> deviceType;
    QString category; // "app", "site" or "idle"
    QString key;
    std::optional<QString> appName;
    std::optional<QString> title;
    QString type = QStringLiteral("default");
    QDateTime startTime;
    QDateTime endTime;
    qint64 durationSeconds = 0;
    bool isSynced = false;
};

} // namespace orvane
