#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <concepts>
#include <utility>

namespace orvane {

// What views of a keyed model need without knowing its row type: each row's key. A key is the row's id; an id
// that repeats within one list is told apart by its occurrence ("id", "id\x1f1", ...).
class KeyedRowsModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        return QAbstractTableModel::index(row, column, parent);
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_keys.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns(); }

    const QString& keyAt(int row) const { return m_keys.at(row); }
    int rowOf(const QString& key) const { return int(m_keys.indexOf(key)); }

    // True while a new list is being brought in, removal and insertion run by run. The lists in between are
    // neither the old nor the new one, so a view that builds rows from the page's own copy of the new list
    // follows the model at settled() instead.
    bool isSettling() const { return m_settling; }

signals:
    void settled();

protected:
    virtual int columns() const { return 1; }

    QList<QString> m_keys; // parallel to the rows
    bool m_settling = false;
};

// A model over rows that each carry a stable id. setRows() brings it to a new list by id with the least
// structural change: rows that are gone are removed and new ones inserted (in runs), kept ones moved into place,
// and only rows whose content differs report dataChanged. Rows that stay keep their persistent indexes, so a view
// keeps its scroll position, selection, focus and open editor across reloads. Rows compare with operator==
// unless sameRow() says otherwise.
//
//     class EventsModel final : public KeyedRowsModel<UsageEvent> {
//         QString idOf(const UsageEvent& e) const override { return e.id.value_or(QString()); }
//         QVariant data(const QModelIndex& index, int role) const override;
//     };
//     model.setRows(loaded);   // after each load; the same rows again emit nothing
template<typename Row>
class KeyedRowsModel : public KeyedRowsModelBase {
public:
    using KeyedRowsModelBase::KeyedRowsModelBase;

    const QList<Row>& rows() const { return m_rows; }
    const Row& rowAt(int row) const { return m_rows.at(row); }

    void setRows(QList<Row> rows)
    {
        const QList<QString> keys = keysOf(rows);
        m_settling = true;
        removeRowsNotIn(QSet<QString>(keys.begin(), keys.end()));
        const QSet<QString> present(m_keys.begin(), m_keys.end());
        QList<int> changed;
        for (int row = 0; row < int(rows.size()); ++row) {
            if (row < int(m_keys.size()) && m_keys.at(row) == keys.at(row)) {
                if (takeIfChanged(row, rows.at(row)))
                    changed.append(row);
                continue;
            }
            if (!present.contains(keys.at(row))) {
                row = insertRun(rows, keys, row, present) - 1;
                continue;
            }
            // Earlier rows are in place, so the wanted one is further down: bring it up.
            const int from = int(m_keys.indexOf(keys.at(row), row + 1));
            beginMoveRows({}, from, from, {}, row);
            m_rows.move(from, row);
            m_keys.move(from, row);
            endMoveRows();
            if (takeIfChanged(row, rows.at(row)))
                changed.append(row);
        }
        m_settling = false;
        emit settled();
        reportChanged(changed);
    }

    void appendRows(const QList<Row>& rows)
    {
        if (rows.isEmpty())
            return;
        QList<Row> all = m_rows + rows;
        const QList<QString> keys = keysOf(all);
        beginInsertRows({}, int(m_rows.size()), int(all.size() - 1));
        m_rows = std::move(all);
        m_keys = keys;
        endInsertRows();
    }

    void replaceRow(int row, Row value)
    {
        if (takeIfChanged(row, value))
            reportChanged({row});
    }

    // Every row's texts were made again (a language or theme switch): views repaint, nothing moves.
    void refreshAll()
    {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
    }

protected:
    virtual QString idOf(const Row& row) const = 0;
    virtual bool sameRow(const Row& a, const Row& b) const
    {
        if constexpr (std::equality_comparable<Row>)
            return a == b;
        else
            return false;
    }

private:
    QList<QString> keysOf(const QList<Row>& rows) const
    {
        QList<QString> keys;
        keys.reserve(rows.size());
        QHash<QString, int> seen;
        for (const Row& row : rows) {
            QString key = idOf(row);
            if (const int n = seen[key]++; n > 0)
                key += u'\x1f' + QString::number(n);
            keys.append(std::move(key));
        }
        return keys;
    }

    void removeRowsNotIn(const QSet<QString>& wanted)
    {
        for (int last = int(m_keys.size()) - 1; last >= 0; --last) {
            if (wanted.contains(m_keys.at(last)))
                continue;
            int first = last;
            while (first > 0 && !wanted.contains(m_keys.at(first - 1)))
                --first;
            beginRemoveRows({}, first, last);
            m_rows.remove(first, last - first + 1);
            m_keys.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    }

    // Inserts the run of new rows that starts at `first`; returns where the run ends.
    int insertRun(const QList<Row>& rows, const QList<QString>& keys, int first, const QSet<QString>& present)
    {
        int end = first + 1;
        while (end < int(rows.size()) && !present.contains(keys.at(end)))
            ++end;
        beginInsertRows({}, first, end - 1);
        m_rows = m_rows.mid(0, first) + rows.mid(first, end - first) + m_rows.mid(first);
        m_keys = m_keys.mid(0, first) + keys.mid(first, end - first) + m_keys.mid(first);
        endInsertRows();
        return end;
    }

    bool takeIfChanged(int row, const Row& value)
    {
        if (sameRow(m_rows.at(row), value))
            return false;
        m_rows[row] = value;
        return true;
    }

    // The changed rows, ascending, reported in runs.
    void reportChanged(const QList<int>& changed)
    {
        for (int i = 0; i < int(changed.size());) {
            int end = i + 1;
            while (end < int(changed.size()) && changed.at(end) == changed.at(end - 1) + 1)
                ++end;
            emit dataChanged(index(changed.at(i), 0), index(changed.at(end - 1), columnCount() - 1));
            i = end;
        }
    }

    QList<Row> m_rows;
};

} // namespace orvane
