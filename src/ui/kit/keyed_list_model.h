#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace orvane {

// A list model of rows that carry their own id. setRows() brings the model to a new list by id: rows that are
// gone are removed, new ones inserted, kept ones moved into place, and only rows whose content differs report
// dataChanged, so that a view keeps its scroll position, selection, focus and editors across reloads. Ids must
// be unique within one list. The display role gives the id.
//
//     KeyedListModel<Tasks> todos([](const Tasks& t) { return t.id.value_or(QString()); },
//                                 [](const Tasks& a, const Tasks& b) { return a.toMap() == b.toMap(); });
//     todos.setRows(data.todoTasks); // a reload with the same todos emits nothing
template <typename Row>
class KeyedListModel final : public QAbstractListModel {
public:
    using KeyOf = std::function<QString(const Row&)>;
    using SameContent = std::function<bool(const Row&, const Row&)>;

    KeyedListModel(KeyOf keyOf, SameContent same, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_keyOf(std::move(keyOf)), m_same(std::move(same))
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return role == Qt::DisplayRole ? QVariant(m_keyOf(m_rows[index.row()])) : QVariant();
    }

    const QList<Row>& rows() const { return m_rows; }
    const Row& row(int index) const { return m_rows[index]; }
    int indexOf(const QString& key) const
    {
        for (int i = 0; i < int(m_rows.size()); ++i) {
            if (m_keyOf(m_rows[i]) == key)
                return i;
        }
        return -1;
    }

    void setRows(QList<Row> rows)
    {
        QHash<QString, int> wanted;
        for (int i = 0; i < int(rows.size()); ++i)
            wanted.insert(m_keyOf(rows[i]), i);
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (!wanted.contains(m_keyOf(m_rows[i]))) {
                beginRemoveRows({}, i, i);
                m_rows.removeAt(i);
                endRemoveRows();
            }
        }
        for (int target = 0; target < int(rows.size()); ++target) {
            const QString key = m_keyOf(rows[target]);
            int found = target < int(m_rows.size()) && m_keyOf(m_rows[target]) == key ? target : -1;
            for (int i = target + 1; found < 0 && i < int(m_rows.size()); ++i) {
                if (m_keyOf(m_rows[i]) == key)
                    found = i;
            }
            if (found < 0) {
                beginInsertRows({}, target, target);
                m_rows.insert(target, rows[target]);
                endInsertRows();
                continue;
            }
            if (found != target) {
                beginMoveRows({}, found, found, {}, target);
                m_rows.move(found, target);
                endMoveRows();
            }
            if (!m_same(m_rows[target], rows[target])) {
                m_rows[target] = rows[target];
                emit dataChanged(index(target), index(target));
            }
        }
    }

    // Reports every row as changed, for views that draw their rows anew (a theme or language switch).
    void touchAll()
    {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

private:
    KeyOf m_keyOf;
    SameContent m_same;
    QList<Row> m_rows;
};

} // namespace orvane
