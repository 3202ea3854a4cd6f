#pragma once

#include "core/records/app_limit_rule.h"

#include <QDateTime>
#include <QString>

namespace orvane {

class SqliteService;

// The writes of the limit settings, each run as one job: worker.run(commands::DeleteAppLimit{key}).
namespace commands {

struct SaveAppLimit { // a rule without device gets this device's id
    AppLimitRule rule;
    void operator()(SqliteService& store) const;
};

struct DeleteAppLimit {
    QString appKey;
    void operator()(SqliteService& store) const;
};

// Switches the rule of the key on or off, read and written in one job so that no other write of the rule comes
// between; false when there is no such rule.
struct ToggleAppLimit {
    QString appKey;
    bool enabled = true;
    QDateTime now;
    bool operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
