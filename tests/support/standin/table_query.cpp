#include "support/standin/table_query.h"

#include "support/standin/standin_http_error.h"
#include "support/standin/standin_request.h"
#include "support/standin/value_compare.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression& identifier()
{
    static const QRegularExpression pattern(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return pattern;
}

qsizetype parseCount(const QString& name, const QString& value)
{
    bool ok = false;
    const qsizetype n = value.toLongLong(&ok);
    if (!ok || n < 0)
        throw StandinHttpError::badQuery(u"\"%1\" must be a whole number, not \"%2\""_s.arg(name, value));
    return n;
}

QStringList parseColumnList(const QString& name, const QString& value)
{
    QStringList columns;
    for (const QString& part : value.split(u',')) {
        const QString column = part.trimmed();
        if (!identifier().match(column).hasMatch())
            throw StandinHttpError::badQuery(u"\"%1\" in %2 is not a column name"_s.arg(column, name));
        columns.append(column);
    }
    return columns;
}

} // namespace

TableQuery TableQuery::parse(const QString& encodedQuery)
{
    StandinRequest request;
    request.query = encodedQuery;
    return parse(request.queryItems());
}

TableQuery TableQuery::parse(const QList<QPair<QString, QString>>& items)
{
    TableQuery query;
    for (const auto& [key, value] : items) {
        if (key == u"select"_s)
            query.parseSelect(value);
        else if (key == u"order"_s)
            query.parseOrder(value);
        else if (key == u"limit"_s)
            query.m_limit = parseCount(key, value);
        else if (key == u"offset"_s)
            query.m_offset = parseCount(key, value);
        else if (key == u"on_conflict"_s)
            query.m_onConflict = parseColumnList(key, value);
        else if (key == u"columns"_s || key == u"apikey"_s)
            continue;
        else if (key == u"or"_s || key == u"and"_s)
            query.m_filters.append(RowFilter::parseGroup(key == u"or"_s, false, value));
        else if (key == u"not.or"_s || key == u"not.and"_s)
            query.m_filters.append(RowFilter::parseGroup(key == u"not.or"_s, true, value));
        else
            query.m_filters.append(RowFilter::parseParameter(key, value));
    }
    return query;
}

void TableQuery::parseSelect(const QString& value)
{
    if (value.trimmed() == u"*"_s || value.isEmpty()) {
        m_columns.clear();
        return;
    }
    m_columns = parseColumnList(u"select"_s, value);
}

void TableQuery::parseOrder(const QString& value)
{
    for (const QString& part : value.split(u',')) {
        const QStringList pieces = part.trimmed().split(u'.');
        OrderTerm term;
        term.column = pieces.value(0);
        if (!identifier().match(term.column).hasMatch())
            throw StandinHttpError::badQuery(u"\"%1\" in order is not a column name"_s.arg(term.column));
        bool nullsGiven = false;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString& modifier = pieces[i];
            if (modifier == u"asc"_s || modifier == u"desc"_s)
                term.descending = modifier == u"desc"_s;
            else if (modifier == u"nullsfirst"_s || modifier == u"nullslast"_s) {
                term.nullsFirst = modifier == u"nullsfirst"_s;
                nullsGiven = true;
            } else
                throw StandinHttpError::badQuery(u"unknown order modifier \"%1\""_s.arg(modifier));
        }
        if (!nullsGiven) // the database's default: nulls count as larger than any value
            term.nullsFirst = term.descending;
        m_order.append(term);
    }
}

bool TableQuery::matches(const QJsonObject& row) const
{
    return std::all_of(m_filters.begin(), m_filters.end(), [&](const RowFilter& f) { return f.matches(row); });
}

QList<QJsonObject> TableQuery::apply(const QList<QJsonObject>& rows) const
{
    QList<QJsonObject> result;
    for (const QJsonObject& row : rows) {
        if (matches(row))
            result.append(row);
    }
    std::stable_sort(result.begin(), result.end(), [this](const QJsonObject& a, const QJsonObject& b) {
        for (const OrderTerm& term : m_order) {
            const QJsonValue va = a.value(term.column);
            const QJsonValue vb = b.value(term.column);
            const bool nullA = va.isNull() || va.isUndefined();
            const bool nullB = vb.isNull() || vb.isUndefined();
            if (nullA && nullB)
                continue;
            if (nullA || nullB)
                return nullA == term.nullsFirst;
            const int c = standin::compareValues(va, vb);
            if (c != 0)
                return term.descending ? c > 0 : c < 0;
        }
        return false;
    });
    const qsizetype start = std::min(m_offset, result.size());
    const qsizetype count = m_limit ? std::min(*m_limit, result.size() - start) : result.size() - start;
    return result.mid(start, count);
}

bool TableQuery::ordersByServerTime() const
{
    if (m_order.isEmpty() || m_order.size() > 2)
        return false;
    const OrderTerm& first = m_order.first();
    if (first.column != u"server_updated_at"_s || first.descending || first.nullsFirst)
        return false;
    return m_order.size() == 1 || (m_order[1].column == u"id"_s && !m_order[1].descending);
}

std::optional<double> TableQuery::serverTimeFloor(bool& exclusive, bool& exact) const
{
    std::optional<double> floor;
    exclusive = false;
    exact = false;
    for (const RowFilter& filter : m_filters) {
        const auto test = filter.plainTest(u"server_updated_at"_s);
        if (!test)
            continue;
        bool ok = false;
        const double value = test->second.toDouble(&ok);
        if (!ok)
            continue;
        if (!floor || value > *floor || (value == *floor && test->first == u"gt"_s)) {
            floor = value;
            exclusive = test->first == u"gt"_s;
            exact = test->first == u"eq"_s;
        }
    }
    return floor;
}

QJsonObject TableQuery::project(const QJsonObject& row) const
{
    if (m_columns.isEmpty())
        return row;
    QJsonObject projected;
    for (const QString& column : m_columns)
        projected.insert(column, row.contains(column) ? row.value(column) : QJsonValue(QJsonValue::Null));
    return projected;
}

} // namespace orvane::test
