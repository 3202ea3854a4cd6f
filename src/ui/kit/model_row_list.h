#pragma once

#include <QScrollArea>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

namespace orvane {

// A scrolling column with one widget per row of a model, for rows that hold live controls (buttons, a field,
// a ticker) a delegate cannot draw. It follows the model's signals: inserted, removed and moved rows add,
// delete and move their widgets; a changed row gets a new widget from the factory, which is handed the one it
// replaces so that it can carry typed text over, and keyboard focus returns to the control of the same object
// name. Untouched rows, the scroll position and the focus stay as they are.
//
//     auto* list = new ModelRowList(m_model, [this](int row, QWidget* previous, QWidget* parent) {
//         return new TodoCard(m_model.row(row), parent);
//     }, this);
//     list->rowLayout()->setSpacing(6);
class ModelRowList final : public QScrollArea {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget*(int row, QWidget* previous, QWidget* parent)>;

    ModelRowList(QAbstractItemModel& model, RowFactory makeRow, QWidget* parent = nullptr);

    QVBoxLayout* rowLayout() const { return m_layout; }
    QWidget* rowWidget(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[row] : nullptr; }
    int shownRows() const { return int(m_rows.size()); }

private:
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void replaceRows(int first, int last);
    void moveRow(int from, int to);
    void rebuild();
    void retire(QWidget* row);

    QAbstractItemModel& m_model;
    RowFactory m_makeRow;
    QWidget* m_host;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
};

} // namespace orvane
