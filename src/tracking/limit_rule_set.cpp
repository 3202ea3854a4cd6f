#include "tracking/limit_rule_set.h"

#include "store/sqlite_service.h"
#include "tracking/app_keys.h"

namespace orvane {

LimitRuleSet LimitRuleSet::load(SqliteService& store)
{
    const QList<AppLimitRule> rules = store.limits().getAll();
    LimitRuleSet set;
    for (const AppLimitRule& rule : rules) {
        if (!rule.categoryId)
            set.put(normalizeLimitKey(rule.appKey).value_or(rule.appKey), rule);
    }
    for (const AppLimitRule& rule : rules) {
        if (!rule.categoryId)
            continue;
        QStringList& members = set.m_members[*rule.categoryId];
        for (const QString& assigned : store.limits().getAppKeysByCategoryId(*rule.categoryId)) {
            const QString key = normalizeLimitKey(assigned).value_or(assigned);
            if (!members.contains(key))
                members.append(key);
            if (set.m_rules.contains(key))
                continue;
            set.put(key, rule);
            set.m_keyCategory.insert(key, *rule.categoryId);
        }
    }
    return set;
}

void LimitRuleSet::put(const QString& key, AppLimitRule rule)
{
    rule.appKey = key;
    if (!m_rules.contains(key))
        m_keys.append(key);
    m_rules.insert(key, std::move(rule));
}

const AppLimitRule* LimitRuleSet::rule(const QString& key) const
{
    const auto found = m_rules.constFind(key);
    return found == m_rules.constEnd() ? nullptr : &*found;
}

std::optional<QString> LimitRuleSet::categoryOf(const QString& key) const
{
    const auto found = m_keyCategory.constFind(key);
    if (found == m_keyCategory.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> LimitRuleSet::matchDomain(const QString& host) const
{
    if (m_rules.contains(host))
        return host;
    for (const QString& key : m_keys) {
        if (key.contains(u'.') && host.endsWith(u'.' + key))
            return key;
    }
    return std::nullopt;
}

} // namespace orvane
