#pragma once

#include "core/records/device_overview.h"
#include "core/records/usage_type.h"
#include "store/queries/catalogue_query.h"
#include "store/queries/usage_types_query.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

namespace settings {

// Orders of the catalogue lists.
enum class MappingSort { Duration, Name };
// Filter of the app management lists.
enum class AppStatusFilter { All, HasAlias, NoAlias, Categorized, Uncategorized };
// The range over which the catalogue sums usage: from the start of today, this week (Monday), this month, this
// year, or everything. No range has an end.
enum class TimeRange { Day, Week, Month, Year, All };

inline constexpr MappingSort kMappingSorts[]{MappingSort::Duration, MappingSort::Name};
inline constexpr AppStatusFilter kAppStatusFilters[]{AppStatusFilter::All, AppStatusFilter::HasAlias,
                                                     AppStatusFilter::NoAlias, AppStatusFilter::Categorized,
                                                     AppStatusFilter::Uncategorized};
inline constexpr TimeRange kTimeRanges[]{TimeRange::Day, TimeRange::Week, TimeRange::Month, TimeRange::Year,
                                         TimeRange::All};

QString labelOf(MappingSort sort);   // in the active language
QString labelOf(AppStatusFilter filter);
QString labelOf(TimeRange range);
// The range's first moment in local time as epoch milliseconds; none for All.
std::optional<qint64> timeRangeStartMs(TimeRange range, const QDateTime& now);

// One catalogue row: an application (by its application key) or a website (by its host) with its usage in the
// chosen range, its display alias and its usage type ("default" when uncategorised).
struct AppManagementItem {
    QString key;
    QString slug;        // "app:" or "site:" and the key; the address of its alias and assignment
    QString displayName; // the stored application name (the key when it has none), or the host
    std::optional<QString> alias;
    qint64 duration = 0; // seconds
    QString type;
    QString kind; // "app" or "site"
    QStringList searchTexts; // of the key, display name and alias, made with the item (see searchAndSort)

    bool isCategorized() const { return type != u"default"; }
    bool hasAlias() const { return alias && !alias->isEmpty(); }
    // The name shown for the item: the alias whenever there is one (even empty), else the display name.
    const QString& shownName() const { return alias ? *alias : displayName; }

    // From an application or website of the catalogue query, its alias map (key → alias) and the assignment
    // map ("kind:key" → type id).
    static AppManagementItem fromApp(const CatalogueEntry& app, const QHash<QString, QString>& aliases,
                                     const QHash<QString, QString>& assignments);
    static AppManagementItem fromSite(const CatalogueEntry& site, const QHash<QString, QString>& aliases,
                                      const QHash<QString, QString>& assignments);
    // Makes the search texts again, after the alias changed.
    void findAgain();
};

// Everything one load of a catalogue screen reads from the store.
struct CatalogueSnapshot {
    QList<DeviceOverview> devices;
    QList<UsageType> usageTypes; // led by the synthetic "default" when the store has none
    QList<AppManagementItem> appItems;  // by duration, largest first
    QList<AppManagementItem> siteItems; // likewise
};

// The screen's lists from the catalogue query's answer, each by duration, largest first.
CatalogueSnapshot catalogueSnapshot(const CatalogueScreenAnswer& answer, const QDateTime& now);

// The items whose key, display name or alias matches the trimmed search (all of them for a blank one), in the
// sort's order. Compared on the items' search texts: a keystroke converts no names to pinyin.
QList<AppManagementItem> searchAndSort(const QList<AppManagementItem>& items, const QString& search, MappingSort sort);
bool keeps(AppStatusFilter filter, const AppManagementItem& item);

// "1h 30m" with at least an hour, else "45m" (the same in both languages).
QString formatDuration(qint64 seconds);

} // namespace settings
} // namespace orvane
