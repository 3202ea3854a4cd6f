#pragma once

#include "support/standin/row_filter.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::test {

// The query part of a table request: filters (all must hold), "select", "order", "limit", "offset" and
// "on_conflict". Parse errors throw StandinHttpError (400).
class TableQuery final {
public:
    // Decoded query items, as StandinRequest::queryItems gives them.
    static TableQuery parse(const QList<QPair<QString, QString>>& items);
    // A percent-encoded query string, e.g. "select=*&user_id=eq.u1" (handy for handlers written in C++).
    static TableQuery parse(const QString& encodedQuery);

    bool hasFilters() const { return !m_filters.isEmpty(); }
    bool matches(const QJsonObject& row) const;
    // Filters, orders, then skips "offset" rows and keeps at most "limit".
    QList<QJsonObject> apply(const QList<QJsonObject>& rows) const;
    // The row reduced to the selected columns (all for "*"; a missing column reads as null).
    QJsonObject project(const QJsonObject& row) const;
    QStringList onConflict() const { return m_onConflict; }
    qsizetype offset() const { return m_offset; }
    std::optional<qsizetype> limit() const { return m_limit; }

    // True when rows come in (server_updated_at, id) order, ascending (the sync engine's download walk).
    bool ordersByServerTime() const;
    // The least server time a matching row may have, from the server_updated_at filters; `exclusive` for gt.
    // `exact` is set for an eq filter (no row after that time can match).
    std::optional<double> serverTimeFloor(bool& exclusive, bool& exact) const;

private:
    struct OrderTerm {
        QString column;
        bool descending = false;
        bool nullsFirst = false;
    };

    void parseOrder(const QString& value);
    void parseSelect(const QString& value);

    QList<RowFilter> m_filters;
    QList<OrderTerm> m_order;
    QStringList m_columns; // empty: all
    std::optional<qsizetype> m_limit;
    qsizetype m_offset = 0;
    QStringList m_onConflict;
};

} // namespace orvane::test
