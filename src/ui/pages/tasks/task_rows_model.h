#pragma once

#include "ui/pages/tasks/task_summary.h"

#include <QAbstractListModel>

#include <functional>
#include <vector>

namespace orvane {

// The rows of one task list (the table's open or completed tasks, a kanban column, the narrow list): the loaded
// summaries that pass the list's filter, in the load's order. A new load is applied row by row, by task id: rows
// that stay keep their place (their data changes only when something they show changed), others are removed,
// inserted or moved, so that the views keep their scroll position, focus and open editors.
class TaskRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };
    using Filter = std::function<bool(const TaskSummary&)>;

    explicit TaskRowsModel(Filter keep = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const TaskSummary& summary(int row) const;
    const SummaryList& rows() const { return m_rows; }
    void setRows(const SummaryList& loaded);

    // Whether a row shows the same as before: a running task's time counts on by itself, so a later load of it
    // whose time agrees to the second is the same.
    static bool showsTheSame(const TaskSummary& a, const TaskSummary& b);

signals:
    void rowsApplied(); // after setRows, once its removals, moves and insertions are all made

private:
    void updateRow(int row, const SharedSummary& loaded);
    // Which held rows the target keeps and which target rows are held: in one walk when one list is the other
    // with rows left out (false when it is not), else through sets of task ids.
    bool matchInOrder(const SummaryList& target, std::vector<bool>& kept, std::vector<bool>& held) const;
    void matchByKey(const SummaryList& target, std::vector<bool>& kept, std::vector<bool>& held) const;
    void removeRows(const std::vector<bool>& kept);
    void takeRow(qsizetype from, const SharedSummary& loaded);

    Filter m_keep;
    // While a load is applied, the rows are m_rows followed by m_rest from m_restFrom on: each step takes rows
    // from the front of m_rest, so that a change of thousands of rows costs no more than one pass.
    SummaryList m_rows;
    SummaryList m_rest;
    qsizetype m_restFrom = 0;
};

} // namespace orvane

namespace orvane {

class VirtualRowList;

// Calls `relist` once each load is applied and `changed` with the id of each row whose data changed, for as long
// as `context` lives.
void followRows(TaskRowsModel& model, QObject* context, std::function<void()> relist,
                std::function<void(const QString& id)> changed);

// Keeps the list showing the model's rows at one height: its rows follow the model's, and a row whose data
// changed is made anew.
void showRows(TaskRowsModel& model, VirtualRowList& list, std::function<int()> rowHeight);

// After a change of theme or language: every row at the height of the rows made now, each made anew in place.
void restyleRows(VirtualRowList& list, const std::function<int()>& rowHeight);

} // namespace orvane
