#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class LimitRuleSet;
class SqliteService;

// Today's used seconds per limit key: what the store held when loaded, plus the time the enforcer saw each
// key in front. The key in front counts from its active-since time until it is booked.
class LimitUsageLedger final {
public:
    // Replaces the totals by the store's use of the day (category members share their category's total).
    void load(SqliteService& store, const QDate& day, const LimitRuleSet& rules);
    // Adds the store's use of rule keys that have no total yet.
    void mergeNewKeys(SqliteService& store, const QDate& day, const LimitRuleSet& rules, qint64 nowMs);
    void clear();

    const std::optional<QString>& activeKey() const { return m_activeKey; }
    void setActive(const QString& key, qint64 sinceMs);
    void clearActive();

    // Adds the running interval of the active key up to atMs to its total (to every member of its category
    // when it shares a category budget). The active-since time stays.
    void book(qint64 atMs, const LimitRuleSet& rules);
    qint64 usedSeconds(const QString& key, qint64 atMs, const LimitRuleSet& rules) const;

private:
    QHash<QString, qint64> query(SqliteService& store, const QDate& day, const QStringList& keys) const;

    QHash<QString, qint64> m_totals;
    std::optional<QString> m_activeKey;
    std::optional<qint64> m_activeSinceMs;
};

} // namespace orvane
