#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace orvane {

// One comparison of a column with a value, alone or inside an or-group.
struct Condition {
    enum class Op { Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, Is, In };
    enum class IsValue { Null, True, False };

    QString column;
    Op op = Op::Eq;
    QVariant value;       // a scalar; for In a QVariantList; for Is an IsValue
    IsValue isValue = IsValue::Null;

    static Condition eq(QString column, QVariant value) { return {std::move(column), Op::Eq, std::move(value)}; }
    static Condition neq(QString column, QVariant value) { return {std::move(column), Op::Neq, std::move(value)}; }
    static Condition gt(QString column, QVariant value) { return {std::move(column), Op::Gt, std::move(value)}; }
    static Condition gte(QString column, QVariant value) { return {std::move(column), Op::Gte, std::move(value)}; }
    static Condition lt(QString column, QVariant value) { return {std::move(column), Op::Lt, std::move(value)}; }
    static Condition lte(QString column, QVariant value) { return {std::move(column), Op::Lte, std::move(value)}; }
    static Condition like(QString column, QString pattern) { return {std::move(column), Op::Like, pattern}; }
    static Condition ilike(QString column, QString pattern) { return {std::move(column), Op::Ilike, pattern}; }
    static Condition is(QString column, IsValue value) { return {std::move(column), Op::Is, {}, value}; }
    static Condition in(QString column, QVariantList values) { return {std::move(column), Op::In, values}; }
};

// Filters, columns, order and paging of a table request, written as the REST query string. Every value is
// percent-encoded, and values inside in.(…) and or=(…) are double-quoted with " and \ escaped, so that no
// value (an application key, a title) can add a filter or change one. Column names must be plain
// identifiers; anything else throws std::invalid_argument.
class Query final {
public:
    enum class Nulls { Default, First, Last };

    Query& select(QString columns); // "*" or "a,b,c"
    Query& where(Condition condition);
    Query& eq(QString column, QVariant value) { return where(Condition::eq(std::move(column), std::move(value))); }
    Query& neq(QString column, QVariant value) { return where(Condition::neq(std::move(column), std::move(value))); }
    Query& gt(QString column, QVariant value) { return where(Condition::gt(std::move(column), std::move(value))); }
    Query& gte(QString column, QVariant value) { return where(Condition::gte(std::move(column), std::move(value))); }
    Query& lt(QString column, QVariant value) { return where(Condition::lt(std::move(column), std::move(value))); }
    Query& lte(QString column, QVariant value) { return where(Condition::lte(std::move(column), std::move(value))); }
    Query& like(QString column, QString pattern) { return where(Condition::like(std::move(column), pattern)); }
    Query& ilike(QString column, QString pattern) { return where(Condition::ilike(std::move(column), pattern)); }
    Query& is(QString column, Condition::IsValue value) { return where(Condition::is(std::move(column), value)); }
    Query& in(QString column, QVariantList values) { return where(Condition::in(std::move(column), values)); }
    // Rows matching at least one of the conditions; several or-groups must all hold.
    Query& anyOf(QList<Condition> conditions);
    Query& order(QString column, bool ascending = true, Nulls nulls = Nulls::Default);
    Query& limit(int rows);
    Query& offset(int rows);

    bool hasFilters() const { return !m_filters.isEmpty() || !m_orGroups.isEmpty(); }
    QString toQueryString() const;

    static QString quoted(const QString& value); // "value" with " and \ escaped

private:
    struct OrderTerm {
        QString column;
        bool ascending;
        Nulls nulls;
    };

    QString m_select;
    QList<Condition> m_filters;
    QList<QList<Condition>> m_orGroups;
    QList<OrderTerm> m_order;
    std::optional<int> m_limit;
    std::optional<int> m_offset;
};

} // namespace orvane
