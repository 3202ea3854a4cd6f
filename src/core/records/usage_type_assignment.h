#pragma once

#include <QString>

namespace orvane {

// One (event category, key) pair and the usage type it is given: "app" or "site" (or "idle"), the application
// key or website host, and a usage-type id.
struct UsageTypeAssignment {
    QString category;
    QString key;
    QString typeId;

    friend bool operator==(const UsageTypeAssignment&, const UsageTypeAssignment&) = default;
};

} // namespace orvane
