#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::test {

// One row condition of the REST filter syntax: a column test ("eq.x", "not.in.(…)") or an "or"/"and" group of
// conditions. Values inside "in.(…)" and groups may be double-quoted with "\" escaping the next character;
// a plain top-level value is taken literally. Parse errors throw StandinHttpError (400).
class RowFilter final {
public:
    // A query parameter "column=expression", e.g. ("user_id", "eq.abc") or ("key", "in.(\"a\",\"b\")").
    static RowFilter parseParameter(const QString& column, const QString& expression);
    // The value of an "or=" / "and=" parameter, "(c.eq.x,d.is.null)"; negated for "not.or=".
    static RowFilter parseGroup(bool any, bool negated, const QString& expression);

    bool matches(const QJsonObject& row) const;
    // For a plain, not negated test of the column: its operator ("eq", "gt", …) and value.
    std::optional<std::pair<QString, QString>> plainTest(const QString& column) const;

private:
    enum class Kind { Test, Any, All };
    enum class Op { Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, Is, In };
    class Parser;

    void checkOperand() const;
    std::optional<bool> evaluate(const QJsonObject& row) const;
    std::optional<bool> test(const QJsonObject& row) const;

    Kind m_kind = Kind::Test;
    bool m_negated = false;
    QString m_column;
    Op m_op = Op::Eq;
    QStringList m_values; // one value, or the list of "in"
    QList<RowFilter> m_children;
};

} // namespace orvane::test
