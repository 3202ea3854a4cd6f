#include "tasks_fixture.h"

#include "ui/pages/tasks/column_category.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

// Two categories with tasks of every status, a second running task, an archived and a deleted one.
class TaskFilterTable : public test::TasksFixture {
public:
    void SetUp() override
    {
        TasksFixture::SetUp();
        work = addCategory(u"Work"_s, 100);
        life = addCategory(u"Life"_s, 50);
        addTask({.title = u"Write report"_s, .parent = work, .createdMinutesAgo = 10});
        addTask({.title = u"写周报"_s, .parent = work, .status = u"running"_s, .createdMinutesAgo = 20});
        addTask({.title = u"健身"_s, .parent = life, .status = u"paused"_s, .createdMinutesAgo = 5});
        addTask({.title = u"Read book"_s, .parent = life, .status = u"completed"_s, .createdMinutesAgo = 1});
        addTask({.title = u"Plan trip"_s, .parent = life, .createdMinutesAgo = 30, .description = u"report"_s});
        addTask({.title = u"Call bank"_s, .parent = life, .status = u"running"_s, .createdMinutesAgo = 40});
        addTask({.title = u"Old report"_s, .parent = work, .archived = true});
        store().tasks().deleteTask(addTask({.title = u"Deleted report"_s, .parent = work}));
    }

    QString work;
    QString life;
};

struct FilterCase {
    const char* name;
    const char* category; // "work", "life" or "" for Overall
    QString status;
    QString search;
    QStringList expected;
};

class TaskFilterCases : public TaskFilterTable, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TaskFilterCases, ListsTheMatchingTasksRunningFirstThenNewest)
{
    const FilterCase& c = GetParam();
    TaskFilter& filter = state().filter();
    if (QLatin1String(c.category) == QLatin1String("work"))
        filter.selectCategory(work);
    else if (QLatin1String(c.category) == QLatin1String("life"))
        filter.selectCategory(life);
    filter.setStatus(c.status);
    filter.setSearch(c.search);
    EXPECT_EQ(listedTitles(), c.expected);

    // A reload from the store (a sync, an operation) keeps applying the whole filter.
    state().taskList().invalidate();
    EXPECT_EQ(listedTitles(), c.expected);
}

const QStringList kEverything{u"写周报"_s, u"Call bank"_s, u"Read book"_s, u"健身"_s, u"Write report"_s, u"Plan trip"_s};

INSTANTIATE_TEST_SUITE_P(
    Filters, TaskFilterCases,
    ::testing::Values(
        FilterCase{"defaults_list_every_live_task", "", u"all"_s, u""_s, kEverything},
        FilterCase{"pending", "", u"pending"_s, u""_s, {u"Write report"_s, u"Plan trip"_s}},
        FilterCase{"completed", "", u"completed"_s, u""_s, {u"Read book"_s}},
        FilterCase{"in_progress_selects_running_and_paused", "", u"in_progress"_s, u""_s,
                   {u"写周报"_s, u"Call bank"_s, u"健身"_s}},
        FilterCase{"category_keeps_its_children_only", "work", u"all"_s, u""_s, {u"写周报"_s, u"Write report"_s}},
        FilterCase{"category_with_status", "life", u"pending"_s, u""_s, {u"Plan trip"_s}},
        FilterCase{"category_keeps_completed_tasks", "life", u"completed"_s, u""_s, {u"Read book"_s}},
        FilterCase{"search_matches_titles_not_descriptions", "", u"all"_s, u"report"_s, {u"Write report"_s}},
        FilterCase{"search_is_trimmed_and_ignores_case", "", u"all"_s, u"  REPORT "_s, {u"Write report"_s}},
        FilterCase{"search_of_blanks_applies_none", "", u"all"_s, u"   "_s, kEverything},
        FilterCase{"pinyin_search", "", u"all"_s, u"zhoubao"_s, {u"写周报"_s}},
        FilterCase{"pinyin_prefix_search", "", u"all"_s, u"jian"_s, {u"健身"_s}},
        FilterCase{"chinese_search", "", u"all"_s, u"周报"_s, {u"写周报"_s}},
        FilterCase{"search_within_category", "work", u"all"_s, u"shen"_s, {}},
        FilterCase{"search_with_status", "", u"in_progress"_s, u"bank"_s, {u"Call bank"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each keystroke lists what a search of the whole load would: typing on, deleting, and changing the status between.
TEST_F(TaskFilterTable, EveryKeystrokeListsWhatTheWholeLoadHolds)
{
    struct Step {
        QString status;
        QString search;
        QStringList expected;
    };
    const QList<Step> steps{
        {u"all"_s, u"r"_s, {u"Read book"_s, u"Write report"_s, u"Plan trip"_s}},
        {u"all"_s, u"re"_s, {u"Read book"_s, u"Write report"_s}},
        {u"all"_s, u"rep"_s, {u"Write report"_s}},
        {u"all"_s, u"re"_s, {u"Read book"_s, u"Write report"_s}},
        {u"all"_s, u"e"_s, {u"写周报"_s, u"Read book"_s, u"健身"_s, u"Write report"_s}},
        {u"all"_s, u"ba"_s, {u"写周报"_s, u"Call bank"_s}},
        {u"all"_s, u" BAnk"_s, {u"Call bank"_s}},
        {u"completed"_s, u""_s, {u"Read book"_s}},
        {u"all"_s, u""_s, kEverything},
        {u"pending"_s, u"r"_s, {u"Write report"_s, u"Plan trip"_s}},
        {u"all"_s, u"re"_s, {u"Read book"_s, u"Write report"_s}},
    };
    for (const Step& step : steps) {
        state().filter().setStatus(step.status);
        state().filter().setSearch(step.search);
        EXPECT_EQ(listedTitles(), step.expected) << step.status.toStdString() << " / " << step.search.toStdString();
    }
}

// The keys come with the load, so a keystroke converts no title; a renamed title gets a new key at the reload.
TEST_F(TaskFilterTable, TheLoadCarriesEachTitlesSearchKeyAndARenameRemakesIt)
{
    ASSERT_NE(listed(u"写周报"_s), nullptr);
    EXPECT_EQ(listed(u"写周报"_s)->searchKey.text, u"写周报"_s);
    EXPECT_EQ(listed(u"写周报"_s)->searchKey.pinyin, u"xiezhoubao"_s);
    EXPECT_EQ(listed(u"Call bank"_s)->searchKey.text, u"call bank"_s);

    const QString id = *listed(u"写周报"_s)->task.id;
    test::runTask(state().taskList().saveTaskDetails(anyStore(), id, u"跑步"_s, std::nullopt, false));
    deliverChanges();
    state().filter().setSearch(u"paobu"_s);
    EXPECT_EQ(listedTitles(), QStringList{u"跑步"_s});
    state().filter().setSearch(u"zhoubao"_s);
    EXPECT_EQ(listedTitles(), QStringList{});
}

TEST_F(TaskFilterTable, OpenCountsFollowTheCategoryStatusAndSearchOfTheFilter)
{
    const auto counts = [this] {
        settleStoreJobs();
        return *state().counts().state().value();
    };
    EXPECT_EQ(counts(), (QHash<QString, int>{{work, 2}, {life, 3}}));

    state().filter().selectCategory(work);
    EXPECT_EQ(counts(), (QHash<QString, int>{{work, 2}, {life, 0}}));

    state().filter().selectCategory(std::nullopt);
    state().filter().setSearch(u"bank"_s);
    EXPECT_EQ(counts(), (QHash<QString, int>{{work, 0}, {life, 1}}));

    state().filter().setSearch({});
    state().filter().setStatus(u"completed"_s);
    EXPECT_EQ(counts(), (QHash<QString, int>{{work, 0}, {life, 0}}));
}

TEST_F(TaskFilterTable, SyncedChangesReloadTheListAndTheCategories)
{
    state();
    const QString added = addTask({.title = u"From another device"_s, .parent = work});
    const QString category = addCategory(u"Synced"_s);
    bus().notifyTable(u"tasks"_s);
    clock().advance(ChangeBus::kBatchDelayMs);

    EXPECT_TRUE(listedTitles().contains(u"From another device"_s));
    ASSERT_TRUE(state().categories().state().hasValue());
    EXPECT_EQ(state().categories().state().value()->first().id, category);

    addSession(added, clock().now().addSecs(-600), 300);
    bus().notifyTable(u"task_sessions"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    EXPECT_EQ(listed(u"From another device"_s)->rangeDuration, 300);
}

// Sessions spread over the year before Tuesday 10 March 2026, 09:00.
class TaskRunningTime : public test::TasksFixture {
public:
    void SetUp() override
    {
        TasksFixture::SetUp();
        const QString work = addCategory(u"Work"_s);
        focus = addTask({.title = u"Focus"_s, .parent = work});
        addSession(focus, localTime(2026, 3, 9, 10, 0), 600);    // this week (Monday)
        addSession(focus, localTime(2026, 3, 1, 10, 0), 1200);   // this month
        addSession(focus, localTime(2026, 1, 5, 10, 0), 1800);   // this year
        addSession(focus, localTime(2025, 12, 20, 10, 0), 3600); // before
        addSession(focus, localTime(2026, 3, 9, 23, 59, 59), 7); // starts in the week, ends in it too
        live = addTask({.title = u"Live"_s, .parent = work, .status = u"running"_s});
        early = addTask({.title = u"Early"_s, .parent = work, .status = u"running"_s});
        ahead = addTask({.title = u"Ahead"_s, .parent = work, .status = u"running"_s});
        setResume(live, localTime(2026, 3, 10, 8, 0));   // an hour ago
        setResume(early, localTime(2026, 3, 8, 23, 0));  // Sunday night, before the week began
        setResume(ahead, localTime(2026, 3, 10, 10, 0)); // after now: the clock was set back
    }

    void setResume(const QString& id, const QDateTime& at)
    {
        sql::execute(db(), u"UPDATE tasks SET last_resume_time = ? WHERE id = ?"_s, {at.toMSecsSinceEpoch(), id});
    }

    QString focus, live, early, ahead;
};

struct PeriodCase {
    const char* name;
    TimeRange range;
    qint64 focus, live, early, ahead;
};

class TaskPeriods : public TaskRunningTime, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(TaskPeriods, SumSessionsStartingInThePeriodPlusTheOpenStretch)
{
    state().filter().setTimeRange(GetParam().range);
    EXPECT_EQ(listed(u"Focus"_s)->rangeDuration, GetParam().focus);
    EXPECT_EQ(listed(u"Live"_s)->rangeDuration, GetParam().live);
    EXPECT_EQ(listed(u"Early"_s)->rangeDuration, GetParam().early);
    EXPECT_EQ(listed(u"Ahead"_s)->rangeDuration, GetParam().ahead);
    EXPECT_EQ(listed(u"Live"_s)->fetchedAt, clock().now());
}

INSTANTIATE_TEST_SUITE_P(
    Periods, TaskPeriods,
    ::testing::Values(PeriodCase{"week_from_monday", TimeRange::Week, 607, 3600, 33 * 3600, 0},
                      PeriodCase{"month", TimeRange::Month, 1807, 3600, 34 * 3600, 0},
                      PeriodCase{"year", TimeRange::Year, 3607, 3600, 34 * 3600, 0},
                      PeriodCase{"all_from_the_epoch", TimeRange::All, 7207, 3600, 34 * 3600, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskRangeStart, CountsInCalendarDaysWithWeeksFromMonday)
{
    test::ScopedTimeZone zone("Europe/Berlin");
    struct Case { QDateTime now; TimeRange range; QDateTime start; };
    const Case cases[] = {
        {localTime(2026, 3, 9, 8, 0), TimeRange::Week, localTime(2026, 3, 9)},    // a Monday: today's midnight
        {localTime(2026, 3, 15, 23, 0), TimeRange::Week, localTime(2026, 3, 9)},  // a Sunday: the Monday before
        {localTime(2026, 4, 1, 12, 0), TimeRange::Week, localTime(2026, 3, 30)},  // after the clock change
        {localTime(2026, 11, 2, 12, 0), TimeRange::Month, localTime(2026, 11, 1)},
        {localTime(2026, 3, 31, 12, 0), TimeRange::Year, localTime(2026, 1, 1)},
        {localTime(2026, 3, 31, 12, 0), TimeRange::All, QDateTime::fromMSecsSinceEpoch(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taskSummaries::rangeStart(c.range, c.now), c.start) << c.now.toString(Qt::ISODate).toStdString();
}

// One category with a General task, an ordinary, a locked and an archived task; a second, empty category made
// without a General task, as the defaults and sync make them.
class TaskOperations : public test::TasksFixture {
public:
    void SetUp() override
    {
        TasksFixture::SetUp();
        work = store().tasks().createDailyWithGeneral(u"Work"_s);
        life = addCategory(u"Life"_s, 10);
        draft = addTask({.title = u"Draft"_s, .parent = work, .description = u"first pages"_s});
        locked = addTask({.title = u"Contract"_s, .parent = work, .locked = true});
        archived = addTask({.title = u"Old notes"_s, .parent = work, .archived = true});
        state();
    }

    bool alive(const QString& id) { return store().tasks().getTaskById(id).has_value(); }
    std::optional<QString> general(const QString& category)
    {
        for (const Tasks& t : store().tasks().getTasksByType(u"todo"_s, category))
            if (t.isGeneral())
                return t.title;
        return std::nullopt;
    }

    QString work, life, draft, locked, archived;
};

struct OperationCase {
    const char* name;
    std::function<void(TaskOperations&)> act;
    const char* error; // the refusal expected from act, or nullptr
    std::function<void(TaskOperations&)> check;
};

class TaskOperationCases : public TaskOperations, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(TaskOperationCases, WriteWhatTheyOwnAndRefuseBeforeChangingAnything)
{
    const OperationCase& c = GetParam();
    std::string error;
    try {
        c.act(*this);
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.error ? c.error : "");
    deliverChanges(); // the reloads the write brings through the bus
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TaskOperationCases,
    ::testing::Values(
        OperationCase{"edit_keeps_a_start_made_after_loading",
                      [](TaskOperations& f) {
                          f.store().tasks().startTask(f.draft); // e.g. from the home page, after the list loaded
                          test::runTask(f.state().taskList().saveTaskDetails(f.anyStore(), f.draft, u"Draft two"_s, std::nullopt, true));
                      },
                      nullptr,
                      [](TaskOperations& f) {
                          const Tasks t = f.task(f.draft);
                          EXPECT_EQ(t.status, u"running"_s);
                          EXPECT_TRUE(t.lastResumeTime.has_value());
                          EXPECT_EQ(t.title, u"Draft two"_s);
                          EXPECT_FALSE(t.description.has_value());
                          EXPECT_TRUE(t.isLocked);
                          EXPECT_EQ(f.listed(u"Draft two"_s)->task.status, u"running"_s);
                      }},
        OperationCase{"drop_keeps_a_start_made_after_loading",
                      [](TaskOperations& f) {
                          f.store().tasks().startTask(f.draft);
                          test::runTask(f.state().taskList().moveTaskToCategory(f.draft, f.life));
                      },
                      nullptr,
                      [](TaskOperations& f) {
                          EXPECT_EQ(f.task(f.draft).parentId, f.life);
                          EXPECT_EQ(f.task(f.draft).status, u"running"_s);
                          EXPECT_EQ(f.task(f.draft).description, u"first pages"_s);
                      }},
        OperationCase{"drop_onto_a_deleted_category_is_refused",
                      [](TaskOperations& f) {
                          f.store().tasks().deleteTask(f.life);
                          test::runTask(f.state().taskList().moveTaskToCategory(f.draft, f.life));
                      },
                      "Category not found",
                      [](TaskOperations& f) { EXPECT_EQ(f.task(f.draft).parentId, f.work); }},
        OperationCase{"moving_out_moves_every_task_archived_included",
                      [](TaskOperations& f) { test::runTask(f.state().deleteCategory(f.anyStore(), f.work, false, f.life)); },
                      nullptr,
                      [](TaskOperations& f) {
                          EXPECT_FALSE(f.alive(f.work));
                          for (const QString& id : {f.draft, f.locked, f.archived}) {
                              ASSERT_TRUE(f.alive(id));
                              EXPECT_EQ(f.task(id).parentId, f.life);
                          }
                          EXPECT_TRUE(f.task(f.archived).isArchived);
                          EXPECT_TRUE(f.task(f.locked).isLocked);
                          EXPECT_EQ(f.general(f.life), u"General Work"_s);
                          f.deliverChanges();
                          EXPECT_EQ(f.state().categories().state().value()->size(), 1);
                      }},
        OperationCase{"a_locked_task_refuses_the_delete_before_anything_goes",
                      [](TaskOperations& f) { test::runTask(f.state().deleteCategory(f.anyStore(), f.work, true, std::nullopt)); },
                      "Cannot delete locked task. Please unlock it first.",
                      [](TaskOperations& f) {
                          for (const QString& id : {f.work, f.draft, f.locked, f.archived})
                              EXPECT_TRUE(f.alive(id));
                          EXPECT_EQ(f.general(f.work), u"General Work"_s);
                      }},
        OperationCase{"deleting_with_tasks_removes_completed_and_archived_ones",
                      [](TaskOperations& f) {
                          f.store().tasks().updateTaskDetails(f.locked, u"Contract"_s, std::nullopt, false);
                          f.store().tasks().updateTaskStatus(f.locked, u"completed"_s);
                          test::runTask(f.state().deleteCategory(f.anyStore(), f.work, true, std::nullopt));
                      },
                      nullptr,
                      [](TaskOperations& f) {
                          for (const QString& id : {f.work, f.draft, f.locked, f.archived})
                              EXPECT_FALSE(f.alive(id));
                          EXPECT_TRUE(f.alive(f.life));
                      }},
        OperationCase{"moving_without_a_target_changes_nothing",
                      [](TaskOperations& f) { test::runTask(f.state().deleteCategory(f.anyStore(), f.work, false, std::nullopt)); },
                      "Target category is required when migrating tasks",
                      [](TaskOperations& f) {
                          EXPECT_TRUE(f.alive(f.work));
                          EXPECT_EQ(f.task(f.draft).parentId, f.work);
                      }},
        OperationCase{"moving_into_the_category_itself_is_refused",
                      [](TaskOperations& f) { test::runTask(f.state().deleteCategory(f.anyStore(), f.work, false, f.work)); },
                      "Category not found",
                      [](TaskOperations& f) { EXPECT_TRUE(f.alive(f.draft)); }},
        OperationCase{"deleting_the_selected_category_returns_to_overall",
                      [](TaskOperations& f) {
                          f.state().filter().selectCategory(f.life);
                          test::runTask(f.state().deleteCategory(f.anyStore(), f.life, true, std::nullopt));
                      },
                      nullptr,
                      [](TaskOperations& f) {
                          f.deliverChanges();
                          EXPECT_FALSE(f.state().filter().state().selectedCategoryId.has_value());
                          EXPECT_TRUE(f.listedTitles().contains(u"Draft"_s));
                      }},
        OperationCase{"renaming_renames_the_general_task",
                      [](TaskOperations& f) { test::runTask(f.state().renameCategory(f.anyStore(), f.work, u"Job"_s)); },
                      nullptr,
                      [](TaskOperations& f) {
                          EXPECT_EQ(f.task(f.work).title, u"Job"_s);
                          EXPECT_EQ(f.general(f.work), u"General Job"_s);
                          f.deliverChanges();
                          EXPECT_TRUE(f.listedTitles().contains(u"General Job"_s));
                      }},
        OperationCase{"renaming_a_category_without_general_task_succeeds",
                      [](TaskOperations& f) { test::runTask(f.state().renameCategory(f.anyStore(), f.life, u"Home"_s)); },
                      nullptr,
                      [](TaskOperations& f) {
                          EXPECT_EQ(f.task(f.life).title, u"Home"_s);
                          EXPECT_EQ(f.general(f.life), std::nullopt);
                          f.deliverChanges();
                          EXPECT_EQ(f.state().categories().state().value()->last().title, u"Home"_s);
                      }},
        OperationCase{"renaming_a_deleted_category_is_refused",
                      [](TaskOperations& f) {
                          f.store().tasks().deleteTask(f.life);
                          test::runTask(f.state().renameCategory(f.anyStore(), f.life, u"Home"_s));
                      },
                      "Category not found", [](TaskOperations&) {}},
        OperationCase{"completing_a_locked_task_is_refused",
                      [](TaskOperations& f) { test::runTask(f.state().taskList().toggleTaskStatus(f.locked, true)); },
                      "Cannot complete locked task. Please unlock it first.",
                      [](TaskOperations& f) { EXPECT_EQ(f.task(f.locked).status, u"pending"_s); }},
        OperationCase{"start_stop_and_reopen",
                      [](TaskOperations& f) {
                          test::runTask(f.state().taskList().startTask(f.draft));
                          f.deliverChanges();
                          EXPECT_EQ(f.listed(u"Draft"_s)->task.status, u"running"_s);
                          f.clock().advanceSeconds(90);
                          test::runTask(f.state().taskList().stopTask(f.draft));
                          test::runTask(f.state().taskList().toggleTaskStatus(f.draft, true));
                          f.deliverChanges();
                          EXPECT_EQ(f.listed(u"Draft"_s)->task.status, u"completed"_s);
                          test::runTask(f.state().taskList().toggleTaskStatus(f.draft, false));
                      },
                      nullptr,
                      [](TaskOperations& f) {
                          EXPECT_EQ(f.listed(u"Draft"_s)->task.status, u"pending"_s);
                          EXPECT_EQ(f.listed(u"Draft"_s)->rangeDuration, 90);
                          EXPECT_TRUE(f.listed(u"Draft"_s)->lastSessionEnd.has_value());
                      }},
        OperationCase{"created_tasks_are_pending_children_of_the_category",
                      [](TaskOperations& f) { test::runTask(f.state().taskList().createTask(f.life, u"Groceries"_s)); },
                      nullptr,
                      [](TaskOperations& f) {
                          const TaskSummary* s = f.listed(u"Groceries"_s);
                          ASSERT_NE(s, nullptr);
                          EXPECT_EQ(s->task.parentId, f.life);
                          EXPECT_EQ(s->task.status, u"pending"_s);
                          EXPECT_EQ(s->task.taskType, u"todo"_s);
                          EXPECT_EQ(f.state().counts().countFor(f.life), 1);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskOperations, ASelectedCategoryDeletedBySyncReturnsTheFilterToOverall)
{
    state().filter().selectCategory(life);
    store().tasks().deleteTask(life); // on another device
    bus().notifyTable(u"tasks"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    settleStoreJobs();
    EXPECT_FALSE(state().filter().state().selectedCategoryId.has_value());
    EXPECT_TRUE(listedTitles().contains(u"Draft"_s));
}

TEST_F(TaskOperations, CreatingACategoryReusesALiveOneAndGivesItOneGeneralTask)
{
    clock().advanceSeconds(60);
    test::runTask(state().createCategory(anyStore(), u"Fitness"_s));
    test::runTask(state().createCategory(anyStore(), u"Fitness"_s));
    test::runTask(state().createCategory(anyStore(), u"Life"_s)); // exists without a General task
    deliverChanges();
    const QList<Tasks> categories = *state().categories().state().value();
    QStringList titles;
    for (const Tasks& c : categories)
        titles.append(c.title);
    EXPECT_EQ(titles, (QStringList{u"Fitness"_s, u"Work"_s, u"Life"_s}));
    EXPECT_EQ(general(*categories.first().id), u"General Fitness"_s);
    EXPECT_EQ(general(life), u"General Life"_s);
    EXPECT_EQ(store().tasks().getTasksByType(u"todo"_s, *categories.first().id).size(), 1);
    EXPECT_EQ(task(*store().tasks().getTasksByType(u"todo"_s, life).first().id).description,
              u"Default task for uncategorized items in Life"_s);
}

TEST_F(TaskOperations, ViewToggleToKanbanSelectsOverallAndBackKeepsIt)
{
    state().filter().selectCategory(work);
    state().toggleViewMode();
    EXPECT_EQ(state().viewMode().mode(), TaskViewMode::Kanban);
    EXPECT_FALSE(state().filter().state().selectedCategoryId);
    state().toggleViewMode();
    EXPECT_EQ(state().viewMode().mode(), TaskViewMode::Table);
    EXPECT_FALSE(state().filter().state().selectedCategoryId);
}

Tasks category(const QString& id)
{
    Tasks t;
    t.id = id;
    t.taskType = u"category"_s;
    return t;
}

TEST(KanbanColumns, StartWithTheFourCategoriesHoldingMostOpenTasks)
{
    const QList<Tasks> five{category(u"a"_s), category(u"b"_s), category(u"c"_s), category(u"d"_s), category(u"e"_s)};
    const QHash<QString, int> counts{{u"b"_s, 1}, {u"c"_s, 3}, {u"e"_s, 1}};
    EXPECT_EQ(kanbanColumns::initial(five, counts), (QStringList{u"c"_s, u"b"_s, u"e"_s, u"a"_s}));
    EXPECT_EQ(kanbanColumns::initial(five.mid(0, 2), counts), (QStringList{u"b"_s, u"a"_s}));
    EXPECT_TRUE(kanbanColumns::initial({}, counts).isEmpty());
}

TEST(KanbanColumns, ChoosingAShownCategorySwapsAndAnotherReplaces)
{
    const QStringList columns{u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(kanbanColumns::assign(columns, 0, u"c"_s), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    EXPECT_EQ(kanbanColumns::assign(columns, 0, u"z"_s), (QStringList{u"z"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(kanbanColumns::assign(columns, 3, u"z"_s), columns);
    EXPECT_EQ(kanbanColumns::assign(columns, -1, u"z"_s), columns);
}

TEST_F(TaskOperations, KanbanColumnsOutliveTheBoardAndRefillDeletedCategories)
{
    const QString study = addCategory(u"Study"_s, 5); // between Work and Life
    state().categories().invalidate();
    settleStoreJobs();
    ColumnCategoryState slot;
    {
        ColumnCategory columns(state().categories(), state().counts(), slot);
        columns.invalidate();
        EXPECT_EQ(columns.state().value()->columns, (QStringList{work, study, life}));
        columns.updateColumnCategory(0, life);
        EXPECT_EQ(slot.columns, (QStringList{life, study, work}));
    }
    ColumnCategory columns(state().categories(), state().counts(), slot);
    columns.invalidate();
    EXPECT_EQ(columns.state().value()->columns, (QStringList{life, study, work}));

    test::runTask(state().deleteCategory(anyStore(), study, true, std::nullopt)); // gone: its column goes, no category is left to take it
    deliverChanges();
    EXPECT_EQ(columns.state().value()->columns, (QStringList{life, work}));
    EXPECT_FALSE(columns.acceptsDrop(study));
    EXPECT_TRUE(columns.acceptsDrop(work));

    const QString reading = addCategory(u"Reading"_s);
    test::runTask(state().deleteCategory(anyStore(), life, true, std::nullopt)); // a category no column shows takes its place
    deliverChanges();
    EXPECT_EQ(columns.state().value()->columns, (QStringList{reading, work}));
    EXPECT_EQ(columns.state().value()->toString(), u"ColumnCategoryState(columns: ["_s + reading + u", "_s + work + u"])"_s);
}

TEST_F(TaskOperations, ACategoryWriteReloadsTheListAndTheCategoriesOnce)
{
    state();
    deliverChanges();
    int listLoads = 0;
    int categoryLoads = 0;
    QObject::connect(&state().taskList(), &ProviderBase::changed,
                     [&] { listLoads += state().taskList().state().isLoading(); });
    QObject::connect(&state().categories(), &ProviderBase::changed,
                     [&] { categoryLoads += state().categories().state().isLoading(); });

    test::runTask(state().renameCategory(anyStore(), work, u"Job"_s));
    deliverChanges();
    const QList<Tasks>& categories = *state().categories().state().value();
    EXPECT_TRUE(std::ranges::any_of(categories, [](const Tasks& c) { return c.title == u"Job"; }));
    EXPECT_EQ(listLoads, 1);
    EXPECT_EQ(categoryLoads, 1);
}

// A task written through the list reloads it once, from the bus: the write itself does not reload it as well.
TEST_F(TaskOperations, TaskWritesReloadTheListOnce)
{
    state();
    deliverChanges();
    int listLoads = 0;
    QObject::connect(&state().taskList(), &ProviderBase::changed,
                     [&] { listLoads += state().taskList().state().isLoading(); });
    TaskList& list = state().taskList();
    const std::function<QCoro::Task<>()> writes[] = {
        [&] { return list.createTask(work, u"Plan sprint"_s); },
        [&] { return list.toggleTaskStatus(draft, true); },
        [&] { return list.startTask(locked); },
    };
    for (const auto& write : writes) {
        listLoads = 0;
        test::runTask(write());
        deliverChanges();
        EXPECT_EQ(listLoads, 1);
    }
    EXPECT_TRUE(listedTitles().contains(u"Plan sprint"_s));
}
} // namespace
} // namespace orvane
