#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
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
    using Totals = QHash<QString, qint64>;

    // The store's use of the day per rule key (category members share their category's total). Reads the store:
    // run it inside a database job.
    static Totals dayTotals(SqliteService& store, const QDate& day, const LimitRuleSet& rules);
    // The store's use of the day of the rule keys not among known. Reads the store: run it inside a job.
    static Totals missingTotals(SqliteService& store, const QDate& day, const LimitRuleSet& rules,
                                const QSet<QString>& known);

    void setTotals(Totals totals) { m_totals = std::move(totals); }
    // Adds totals of keys that have none yet (read by missingTotals) as of nowMs.
    void mergeNewKeys(const Totals& found, qint64 nowMs);
    QSet<QString> knownKeys() const;
    void clear();

    const std::optional<QString>& activeKey() const { return m_activeKey; }
    void setActive(const QString& key, qint64 sinceMs);
    void clearActive();

    // Adds the running interval of the active key up to atMs to its total (to every member of its category
    // when it shares a category budget). The active-since time stays.
    void book(qint64 atMs, const LimitRuleSet& rules);
    qint64 usedSeconds(const QString& key, qint64 atMs, const LimitRuleSet& rules) const;

private:
    QHash<QString, qint64> m_totals;
    std::optional<QString> m_activeKey;
    std::optional<qint64> m_activeSinceMs;
};

} // namespace orvane
