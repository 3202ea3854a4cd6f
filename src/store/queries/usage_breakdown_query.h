#pragma once

#include "store/queries/usage_rows.h"
#include "store/usage_range.h"

#include <QList>
#include <QString>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct UsageBreakdownAnswer;

// One of the applications used most in a range, with the usage type of its events.
struct TopApp {
    QString appName; // empty for events without a name
    QString type;
    qint64 seconds = 0;

    friend bool operator==(const TopApp&, const TopApp&) = default;
};

// Where the seconds of a range went: by usage type (range.type not applied), and the ten applications used most.
// Idle events, deleted ones and the system applications are left out.
struct UsageBreakdownQuestion {
    UsageRange range;
    bool byType = true;
    bool topApps = true;

    UsageBreakdownAnswer operator()(SqliteService& store) const;
};

struct UsageBreakdownAnswer {
    using Question = UsageBreakdownQuestion;

    QList<TypeUsage> types; // largest first, without their applications
    QList<TopApp> topApps;  // largest first

    static UsageBreakdownAnswer ask(StoreDaos& daos, const Question& question);
};

// Up to 100 distinct applications whose events still have no usage type, for the categoriser to name.
struct UncategorizedApp {
    QString key;
    QString appName; // "" when it has none
    QString title;
    QString category;

    friend bool operator==(const UncategorizedApp&, const UncategorizedApp&) = default;
};

struct UncategorizedAppsAnswer;

struct UncategorizedAppsQuestion {
    UncategorizedAppsAnswer operator()(SqliteService& store) const;
};

struct UncategorizedAppsAnswer {
    using Question = UncategorizedAppsQuestion;

    QList<UncategorizedApp> apps;

    static UncategorizedAppsAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
