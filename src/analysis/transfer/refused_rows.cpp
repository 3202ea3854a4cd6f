#include "analysis/transfer/refused_rows.h"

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

} // namespace

void RefusedRows::add(const QString& table, const QString& reason)
{
    Table& entry = entryOf(m_tables, table, &Table::name);
    ++entry.rows;
    ++entryOf(entry.reasons, reason, &Reason::text).rows;
}

QStringList RefusedRows::messages() const
{
    QStringList messages;
    QStringList names;
    qint64 total = 0;
    for (const Table& table : m_tables) {
        QStringList reasons;
        for (const Reason& reason : table.reasons) {
            reasons.append(table.reasons.size() == 1 ? reason.text
                                                     : reason.text + u" ("_s + QString::number(reason.rows) + u')');
        }
        messages.append(u"Error importing "_s + table.name + u": "_s + rowsRefused(table.rows) + u": "_s
                        + reasons.join(u", "_s));
        names.append(table.name);
        total += table.rows;
    }
    messages.append(u"Import failed: "_s + rowsRefused(total) + u" in "_s + names.join(u", "_s));
    return messages;
}

} // namespace orvane
