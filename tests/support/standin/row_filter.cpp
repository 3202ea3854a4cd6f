#include "support/standin/row_filter.h"

#include "support/standin/standin_http_error.h"
#include "support/standin/value_compare.h"

#include <QRegularExpression>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

bool isColumnName(const QString& name)
{
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return identifier.match(name).hasMatch();
}

} // namespace

// Reads the grammar of groups and lists from left to right; positions are indexes into m_text.
class RowFilter::Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) {}

    // "(" condition ("," condition)* ")" at the current position.
    QList<RowFilter> conditions()
    {
        expect(u'(');
        QList<RowFilter> list;
        do {
            list.append(condition());
        } while (accept(u','));
        expect(u')');
        return list;
    }

    // "(" item ("," item)* ")": quoted or plain items; "()" is the empty list.
    QStringList list()
    {
        expect(u'(');
        QStringList items;
        if (accept(u')'))
            return items;
        do {
            items.append(value());
        } while (accept(u','));
        expect(u')');
        return items;
    }

    void expectEnd() const
    {
        if (m_pos != m_text.size())
            fail(u"unexpected \"%1\""_s.arg(m_text.mid(m_pos)));
    }

    static Op op(const QString& name)
    {
        static const QList<std::pair<QString, Op>> ops = {
            {u"eq"_s, Op::Eq},   {u"neq"_s, Op::Neq},   {u"gt"_s, Op::Gt},       {u"gte"_s, Op::Gte},
            {u"lt"_s, Op::Lt},   {u"lte"_s, Op::Lte},   {u"like"_s, Op::Like},   {u"ilike"_s, Op::Ilike},
            {u"is"_s, Op::Is},   {u"in"_s, Op::In}};
        for (const auto& [n, o] : ops) {
            if (n == name)
                return o;
        }
        throw StandinHttpError::badQuery(u"unknown operator \"%1\""_s.arg(name));
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw StandinHttpError::badQuery(
            u"failed to parse filter (%1) at %2 in \"%3\""_s.arg(what, QString::number(m_pos), m_text));
    }

private:
    RowFilter condition()
    {
        bool negated = false;
        QString word = name();
        if (word == u"not"_s && accept(u'.')) {
            negated = true;
            word = name();
        }
        if ((word == u"or"_s || word == u"and"_s) && peek(u'(')) {
            RowFilter group;
            group.m_kind = word == u"or"_s ? Kind::Any : Kind::All;
            group.m_negated = negated;
            group.m_children = conditions();
            return group;
        }
        if (negated || !isColumnName(word))
            fail(u"column expected"_s);
        RowFilter test;
        test.m_column = word;
        expect(u'.');
        QString opName = name();
        if (opName == u"not"_s) {
            test.m_negated = true;
            expect(u'.');
            opName = name();
        }
        test.m_op = op(opName);
        expect(u'.');
        if (test.m_op == Op::In)
            test.m_values = list();
        else
            test.m_values = {value()};
        test.checkOperand();
        return test;
    }

    // Letters, digits and "_" up to the next delimiter.
    QString name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        if (m_pos == start)
            fail(u"name expected"_s);
        return m_text.mid(start, m_pos - start);
    }

    // A double-quoted value ("\" escapes the next character) or plain characters up to "," or ")".
    QString value()
    {
        if (!accept(u'"')) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != u',' && m_text[m_pos] != u')')
                ++m_pos;
            return m_text.mid(start, m_pos - start);
        }
        QString result;
        while (true) {
            if (m_pos >= m_text.size())
                fail(u"unterminated quoted value"_s);
            const QChar c = m_text[m_pos++];
            if (c == u'"')
                break;
            if (c == u'\\') {
                if (m_pos >= m_text.size())
                    fail(u"unterminated quoted value"_s);
                result += m_text[m_pos++];
            } else {
                result += c;
            }
        }
        if (m_pos < m_text.size() && m_text[m_pos] != u',' && m_text[m_pos] != u')')
            fail(u"\",\" or \")\" expected after a quoted value"_s);
        return result;
    }

    bool peek(QChar c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool accept(QChar c)
    {
        if (!peek(c))
            return false;
        ++m_pos;
        return true;
    }
    void expect(QChar c)
    {
        if (!accept(c))
            fail(u"\"%1\" expected"_s.arg(c));
    }

    QString m_text;
    qsizetype m_pos = 0;
};

RowFilter RowFilter::parseParameter(const QString& column, const QString& expression)
{
    if (!isColumnName(column))
        throw StandinHttpError::badQuery(u"\"%1\" is not a column name"_s.arg(column));
    RowFilter test;
    test.m_column = column;
    QString rest = expression;
    if (rest.startsWith(u"not."_s)) {
        test.m_negated = true;
        rest = rest.mid(4);
    }
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0)
        throw StandinHttpError::badQuery(u"failed to parse filter (%1=%2)"_s.arg(column, expression));
    test.m_op = Parser::op(rest.left(dot));
    const QString operand = rest.mid(dot + 1);
    if (test.m_op == Op::In) {
        Parser parser(operand);
        test.m_values = parser.list();
        parser.expectEnd();
    } else {
        test.m_values = {operand};
    }
    test.checkOperand();
    return test;
}

void RowFilter::checkOperand() const
{
    static const QStringList isOperands = {u"null"_s, u"unknown"_s, u"true"_s, u"false"_s};
    if (m_op == Op::Is && !isOperands.contains(m_values.value(0).toLower()))
        throw StandinHttpError::badQuery(
            u"\"is\" takes null, true, false or unknown, not \"%1\""_s.arg(m_values.value(0)));
}

RowFilter RowFilter::parseGroup(bool any, bool negated, const QString& expression)
{
    RowFilter group;
    group.m_kind = any ? Kind::Any : Kind::All;
    group.m_negated = negated;
    Parser parser(expression);
    group.m_children = parser.conditions();
    parser.expectEnd();
    return group;
}

bool RowFilter::matches(const QJsonObject& row) const
{
    return evaluate(row) == true;
}

// SQL's three-valued logic: a comparison with NULL is unknown (nullopt), and so is its negation.
std::optional<bool> RowFilter::evaluate(const QJsonObject& row) const
{
    std::optional<bool> result;
    if (m_kind == Kind::Test) {
        result = test(row);
    } else {
        const bool any = m_kind == Kind::Any;
        bool unknown = false;
        result = !any;
        for (const RowFilter& child : m_children) {
            const auto value = child.evaluate(row);
            if (!value)
                unknown = true;
            else if (*value == any) {
                result = any;
                unknown = false;
                break;
            }
        }
        if (unknown)
            result.reset();
    }
    if (result && m_negated)
        return !*result;
    return result;
}

std::optional<bool> RowFilter::test(const QJsonObject& row) const
{
    const QJsonValue stored = row.value(m_column);
    const bool isNull = stored.isNull() || stored.isUndefined();
    if (m_op == Op::Is) {
        const QString operand = m_values.value(0).toLower();
        if (operand == u"null"_s || operand == u"unknown"_s)
            return isNull;
        return stored.isBool() && stored.toBool() == (operand == u"true"_s);
    }
    if (isNull)
        return std::nullopt;
    if (m_op == Op::In) {
        return std::any_of(m_values.begin(), m_values.end(),
                           [&](const QString& v) { return standin::compareToText(stored, v) == 0; });
    }
    if (m_op == Op::Like || m_op == Op::Ilike)
        return standin::likeMatches(standin::valueText(stored), m_values.value(0), m_op == Op::Ilike);
    const int c = *standin::compareToText(stored, m_values.value(0));
    switch (m_op) {
    case Op::Eq: return c == 0;
    case Op::Neq: return c != 0;
    case Op::Gt: return c > 0;
    case Op::Gte: return c >= 0;
    case Op::Lt: return c < 0;
    case Op::Lte: return c <= 0;
    default: return false;
    }
}

std::optional<std::pair<QString, QString>> RowFilter::plainTest(const QString& column) const
{
    if (m_kind != Kind::Test || m_negated || m_column != column || m_values.size() != 1)
        return std::nullopt;
    switch (m_op) {
    case Op::Eq: return std::pair{u"eq"_s, m_values.first()};
    case Op::Gt: return std::pair{u"gt"_s, m_values.first()};
    case Op::Gte: return std::pair{u"gte"_s, m_values.first()};
    default: return std::nullopt;
    }
}

} // namespace orvane::test
