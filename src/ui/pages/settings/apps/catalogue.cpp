#include "ui/pages/settings/apps/catalogue.h"

#include "core/pinyin_matcher.h"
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
               const QString& key, const QString& eventType)
{
    for (const QString& prefix : {kind, capitalised}) {
        const auto found = assignments.constFind(prefix + u':' + key);
        if (found != assignments.cend())
            return *found;
    }
    return eventType.isEmpty() ? u"default"_s : eventType;
}

} // namespace

AppManagementItem AppManagementItem::fromApp(const CatalogueEntry& app, const QHash<QString, QString>& aliases,
                                             const QHash<QString, QString>& assignments)
{
    AppManagementItem item;
    item.key = app.key;
    item.displayName = app.appName.isEmpty() ? item.key : app.appName;
    item.slug = u"app:"_s + item.key;
    item.kind = u"app"_s;
    item.alias = aliasOf(aliases, item.key);
    item.duration = app.seconds;
    item.type = typeOf(assignments, u"app"_s, u"App"_s, item.key, app.type);
    item.findAgain();
    return item;
}

AppManagementItem AppManagementItem::fromSite(const CatalogueEntry& site, const QHash<QString, QString>& aliases,
                                              const QHash<QString, QString>& assignments)
{
    AppManagementItem item;
    item.key = site.key;
    item.displayName = item.key;
    item.slug = u"site:"_s + item.key;
    item.kind = u"site"_s;
    item.alias = aliasOf(aliases, item.key);
    item.duration = site.seconds;
    item.type = typeOf(assignments, u"site"_s, u"Site"_s, item.key, site.type);
    item.findAgain();
    return item;
}

void AppManagementItem::findAgain()
{
    searchTexts = PinyinMatcher::searchTexts({key, displayName, alias.value_or(QString())});
}

namespace {

void byDuration(QList<AppManagementItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const AppManagementItem& a, const AppManagementItem& b) { return a.duration > b.duration; });
}

} // namespace

CatalogueSnapshot catalogueSnapshot(const CatalogueScreenAnswer& answer, const QDateTime& now)
{
    CatalogueSnapshot snapshot;
    snapshot.devices = answer.devices;
    snapshot.usageTypes = withDefaultType(answer.usageTypes, now);
    snapshot.appItems.reserve(answer.usage.apps.size());
    for (const CatalogueEntry& app : answer.usage.apps)
        snapshot.appItems.append(AppManagementItem::fromApp(app, answer.appAliases, answer.assignments));
    snapshot.siteItems.reserve(answer.usage.sites.size());
    for (const CatalogueEntry& site : answer.usage.sites)
        snapshot.siteItems.append(AppManagementItem::fromSite(site, answer.siteAliases, answer.assignments));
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

} // namespace orvane::settings
