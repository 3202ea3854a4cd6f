#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <functional>

namespace orvane {

// A KeyedRowsModel whose id and content comparison are given as functions, for rows that are shown by row
// widgets rather than by roles. The display role gives the id.
//
//     KeyedListModel<Tasks> todos([](const Tasks& t) { return t.id.value_or(QString()); },
//                                 [](const Tasks& a, const Tasks& b) { return a.toMap() == b.toMap(); });
//     todos.setRows(data.todoTasks); // a reload with the same todos emits nothing
template<typename Row>
class KeyedListModel final : public KeyedRowsModel<Row> {
public:
    using KeyOf = std::function<QString(const Row&)>;
    using SameContent = std::function<bool(const Row&, const Row&)>;

    KeyedListModel(KeyOf keyOf, SameContent same, QObject* parent = nullptr)
        : KeyedRowsModel<Row>(parent), m_keyOf(std::move(keyOf)), m_same(std::move(same))
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!this->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid
                                         | QAbstractItemModel::CheckIndexOption::ParentIsInvalid))
            return {};
        return role == Qt::DisplayRole ? QVariant(m_keyOf(this->rowAt(index.row()))) : QVariant();
    }

protected:
    QString idOf(const Row& row) const override { return m_keyOf(row); }
    bool sameRow(const Row& a, const Row& b) const override { return m_same(a, b); }

private:
    KeyOf m_keyOf;
    SameContent m_same;
};

} // namespace orvane
