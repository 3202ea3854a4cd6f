#pragma once

#include "core/records/app_limit_rule.h"
#include "core/records/device_overview.h"
#include "core/records/usage_type.h"
#include "store/usage_range.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct CatalogueAnswer;
struct CatalogueScreenAnswer;
struct CatalogueSummary;

// One application (by its key) or website (by its host) with its seconds in the asked range.
struct CatalogueEntry {
    QString key;
    QString appName; // the application's stored name, empty when it has none; always empty for a website
    qint64 seconds = 0;
    QString type; // its usage type, "default" when it has none; empty unless the type was asked for

    friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

// Which applications and websites were used in a range, with their seconds, most used first.
struct CatalogueQuestion {
    CatalogueRange range;
    bool apps = true;
    bool sites = true;
    bool withType = false;

    CatalogueAnswer operator()(SqliteService& store) const;
};

struct CatalogueAnswer {
    using Question = CatalogueQuestion;

    QList<CatalogueEntry> apps;
    QList<CatalogueEntry> sites;

    static CatalogueAnswer ask(StoreDaos& daos, const Question& question);
};

// What the application catalogue screens show: the typed applications and websites of the range with the names
// and types given to them, and, when asked, the devices (a scan of every event) and the daily limits.
struct CatalogueScreenQuestion {
    CatalogueRange range;
    bool withDevices = true;
    bool withLimits = false;

    CatalogueScreenAnswer operator()(SqliteService& store) const;
};

struct CatalogueScreenAnswer {
    using Question = CatalogueScreenQuestion;

    CatalogueAnswer usage;               // with types
    QList<UsageType> usageTypes;         // as stored
    QHash<QString, QString> assignments; // "category:key" -> type id
    QHash<QString, QString> appAliases;  // application key -> alias
    QHash<QString, QString> siteAliases; // host -> alias
    QList<DeviceOverview> devices;       // empty unless asked for
    std::optional<QList<AppLimitRule>> limits;

    static CatalogueScreenAnswer ask(StoreDaos& daos, const Question& question);
};

// How many applications and websites were ever used, and how many of them have a name or a category.
struct CatalogueSummaryQuestion {
    CatalogueSummary operator()(SqliteService& store) const;
};

struct CatalogueSummary {
    using Question = CatalogueSummaryQuestion;

    qsizetype apps = 0;
    qsizetype sites = 0;
    qsizetype named = 0;       // live aliases of applications and websites
    qsizetype categorized = 0; // assignments

    static CatalogueSummary ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
