#include "ui/pages/settings/apps/catalogue.h"

#include "core/pinyin_matcher.h"
#include "store/sqlite_service.h"
#include "ui/kit/usage_type_color.h"
#include "ui/text/bi.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::settings {

QString labelOf(MappingSort sort)
{
    return sort == MappingSort::Duration ? t({u"By Duration", u"按时长"}) : t({u"By Name", u"按名称"});
}

QString labelOf(AppStatusFilter filter)
{
    switch (filter) {
    case AppStatusFilter::All: return t({u"All", u"全部"});
    case AppStatusFilter::HasAlias: return t({u"Named", u"已命名"});
    case AppStatusFilter::NoAlias: return t({u"Unnamed", u"未命名"});
    case AppStatusFilter::Categorized: return t({u"Categorized", u"已分类"});
    case AppStatusFilter::Uncategorized: return t({u"Uncategorized", u"未分类"});
    }
    return {};
}

QString labelOf(TimeRange range)
{
    switch (range) {
    case TimeRange::Day: return t({u"Today", u"今天"});
    case TimeRange::Week: return t({u"This Week", u"本周"});
    case TimeRange::Month: return t({u"This Month", u"本月"});
    case TimeRange::Year: return t({u"This Year", u"今年"});
    case TimeRange::All: return t({u"All", u"全部"});
    }
    return {};
}

std::optional<qint64> timeRangeStartMs(TimeRange range, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    QDate first;
    switch (range) {
    case TimeRange::Day: first = today; break;
    case TimeRange::Week: first = today.addDays(1 - today.dayOfWeek()); break;
    case TimeRange::Month: first = QDate(today.year(), today.month(), 1); break;
    case TimeRange::Year: first = QDate(today.year(), 1, 1); break;
    case TimeRange::All: return std::nullopt;
    }
    return first.startOfDay().toMSecsSinceEpoch();
}

namespace {

std::optional<QString> aliasOf(const QHash<QString, QString>& aliases, const QString& key)
{
    const auto found = aliases.constFind(key);
    return found == aliases.cend() ? std::nullopt : std::optional<QString>(*found);
}

// The assignment under the lower-case kind, then the capitalised one, then the type the events report.
QString typeOf(const QHash<QString, QString>& assignments, const QString& kind, const QString& capitalised,
               const QString& key, const QVariant& rowType)
{
    for (const QString& prefix : {kind, capitalised}) {
        const auto found = assignments.constFind(prefix + u':' + key);
        if (found != assignments.cend())
            return *found;
    }
    return rowType.isNull() ? u"default"_s : rowType.toString();
}

} // namespace

AppManagementItem AppManagementItem::fromAppRow(const QVariantMap& row, const QHash<QString, QString>& aliases,
                                                const QHash<QString, QString>& assignments)
{
    AppManagementItem item;
    item.key = row.value(u"key"_s).toString();
    const QString name = row.value(u"app_name"_s).toString();
    item.displayName = name.isEmpty() ? item.key : name;
    item.slug = u"app:"_s + item.key;
    item.kind = u"app"_s;
    item.alias = aliasOf(aliases, item.key);
    item.duration = row.value(u"duration"_s).toLongLong();
    item.type = typeOf(assignments, u"app"_s, u"App"_s, item.key, row.value(u"type"_s));
    item.findAgain();
    return item;
}

AppManagementItem AppManagementItem::fromSiteRow(const QVariantMap& row, const QHash<QString, QString>& aliases,
                                                 const QHash<QString, QString>& assignments)
{
    AppManagementItem item;
    item.key = row.value(u"host"_s).toString();
    item.displayName = item.key;
    item.slug = u"site:"_s + item.key;
    item.kind = u"site"_s;
    item.alias = aliasOf(aliases, item.key);
    item.duration = row.value(u"duration"_s).toLongLong();
    item.type = typeOf(assignments, u"site"_s, u"Site"_s, item.key, row.value(u"type"_s));
    item.findAgain();
    return item;
}

void AppManagementItem::findAgain()
{
    searchTexts = PinyinMatcher::searchTexts({key, displayName, alias.value_or(QString())});
}

UsageType syntheticDefaultType(const QDateTime& now)
{
    UsageType type;
    type.id = u"default"_s;
    type.label = u"default"_s;
    type.color = u"#9CA3AF"_s;
    type.createdAt = now;
    type.updatedAt = now;
    return type;
}

QList<UsageType> withDefaultType(QList<UsageType> types, const QDateTime& now)
{
    const bool stored = std::any_of(types.cbegin(), types.cend(), [](const UsageType& t) { return t.id == u"default"; });
    if (!stored)
        types.prepend(syntheticDefaultType(now));
    return types;
}

namespace {

void byDuration(QList<AppManagementItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const AppManagementItem& a, const AppManagementItem& b) { return a.duration > b.duration; });
}

} // namespace

CatalogueSnapshot loadCatalogue(SqliteService& store, std::optional<qint64> startMs,
                                const std::optional<QString>& deviceId, const QDateTime& now, bool withDevices)
{
    CatalogueSnapshot snapshot;
    if (withDevices)
        snapshot.devices = store.getDeviceOverviews();
    snapshot.usageTypes = withDefaultType(store.getAllUsageTypes(), now);
    const QHash<QString, QString> assignments = store.getAppCategoryMappings();
    const QHash<QString, QString> appAliases = store.getAliasMapByPrefix(u"app:"_s);
    const QHash<QString, QString> siteAliases = store.getAliasMapByPrefix(u"site:"_s);
    const CatalogueRange range{startMs, std::nullopt, deviceId};
    const QList<QVariantMap> apps = store.getAllAppsWithDurationAndType(range);
    snapshot.appItems.reserve(apps.size());
    for (const QVariantMap& row : apps)
        snapshot.appItems.append(AppManagementItem::fromAppRow(row, appAliases, assignments));
    const QList<QVariantMap> sites = store.getAllSitesWithDurationAndType(range);
    snapshot.siteItems.reserve(sites.size());
    for (const QVariantMap& row : sites)
        snapshot.siteItems.append(AppManagementItem::fromSiteRow(row, siteAliases, assignments));
    byDuration(snapshot.appItems);
    byDuration(snapshot.siteItems);
    return snapshot;
}

QList<AppManagementItem> searchAndSort(const QList<AppManagementItem>& items, const QString& search, MappingSort sort)
{
    const QString query = search.trimmed();
    const QString needle = query.toLower();
    QList<AppManagementItem> kept;
    kept.reserve(items.size());
    for (const AppManagementItem& item : items) {
        if (query.isEmpty() || PinyinMatcher::matchesTexts(item.searchTexts, needle))
            kept.append(item);
    }
    if (sort == MappingSort::Duration) {
        byDuration(kept);
    } else {
        // Lower-cased once per item, not per comparison.
        QList<std::pair<QString, qsizetype>> keys;
        keys.reserve(kept.size());
        for (qsizetype i = 0; i < kept.size(); ++i)
            keys.append({kept[i].shownName().toLower(), i});
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<AppManagementItem> sorted;
        sorted.reserve(kept.size());
        for (const auto& key : keys)
            sorted.append(kept[key.second]);
        kept = std::move(sorted);
    }
    return kept;
}

bool keeps(AppStatusFilter filter, const AppManagementItem& item)
{
    switch (filter) {
    case AppStatusFilter::All: return true;
    case AppStatusFilter::HasAlias: return item.hasAlias();
    case AppStatusFilter::NoAlias: return !item.hasAlias();
    case AppStatusFilter::Categorized: return item.isCategorized();
    case AppStatusFilter::Uncategorized: return !item.isCategorized();
    }
    return true;
}

QString formatDuration(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    if (hours > 0)
        return QString::number(hours) + u"h "_s + QString::number(minutes) + u"m"_s;
    return QString::number(minutes) + u"m"_s;
}

QColor parseColor(const std::optional<QString>& text)
{
    const QColor grey = QColor::fromRgba(0xFF9E9E9Eu);
    if (!text)
        return grey;
    QString digits = *text;
    digits.remove(digits.indexOf(u'#'), digits.contains(u'#') ? 1 : 0);
    if (digits.size() != 6)
        return grey;
    return parseUsageTypeColor(digits, grey);
}

} // namespace orvane::settings
