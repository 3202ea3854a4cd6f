#include "cloud/backend/query.h"

#include "cloud/backend/identifier.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString textOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        throw std::invalid_argument("a null value needs is(column, Null)");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    default:
        if (!value.canConvert<QString>())
            throw std::invalid_argument("filter values must be text, numbers, booleans or date-times");
        return value.toString();
    }
}

const char* opName(Condition::Op op)
{
    switch (op) {
    case Condition::Op::Eq: return "eq";
    case Condition::Op::Neq: return "neq";
    case Condition::Op::Gt: return "gt";
    case Condition::Op::Gte: return "gte";
    case Condition::Op::Lt: return "lt";
    case Condition::Op::Lte: return "lte";
    case Condition::Op::Like: return "like";
    case Condition::Op::Ilike: return "ilike";
    case Condition::Op::Is: return "is";
    case Condition::Op::In: return "in";
    }
    return "eq";
}

QString isText(Condition::IsValue value)
{
    switch (value) {
    case Condition::IsValue::Null: return u"null"_s;
    case Condition::IsValue::True: return u"true"_s;
    case Condition::IsValue::False: return u"false"_s;
    }
    return u"null"_s;
}

// "op.value" as PostgREST reads it; inside an or-group every scalar is quoted as well.
QString operand(const Condition& condition, bool insideGroup)
{
    const QString op = QLatin1String(opName(condition.op)) + QLatin1Char('.');
    if (condition.op == Condition::Op::Is)
        return op + isText(condition.isValue);
    if (condition.op == Condition::Op::In) {
        QStringList items;
        for (const QVariant& item : condition.value.toList())
            items << Query::quoted(textOf(item));
        return op + QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const QString text = textOf(condition.value);
    return op + (insideGroup ? Query::quoted(text) : text);
}

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString Query::quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), u"\\\\"_s);
    escaped.replace(QLatin1Char('"'), u"\\\""_s);
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Query& Query::select(QString columns)
{
    QStringList names;
    for (const QString& name : columns.split(QLatin1Char(','))) {
        const QString trimmed = name.trimmed();
        names << (trimmed == u"*" ? trimmed : requireIdentifier(trimmed));
    }
    m_select = names.join(QLatin1Char(','));
    return *this;
}

Query& Query::where(Condition condition)
{
    requireIdentifier(condition.column);
    operand(condition, false); // reject unusable values now rather than when the request is sent
    m_filters << std::move(condition);
    return *this;
}

Query& Query::anyOf(QList<Condition> conditions)
{
    if (conditions.isEmpty())
        throw std::invalid_argument("an or-group needs at least one condition");
    for (const Condition& condition : conditions) {
        requireIdentifier(condition.column);
        operand(condition, true);
    }
    m_orGroups << std::move(conditions);
    return *this;
}

Query& Query::order(QString column, bool ascending, Nulls nulls)
{
    m_order << OrderTerm{requireIdentifier(column), ascending, nulls};
    return *this;
}

Query& Query::limit(int rows)
{
    if (rows < 0)
        throw std::invalid_argument("limit must not be negative");
    m_limit = rows;
    return *this;
}

Query& Query::offset(int rows)
{
    if (rows < 0)
        throw std::invalid_argument("offset must not be negative");
    m_offset = rows;
    return *this;
}

QString Query::toQueryString() const
{
    QStringList parts;
    if (!m_select.isEmpty())
        parts << u"select="_s + encoded(m_select);
    for (const Condition& condition : m_filters)
        parts << encoded(condition.column) + QLatin1Char('=') + encoded(operand(condition, false));
    for (const QList<Condition>& group : m_orGroups) {
        QStringList terms;
        for (const Condition& condition : group)
            terms << condition.column + QLatin1Char('.') + operand(condition, true);
        parts << u"or="_s + encoded(QLatin1Char('(') + terms.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    if (!m_order.isEmpty()) {
        QStringList terms;
        for (const OrderTerm& term : m_order) {
            QString text = term.column + (term.ascending ? u".asc"_s : u".desc"_s);
            if (term.nulls == Nulls::First)
                text += u".nullsfirst"_s;
            else if (term.nulls == Nulls::Last)
                text += u".nullslast"_s;
            terms << text;
        }
        parts << u"order="_s + encoded(terms.join(QLatin1Char(',')));
    }
    if (m_limit)
        parts << u"limit=%1"_s.arg(*m_limit);
    if (m_offset)
        parts << u"offset=%1"_s.arg(*m_offset);
    return parts.join(QLatin1Char('&'));
}

} // namespace orvane
