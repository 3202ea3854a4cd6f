#include "ui/pages/settings/limits/limits_data.h"

#include "core/pinyin_matcher.h"
#include "store/sqlite_service.h"
#include "ui/pages/settings/limits/app_limits_settings.h"
#include "ui/text/bi.h"


#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::settings {

QString labelOf(LimitViewFilter filter)
{
    switch (filter) {
    case LimitViewFilter::All: return t({u"All", u"全部"});
    case LimitViewFilter::HasLimit: return t({u"Has Limit", u"已限制"});
    case LimitViewFilter::NoLimit: return t({u"No Limit", u"未限制"});
    case LimitViewFilter::HasAlias: return t({u"Named", u"已命名"});
    case LimitViewFilter::NoAlias: return t({u"Unnamed", u"未命名"});
    case LimitViewFilter::Categorized: return t({u"Categorized", u"已分类"});
    case LimitViewFilter::Uncategorized: return t({u"Uncategorized", u"未分类"});
    }
    return {};
}

QString formatLimit(qint64 minutes)
{
    if (minutes >= 60 && minutes % 60 == 0)
        return QString::number(minutes / 60) + u"h/day"_s;
    if (minutes < 60)
        return QString::number(minutes) + u"m/day"_s;
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u"m/day"_s;
}

LimitsData::LimitsData(const LimitsContext& context, QObject* parent)
    : CatalogueData(context.store, context.clock, {u"app_limits"_s}, parent), m_limits(context.limits)
{
}

void LimitsData::setViewMode(int mode)
{
    m_viewMode = mode;
    setSearch(QString());
}

void LimitsData::setFilter(LimitViewFilter filter)
{
    m_filter = filter;
    emit changed();
}

std::optional<AppLimitRule> LimitsData::ruleOf(const QString& key) const
{
    const auto found = m_rules.constFind(key);
    return found == m_rules.cend() ? std::nullopt : std::optional<AppLimitRule>(*found);
}

bool LimitsData::keepsItem(const AppManagementItem& item) const
{
    switch (m_filter) {
    case LimitViewFilter::All: return true;
    case LimitViewFilter::HasLimit: return m_rules.contains(item.key);
    case LimitViewFilter::NoLimit: return !m_rules.contains(item.key);
    case LimitViewFilter::HasAlias: return keeps(AppStatusFilter::HasAlias, item);
    case LimitViewFilter::NoAlias: return keeps(AppStatusFilter::NoAlias, item);
    case LimitViewFilter::Categorized: return keeps(AppStatusFilter::Categorized, item);
    case LimitViewFilter::Uncategorized: return keeps(AppStatusFilter::Uncategorized, item);
    }
    return true;
}

void LimitsData::applyLimits(const QList<AppLimitRule>& limits)
{
    m_rules.clear();
    for (const AppLimitRule& rule : limits)
        m_rules.insert(rule.appKey, rule);
}

qint64 LimitsData::getCategoryDuration(const QString& typeId) const
{
    qint64 total = 0;
    for (const auto* list : {&appItems(), &siteItems()}) {
        for (const AppManagementItem& item : *list) {
            if (item.type == typeId)
                total += item.duration;
        }
    }
    return total;
}

int LimitsData::getAppCountForType(const QString& typeId) const
{
    int count = 0;
    for (const auto* list : {&appItems(), &siteItems()})
        count += static_cast<int>(std::count_if(list->cbegin(), list->cend(),
                                                [&](const AppManagementItem& item) { return item.type == typeId; }));
    return count;
}

QList<UsageType> LimitsData::filteredCategories() const
{
    const QString query = search().trimmed();
    // Durations summed once per type, not per comparison.
    QHash<QString, qint64> durations;
    for (const auto* list : {&appItems(), &siteItems()}) {
        for (const AppManagementItem& item : *list)
            durations[item.type] += item.duration;
    }
    QList<UsageType> kept;
    for (const UsageType& type : usageTypes()) {
        if (query.isEmpty() || PinyinMatcher::matchesAnyField({type.label, type.id}, query))
            kept.append(type);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const UsageType& a, const UsageType& b) {
        return durations.value(a.id) > durations.value(b.id);
    });
    return kept;
}

QList<UsageType> LimitsData::addCategoryCandidates() const
{
    QList<UsageType> candidates;
    for (const UsageType& type : usageTypes()) {
        if (!m_rules.contains(categoryRuleKey(type.id)))
            candidates.append(type);
    }
    return candidates;
}

// A written rule shows at once, while the dialog that wrote it is still open: its row is made anew under it and
// takes the keys back as it closes, instead of a row that the next reload would take from under them.
QCoro::Task<> LimitsData::saveRule(BoundStore store, AppLimitRule rule)
{
    QPointer self(this);
    AppLimitRule shown = rule;
    co_await m_limits.saveRule(std::move(store), std::move(rule));
    if (!self)
        co_return;
    m_rules.insert(shown.appKey, shown);
    emit changed();
}

QCoro::Task<> LimitsData::deleteRule(BoundStore store, QString appKey)
{
    QPointer self(this);
    co_await m_limits.deleteRule(std::move(store), appKey);
    if (!self)
        co_return;
    m_rules.remove(appKey);
    emit changed();
}

QCoro::Task<> LimitsData::toggleAppRule(QString appKey, bool enabled)
{
    co_await m_limits.toggleRule(appKey, enabled);
}

namespace {

qint64 wholeNumberOr(const QString& text, qint64 fallback)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

LimitRuleResult buildLimitRule(const LimitRuleInput& input, const QDateTime& now)
{
    const qint64 limit = wholeNumberOr(input.limitText, 60);
    const qint64 warning = wholeNumberOr(input.warningText, 5);
    if (limit < 0 || limit > 1440)
        return {std::nullopt, t({u"The daily limit must be 0 to 1440 minutes", u"每日上限须为 0 到 1440 分钟"})};
    // The reminder is checked only where it can fire: with the alert on and some time before the limit. A limit
    // of 0 blocks the item all day and leaves nothing to remind of.
    if (input.showDialog && limit > 0 && (warning < 0 || warning > limit))
        return {std::nullopt, t({u"The early reminder must be 0 minutes up to the daily limit",
                                 u"提前提醒须在 0 分钟到每日上限之间"})};
    AppLimitRule rule = input.existing.value_or(AppLimitRule{});
    if (!input.existing) {
        rule.startMinute = 0;
        rule.endMinute = 1440;
        rule.categoryId = input.categoryId;
    }
    rule.appKey = input.appKey;
    rule.isEnabled = input.enabled;
    rule.dailyLimitMinutes = limit;
    rule.isAutoClose = input.autoClose;
    rule.isShowDialog = input.showDialog;
    rule.warningMinutes = warning;
    rule.updatedAt = now;
    return {rule, {}};
}

} // namespace orvane::settings
