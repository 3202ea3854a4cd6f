#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// One device as seen in the usage data or in the device registry.
struct DeviceOverview {
    QString deviceId;
    QString name;
    QString deviceType;
    std::optional<QDateTime> lastActive;
    std::optional<QString> platform;
    std::optional<QString> alias;

    QString displayName() const
    {
        if (alias && !alias->isEmpty())
            return *alias;
        return name.isEmpty() ? deviceId : name;
    }
};

} // namespace orvane
