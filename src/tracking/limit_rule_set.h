#pragma once

#include "core/records/app_limit_rule.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class SqliteService;

// The effective limit rule of every application and site key: a key's own rule wins over the rule of its
// category, even when disabled; a category rule is copied to each member key, and its members share one
// daily budget.
class LimitRuleSet final {
public:
    // Reads the store: run it inside a database job.
    static LimitRuleSet load(SqliteService& store);

    bool isEmpty() const { return m_keys.isEmpty(); }
    const QStringList& keys() const { return m_keys; } // in loading order
    const AppLimitRule* rule(const QString& key) const;

    // The category whose shared budget the key uses, when it follows a category rule.
    std::optional<QString> categoryOf(const QString& key) const;
    // Every key assigned to the category of a category rule.
    QStringList members(const QString& categoryId) const { return m_members.value(categoryId); }
    QStringList categories() const { return m_members.keys(); }

    // The site rule for a host: the host's own rule, else the first rule key the host is a subdomain of.
    std::optional<QString> matchDomain(const QString& host) const;

private:
    void put(const QString& key, AppLimitRule rule);

    QStringList m_keys;
    QHash<QString, AppLimitRule> m_rules;
    QHash<QString, QStringList> m_members;
    QHash<QString, QString> m_keyCategory;
};

} // namespace orvane
