#include "ui/pages/tasks/task_rows_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TaskSummary summary(const QString& id, const QString& status = u"pending"_s)
{
    TaskSummary s;
    s.task.id = id;
    s.task.title = u"Task "_s + id;
    s.task.status = status;
    s.fetchedAt = QDateTime::fromMSecsSinceEpoch(1'000'000);
    return s;
}

QList<TaskSummary> records(const QStringList& ids)
{
    QList<TaskSummary> list;
    for (const QString& id : ids)
        list.append(summary(id));
    return list;
}

SummaryList shared(const QList<TaskSummary>& records)
{
    SummaryList list;
    for (const TaskSummary& record : records)
        list.append(std::make_shared<const TaskSummary>(record));
    return list;
}

SummaryList summaries(const QStringList& ids)
{
    return shared(records(ids));
}

QStringList rowIds(const TaskRowsModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), TaskRowsModel::IdRole).toString());
    return ids;
}

// Each list is applied to a model holding the one before, once as a new load (new records for the same ids) and
// once as the same load searched anew (the same records): the rows end in the list's order, and only rows that
// show something new report a data change.
struct LoadCase {
    const char* name;
    QStringList before;
    QStringList after;
    int insertions; // signals, not rows: runs are inserted at once
    int removals;
    int moves;
};

class TaskRowsLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TaskRowsLoads, EndInTheLoadsOrderWithTheFewestChanges)
{
    const LoadCase& c = GetParam();
    QHash<QString, SharedSummary> load;
    for (const QString& id : c.before + c.after)
        load.insert(id, std::make_shared<const TaskSummary>(summary(id)));
    const auto fromLoad = [&load](const QStringList& ids) {
        SummaryList list;
        for (const QString& id : ids)
            list.append(load.value(id));
        return list;
    };
    for (const bool sameLoad : {false, true}) {
        SCOPED_TRACE(sameLoad ? "the same load" : "a new load");
        TaskRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(fromLoad(c.before));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy applied(&model, &TaskRowsModel::rowsApplied);
        model.setRows(sameLoad ? fromLoad(c.after) : summaries(c.after));
        EXPECT_EQ(rowIds(model), c.after);
        if (!c.before.isEmpty() && !c.after.isEmpty()) {
            EXPECT_EQ(inserted.count(), c.insertions);
            EXPECT_EQ(removed.count(), c.removals);
            EXPECT_EQ(moved.count(), c.moves);
        }
        EXPECT_EQ(changed.count(), 0); // the same rows show the same
        EXPECT_EQ(applied.count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRowsLoads,
    ::testing::Values(LoadCase{"Unchanged", {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u"b"_s, u"c"_s}, 0, 0, 0},
                      LoadCase{"FirstLoad", {}, {u"a"_s, u"b"_s}, 0, 0, 0},
                      LoadCase{"AllGone", {u"a"_s, u"b"_s}, {}, 0, 0, 0},
                      LoadCase{"SearchNarrows", {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {u"b"_s, u"e"_s}, 0, 2, 0},
                      LoadCase{"SearchWidens", {u"b"_s, u"e"_s}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, 2, 0, 0},
                      LoadCase{"SearchNarrowsInManyRuns", {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}, {u"b"_s, u"d"_s, u"f"_s}, 0, 4, 0},
                      LoadCase{"SearchWidensInManyRuns", {u"b"_s, u"d"_s, u"f"_s}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}, 4, 0, 0},
                      LoadCase{"SameLengthOtherRows", {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u"x"_s, u"c"_s}, 1, 1, 0},
                      LoadCase{"StartedTaskMovesToTheTop", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"d"_s, u"a"_s, u"b"_s, u"c"_s}, 0, 0, 1},
                      LoadCase{"Mixed", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"x"_s, u"c"_s, u"a"_s, u"y"_s, u"z"_s}, 2, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskRowsModel, ReportsOnlyRowsThatShowSomethingNewAndKeepsItsFilter)
{
    TaskRowsModel model([](const TaskSummary& s) { return !s.isCompleted(); });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<TaskSummary> load = records({u"a"_s, u"b"_s, u"c"_s});
    load[1].task.status = u"running"_s;
    load[1].rangeDuration = 100;
    model.setRows(shared(load));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The running task loaded again ten seconds later: its time agrees, so nothing is reported.
    QList<TaskSummary> later = load;
    later[1].rangeDuration = 110;
    later[1].fetchedAt = load[1].fetchedAt.addSecs(10);
    model.setRows(shared(later));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.summary(1).rangeDuration, 100); // its time still counts from the first base

    later[0].task.title = u"Renamed"_s;
    later[2].task.status = u"completed"_s; // leaves this list
    model.setRows(shared(later));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 0);
    EXPECT_EQ(model.data(model.index(0)).toString(), u"Renamed"_s);
    EXPECT_EQ(model.data(model.index(0), Qt::AccessibleTextRole).toString(), u"Renamed"_s);
    EXPECT_EQ(rowIds(model), (QStringList{u"a"_s, u"b"_s}));
}

} // namespace
} // namespace orvane
