#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

namespace orvane {

// A column with one widget per row of a model, for rows that hold live controls (buttons, a field, a ticker, a
// swipe) a delegate cannot draw. It follows the model's signals: inserted, removed and moved rows add, delete and
// move their widgets; a changed row is handed to `update` when there is one, and otherwise gets a new widget from
// `make`, which is handed the one it replaces so that it can carry typed text over, and keyboard focus returns to
// the control of the same object name. Untouched rows, the scroll position around them and the focus stay as
// they are. ModelRowList puts the column in a scroll area.
//
//     auto* rows = new ModelRowColumn(model, [this](int row, QWidget* previous) { return tileFor(row, previous); },
//                                     [this](QWidget* tile, int row) { static_cast<Tile*>(tile)->show(row); });
//     rows->rowLayout()->setSpacing(8);
class ModelRowColumn final : public QWidget {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(int row, QWidget* previous)>; // previous: null for a new row
    using UpdateRow = std::function<void(QWidget* widget, int row)>;

    ModelRowColumn(QAbstractItemModel& model, MakeRow makeRow, UpdateRow updateRow = {}, QWidget* parent = nullptr);

    QVBoxLayout* rowLayout() const { return m_layout; }
    QWidget* rowWidget(int row) const { return m_rows.value(row); }
    int shownRows() const { return int(m_rows.size()); }

private:
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void changeRows(int first, int last);
    void replaceRow(int row);
    void moveRow(int from, int to);
    void rebuild();
    void retire(QWidget* row);

    QAbstractItemModel& m_model;
    MakeRow m_make;
    UpdateRow m_update;
    QVBoxLayout* m_layout;
    QList<QPointer<QWidget>> m_rows;
};

} // namespace orvane
