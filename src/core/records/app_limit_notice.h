#pragma once

#include <QString>

namespace orvane {

// What the limit enforcer reports for a dialog: "warning", "limit" or "time_window".
struct AppLimitNotice {
    QString type;
    QString appKey;
    int usedMinutes = 0;      // today's used seconds / 60, rounded up
    int remainingMinutes = 0; // 0 up to the daily limit
};

} // namespace orvane
