#include "analysis/transfer/refused_rows.h"

#include "core/text_limits.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QString rowsRefused(qint64 rows)
{
    return QString::number(rows) + (rows == 1 ? u" row refused"_s : u" rows refused"_s);
}

template <typename Item>
Item& entryOf(QList<Item>& items, const QString& key, QString Item::*field)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.*field == key; });
    if (found != items.end())
        return *found;
    Item& added = items.emplace_back();
    added.*field = key;
    return added;
}

// A key's value as a message quotes it: text in double quotes and cut, numbers as they are.
QString quotedValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return u'"' + text_limits::quotedName(value.toString()) + u'"';
    return text_limits::quotedName(value.toString());
}

} // namespace

void RefusedRows::add(const QString& table, const QString& reason)
{
    Table& entry = entryOf(m_tables, table, &Table::name);
    ++entry.rows;
    ++entryOf(entry.reasons, reason, &Reason::text).rows;
}

void RefusedRows::addRepeatedKey(const QString& table, const QStringList& columns, const QVariantList& values)
{
    Table& entry = entryOf(m_tables, table, &Table::name);
    RepeatedKeys& repeated = entry.repeated;
    if (repeated.rows == 0) {
        repeated.table = table;
        repeated.columns = columns;
        for (const QVariant& value : values)
            repeated.values.append(quotedValue(value));
        entry.repeatedValues = values;
        repeated.rows = 1; // the earlier row that holds it
    }
    if (values == entry.repeatedValues)
        ++repeated.rows;
    else
        ++repeated.otherRows;
}

QStringList RefusedRows::messages() const
{
    QStringList messages;
    QStringList refusedIn;
    QStringList repeatedIn;
    qint64 total = 0;
    for (const Table& table : m_tables) {
        if (table.rows > 0) {
            QStringList reasons;
            for (const Reason& reason : table.reasons) {
                reasons.append(table.reasons.size() == 1
                                   ? reason.text
                                   : reason.text + u" ("_s + QString::number(reason.rows) + u')');
            }
            messages.append(u"Error importing "_s + table.name + u": "_s + rowsRefused(table.rows) + u": "_s
                            + reasons.join(u", "_s));
            refusedIn.append(table.name);
            total += table.rows;
        }
        const RepeatedKeys& repeated = table.repeated;
        if (repeated.rows > 0) {
            QString message = u"Error importing "_s + table.name + u": "_s + QString::number(repeated.rows)
                              + u" rows have the same "_s + repeated.columns.join(u" and "_s) + u' '
                              + repeated.values.join(u", "_s);
            if (repeated.otherRows > 0) {
                message += u", and "_s + QString::number(repeated.otherRows)
                           + (repeated.otherRows == 1 ? u" more row repeats"_s : u" more rows repeat"_s)
                           + u" another key"_s;
            }
            messages.append(message);
            repeatedIn.append(table.name);
        }
    }
    QStringList failure;
    if (!refusedIn.isEmpty())
        failure.append(rowsRefused(total) + u" in "_s + refusedIn.join(u", "_s));
    if (!repeatedIn.isEmpty())
        failure.append(u"rows with the same key in "_s + repeatedIn.join(u", "_s));
    messages.append(u"Import failed: "_s + failure.join(u"; "_s));
    return messages;
}

std::optional<RepeatedKeys> RefusedRows::firstRepeatedKeys() const
{
    for (const Table& table : m_tables) {
        if (table.repeated.rows > 0)
            return table.repeated;
    }
    return std::nullopt;
}

} // namespace orvane
