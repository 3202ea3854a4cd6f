#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;

namespace orvane {

// A column of row widgets that follows a list model: rows inserted into the model get a widget from `make`,
// removed rows lose theirs and changed rows are handed to `update` (without one, a changed row's widget is
// replaced by a fresh one in the same place: for rows with no state); the other rows' widgets stay untouched, so
// their state (a swipe under way, focus, typed text) and the scroll position around them survive a reload.
// For short lists whose rows are real widgets (gestures, style-sheet cards); long lists use a view with delegates.
//
//     auto* rows = new ModelRowColumn(model, [this](const QModelIndex& i) { return tileFor(i); },
//                                   [](QWidget* tile, const QModelIndex& i) { static_cast<Tile*>(tile)->show(i); });
//     auto* plain = new ModelRowColumn(model, [this](const QModelIndex& i) { return labelFor(i); }, {}, parent);
//     rows->layout()->setSpacing(8);   // the column's own QVBoxLayout
class ModelRowColumn final : public QWidget {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(const QModelIndex&)>;
    using UpdateRow = std::function<void(QWidget*, const QModelIndex&)>;

    ModelRowColumn(QAbstractItemModel* model, MakeRow makeRow, UpdateRow updateRow = {}, QWidget* parent = nullptr);

    QVBoxLayout* rowLayout() const { return m_layout; }
    QWidget* rowWidget(int row) const { return m_rows.value(row); }
    int rowCount() const { return int(m_rows.size()); }

private:
    void insert(int first, int last);
    void remove(int first, int last);
    void update(int first, int last);
    void rebuild();

    QAbstractItemModel* m_model;
    MakeRow m_make;
    UpdateRow m_update;
    QVBoxLayout* m_layout;
    QList<QPointer<QWidget>> m_rows;
};

} // namespace orvane
