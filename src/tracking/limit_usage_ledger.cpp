#include "tracking/limit_usage_ledger.h"

#include "store/sqlite_service.h"
#include "tracking/limit_rule_set.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kWww = u"www."_s;

// A website host rather than an application key or a reverse-order identifier such as "com.vendor.app".
bool isDomainLike(const QString& key)
{
    if (!key.contains(u'.') || key.endsWith(u".exe") || key.endsWith(u".app"))
        return false;
    static const QStringList kReverseRoots{u"com"_s, u"org"_s, u"io"_s,
                                           u"net"_s};
    const QStringList parts = key.split(u'.');
    return parts.size() < 3 || !kReverseRoots.contains(parts.first());
}

QHash<QString, qint64> query(SqliteService& store, const QDate& day, const QStringList& keys)
{
    QStringList expanded = keys;
    for (const QString& key : keys) {
        if (isDomainLike(key) && !key.startsWith(kWww))
            expanded.append(kWww + key);
    }
    const QHash<QString, qint64> seconds = store.limits().getAppUsageSecondsByKeysForDate(day, expanded);
    QHash<QString, qint64> result;
    for (const QString& key : keys) {
        qint64 sum = seconds.value(key);
        if (isDomainLike(key) && !key.startsWith(kWww))
            sum += seconds.value(kWww + key);
        if (sum > 0)
            result.insert(key, sum);
    }
    return result;
}

} // namespace

LimitUsageLedger::Totals LimitUsageLedger::dayTotals(SqliteService& store, const QDate& day,
                                                     const LimitRuleSet& rules)
{
    if (rules.isEmpty())
        return {};
    Totals totals = query(store, day, rules.keys());
    QHash<QString, qint64> shared;
    for (const QString& category : rules.categories()) {
        for (const QString& member : rules.members(category))
            shared[category] += totals.value(member);
    }
    for (const QString& key : rules.keys()) {
        if (const std::optional<QString> category = rules.categoryOf(key))
            totals.insert(key, shared.value(*category));
    }
    return totals;
}

LimitUsageLedger::Totals LimitUsageLedger::missingTotals(SqliteService& store, const QDate& day,
                                                         const LimitRuleSet& rules, const QSet<QString>& known)
{
    QStringList missing;
    for (const QString& key : rules.keys()) {
        if (!known.contains(key))
            missing.append(key);
    }
    if (missing.isEmpty())
        return {};
    return query(store, day, missing);
}

QSet<QString> LimitUsageLedger::knownKeys() const
{
    return {m_totals.keyBegin(), m_totals.keyEnd()};
}

void LimitUsageLedger::mergeNewKeys(const Totals& found, qint64 nowMs)
{
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        if (!m_totals.contains(it.key()))
            m_totals.insert(it.key(), it.value());
    }
    // The store's figure already holds the recorded part of the key in front; counting its running interval
    // from the start as well would count that time twice.
    if (m_activeKey && found.contains(*m_activeKey))
        m_activeSinceMs = nowMs;
}

void LimitUsageLedger::clear()
{
    m_totals.clear();
    clearActive();
}

void LimitUsageLedger::setActive(const QString& key, qint64 sinceMs)
{
    m_activeKey = key;
    m_activeSinceMs = sinceMs;
}

void LimitUsageLedger::clearActive()
{
    m_activeKey.reset();
    m_activeSinceMs.reset();
}

void LimitUsageLedger::book(qint64 atMs, const LimitRuleSet& rules)
{
    if (!m_activeKey || !m_activeSinceMs)
        return;
    const qint64 seconds = (atMs - *m_activeSinceMs) / 1000;
    if (seconds <= 0)
        return;
    const std::optional<QString> category = rules.categoryOf(*m_activeKey);
    const QStringList members = category ? rules.members(*category) : QStringList();
    if (members.isEmpty()) {
        m_totals[*m_activeKey] += seconds;
        return;
    }
    for (const QString& member : members)
        m_totals[member] += seconds;
}

qint64 LimitUsageLedger::usedSeconds(const QString& key, qint64 atMs, const LimitRuleSet& rules) const
{
    qint64 used = m_totals.value(key);
    if (!m_activeKey || !m_activeSinceMs)
        return used;
    const std::optional<QString> category = rules.categoryOf(key);
    if (*m_activeKey == key || (category && rules.categoryOf(*m_activeKey) == category))
        used += (atMs - *m_activeSinceMs) / 1000;
    return used;
}

} // namespace orvane
