#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <utility>

namespace orvane {

// A table model over rows that each carry a stable id. setRows() compares the new rows with the held ones by
// id: rows that are gone are removed, new ones inserted and changed ones reported through dataChanged, so the
// rows that stay keep their index and a view keeps its scroll position, selection and open editor. Only a
// change of order among the rows that stay falls back to a reset. Rows compare with operator==.
//
//     class EventsModel final : public KeyedRowsModel<UsageEvent> {
//         QString idOf(const UsageEvent& e) const override { return e.id.value_or(QString()); }
//         QVariant data(const QModelIndex& index, int role) const override;
//     };
//     model.setRows(loaded);   // after each load
template<typename Row>
class KeyedRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns(); }

    const QList<Row>& rows() const { return m_rows; }
    const Row& rowAt(int row) const { return m_rows.at(row); }
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (idOf(m_rows.at(row)) == id)
                return row;
        }
        return -1;
    }

    void setRows(QList<Row> rows)
    {
        QHash<QString, int> wanted;
        for (int row = 0; row < rows.size(); ++row)
            wanted.insert(idOf(rows.at(row)), row);
        if (wanted.size() != rows.size()) { // ids repeat: no way to match rows
            resetTo(std::move(rows));
            return;
        }
        removeRowsNotIn(wanted);
        if (!keptInOrder(wanted)) {
            resetTo(std::move(rows));
            return;
        }
        mergeInOrder(rows);
    }

    void appendRows(const QList<Row>& rows)
    {
        if (rows.isEmpty())
            return;
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows.append(rows);
        endInsertRows();
    }

    void replaceRow(int row, Row value)
    {
        if (m_rows.at(row) == value)
            return;
        m_rows[row] = std::move(value);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    // Every row's texts were made again (a language or theme switch): views repaint, nothing moves.
    void refreshAll()
    {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
    }

protected:
    virtual QString idOf(const Row& row) const = 0;
    virtual int columns() const { return 1; }

private:
    void resetTo(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    void removeRowsNotIn(const QHash<QString, int>& wanted)
    {
        int end = int(m_rows.size());
        while (end > 0) {
            if (wanted.contains(idOf(m_rows.at(end - 1)))) {
                --end;
                continue;
            }
            int first = end - 1;
            while (first > 0 && !wanted.contains(idOf(m_rows.at(first - 1))))
                --first;
            beginRemoveRows({}, first, end - 1);
            m_rows.remove(first, end - first);
            endRemoveRows();
            end = first;
        }
    }

    bool keptInOrder(const QHash<QString, int>& wanted) const
    {
        int last = -1;
        for (const Row& row : m_rows) {
            const int position = wanted.value(idOf(row));
            if (position <= last)
                return false;
            last = position;
        }
        return true;
    }

    // The held rows are now an ordered subset of `rows`: insert the missing runs, update the changed ones.
    void mergeInOrder(const QList<Row>& rows)
    {
        int changedFrom = -1;
        auto flushChanged = [&](int end) {
            if (changedFrom >= 0)
                emit dataChanged(index(changedFrom, 0), index(end - 1, columnCount() - 1));
            changedFrom = -1;
        };
        int row = 0;
        while (row < rows.size()) {
            if (row < m_rows.size() && idOf(m_rows.at(row)) == idOf(rows.at(row))) {
                if (!(m_rows.at(row) == rows.at(row))) {
                    m_rows[row] = rows.at(row);
                    if (changedFrom < 0)
                        changedFrom = row;
                } else {
                    flushChanged(row);
                }
                ++row;
                continue;
            }
            flushChanged(row);
            int end = row + 1;
            const QString next = row < m_rows.size() ? idOf(m_rows.at(row)) : QString();
            while (end < rows.size() && (row >= m_rows.size() || idOf(rows.at(end)) != next))
                ++end;
            beginInsertRows({}, row, end - 1);
            m_rows.insert(row, end - row, Row());
            for (int i = row; i < end; ++i)
                m_rows[i] = rows.at(i);
            endInsertRows();
            row = end;
        }
        flushChanged(row);
    }

    QList<Row> m_rows;
};

} // namespace orvane
