#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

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
    QString type = u"default"_s;
    QDateTime startTime;
    QDateTime endTime;
    qint64 durationSeconds = 0;
    bool isSynced = false;

    // The name to show: the window title for engines and runtimes whose own name says nothing (a game engine,
    // Java, Python), else the application name; without one, the title, else the key.
    QString displayAppName() const;
    // The fourteen fields under their column names; times as UTC ISO-8601 texts, a negative duration as 0.
    QJsonObject toJson() const;

    friend bool operator==(const UsageEvent&, const UsageEvent&) = default;
};

} // namespace orvane
