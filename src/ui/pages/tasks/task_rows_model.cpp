#include "ui/pages/tasks/task_rows_model.h"

#include "ui/kit/virtual_row_list.h"

#include <QSet>

namespace orvane {
namespace {

QString keyOf(const TaskSummary& summary)
{
    return summary.task.id.value_or(QString());
}

// The running task's time at the epoch as its load computed it, in milliseconds: equal for loads that agree.
qint64 runningBase(const TaskSummary& summary)
{
    return summary.rangeDuration * 1000 - summary.fetchedAt.toMSecsSinceEpoch();
}

} // namespace

TaskRowsModel::TaskRowsModel(Filter keep, QObject* parent) : QAbstractListModel(parent), m_keep(std::move(keep)) {}

int TaskRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size() + m_rest.size() - m_restFrom);
}

const TaskSummary& TaskRowsModel::summary(int row) const
{
    return row < m_rows.size() ? *m_rows.at(row) : *m_rest.at(m_restFrom + row - m_rows.size());
}

QVariant TaskRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskSummary& row = summary(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.task.title;
    case IdRole:
        return keyOf(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskRowsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "taskId");
    return names;
}

bool TaskRowsModel::showsTheSame(const TaskSummary& a, const TaskSummary& b)
{
    const Tasks& x = a.task;
    const Tasks& y = b.task;
    if (x.title != y.title || x.status != y.status || x.isLocked != y.isLocked || x.parentId != y.parentId
        || x.description != y.description || x.createdAt != y.createdAt || x.updatedAt != y.updatedAt
        || x.lastResumeTime != y.lastResumeTime || a.lastSessionEnd != b.lastSessionEnd)
        return false;
    if (!a.isRunning())
        return a.rangeDuration == b.rangeDuration;
    return std::abs(runningBase(a) - runningBase(b)) < 1000;
}

void TaskRowsModel::updateRow(int row, const SharedSummary& loaded)
{
    SharedSummary& held = m_rows[row];
    if (held == loaded)
        return; // the same load under another search
    if (!showsTheSame(*held, *loaded)) {
        held = loaded;
        emit dataChanged(index(row), index(row));
        return;
    }
    // Nothing shown changed: the record is taken silently, and a running row keeps the base its time counts from.
    if (!held->isRunning()) {
        held = loaded;
        return;
    }
    auto kept = std::make_shared<TaskSummary>(*held);
    kept->task = loaded->task;
    held = std::move(kept);
}

void TaskRowsModel::setRows(const SummaryList& loaded)
{
    SummaryList target;
    target.reserve(loaded.size());
    for (const SharedSummary& summary : loaded)
        if (!m_keep || m_keep(*summary))
            target.append(summary);
    if (m_rows.isEmpty() || target.isEmpty()) {
        if (!m_rows.isEmpty() || !target.isEmpty()) {
            beginResetModel();
            m_rows = std::move(target);
            endResetModel();
        }
        emit rowsApplied();
        return;
    }
    std::vector<bool> kept; // per row held now: whether the target keeps it
    std::vector<bool> held; // per target row: whether a row is held for it
    if (!matchInOrder(target, kept, held))
        matchByKey(target, kept, held);
    removeRows(kept);
    // Then the load's order: rows in place are updated, rows further down moved up, new rows inserted in runs.
    m_rest = std::exchange(m_rows, {});
    m_rows.reserve(target.size());
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (held[i]) {
            const QString key = keyOf(*target[i]);
            qsizetype from = m_restFrom;
            while (keyOf(*m_rest[from]) != key)
                ++from;
            takeRow(from, target[i]);
            continue;
        }
        qsizetype end = i + 1;
        while (end < target.size() && !held[end])
            ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        for (qsizetype j = i; j < end; ++j)
            m_rows.append(target[j]);
        endInsertRows();
        i = end - 1;
    }
    m_rest.clear();
    m_restFrom = 0;
    emit rowsApplied();
}

bool TaskRowsModel::matchInOrder(const SummaryList& target, std::vector<bool>& kept, std::vector<bool>& held) const
{
    // A search over the load the rows came from, or a load that only added or only dropped tasks: the shorter list
    // is the longer one with rows left out, in the same order, so one walk matches them without hashing an id
    // (mostly by record: a search keeps the load's records).
    const bool narrows = target.size() <= m_rows.size();
    const SummaryList& longer = narrows ? m_rows : target;
    const SummaryList& shorter = narrows ? target : m_rows;
    std::vector<bool> inShorter(static_cast<std::size_t>(longer.size()), false);
    qsizetype next = 0;
    for (qsizetype i = 0; i < longer.size() && next < shorter.size(); ++i) {
        if (longer[i] == shorter[next] || longer[i]->task.id == shorter[next]->task.id) {
            inShorter[i] = true;
            ++next;
        }
    }
    if (next < shorter.size())
        return false;
    kept = narrows ? std::move(inShorter) : std::vector<bool>(static_cast<std::size_t>(m_rows.size()), true);
    held = narrows ? std::vector<bool>(static_cast<std::size_t>(target.size()), true) : std::move(inShorter);
    return true;
}

void TaskRowsModel::matchByKey(const SummaryList& target, std::vector<bool>& kept, std::vector<bool>& held) const
{
    QSet<QString> wanted;
    wanted.reserve(target.size());
    for (const SharedSummary& summary : target)
        wanted.insert(keyOf(*summary));
    QSet<QString> present;
    present.reserve(m_rows.size());
    kept.reserve(m_rows.size());
    for (const SharedSummary& summary : m_rows) {
        const QString key = keyOf(*summary);
        present.insert(key);
        kept.push_back(wanted.contains(key));
    }
    held.reserve(target.size());
    for (const SharedSummary& summary : target)
        held.push_back(present.contains(keyOf(*summary)));
}

void TaskRowsModel::removeRows(const std::vector<bool>& kept)
{
    // Rows that are gone, in runs from the top.
    m_rest = std::exchange(m_rows, {});
    m_rows.reserve(m_rest.size());
    while (m_restFrom < m_rest.size()) {
        if (kept[m_restFrom]) {
            m_rows.append(std::move(m_rest[m_restFrom++]));
            continue;
        }
        qsizetype end = m_restFrom + 1;
        while (end < m_rest.size() && !kept[end])
            ++end;
        const auto first = static_cast<int>(m_rows.size());
        beginRemoveRows({}, first, first + static_cast<int>(end - m_restFrom) - 1);
        m_restFrom = end;
        endRemoveRows();
    }
    m_rest.clear();
    m_restFrom = 0;
}

void TaskRowsModel::takeRow(qsizetype from, const SharedSummary& loaded)
{
    const auto row = static_cast<int>(m_rows.size());
    if (from == m_restFrom) {
        m_rows.append(std::move(m_rest[m_restFrom++]));
    } else {
        const int source = row + static_cast<int>(from - m_restFrom);
        beginMoveRows({}, source, source, {}, row);
        m_rows.append(std::move(m_rest[from]));
        m_rest.remove(from);
        endMoveRows();
    }
    updateRow(row, loaded);
}

} // namespace orvane

namespace orvane {

void followRows(TaskRowsModel& model, QObject* context, std::function<void()> relist,
                std::function<void(const QString& id)> changed)
{
    QObject::connect(&model, &TaskRowsModel::rowsApplied, context, [relist] { relist(); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, context,
                     [&model, changed](const QModelIndex& from, const QModelIndex& to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             changed(model.summary(row).task.id.value_or(QString()));
                     });
}

void showRows(TaskRowsModel& model, VirtualRowList& list, std::function<int()> rowHeight)
{
    const auto relist = [&model, &list, rowHeight] {
        QList<VirtualRowList::Row> rows;
        rows.reserve(model.rowCount());
        const int height = model.rowCount() > 0 ? rowHeight() : 0;
        for (const SharedSummary& summary : model.rows())
            rows.append({keyOf(*summary), height});
        list.setRows(std::move(rows));
    };
    followRows(model, &list, relist, [&list](const QString& id) { list.refresh(id); });
    relist();
}

void restyleRows(VirtualRowList& list, const std::function<int()>& rowHeight)
{
    QList<VirtualRowList::Row> rows = list.rows();
    const int height = rows.isEmpty() ? 0 : rowHeight();
    for (VirtualRowList::Row& row : rows)
        row.height = height;
    list.setRows(std::move(rows));
    list.refreshAll();
}

} // namespace orvane
